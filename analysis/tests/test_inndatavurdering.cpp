// The judgement of the inputs: which box is marked and why, which value its
// rule replaced, and the limits of a core a toroid can be.
#include "inndatavurdering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

// Compared and printed where the vectors' comparison finds them.
bool operator==(const TInndataFunn& a, const TInndataFunn& b)
{
    // Must stay in the global namespace beside the type. The vector's comparison finds it by
    // argument-dependent lookup, which would not look in the unnamed namespace below. The text is
    // part of the equality, so wording is tested too.
    return a.Felt == b.Felt && a.Ugyldig == b.Ugyldig && a.Tekst == b.Tekst;
}

void PrintTo(const TInndataFunn& f, std::ostream* os)
{
    *os << static_cast<int>(f.Felt) << (f.Ugyldig ? " ugyldig " : " fortalt ") << f.Tekst;
}

namespace {

// One change to the default inputs and the complete list of findings it should give.
struct TTilfelle {
    std::function<void(TInndata&)> Endre;
    // Compared as a whole and in order, so an extra finding fails the row just as a missing one
    // does.
    std::vector<TInndataFunn> Funn;
};

using F = TInndataFelt;

TEST(VurderInndata, HverBoksSinTekst)
{
    // Limits are inclusive: OD 1 and 500, h 0,2, and 1000 for both Ls and Cp give no finding. ID
    // must be strictly below OD, so 61 against the default OD of 61 is marked, whereas h may equal
    // OD. The flag separates an error from mere information: Z0 "abc" is marked, but a blank Z0 is
    // just told, although both end at 50 Ω. An unreadable OD gives one finding and does not also
    // set off the comparisons of ID and h with it.
    const TTilfelle tilfeller[] = {
        {[](TInndata&) {}, {}},
        {[](TInndata& i) { i.OD = "abc"; }, {{F::OD, true, "Ytre diameter OD: ugyldig tall"}}},
        {[](TInndata& i) { i.OD = "1e9"; }, {{F::OD, true, "Ytre diameter OD: over 500 mm er ingen toroid"}}},
        {[](TInndata& i) { i.OD = "500"; }, {}},
        {[](TInndata& i) { i.ID = "0,4"; }, {{F::ID, true, "Indre diameter ID: under 0,5 mm"}}},
        {[](TInndata& i) { i.ID = "-1"; }, {{F::ID, true, "Indre diameter ID: må være over 0 mm"}}},
        {[](TInndata& i) { i.ID = "61"; }, {{F::ID, true, "Indre diameter ID: må være mindre enn OD"}}},
        {[](TInndata& i) { i.H = "62"; }, {{F::H, true, "Høyde h: større enn OD"}}},
        {[](TInndata& i) { i.H = "0,001"; }, {{F::H, true, "Høyde h: under 0,2 mm er ingen toroid"}}},
        {[](TInndata& i) { i.H = "0,2"; }, {}},
        {[](TInndata& i) { i.OD = "0,9"; i.ID = "0,5"; i.H = "0,5"; },
         {{F::OD, true, "Ytre diameter OD: under 1 mm er ingen toroid"}}},
        {[](TInndata& i) { i.OD = "1"; i.ID = "0,5"; i.H = "0,5"; }, {}},
        {[](TInndata& i) { i.H = ""; }, {{F::H, true, "Høyde h: tom"}}},
        {[](TInndata& i) { i.N = "2,5"; }, {{F::N, false, "Vindinger N: 2,5 avrundet til 2"}}},
        {[](TInndata& i) { i.N = "1"; }, {}},
        {[](TInndata& i) { i.N = "999"; }, {}},
        {[](TInndata& i) { i.N = "0,99"; }, {{F::N, true, "Vindinger N: må være fra 1 til 999"}}},
        {[](TInndata& i) { i.N = "1000"; }, {{F::N, true, "Vindinger N: må være fra 1 til 999"}}},
        {[](TInndata& i) { i.N = "x"; }, {{F::N, true, "Vindinger N: ugyldig tall"}}},
        {[](TInndata& i) { i.Z0 = "abc"; }, {{F::Z0, true, "Z0 tom eller ugyldig: bruker 50 Ω"}}},
        {[](TInndata& i) { i.Z0 = "0"; }, {{F::Z0, true, "Z0 tom eller ugyldig: bruker 50 Ω"}}},
        {[](TInndata& i) { i.Z0 = " "; }, {{F::Z0, false, "Z0 tom eller ugyldig: bruker 50 Ω"}}},
        {[](TInndata& i) { i.ZMin = "y"; }, {{F::ZMin, true, "Gyldig |Z| fra: ugyldig tall – bruker 0 Ω"}}},
        {[](TInndata& i) { i.ZMax = ""; }, {{F::ZMax, false, "|Z| til tom: ingen øvre grense"}}},
        {[](TInndata& i) { i.ZMax = "5"; }, {{F::ZMax, true, "|Z| til: ikke over «fra» – ingen øvre grense"}}},
        {[](TInndata& i) { i.CpMaks = "-5"; }, {{F::CpMaks, true, "Største strøkapasitans: negativ – bruker 0 pF"}}},
        {[](TInndata& i) { i.FMaksMHz = "xyz"; }, {{F::FMaks, true, "Analyser opp til: ugyldig tall – bruker auto"}}},
        {[](TInndata& i) { i.FMaksMHz = "-5"; }, {{F::FMaks, false, "Analyser opp til: 0 eller mindre – bruker auto"}}},
        {[](TInndata& i) { i.FMaksMHz = " Auto "; }, {}},
        {[](TInndata& i) { i.FMaksMHz = "30"; }, {}},
        {[](TInndata& i) { i.LsNH = "abc"; }, {{F::LsNH, true, "Tilledning Ls: ugyldig tall – brukes ikke"}}},
        {[](TInndata& i) { i.LsNH = "-10"; }, {{F::LsNH, true, "Tilledning Ls: negativ – brukes ikke"}}},
        {[](TInndata& i) { i.LsNH = "1e12"; }, {{F::LsNH, true, "Tilledning Ls: over 1000 nH – brukes ikke"}}},
        {[](TInndata& i) { i.LsNH = "1000"; }, {}},
        {[](TInndata& i) { i.CpMaks = "1e9"; }, {{F::CpMaks, true, "Største strøkapasitans: over 1000 pF – bruker 0 pF"}}},
        {[](TInndata& i) { i.CpMaks = "1000"; }, {}},
        // Unknown dimensions: the dimension boxes are not judged.
        {[](TInndata& i) { i.UkjenteMaal = true; i.OD = "abc"; i.N = "0"; }, {}},
        // Several at once, in the order of the boxes.
        {[](TInndata& i) { i.OD = "x"; i.Z0 = "abc"; },
         {{F::OD, true, "Ytre diameter OD: ugyldig tall"}, {F::Z0, true, "Z0 tom eller ugyldig: bruker 50 Ω"}}},
    };
    for (const TTilfelle& t : tilfeller) {
        TInndata inn;
        t.Endre(inn);
        // The streamed inputs identify the row, since the rows carry no names.
        EXPECT_EQ(VurderInndata(inn), t.Funn) << inn.OD << " " << inn.ID << " " << inn.N << " " << inn.Z0;
    }
}

// Ties the judgement to the reading: a limit that marks a box must also stop the analysis from
// using that core, or the window and the results would disagree.
TEST(VurderInndata, GrenseneGjelderAnalysen)
{
    // What is marked in a dimension box makes the dimensions unusable; what
    // is only told does not.
    const std::pair<const char*, bool> od[] = {{"61", true}, {"500", true}, {"500,1", false}, {"1e9", false}};
    for (const auto& [tekst, brukbar] : od) {
        TInndata inn;
        inn.OD = tekst;
        inn.H = "12,7";
        TAnalyseOppsett o;
        EXPECT_EQ(LesInndata(inn, o), brukbar) << tekst;
        // LesInndata and BrukbareMaal must agree on each core, because one judges the input and
        // the other the finished numbers.
        EXPECT_EQ(BrukbareMaal(o.KjerneMaal), brukbar) << tekst;
    }
    TInndata inn;
    inn.ID = "0,5";
    TAnalyseOppsett o;
    EXPECT_TRUE(LesInndata(inn, o));
    inn.ID = "0,49";
    EXPECT_FALSE(LesInndata(inn, o));
    // An ID of 0,49 satisfies OD > ID > 0, so the general rule text would not explain the refusal.
    // The line carries the specific finding instead.
    EXPECT_EQ(L0Tekst(inn), "Ugyldige mål: Indre diameter ID: under 0,5 mm.");
    inn.ID = "35,55";
    inn.H = "61";
    EXPECT_TRUE(LesInndata(inn, o));  // h equal to OD is still a core
    // Just above the OD of 61, where the row before it was exactly equal.
    inn.H = "61,5";
    EXPECT_FALSE(LesInndata(inn, o));
    // The lower limits of h and OD, at and below them.
    const std::tuple<const char*, const char*, const char*, bool> smaa[] = {
        {"61", "35,55", "0,2", true},   {"61", "35,55", "0,199", false},
        {"61", "35,55", "0,001", false}, {"1", "0,5", "0,5", true},
        {"0,99", "0,5", "0,5", false}};
    for (const auto& [od_, id_, h_, brukbar] : smaa) {
        inn.OD = od_;
        inn.ID = id_;
        inn.H = h_;
        // The same input and setup serve all rows, so each row sets all three dimensions and
        // relies on LesInndata to replace the previous core.
        EXPECT_EQ(LesInndata(inn, o), brukbar) << od_ << " " << id_ << " " << h_;
        EXPECT_EQ(BrukbareMaal(o.KjerneMaal), brukbar) << od_ << " " << id_ << " " << h_;
    }
    inn.OD = "61";
    inn.ID = "35,55";
    inn.H = "0,001";
    // As with the small ID, the core passes the general rule, so the line names the height limit.
    EXPECT_EQ(L0Tekst(inn), "Ugyldige mål: Høyde h: under 0,2 mm er ingen toroid.");
}

TEST(VurderInndata, GrenseneForCpOgLsGjelderAnalysen)
{
    TInndata inn;
    TAnalyseOppsett o;
    inn.CpMaks = "1000";
    inn.LsNH = "1000";
    // The return value is not checked, since Cp and Ls have no bearing on whether the core is
    // usable.
    LesInndata(inn, o);
    EXPECT_EQ(o.CpMaks, 1000.0);
    EXPECT_EQ(o.LsNH, 1000.0);
    inn.CpMaks = "1e9";
    inn.LsNH = "1e12";
    LesInndata(inn, o);
    // A value above the limit is dropped, not clamped to 1000. Cp falls back to 0 pF, while Ls
    // becomes NaN, which marks it as not given and keeps it apart from a real 0 nH.
    EXPECT_EQ(o.CpMaks, 0.0);
    EXPECT_TRUE(std::isnan(o.LsNH));
}

TEST(VurderInndata, LsSomIkkePasserMaalingenMerkes)
{
    // A short-circuit-like winding of 100 nH: X = ωL from 1 to 10 MHz.
    TPunkter punkter;
    for (int i = 0; i < 20; ++i) {
        TPunkt p;
        // Twenty points evenly spaced on a logarithmic axis: i = 0 gives 1 MHz and i = 19 gives 10
        // MHz.
        p.Frekvens = 1e6 * std::pow(10.0, i / 19.0);
        // The reactance runs from 0.63 Ω at 1 MHz to 6.28 Ω at 10 MHz. With 1 Ω of resistance |Z|
        // stays below the default lower bound of 10 Ω, and the points still count in the judgement
        // of Ls.
        const TKompleks z{1.0, 2 * 3.141592653589793 * p.Frekvens * 100e-9};
        p.S11 = (z - TKompleks{50, 0}) / (z + TKompleks{50, 0});
        p.HarS11 = true;
        punkter.push_back(p);
    }
    TInndata inn;
    // The points hold S11 alone, so the default S21 method would find no impedance to compare Ls
    // with.
    inn.Maate = mmS11Refleksjon;
    inn.LsNH = "50";
    // Taking 50 nH from 100 nH halves X but leaves it positive at every point, so nothing is
    // marked.
    EXPECT_EQ(VurderInndata(inn, punkter), std::vector<TInndataFunn>{});
    inn.LsNH = "150";
    // With 150 nH removed, -50 nH is left, and X = ω·(100 - 150) nH is negative at all twenty
    // points, hence 100 %. More inductance in the leads than in the whole measurement is
    // impossible, so the value is not used.
    EXPECT_EQ(VurderInndata(inn, punkter),
              (std::vector<TInndataFunn>{
                  {F::LsNH, true, "Tilledning Ls: 150 nH gjør X negativ i 100 % av målingen – brukes ikke"}}));
    // Without points only the text is judged.
    EXPECT_EQ(VurderInndata(inn, {}), std::vector<TInndataFunn>{});
}

TEST(InndataLinje, FunnSkiltMedSemikolon)
{
    // No findings give an empty line, without the full stop that otherwise ends it.
    EXPECT_EQ(InndataLinje({}), "");
    // Findings keep their order and their own wording; the line adds the separators and the final
    // full stop. Whether a finding is an error or just told does not show here.
    EXPECT_EQ(InndataLinje({{F::OD, true, "Ytre diameter OD: ugyldig tall"},
                            {F::Z0, false, "Z0 tom eller ugyldig: bruker 50 Ω"}}),
              "Ytre diameter OD: ugyldig tall; Z0 tom eller ugyldig: bruker 50 Ω.");
}

}  // namespace

// Without boxes, a core not given whole is analysed with unknown dimensions,
// and what was given of it is judged as if it were used; unknown dimensions
// asked for leave the boxes unjudged as in the window.
TEST(VurderInndataUtenBokser, OppgitteMaalVurderesSelvMedUkjenteMaal)
{
    // Empty boxes give no finding in these rows, unlike in VurderInndata, where an empty height is
    // reported as "tom". What is given is still compared: OD 30 against ID 40 is marked even with
    // h and N missing. Boxes outside the core, such as Z0, are judged as usual.
    const struct {
        std::function<void(TInndata&)> Endre;
        // Tells a user's own choice of unknown dimensions from the one made by the rule. The flag
        // in the input looks the same in both cases, so it has to be passed separately.
        bool UkjenteValgt;
        std::vector<TInndataFunn> Funn;
    } tilfeller[] = {
        {[](TInndata& i) { i.H = "0,001"; i.N = ""; }, false,
         {{F::H, true, "Høyde h: under 0,2 mm er ingen toroid"}}},
        {[](TInndata& i) { i.OD = "30"; i.ID = "40"; i.H = ""; i.N = ""; }, false,
         {{F::ID, true, "Indre diameter ID: må være mindre enn OD"}}},
        {[](TInndata& i) { i.OD = ""; i.ID = ""; i.H = ""; i.N = "2,5"; }, false,
         {{F::N, false, "Vindinger N: 2,5 avrundet til 2"}}},
        {[](TInndata& i) { i.OD = ""; i.ID = ""; i.H = ""; i.N = ""; }, false, {}},
        {[](TInndata& i) { i.H = "0,001"; i.N = ""; }, true, {}},
        // With a whole core the boxes are judged as VurderInndata judges them.
        {[](TInndata& i) { i.H = "0,001"; }, false, {{F::H, true, "Høyde h: under 0,2 mm er ingen toroid"}}},
        {[](TInndata& i) { i.Z0 = "abc"; i.N = ""; }, false, {{F::Z0, true, "Z0 tom eller ugyldig: bruker 50 Ω"}}},
    };
    for (const auto& t : tilfeller) {
        TInndata inn;
        t.Endre(inn);
        // Must follow the row's change, since it looks at which boxes are empty, and come before
        // the judgement, which is meant to see the flag already set.
        UkjenteMaalUtenKjerne(inn);
        // For the rows where the user asked for unknown dimensions: the height of 0,001 that is
        // marked in the first row then gives no finding.
        if (t.UkjenteValgt) inn.UkjenteMaal = true;
        EXPECT_EQ(VurderInndataUtenBokser(inn, t.UkjenteValgt), t.Funn) << inn.OD << " " << inn.H << " " << inn.N;
    }
}
