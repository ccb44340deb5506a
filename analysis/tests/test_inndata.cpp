/*
 * Checks the step from the window's texts to the setup the analysis runs on. Each case starts from
 * a default TInndata, changes a few texts and looks at the TAnalyseOppsett that LesInndata fills
 * in and at its return value, which tells whether the core can be used. Bad text elsewhere is
 * replaced by a rule and does not make the reading fail. The rest covers the L0 line, the default
 * |Z| window per method, and the rule that turns an incompletely given core into unknown
 * dimensions.
 */
#include "inndata.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One input changed from the window's defaults and what it gives.
struct Tilfelle {
    // Shown through SCOPED_TRACE when a check in the row fails, so it can be free text with spaces
    // and commas.
    const char* Navn;
    std::function<void(TInndata&)> Endre;
    // Runs whatever LesInndata returned, so the setup must hold defined values after a refusal
    // too.
    std::function<void(const TAnalyseOppsett&)> Sjekk;
    // Expected return value. It concerns the core alone: a row with an unreadable Z0 still expects
    // true.
    bool Gyldig;
};

}  // namespace

TEST(LesInndata, StandardeneTilVinduet)
{
    TAnalyseOppsett o;
    // A default TInndata holds the texts the window starts with, so changing a default there means
    // changing the numbers below.
    EXPECT_TRUE(LesInndata(TInndata{}, o));
    EXPECT_EQ(o.Maate, mmS21Serie);
    EXPECT_EQ(o.Z0, 50.0);
    EXPECT_EQ(o.ZMin, 10.0);
    EXPECT_EQ(o.ZMax, 20000.0);
    EXPECT_EQ(o.KjerneMaal.OD, 61.0);
    EXPECT_EQ(o.KjerneMaal.ID, 35.55);
    EXPECT_EQ(o.KjerneMaal.H, 12.7);
    EXPECT_EQ(o.KjerneMaal.N, 2);
    EXPECT_FALSE(o.UkjenteMaal);
    EXPECT_EQ(o.CpMaks, 20.0);
    // Zero stands for an automatic upper frequency, not for a limit of 0 Hz.
    EXPECT_EQ(o.FMaks, 0.0);
}

TEST(LesInndata, Tabell)
{
    // Each of these makes a check for one expected value. The value is captured by copy because
    // the returned lambda outlives the call that made it.
    const auto N = [](int n) { return [n](const TAnalyseOppsett& o) { EXPECT_EQ(o.KjerneMaal.N, n); }; };
    const auto ZMax = [](double z) { return [z](const TAnalyseOppsett& o) { EXPECT_EQ(o.ZMax, z); }; };
    const auto FMaks = [](double f) { return [f](const TAnalyseOppsett& o) { EXPECT_EQ(o.FMaks, f); }; };
    const auto Z0 = [](double z) { return [z](const TAnalyseOppsett& o) { EXPECT_EQ(o.Z0, z); }; };
    const auto Cp = [](double c) { return [c](const TAnalyseOppsett& o) { EXPECT_EQ(o.CpMaks, c); }; };
    const auto Maate = [](TMaalemaate m) { return [m](const TAnalyseOppsett& o) { EXPECT_EQ(o.Maate, m); }; };

    // The turns are judged before rounding: 0,99 would round to 1 but is refused and leaves N at
    // 0, while 999,4 passes and becomes 999. Halves go to the even number, so 2,5 gives 2 and 3,5
    // gives 4, but 2,51 gives 3. Comma and point are both decimal signs. The literal in the row "N
    // -3" is split in two because a hex escape would otherwise swallow the 3 as one more digit.
    // Frequencies are typed in MHz and stored in Hz, so 0,5 becomes 5e5.
    const Tilfelle tilfeller[] = {
        // N: rounded, halves to the even neighbour, inside 1 <= N < 1000.
        {"N 2,5", [](TInndata& i) { i.N = "2,5"; }, N(2), true},
        {"N 3,5", [](TInndata& i) { i.N = "3,5"; }, N(4), true},
        {"N 4.5", [](TInndata& i) { i.N = "4.5"; }, N(4), true},
        {"N 2,51", [](TInndata& i) { i.N = "2,51"; }, N(3), true},
        {"N 1", [](TInndata& i) { i.N = " 1 "; }, N(1), true},
        {"N 999,4", [](TInndata& i) { i.N = "999,4"; }, N(999), true},
        {"N 0,4", [](TInndata& i) { i.N = "0,4"; }, N(0), false},
        {"N 0,99", [](TInndata& i) { i.N = "0,99"; }, N(0), false},
        {"N 1000", [](TInndata& i) { i.N = "1000"; }, N(0), false},
        {"N -3", [](TInndata& i) { i.N = "\xE2\x88\x92" "3"; }, N(0), false},
        {"N tekst", [](TInndata& i) { i.N = "to"; }, N(0), false},
        // The upper |Z| bound: 1e12 when empty or not above the lower one.
        {"ZMax tom", [](TInndata& i) { i.ZMax = ""; }, ZMax(1e12), true},
        {"ZMax lik ZMin", [](TInndata& i) { i.ZMax = "10"; }, ZMax(1e12), true},
        {"ZMax under ZMin", [](TInndata& i) { i.ZMax = "5"; }, ZMax(1e12), true},
        {"ZMax 2000,5", [](TInndata& i) { i.ZMax = "2000,5"; }, ZMax(2000.5), true},
        {"ZMin tekst", [](TInndata& i) { i.ZMin = "x"; },
         [](const TAnalyseOppsett& o) {
             // An unreadable lower bound opens the window downwards and leaves the upper bound as
             // typed.
             EXPECT_EQ(o.ZMin, 0.0);
             EXPECT_EQ(o.ZMax, 20000.0);
         },
         true},
        // The upper analysis frequency: 0 means automatic.
        {"FMaks auto", [](TInndata& i) { i.FMaksMHz = "auto"; }, FMaks(0.0), true},
        {"FMaks 0", [](TInndata& i) { i.FMaksMHz = "0"; }, FMaks(0.0), true},
        {"FMaks -5", [](TInndata& i) { i.FMaksMHz = "-5"; }, FMaks(0.0), true},
        {"FMaks 30", [](TInndata& i) { i.FMaksMHz = "30"; }, FMaks(3e7), true},
        {"FMaks 0,5", [](TInndata& i) { i.FMaksMHz = "0,5"; }, FMaks(5e5), true},
        // Z0: 50 unless a positive number.
        {"Z0 75", [](TInndata& i) { i.Z0 = "75"; }, Z0(75.0), true},
        {"Z0 tom", [](TInndata& i) { i.Z0 = ""; }, Z0(50.0), true},
        {"Z0 0", [](TInndata& i) { i.Z0 = "0"; }, Z0(50.0), true},
        {"Z0 -75", [](TInndata& i) { i.Z0 = "-75"; }, Z0(50.0), true},
        // The largest stray capacitance: never negative.
        {"CpMaks -3", [](TInndata& i) { i.CpMaks = "-3"; }, Cp(0.0), true},
        {"CpMaks tekst", [](TInndata& i) { i.CpMaks = "mye"; }, Cp(0.0), true},
        {"CpMaks 2,5", [](TInndata& i) { i.CpMaks = "2,5"; }, Cp(2.5), true},
        // The method: a negative index is the first, one past the list the last.
        {"Maate -1", [](TInndata& i) { i.Maate = -1; }, Maate(mmS21Serie), true},
        {"Maate 1", [](TInndata& i) { i.Maate = 1; }, Maate(mmS11Refleksjon), true},
        {"Maate 2", [](TInndata& i) { i.Maate = 2; }, Maate(mmS11SerieLast), true},
        {"Maate 3", [](TInndata& i) { i.Maate = 3; }, Maate(mmS21Shunt), true},
        {"Maate 5", [](TInndata& i) { i.Maate = 5; }, Maate(mmS21Shunt), true},
        // Dimensions: 0 when they do not parse; the shape only needs none.
        {"OD tekst", [](TInndata& i) { i.OD = "stor"; },
         [](const TAnalyseOppsett& o) { EXPECT_EQ(o.KjerneMaal.OD, 0.0); }, false},
        {"OD under ID", [](TInndata& i) { i.OD = "35,55"; i.ID = "61"; },
         [](const TAnalyseOppsett& o) { EXPECT_EQ(o.KjerneMaal.ID, 61.0); }, false},
        {"h 0", [](TInndata& i) { i.H = "0"; }, [](const TAnalyseOppsett&) {}, false},
        {"ukjente mål", [](TInndata& i) { i.UkjenteMaal = true; i.OD = ""; i.N = "0"; },
         [](const TAnalyseOppsett& o) {
             EXPECT_TRUE(o.UkjenteMaal);
             // The empty OD still reads as 0 and N "0" would normally be refused. Choosing unknown
             // dimensions makes the return value true without inventing a core.
             EXPECT_EQ(o.KjerneMaal.OD, 0.0);
         },
         true},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.Navn);
        // A new input for each row keeps one row's change from leaking into the next.
        TInndata inn;
        t.Endre(inn);
        TAnalyseOppsett o;
        EXPECT_EQ(LesInndata(inn, o), t.Gyldig);
        t.Sjekk(o);
    }
}

TEST(LesInndata, PostenTommesFoerst)
{
    TAnalyseOppsett o;
    // Every field set here differs from what the reading should give, so a value that survives
    // from an earlier use of the same setup shows up below.
    o.Maate = mmS11SerieLast;
    o.FMaks = 123.0;
    o.KjerneMaal = {1, 2, 3, 4};
    o.UkjenteMaal = true;
    TInndata inn;
    inn.OD = inn.ID = inn.H = inn.N = "";
    // Empty dimensions are refused as long as unknown dimensions are not chosen.
    EXPECT_FALSE(LesInndata(inn, o));
    // The method comes from the input's default even though the reading failed. A caller who
    // ignores the return value therefore gets no leftovers from the previous setup.
    EXPECT_EQ(o.Maate, mmS21Serie);
    EXPECT_EQ(o.FMaks, 0.0);
    EXPECT_EQ(o.KjerneMaal.OD, 0.0);
    EXPECT_EQ(o.KjerneMaal.ID, 0.0);
    EXPECT_EQ(o.KjerneMaal.H, 0.0);
    EXPECT_EQ(o.KjerneMaal.N, 0);
    EXPECT_FALSE(o.UkjenteMaal);
}

TEST(L0Tekst, TreTilfeller)
{
    // µ0·N²·h·ln(OD/ID)/2π for 61 × 35,55 × 12,7 mm and 2 turns: 5,4857 nH.
    EXPECT_EQ(L0Tekst(TInndata{}), "L0 = µ0·N²·h·ln(OD/ID)/2π = 5,4857 nH per µ");
    TInndata ft50;
    ft50.OD = "12,7";
    // The decimal point here and the commas around it are both read, while the result is always
    // written with a comma. The sum is 2e-7 · 100 · 6.35e-3 · ln(12.7/7.15) = 72.96 nH.
    ft50.ID = "7.15";
    ft50.H = "6,35";
    ft50.N = "10";
    EXPECT_EQ(L0Tekst(ft50), "L0 = µ0·N²·h·ln(OD/ID)/2π = 72,9602 nH per µ");

    TInndata ombyttet;
    ombyttet.OD = "35,55";
    ombyttet.ID = "61";
    // Both readable numbers, but OD is below ID, so the logarithm would be negative. The line
    // names the rule instead of showing a negative inductance.
    EXPECT_EQ(L0Tekst(ombyttet), "Ugyldige mål (OD > ID > 0, h > 0, N ≥ 1).");
    TInndata n0;
    n0.N = "0,4";
    EXPECT_EQ(L0Tekst(n0), "Ugyldige mål (OD > ID > 0, h > 0, N ≥ 1).");

    // The check box wins over any dimensions.
    ombyttet.UkjenteMaal = true;
    // The dimensions are still swapped at this point, so this shows that the check box is looked
    // at before the dimensions are judged.
    EXPECT_EQ(L0Tekst(ombyttet), "Målene brukes ikke. µ-skala og µ vises ikke.");
    TInndata standard;
    standard.UkjenteMaal = true;
    EXPECT_EQ(L0Tekst(standard), "Målene brukes ikke. µ-skala og µ vises ikke.");
}

TEST(StandardZVindu, EtterMaalemaate)
{
    // The bounds are texts meant for the edit boxes, hence the string comparison and the decimal
    // comma further down.
    EXPECT_STREQ(StandardZVindu(mmS21Serie).Fra, "10");
    EXPECT_STREQ(StandardZVindu(mmS21Serie).Til, "20000");
    for (const TMaalemaate m : {mmS11Refleksjon, mmS11SerieLast}) {
        EXPECT_STREQ(StandardZVindu(m).Fra, "2");
        EXPECT_STREQ(StandardZVindu(m).Til, "2000");
    }
    EXPECT_STREQ(StandardZVindu(mmS21Shunt).Fra, "0,05");
    EXPECT_STREQ(StandardZVindu(mmS21Shunt).Til, "20");
    // The window's texts read as the numbers they show.
    TInndata inn;
    inn.Maate = mmS21Shunt;
    inn.ZMin = StandardZVindu(mmS21Shunt).Fra;
    inn.ZMax = StandardZVindu(mmS21Shunt).Til;
    TAnalyseOppsett o;
    // The return value is left out because it concerns the core, which is at its defaults here.
    // The point is that "0,05" is read as 0.05 and not as the 0 that unreadable text would give.
    LesInndata(inn, o);
    EXPECT_DOUBLE_EQ(o.ZMin, 0.05);
    EXPECT_DOUBLE_EQ(o.ZMax, 20.0);
}

// A core is never assumed where there are no boxes: any of OD, ID, h and N
// not given leaves the dimensions unknown, and the line names what is missing.
TEST(KjerneIkkeOppgitt, TomBoksGirUkjenteMaalOgLinjen)
{
    const struct {
        const char *OD, *ID, *H, *N;
        // Serves both as the expected list in the line and, by being empty or not, as the expected
        // answer from KjerneIkkeOppgitt. The names follow the order of the boxes, with commas
        // between and "og" before the last. A box with just a space counts as missing.
        const char* Mangler;  // empty: whole
    } tilfeller[] = {
        {"9,5", "4,75", "3,3", "2", ""},
        {"", "", "", "", "OD, ID, h og N"},
        {"9,5", "4,75", "3,3", "", "N"},
        {"", "", "", "2", "OD, ID og h"},
        {"9,5", " ", "3,3", "2", "ID"},
        {"9,5", "4,75", "", "", "h og N"},
        {"abc", "4,75", "3,3", "2", ""},  // given, if not a number: judged, not missing
    };
    for (const auto& t : tilfeller) {
        TInndata inn;
        inn.OD = t.OD;
        inn.ID = t.ID;
        inn.H = t.H;
        inn.N = t.N;
        const bool mangler = std::string(t.Mangler) != "";
        EXPECT_EQ(KjerneIkkeOppgitt(inn), mangler) << t.Mangler;
        // The second argument is a closing sentence that the caller supplies; it is appended after
        // the fixed text. A whole core gives an empty line, without that sentence.
        EXPECT_EQ(KjerneIkkeOppgittLinje(inn, "Slik."),
                  mangler ? "Kjernen er ikke oppgitt (mangler " + std::string(t.Mangler) +
                                "): analysert med ukjente mål, bare kurveformen er sammenlignet. Slik."
                          : "");
        // Works on a copy because UkjenteMaalUtenKjerne changes its argument.
        TInndata regel = inn;
        UkjenteMaalUtenKjerne(regel);
        EXPECT_EQ(regel.UkjenteMaal, mangler) << t.Mangler;
        // Unknown dimensions asked for stay so.
        regel.UkjenteMaal = true;
        // The rule can set the flag but not clear it, which matters for the rows with a whole
        // core.
        UkjenteMaalUtenKjerne(regel);
        EXPECT_TRUE(regel.UkjenteMaal);
    }
    // The window's boxes at start hold a whole core.
    EXPECT_FALSE(KjerneIkkeOppgitt(TInndata{}));
}
