// The check of a core against the material it was sold as: synthetic cores
// of each class at the edge of their maker's band and beyond it, a ferrite
// painted as iron powder, a 43 core with its dispersion moved, a bad sweep,
// the wrong turns, the temperature, a delivery with one core that stands
// out, the claim's names, and the project's real FT37-43 file.
#include "familie.h"
#include "kildebibliotek.h"
#include "kjoring.h"
#include "sjekk.h"
#include "testnavn.h"
#include "touchstone.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double Pi = std::numbers::pi;

const TMaterialer& Bibliotek() { return Kildebiblioteket(); }
const TKjerner& Kjerner() { return Kildekjernene(); }

const TMaterial& Finn(const std::string& navn)
{
    const TMaterial* m = FinnMaterialNavn(Bibliotek(), navn);
    if (!m) throw std::runtime_error("mangler " + navn);
    return *m;
}

constexpr TKjerneMaal FT50{12.70, 7.15, 4.90, 0};
constexpr TKjerneMaal T50{12.70, 7.70, 4.83, 0};
constexpr TKjerneMaal T37{9.53, 5.21, 3.25, 0};

// A core of table `m` as an S21 series-through fixture measures it: µ
// scaled by `skala`, the dispersion moved up by `phi`, the stray
// capacitance `cpPF` across the winding and the leads `lsNH` in series,
// 0,1 % noise (fixed seed), 300 points from 100 kHz to 100 MHz.
struct TKjerneSyntese {
    TKjerneMaal Kjerne = FT50;
    int N = 5;
    double Skala = 1.0;
    double Phi = 1.0;
    double CpPF = 2.0;
    double LsNH = 0.0;
    double FFra = 1e5;
    double FTil = 1e8;
    int Antall = 300;
};

TPunkter Syntetiser(const TMaterial& m, const TKjerneSyntese& k)
{
    TKjerneMaal kjerne = k.Kjerne;
    kjerne.N = k.N;
    const double l0 = BeregnL0(kjerne);
    std::mt19937 g(7);
    std::normal_distribution<double> stoy(0.0, 1e-3);
    TPunkter punkter;
    for (int i = 0; i < k.Antall; ++i) {
        const double f = k.FFra * std::pow(k.FTil / k.FFra, double(i) / (k.Antall - 1));
        double mu1 = 0.0, mu2 = 0.0;
        if (!MuVed(m, f / k.Phi, mu1, mu2)) continue;
        const double w = 2.0 * Pi * f;
        const TKompleks zs{w * l0 * mu2 * k.Skala, w * l0 * mu1 * k.Skala};
        TKompleks z = Kvotient(zs, TKompleks{1.0, 0.0} + TKompleks{0.0, w * k.CpPF * 1e-12} * zs);
        z += TKompleks{0.0, w * k.LsNH * 1e-9};
        TPunkt p;
        p.Frekvens = f;
        const TKompleks s21 = Kvotient(TKompleks{100.0, 0.0}, TKompleks{100.0, 0.0} + z);
        p.S21 = s21 * TKompleks{1.0 + stoy(g), stoy(g)};
        p.S11 = TKompleks{1.0, 0.0} - s21;
        p.HarS21 = p.HarS11 = true;
        punkter.push_back(p);
    }
    return punkter;
}

TAnalyseOppsett Oppsett(const TKjerneMaal& kjerne, int n)
{
    TAnalyseOppsett o;
    o.Maate = mmS21Serie;
    o.ZMin = 1.0;
    o.ZMax = 1e5;
    o.KjerneMaal = kjerne;
    o.KjerneMaal.N = n;
    o.CpMaks = 20.0;
    o.Robust = true;
    return o;
}

TOppgitt Oppgitt(const std::string& tekst)
{
    TOppgitt o;
    std::string feil;
    EXPECT_TRUE(TolkOppgitt(tekst, Bibliotek(), Kjerner(), o, feil)) << tekst << ": " << feil;
    return o;
}

TSjekk Sjekk(const TPunkter& punkter, const TAnalyseOppsett& o, const std::string& oppgitt,
             double tempC = 25.0)
{
    TSjekkValg v;
    v.TempC = tempC;
    TAnalyseKjoring k;
    TSjekk s;
    SjekkPunkter(punkter, o, Bibliotek(), Oppgitt(oppgitt), v, k, s);
    return s;
}

const TKriterium* Kriterium(const TSjekk& s, TKriterieSlag slag)
{
    for (const TKriterium& k : s.Kriterier) {
        if (k.Slag == slag) return &k;
    }
    return nullptr;
}

std::string Vis(const TSjekk& s)
{
    std::string t = s.Linje;
    for (const std::string& l : KriterieLinjer(s)) t += "\n  " + l;
    return t;
}

}  // namespace

// ---------------------------------------------------------------- the edges of the band

struct KantTilfelle {
    const char* beskrivelse;
    const char* materiale;
    TKjerneMaal kjerne;
    int n;
    double skala;  // the core's µ against its table
    TDom dom;
};

void PrintTo(const KantTilfelle& t, std::ostream* ut) { *ut << AsciiTekst(t.beskrivelse); }

class KanteneAvBaandet : public ::testing::TestWithParam<KantTilfelle> {};

// Inside the maker's tolerance a core "stemmer"; beyond the band (the
// tolerance with the calipers' and the fit's allowance), where no miscount
// explains the level, it "stemmer ikke" on the level alone.
TEST_P(KanteneAvBaandet, InnenforStemmerUtenforStemmerIkke)
{
    const KantTilfelle& t = GetParam();
    const TMaterial& m = Finn(t.materiale);
    TKjerneSyntese k;
    k.Kjerne = t.kjerne;
    k.N = t.n;
    k.Skala = t.skala;
    const TSjekk s = Sjekk(Syntetiser(m, k), Oppsett(t.kjerne, t.n), MaterialFamilie(m));
    EXPECT_EQ(s.Dom, t.dom) << Vis(s);
    const TKriterium* nivaa = Kriterium(s, ksNivaa);
    ASSERT_NE(nivaa, nullptr) << Vis(s);
    // The band holds the maker's tolerance and not much more.
    EXPECT_LE(nivaa->Fra, KatalogMuI(m) * (1.0 - m.ToleranseUnder));
    EXPECT_GE(nivaa->Til, KatalogMuI(m) * (1.0 + m.ToleranseOver));
    EXPECT_GE(nivaa->Fra, KatalogMuI(m) * (1.0 - m.ToleranseUnder) / 1.3);
    EXPECT_LE(nivaa->Til, KatalogMuI(m) * (1.0 + m.ToleranseOver) * 1.3);
    // The band is as lopsided as the tolerance (Micrometals: −10/+20 %; the
    // leads add a little above).
    EXPECT_NEAR(nivaa->Til * nivaa->Fra / (KatalogMuI(m) * KatalogMuI(m)),
                (1.0 + m.ToleranseOver) * (1.0 - m.ToleranseUnder), 0.05);
    EXPECT_NEAR(nivaa->Maalt / (t.skala * KatalogMuI(m)), 1.0, 0.05) << Vis(s);
    EXPECT_EQ(nivaa->Innenfor, t.dom == dmStemmer) << Vis(s);
    // Only the level is off: the shape and the loss criteria hold.
    for (const TKriterium& kr : s.Kriterier) {
        if (kr.Slag != ksNivaa) {
            EXPECT_TRUE(kr.Innenfor) << Vis(s);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tilfeller, KanteneAvBaandet,
    ::testing::Values(
        // Fair-Rite 43: ±20 %.
        // Fair-Rite 43: ±20 %. With 8 turns a miscount by one changes the
        // level less than the tolerance: it explains nothing.
        KantTilfelle{"43 ved pluss 19", "Fair-Rite 43", FT50, 8, 1.19, dmStemmer},
        KantTilfelle{"43 ved minus 19", "Fair-Rite 43", FT50, 8, 0.81, dmStemmer},
        KantTilfelle{"43 ved pluss 45", "Fair-Rite 43", FT50, 8, 1.45, dmStemmerIkke},
        KantTilfelle{"43 ved minus 35", "Fair-Rite 43", FT50, 8, 0.65, dmStemmerIkke},
        // TDK N48 (MnZn): ±25 %.
        KantTilfelle{"N48 ved pluss 24", "TDK N48", FT50, 8, 1.24, dmStemmer},
        KantTilfelle{"N48 ved minus 24", "TDK N48", FT50, 8, 0.76, dmStemmer},
        KantTilfelle{"N48 ved pluss 50", "TDK N48", FT50, 8, 1.50, dmStemmerIkke},
        KantTilfelle{"N48 ved minus 45, én vinding", "TDK N48", FT50, 1, 0.55, dmStemmerIkke},
        // Micrometals -2 (iron powder): the curves' −10/+20 %.
        KantTilfelle{"-2 ved pluss 19", "Micrometals -2", T50, 20, 1.19, dmStemmer},
        KantTilfelle{"-2 ved minus 9", "Micrometals -2", T50, 20, 0.91, dmStemmer},
        KantTilfelle{"-2 ved pluss 50", "Micrometals -2", T50, 20, 1.50, dmStemmerIkke},
        KantTilfelle{"-2 ved minus 25", "Micrometals -2", T50, 20, 0.75, dmStemmerIkke}),
    [](const auto& info) { return TestNavn({info.param.beskrivelse}); });

// ---------------------------------------------------------------- wrong materials

// A ferrite painted as -2: a 43 core on T-37 dimensions, sold as T-37-2. Its
// level is 80 times that of -2 and its R = X lies where -2 has none; the
// measurement fits a ferrite instead.
TEST(SjekkOppgitt, FerrittMaltSomJernpulverStemmerIkke)
{
    TKjerneSyntese k;
    k.Kjerne = T37;
    k.N = 3;
    const TPunkter p = Syntetiser(Finn("Fair-Rite 43"), k);
    const TSjekk s = Sjekk(p, Oppsett(T37, 3), "T-37-2");
    EXPECT_EQ(s.Dom, dmStemmerIkke) << Vis(s);
    EXPECT_EQ(s.Oppgitt, "T-37-2 (Micrometals -2)");
    const TKriterium* nivaa = Kriterium(s, ksNivaa);
    ASSERT_NE(nivaa, nullptr);
    EXPECT_FALSE(nivaa->Innenfor);
    EXPECT_GT(nivaa->Maalt / nivaa->Nominelt, 40.0);
    const TKriterium* rx = Kriterium(s, ksRlikX);
    ASSERT_NE(rx, nullptr) << Vis(s);
    EXPECT_FALSE(rx->Innenfor) << Vis(s);
    // It fits a ferrite, and the verdict line says so.
    ASSERT_FALSE(s.PasserMed.empty()) << Vis(s);
    const TMaterial* passer = FinnMaterialNavn(Bibliotek(), s.PasserMed);
    ASSERT_NE(passer, nullptr);
    EXPECT_NE(passer->Type, "jernpulver");
    EXPECT_NE(s.Linje.find("passer med " + s.PasserMed + ", ikke med -2"), std::string::npos)
        << s.Linje;
    // Not a miscount: no factor is named.
    EXPECT_TRUE(std::isnan(s.NivaaFaktor));
}

// A 43 core whose dispersion lies three times higher than the older table's
// (R = X near 41 MHz, as a suspect FT-240-43 showed): its level is inside,
// its R = X is not.
TEST(SjekkOppgitt, DispersjonFlyttetTreGangerStemmerIkkePaaRlikX)
{
    TKjerneSyntese k;
    k.Phi = 3.0;
    k.N = 2;
    k.CpPF = 1.0;
    const TPunkter p = Syntetiser(Finn("Fair-Rite 43 (eldre tabell)"), k);
    const TSjekk s = Sjekk(p, Oppsett(FT50, 2), "Fair-Rite 43");
    EXPECT_EQ(s.Dom, dmStemmerIkke) << Vis(s);
    const TKriterium* nivaa = Kriterium(s, ksNivaa);
    ASSERT_NE(nivaa, nullptr);
    EXPECT_TRUE(nivaa->Innenfor) << Vis(s);
    const TKriterium* rx = Kriterium(s, ksRlikX);
    ASSERT_NE(rx, nullptr) << Vis(s);
    EXPECT_FALSE(rx->Innenfor) << Vis(s);
    EXPECT_NEAR(rx->Maalt / (3.0 * KatalogRlikX(Finn("Fair-Rite 43 (eldre tabell)"))), 1.0, 0.1);
    // Both tables of 43 span the band: the newer table's 7,1 MHz and the
    // older one's 13,7 MHz are inside it.
    EXPECT_LT(rx->Fra, KatalogRlikX(Finn("Fair-Rite 43")));
    EXPECT_GT(rx->Til, KatalogRlikX(Finn("Fair-Rite 43 (eldre tabell)")));
}

// Moved only as far as the two tables of 43 lie apart, the core stemmer:
// a criterion must not call a core wrong for what its own mix's tables show.
TEST(SjekkOppgitt, SpredningenMellomToTabellerAvEnBlandingGodtas)
{
    // Each table moved a little, and each moved as far as the other lies.
    const struct {
        const char* tabell;
        double phi;
    } tabell[] = {{"Fair-Rite 43", 0.9},
                  {"Fair-Rite 43", 1.1},
                  {"Fair-Rite 43", 1.4},
                  {"Fair-Rite 43", 1.9},
                  {"Fair-Rite 43 (eldre tabell)", 0.9},
                  {"Fair-Rite 43 (eldre tabell)", 1.1},
                  {"Fair-Rite 43 (eldre tabell)", 0.7},
                  {"Fair-Rite 43 (eldre tabell)", 0.55}};
    for (const auto& t : tabell) {
        TKjerneSyntese k;
        k.Phi = t.phi;
        k.N = 2;
        const TSjekk s = Sjekk(Syntetiser(Finn(t.tabell), k), Oppsett(FT50, 2), "43");
        EXPECT_EQ(s.Dom, dmStemmer) << t.tabell << " " << t.phi << "\n" << Vis(s);
    }
}

// Two tables of one mix whose dispersions lie four times apart (relaxation
// curves, R = X at 3 and 12 MHz), and a core between them at 6 MHz: each
// table alone places it outside, the mix does not.
TEST(SjekkOppgitt, EnBlandingsToTabellerSpennerBaandet)
{
    const auto relaksasjon = [](const std::string& navn, double fr) {
        auto m = std::make_unique<TMaterial>();
        m->Navn = navn;
        m->Type = "NiZn";
        for (int i = 0; i <= 80; ++i) {
            const double f = 1e4 * std::pow(1e5, i / 80.0);
            const double r = f / fr;
            m->Frekvenser.push_back(f);
            m->Mu1.push_back(500.0 / (1.0 + r * r));
            m->Mu2.push_back(500.0 * r / (1.0 + r * r));
        }
        return m;
    };
    TMaterialer bib;
    bib.push_back(relaksasjon("Test 9", 3e6));
    bib.push_back(relaksasjon("Test 9 (eldre tabell)", 12e6));
    const auto kjerne = relaksasjon("kjerne", 6e6);
    TKjerneSyntese k;
    k.N = 3;
    const TPunkter p = Syntetiser(*kjerne, k);
    const auto sjekk = [&](const std::string& oppgitt) {
        TOppgitt o;
        std::string feil;
        EXPECT_TRUE(TolkOppgitt(oppgitt, bib, {}, o, feil)) << feil;
        TAnalyseKjoring kj;
        TSjekk s;
        SjekkPunkter(p, Oppsett(FT50, 3), bib, o, TSjekkValg{}, kj, s);
        return s;
    };
    const TSjekk blandingen = sjekk("Test 9");
    EXPECT_EQ(blandingen.Dom, dmStemmer) << Vis(blandingen);
    for (const char* tabell : {"Test 9 (eldre tabell)"}) {
        const TSjekk alene = sjekk(tabell);
        EXPECT_EQ(alene.Dom, dmStemmerIkke) << Vis(alene);
    }
    // The newer table alone: claimed through a library without the older.
    TMaterialer bare;
    bare.push_back(relaksasjon("Test 9", 3e6));
    TOppgitt o;
    std::string feil;
    ASSERT_TRUE(TolkOppgitt("Test 9", bare, {}, o, feil));
    TAnalyseKjoring kj;
    TSjekk alene;
    SjekkPunkter(p, Oppsett(FT50, 3), bare, o, TSjekkValg{}, kj, alene);
    EXPECT_EQ(alene.Dom, dmStemmerIkke) << Vis(alene);
}

// Another mix of the same class with another level and dispersion.
TEST(SjekkOppgitt, AnnenBlandingStemmerIkkeOgNavnesSomDenMaalingenPasserMed)
{
    const TPunkter p = Syntetiser(Finn("Fair-Rite 61"), TKjerneSyntese{});
    const TSjekk s = Sjekk(p, Oppsett(FT50, 5), "43");
    EXPECT_EQ(s.Dom, dmStemmerIkke) << Vis(s);
    EXPECT_EQ(s.PasserMed, "Fair-Rite 61") << Vis(s);
    EXPECT_NE(s.Linje.find("passer med Fair-Rite 61, ikke med 43"), std::string::npos) << s.Linje;
}

// ---------------------------------------------------------------- what cannot decide

TEST(SjekkOppgitt, DaarligSveipErUavklart)
{
    // Too few points.
    TKjerneSyntese k;
    k.Antall = 6;
    EXPECT_EQ(Sjekk(Syntetiser(Finn("Fair-Rite 43"), k), Oppsett(FT50, 5), "43").Dom, dmUavklart);
    // R negative everywhere: the calibration or the method is wrong.
    TPunkter p = Syntetiser(Finn("Fair-Rite 43"), TKjerneSyntese{});
    for (TPunkt& pk : p) {
        const TKompleks z = Kvotient(TKompleks{100.0, 0.0}, pk.S21) - TKompleks{100.0, 0.0};
        const TKompleks speilet{-std::fabs(z.real()) - 5.0, z.imag()};
        pk.S21 = Kvotient(TKompleks{100.0, 0.0}, TKompleks{100.0, 0.0} + speilet);
        pk.S11 = TKompleks{1.0, 0.0} - pk.S21;
    }
    const TSjekk s = Sjekk(p, Oppsett(FT50, 5), "43");
    EXPECT_EQ(s.Dom, dmUavklart) << Vis(s);
    EXPECT_FALSE(s.Grunn.empty());
    // A shunt measurement analysed as series-through: the method is
    // contradicted.
    TKjerneSyntese en;
    en.N = 1;
    TPunkter shunt = Syntetiser(Finn("Fair-Rite 43"), en);
    for (TPunkt& pk : shunt) {
        const TKompleks z = Kvotient(TKompleks{100.0, 0.0}, pk.S21) - TKompleks{100.0, 0.0};
        pk.S21 = Kvotient(2.0 * z, 2.0 * z + TKompleks{50.0, 0.0});
        pk.S11 = pk.S21 - TKompleks{1.0, 0.0};
    }
    const TSjekk motsagt = Sjekk(shunt, Oppsett(FT50, 1), "43");
    EXPECT_EQ(motsagt.Dom, dmUavklart) << Vis(motsagt);
    EXPECT_NE(motsagt.Grunn.find("m\xC3\xA5lem\xC3\xA5ten"), std::string::npos) << motsagt.Grunn;
    // Invalid dimensions.
    TAnalyseOppsett o = Oppsett(FT50, 5);
    o.KjerneMaal.ID = o.KjerneMaal.OD + 1.0;
    EXPECT_EQ(Sjekk(Syntetiser(Finn("Fair-Rite 43"), TKjerneSyntese{}), o, "43").Dom, dmUavklart);
}

// Without the core's dimensions the level cannot be tried: a shape that
// fits leaves the check open; a shape that does not still condemns.
TEST(SjekkOppgitt, UkjenteMaalProverBareFormen)
{
    TAnalyseOppsett o = Oppsett(FT50, 5);
    o.UkjenteMaal = true;
    const TPunkter p = Syntetiser(Finn("Fair-Rite 43"), TKjerneSyntese{});
    const TSjekk s = Sjekk(p, o, "43");
    EXPECT_EQ(s.Dom, dmUavklart) << Vis(s);
    EXPECT_EQ(Kriterium(s, ksNivaa), nullptr);
    EXPECT_NE(s.Grunn.find("niv\xC3\xA5" "et"), std::string::npos) << s.Grunn;
    EXPECT_EQ(Sjekk(p, o, "61").Dom, dmStemmerIkke);
}

// One turn of an iron-powder core behind 40 nH of leads: the leads could be
// most of the level, which is then not held against the core.
TEST(SjekkOppgitt, TilledningerSomKanVaereDetMesteGirUavklart)
{
    TKjerneSyntese k;
    k.Kjerne = T37;
    k.N = 1;
    k.LsNH = 40.0;
    const TSjekk s = Sjekk(Syntetiser(Finn("Micrometals -2"), k), Oppsett(T37, 1), "-2");
    EXPECT_EQ(s.Dom, dmUavklart) << Vis(s);
    EXPECT_NE(s.Grunn.find("tilledningene"), std::string::npos) << s.Grunn;
    // -26 (µ 75) behind 35 nH: the leads bend the shape out of the band and
    // the level read from it; that is not held against the core either.
    k.LsNH = 35.0;
    const TSjekk s26 = Sjekk(Syntetiser(Finn("Micrometals -26"), k), Oppsett(T37, 1), "-26");
    EXPECT_EQ(s26.Dom, dmUavklart) << Vis(s26);
    EXPECT_NE(s26.Grunn.find("tilledningene"), std::string::npos) << s26.Grunn;
}

// The turns the user typed are half the wound ones: the level is four times
// the table's, the shape fits, and the check names the factor and the turns
// instead of condemning the core.
TEST(SjekkOppgitt, FeilAntallVindingerNavnesMedFaktoren)
{
    TKjerneSyntese k;
    k.N = 6;
    const TSjekk s = Sjekk(Syntetiser(Finn("Fair-Rite 43"), k), Oppsett(FT50, 3), "43");
    EXPECT_EQ(s.Dom, dmUavklart) << Vis(s);
    EXPECT_NEAR(s.NivaaFaktor, 4.0, 0.4);
    EXPECT_EQ(s.ForklaringN, 6);
    EXPECT_NE(s.Grunn.find("som med 6 vindinger i stedet for 3 (eller feil m\xC3\xA5l)"),
              std::string::npos)
        << s.Grunn;
}

// 43 loses about 1,5 % of its µ per °C below 25 °C: a core measured in a
// cold room is inside once the temperature is given.
TEST(SjekkOppgitt, TemperaturenFlytterNivaaet)
{
    TKjerneSyntese k;
    k.Skala = 0.6;
    const TPunkter p = Syntetiser(Finn("Fair-Rite 43"), k);
    const TSjekk varm = Sjekk(p, Oppsett(FT50, 5), "43");
    EXPECT_NE(varm.Dom, dmStemmer) << Vis(varm);
    const TSjekk kald = Sjekk(p, Oppsett(FT50, 5), "43", 0.0);
    EXPECT_EQ(kald.Dom, dmStemmer) << Vis(kald);
    const TKriterium* nivaa = Kriterium(kald, ksNivaa);
    ASSERT_NE(nivaa, nullptr);
    EXPECT_NEAR(nivaa->Nominelt, KatalogMuI(Finn("Fair-Rite 43")) * (1.0 - 0.015 * 25.0), 1.0);
    EXPECT_NE(nivaa->Tekst.find("ved 0 \xC2\xB0" "C"), std::string::npos) << nivaa->Tekst;
    // A material without a coefficient is not corrected.
    const TSjekk n48 = Sjekk(Syntetiser(Finn("TDK N48"), TKjerneSyntese{}), Oppsett(FT50, 5),
                             "N48", 0.0);
    ASSERT_NE(Kriterium(n48, ksNivaa), nullptr);
    EXPECT_DOUBLE_EQ(Kriterium(n48, ksNivaa)->Nominelt, KatalogMuI(Finn("TDK N48")));
}

// ---------------------------------------------------------------- the real file

// The project's FT37-43 (2 turns, S11 reflection) claimed as 43 stemmer, as
// 61 it does not, and it fits 43.
TEST(SjekkOppgitt, EkteFT37_43)
{
    TPunkter punkter;
    double z0 = 0.0;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(fs::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p", punkter, z0,
                              melding))
        << melding;
    TAnalyseOppsett o = Oppsett({9.55, 4.75, 3.2, 0}, 2);
    o.Maate = mmS11Refleksjon;
    o.ZMin = 2.0;
    o.ZMax = 2000.0;
    const TSjekk s43 = Sjekk(punkter, o, "43");
    EXPECT_EQ(s43.Dom, dmStemmer) << Vis(s43);
    // TDK K10 is 43's equivalent: the check names it beside the claim.
    EXPECT_NE(std::find(s43.Tilsvarende.begin(), s43.Tilsvarende.end(), "TDK K10"),
              s43.Tilsvarende.end());
    EXPECT_NE(s43.Linje.find("eller tilsvarende: "), std::string::npos) << s43.Linje;
    EXPECT_EQ(Sjekk(punkter, o, "FT-37-43").Dom, dmStemmer);
    const TSjekk s61 = Sjekk(punkter, o, "61");
    EXPECT_EQ(s61.Dom, dmStemmerIkke) << Vis(s61);
    EXPECT_EQ(s61.PasserMed, "Fair-Rite 43") << Vis(s61);
}

// ---------------------------------------------------------------- a delivery

// Ten cores of one part: nine within 2 % of each other, one 20 % low, which
// the maker's band still allows but the delivery's own spread does not.
TEST(Leveranse, TiKjernerMedEnSomSkillerSegUt)
{
    std::vector<TSjekk> sjekker;
    std::vector<std::string> navn;
    const double skalaer[] = {1.00, 0.99, 1.01, 1.02, 0.98, 1.00, 0.80, 1.01, 0.99, 1.00};
    for (std::size_t i = 0; i < std::size(skalaer); ++i) {
        TKjerneSyntese k;
        k.Skala = skalaer[i];
        sjekker.push_back(Sjekk(Syntetiser(Finn("Fair-Rite 43"), k), Oppsett(FT50, 5), "43"));
        navn.push_back("kjerne " + std::to_string(i + 1));
    }
    for (const TSjekk& s : sjekker) EXPECT_EQ(s.Dom, dmStemmer) << Vis(s);
    const TLeveranse l = OppsummerLeveranse(sjekker, navn);
    EXPECT_EQ(l.Antall, 10);
    EXPECT_EQ(l.AntStemmer, 10);
    EXPECT_EQ(l.Dom, dmStemmer);
    EXPECT_EQ(l.MuI.Antall, 10);
    const double mui = KatalogMuI(Finn("Fair-Rite 43"));
    EXPECT_NEAR(l.MuI.Snitt / mui, 0.98, 0.02);
    EXPECT_GT(l.MuI.Std, 0.05 * mui);  // the low core widens the whole delivery's spread
    EXPECT_EQ(l.RlikX.Antall, 10);
    ASSERT_EQ(l.SkillerSegUt.size(), 1u);
    EXPECT_EQ(l.SkillerSegUt[0].Indeks, 6u);
    EXPECT_EQ(l.SkillerSegUt[0].Tekst.rfind("kjerne 7 skiller seg ut: \xC2\xB5i ", 0), 0u)
        << l.SkillerSegUt[0].Tekst;
    EXPECT_NE(l.SkillerSegUt[0].Tekst.find(" for de andre"), std::string::npos);
    // The lines name the counts and the outlier.
    ASSERT_GE(l.Linjer.size(), 4u);
    EXPECT_NE(l.Linjer[0].find("10 kjerner oppgitt som Fair-Rite 43: 10 stemmer, 0 stemmer ikke"),
              std::string::npos)
        << l.Linjer[0];
    EXPECT_EQ(l.Linjer.back(), l.SkillerSegUt[0].Tekst);
}

// A core of another mix in the bag does not hide one that stands out among
// the genuine ones: a core is compared with the others that stemmer.
TEST(Leveranse, EnAnnenBlandingSkjulerIkkeEnSomSkillerSegUt)
{
    std::vector<TSjekk> sjekker;
    for (const double mu : {800.0, 805.0, 795.0, 802.0, 650.0, 120.0}) {
        TSjekk s;
        s.Dom = mu > 200 ? dmStemmer : dmStemmerIkke;
        s.MuI = mu;
        sjekker.push_back(s);
    }
    const TLeveranse l = OppsummerLeveranse(sjekker);
    ASSERT_EQ(l.SkillerSegUt.size(), 2u);
    EXPECT_EQ(l.SkillerSegUt[0].Indeks, 4u);
    EXPECT_NE(l.SkillerSegUt[0].Tekst.find("mot 800 \xC2\xB1 4,2 for de andre"), std::string::npos)
        << l.SkillerSegUt[0].Tekst;
    EXPECT_EQ(l.SkillerSegUt[1].Indeks, 5u);
    // The spread of the delivery is that of every core.
    EXPECT_EQ(l.MuI.Antall, 6);
}

TEST(Leveranse, DomOgSpredningAvFaa)
{
    TSjekk a, b, c;
    a.Dom = dmStemmer;
    a.MuI = 800;
    b.Dom = dmUavklart;
    b.MuI = 810;
    c.Dom = dmStemmer;
    c.MuI = 300;  // three cores: too few others to call one an outlier
    TLeveranse l = OppsummerLeveranse({a, b, c});
    EXPECT_EQ(l.Dom, dmUavklart);
    EXPECT_TRUE(l.SkillerSegUt.empty());
    EXPECT_NEAR(l.MuI.Snitt, 636.67, 0.01);
    c.Dom = dmStemmerIkke;
    EXPECT_EQ(OppsummerLeveranse({a, b, c}).Dom, dmStemmerIkke);
    const TSpredning en = Spredning({5.0, std::nan("")});
    EXPECT_EQ(en.Antall, 1);
    EXPECT_DOUBLE_EQ(en.Snitt, 5.0);
    EXPECT_TRUE(std::isnan(en.Std));
    EXPECT_EQ(Spredning({}).Antall, 0);
}

// ---------------------------------------------------------------- claims

struct OppgittTilfelle {
    const char* tekst;
    const char* familie;   // empty: refused
    std::size_t tabeller;
    const char* kjerne;    // the part's core, empty none
    const char* iFeilen;   // a text the refusal holds
};

void PrintTo(const OppgittTilfelle& t, std::ostream* ut) { *ut << AsciiTekst(t.tekst); }

class TolkOppgittTekst : public ::testing::TestWithParam<OppgittTilfelle> {};

TEST_P(TolkOppgittTekst, GirFamilieTabellerOgKjerne)
{
    const OppgittTilfelle& t = GetParam();
    TOppgitt o;
    std::string feil;
    const bool ok = TolkOppgitt(t.tekst, Bibliotek(), Kjerner(), o, feil);
    ASSERT_EQ(ok, std::string(t.familie) != "") << feil;
    if (!ok) {
        EXPECT_NE(feil.find(t.iFeilen), std::string::npos) << feil;
        return;
    }
    EXPECT_EQ(o.Familie, t.familie);
    EXPECT_EQ(o.Tabeller.size(), t.tabeller);
    // Kept as the program writes it, it reads the same claim again.
    TOppgitt igjen;
    ASSERT_TRUE(TolkOppgitt(OppgittNavn(o), Bibliotek(), Kjerner(), igjen, feil)) << OppgittNavn(o);
    EXPECT_EQ(igjen.Familie, o.Familie);
    EXPECT_EQ(igjen.Tabeller, o.Tabeller);
    EXPECT_EQ(igjen.Kjerne, o.Kjerne);
    for (const TMaterial* m : o.Tabeller) EXPECT_EQ(MaterialFamilie(*m), t.familie);
    if (std::string(t.kjerne).empty()) {
        EXPECT_EQ(o.Kjerne, -1);
    } else {
        ASSERT_GE(o.Kjerne, 0);
        EXPECT_EQ(Kjerner()[static_cast<std::size_t>(o.Kjerne)].Navn, t.kjerne);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tilfeller, TolkOppgittTekst,
    ::testing::Values(
        OppgittTilfelle{"Fair-Rite 43", "Fair-Rite 43", 2, "", ""},
        OppgittTilfelle{"fair-rite 43", "Fair-Rite 43", 2, "", ""},
        OppgittTilfelle{"Fair-Rite 43 (eldre tabell)", "Fair-Rite 43", 1, "", ""},
        OppgittTilfelle{"43", "Fair-Rite 43", 2, "", ""},
        OppgittTilfelle{"-2", "Micrometals -2", 1, "", ""},
        OppgittTilfelle{"2", "Micrometals -2", 1, "", ""},
        OppgittTilfelle{"52", "Fair-Rite 52", 1, "", ""},
        OppgittTilfelle{"-52", "Micrometals -52", 1, "", ""},
        OppgittTilfelle{"k10", "TDK K10", 1, "", ""},
        OppgittTilfelle{"3C90", "Ferroxcube 3C90", 1, "", ""},
        OppgittTilfelle{"FT-240-43", "Fair-Rite 43", 2, "FT-240", ""},
        OppgittTilfelle{"ft240-61", "Fair-Rite 61", 2, "FT-240", ""},
        OppgittTilfelle{"T-37-2", "Micrometals -2", 1, "T-37", ""},
        OppgittTilfelle{"T37-26", "Micrometals -26", 1, "T-37", ""},
        OppgittTilfelle{"44x", "", 0, "", "Fair-Rite 44"},
        OppgittTilfelle{"FT-240-99", "", 0, "", "blandingen \xC2\xAB" "99\xC2\xBB"},
        OppgittTilfelle{"", "", 0, "", "mangler"}),
    [](const auto& info) {
        const std::string t = info.param.tekst;
        return TestNavn({t.empty() ? "tom" : t[0] == '-' ? "minus " + t.substr(1) : t});
    });

TEST(OppgittValg, FamilierOgDeler)
{
    const std::vector<std::string> v = OppgittValg(Bibliotek(), Kjerner());
    const auto har = [&](const std::string& n) { return std::find(v.begin(), v.end(), n) != v.end(); };
    for (const char* n : {"Fair-Rite 43", "Micrometals -2", "TDK K10", "FT-240-43", "FT-37-61",
                          "T-37-2", "T-37-52"}) {
        EXPECT_TRUE(har(n)) << n;
    }
    // A table is not a family, and a mix the library lacks is no part.
    EXPECT_FALSE(har("Fair-Rite 43 (eldre tabell)"));
    EXPECT_FALSE(har("FT-23-67") && !FinnMaterialNavn(Bibliotek(), "Fair-Rite 67"));
    // Every part resolves to its own core and family.
    for (const std::string& n : v) {
        TOppgitt o;
        std::string feil;
        EXPECT_TRUE(TolkOppgitt(n, Bibliotek(), Kjerner(), o, feil)) << n << ": " << feil;
    }
}
