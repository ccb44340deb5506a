#include "kalibrering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {

constexpr double Toleranse = 1e-9;

// Random complex value with modulus in [min, max) and any phase.
TKompleks Tilfeldig(std::mt19937_64& g, double min, double max)
{
    std::uniform_real_distribution<double> r(min, max);
    std::uniform_real_distribution<double> v(-std::numbers::pi, std::numbers::pi);
    return std::polar(r(g), v(g));
}

TDoubleArr Liste(std::size_t n)
{
    TDoubleArr f(n);
    for (std::size_t i = 0; i < n; ++i) f[i] = 1e5 + 1e4 * static_cast<double>(i);
    return f;
}

// Reflection seen through an error box with directivity e00, source match
// e11 and reflection tracking e10e01.
struct Feilboks {
    TKompleks e00, e11, e10e01;
    TKompleks Raa(TKompleks gamma) const { return e00 + e10e01 * gamma / (1.0 - e11 * gamma); }
};

// Devices: the unit circle's notable points and random reflections inside it.
std::vector<TKompleks> Enheter(std::mt19937_64& g)
{
    std::vector<TKompleks> d = {{1, 0}, {-1, 0}, {0, 0}, {0, 1}, {0, -1}, {0.5, -0.5}};
    for (int k = 0; k < 20; ++k) d.push_back(Tilfeldig(g, 0.0, 1.0));
    return d;
}

TEST(KorrigerS11, EnheterBakTilfeldigFeilboksKommerTilbake)
{
    std::mt19937_64 g(20250719);
    const std::size_t n = 200;
    TKalibrering kal;
    kal.Nullstill(Liste(n));
    std::vector<Feilboks> bokser(n);
    for (std::size_t i = 0; i < n; ++i) {
        bokser[i] = {Tilfeldig(g, 0.0, 0.3), Tilfeldig(g, 0.0, 0.6), Tilfeldig(g, 0.05, 1.5)};
        kal.Aapen[i] = bokser[i].Raa(1.0);
        kal.Kort[i] = bokser[i].Raa(-1.0);
        kal.Last[i] = bokser[i].Raa(0.0);
    }
    kal.HarAapen = kal.HarKort = kal.HarLast = true;
    ASSERT_TRUE(kal.S11Kalibrert());

    const auto enheter = Enheter(g);
    for (std::size_t i = 0; i < n; ++i) {
        for (const TKompleks gamma : enheter) {
            const TKompleks s = kal.KorrigerS11(i, bokser[i].Raa(gamma));
            ASSERT_NEAR(s.real(), gamma.real(), Toleranse) << "punkt " << i;
            ASSERT_NEAR(s.imag(), gamma.imag(), Toleranse) << "punkt " << i;
        }
    }
}

TEST(KorrigerS21, EnheterBakTilfeldigThruOgLekkasjeKommerTilbake)
{
    std::mt19937_64 g(4242);
    const std::size_t n = 200;
    std::vector<TKompleks> sporing(n), lekkasje(n);
    TKalibrering med_iso, uten_iso;
    med_iso.Nullstill(Liste(n));
    uten_iso.Nullstill(Liste(n));
    for (std::size_t i = 0; i < n; ++i) {
        sporing[i] = Tilfeldig(g, 0.05, 1.5);
        lekkasje[i] = Tilfeldig(g, 0.0, 0.05);
        med_iso.Thru[i] = lekkasje[i] + sporing[i];
        med_iso.Iso[i] = lekkasje[i];
        uten_iso.Thru[i] = sporing[i];
    }
    med_iso.HarThru = med_iso.HarIso = true;
    uten_iso.HarThru = true;

    std::vector<TKompleks> enheter = Enheter(g);
    for (int k = 0; k < 5; ++k) enheter.push_back(Tilfeldig(g, 1e-4, 1e-2));  // deep notches
    for (std::size_t i = 0; i < n; ++i) {
        for (const TKompleks s21 : enheter) {
            const TKompleks a = med_iso.KorrigerS21(i, lekkasje[i] + sporing[i] * s21);
            ASSERT_NEAR(a.real(), s21.real(), Toleranse) << "punkt " << i;
            ASSERT_NEAR(a.imag(), s21.imag(), Toleranse) << "punkt " << i;
            const TKompleks b = uten_iso.KorrigerS21(i, sporing[i] * s21);
            ASSERT_NEAR(b.real(), s21.real(), Toleranse) << "punkt " << i;
            ASSERT_NEAR(b.imag(), s21.imag(), Toleranse) << "punkt " << i;
        }
    }
}

TKalibrering S11Kalibrering(TKompleks o, TKompleks s, TKompleks l)
{
    TKalibrering kal;
    kal.Nullstill({1e6});
    kal.Aapen[0] = o;
    kal.Kort[0] = s;
    kal.Last[0] = l;
    kal.HarAapen = kal.HarKort = kal.HarLast = true;
    return kal;
}

TEST(KorrigerS11, IdealeStandarderLarRaaverdienVaere)
{
    const TKalibrering kal = S11Kalibrering(1.0, -1.0, 0.0);
    for (const TKompleks m : {TKompleks{0.3, -0.7}, TKompleks{-1, 0}, TKompleks{12.5, 3}}) {
        EXPECT_EQ(kal.KorrigerS11(0, m), m);
    }
}

TEST(KorrigerS11, StandardeneSelvGirPlussEnMinusEnOgNull)
{
    const TKompleks o{0.8, 0.3}, s{-0.6, -0.2}, l{0.05, -0.02};
    const TKalibrering kal = S11Kalibrering(o, s, l);
    const std::pair<TKompleks, TKompleks> par[] = {{o, 1.0}, {s, -1.0}, {l, 0.0}};
    for (const auto& [raa, ventet] : par) {
        const TKompleks k = kal.KorrigerS11(0, raa);
        EXPECT_NEAR(k.real(), ventet.real(), 1e-12);
        EXPECT_NEAR(k.imag(), ventet.imag(), 1e-12);
    }
}

TEST(KorrigerS11, VernMotDelingMedNull)
{
    const TKompleks m{0.25, 0.5};
    // Open equal to short at one point: that point is passed through, the
    // next is corrected.
    TKalibrering kal;
    kal.Nullstill({1e6, 2e6});
    kal.Aapen = {{0.4, 0.1}, {0.9, 0.1}};
    kal.Kort = {{0.4, 0.1}, {-0.9, -0.1}};
    kal.Last = {{0.0, 0.0}, {0.1, 0.0}};
    kal.HarAapen = kal.HarKort = kal.HarLast = true;
    EXPECT_EQ(kal.KorrigerS11(0, m), m);
    EXPECT_NE(kal.KorrigerS11(1, m), m);

    // Denominator K·(M − L) + E of zero: with O = 0.75, S = −0.25 and L = 0
    // the source match is 0.5 and the tracking 0.375, so M = L − E/K = −0.75
    // (all exact in binary).
    const TKalibrering k2 = S11Kalibrering(0.75, -0.25, 0.0);
    EXPECT_EQ(k2.KorrigerS11(0, TKompleks(-0.75, 0.0)), TKompleks(-0.75, 0.0));
    const TKompleks naer = k2.KorrigerS11(0, TKompleks(-0.75, 1e-6));
    EXPECT_GT(std::abs(naer), 1e5);
}

TEST(KorrigerS11, ManglendeStandardRetterIkke)
{
    const TKompleks m{0.25, 0.5};
    const bool flagg[][3] = {{true, true, false}, {true, false, true}, {false, true, true},
                             {false, false, false}};
    for (const auto& f : flagg) {
        TKalibrering kal = S11Kalibrering({0.8, 0.3}, {-0.6, -0.2}, {0.05, -0.02});
        kal.HarAapen = f[0];
        kal.HarKort = f[1];
        kal.HarLast = f[2];
        kal.HarThru = true;
        EXPECT_FALSE(kal.S11Kalibrert());
        EXPECT_EQ(kal.KorrigerS11(0, m), m);
    }
}

TEST(KorrigerS21, ThruAleneGirEn)
{
    TKalibrering kal;
    kal.Nullstill({1e6, 2e6, 3e6});
    kal.Thru = {{0.3, 0.7}, {-0.91, 0.13}, {1e-3, -2e-3}};
    kal.HarThru = true;
    for (std::size_t i = 0; i < kal.Thru.size(); ++i) {
        const TKompleks k = kal.KorrigerS21(i, kal.Thru[i]);
        // Smith's division gives the real part exactly; the imaginary part is
        // within one rounding of zero.
        EXPECT_EQ(k.real(), 1.0);
        EXPECT_NEAR(k.imag(), 0.0, 1e-15);
    }
}

TEST(KorrigerS21, VernOgManglendeThru)
{
    const TKompleks m{0.25, 0.5};
    TKalibrering kal;
    kal.Nullstill({1e6, 2e6});
    kal.Thru = {{0.2, 0.1}, {0.9, 0.1}};
    kal.Iso = {{0.2, 0.1}, {0.01, 0.0}};
    kal.HarThru = kal.HarIso = true;
    // THRU equal to the isolation at point 0.
    EXPECT_EQ(kal.KorrigerS21(0, m), m);
    EXPECT_NE(kal.KorrigerS21(1, m), m);

    // Isolation without THRU: nothing is corrected.
    kal.HarThru = false;
    EXPECT_EQ(kal.KorrigerS21(1, m), m);

    // A THRU of (nearly) zero.
    TKalibrering nul;
    nul.Nullstill({1e6});
    nul.Thru[0] = {1e-31, 0.0};
    nul.HarThru = true;
    EXPECT_EQ(nul.KorrigerS21(0, m), m);
}

TEST(KorrigerS21, StoreVerdierDelesUtenOverflyt)
{
    // |T|² overflows a double; the scaled division does not.
    TKalibrering kal;
    kal.Nullstill({1e6});
    kal.Thru[0] = {1e200, 1e200};
    kal.HarThru = true;
    const TKompleks s21{0.5, -0.25};
    const TKompleks k = kal.KorrigerS21(0, kal.Thru[0] * s21);
    EXPECT_NEAR(k.real(), 0.5, 1e-15);
    EXPECT_NEAR(k.imag(), -0.25, 1e-15);
}

TEST(Korriger, IndeksUtenforSveipeneGirRaaverdien)
{
    const TKompleks m{0.25, 0.5};
    TKalibrering kal = S11Kalibrering({0.8, 0.3}, {-0.6, -0.2}, {0.05, -0.02});
    kal.Thru = {{0.5, 0.1}};
    kal.Iso = {{0.01, 0.0}};
    kal.HarThru = kal.HarIso = true;
    EXPECT_NE(kal.KorrigerS11(0, m), m);
    EXPECT_NE(kal.KorrigerS21(0, m), m);
    EXPECT_EQ(kal.KorrigerS11(1, m), m);
    EXPECT_EQ(kal.KorrigerS21(1, m), m);
    EXPECT_EQ(kal.KorrigerS21(static_cast<std::size_t>(-1), m), m);

    // Arrays of unequal length (set directly by a caller).
    kal.Last.clear();
    EXPECT_EQ(kal.KorrigerS11(0, m), m);
    kal.Iso.clear();
    EXPECT_EQ(kal.KorrigerS21(0, m), m);
}

TEST(Nullstill, KopiererListenOgTommerStandardene)
{
    TKalibrering kal = S11Kalibrering({0.8, 0.3}, {-0.6, -0.2}, {0.05, -0.02});
    kal.HarThru = kal.HarIso = true;
    const TDoubleArr f = {1e5, 2e5, 3e5};
    kal.Nullstill(f);
    EXPECT_EQ(kal.Frekvenser, f);
    for (const TKomplArr* a : {&kal.Thru, &kal.Iso, &kal.Aapen, &kal.Kort, &kal.Last}) {
        EXPECT_EQ(a->size(), 3u);
    }
    EXPECT_FALSE(kal.HarThru || kal.HarIso || kal.HarAapen || kal.HarKort || kal.HarLast);
    EXPECT_EQ(kal.StatusTekst(), "Ingen kalibrering");
}

TEST(PasserTil, TomKalibreringPasserBareTomListe)
{
    TKalibrering kal;
    EXPECT_TRUE(kal.Frekvenser.empty());
    EXPECT_FALSE(kal.HarThru || kal.HarIso || kal.HarAapen || kal.HarKort || kal.HarLast);
    EXPECT_TRUE(kal.PasserTil({}));
    EXPECT_FALSE(kal.PasserTil({1e5}));
    kal.Nullstill({1e5, 2e5});
    EXPECT_TRUE(kal.PasserTil({1e5 + 0.4, 2e5 - 0.4}));
    EXPECT_FALSE(kal.PasserTil({1e5, 2e5 + 0.6}));
    EXPECT_FALSE(kal.PasserTil({1e5}));
    EXPECT_FALSE(kal.PasserTil({}));
}

TEST(StatusTekst, NavnerStandardeneIFastRekkefolge)
{
    struct Tilfelle {
        bool thru, iso, aapen, kort, last;
        std::size_t punkter;
        const char* tekst;
    };
    const Tilfelle tilfeller[] = {
        {false, false, false, false, false, 331, "Ingen kalibrering"},
        {true, false, false, false, false, 331, "Kalibrert: THRU (331 punkter)"},
        {true, true, false, false, false, 331, "Kalibrert: THRU, isolasjon (331 punkter)"},
        {true, false, true, true, true, 331, "Kalibrert: THRU, \xC3\xA5pen, kort, last (331 punkter)"},
        {false, false, true, false, false, 166, "Kalibrert: \xC3\xA5pen (166 punkter)"},
        {true, true, true, true, true, 12,
         "Kalibrert: THRU, isolasjon, \xC3\xA5pen, kort, last (12 punkter)"},
        {false, false, false, false, true, 0, "Kalibrert: last (0 punkter)"},
    };
    for (const auto& t : tilfeller) {
        TKalibrering kal;
        kal.Nullstill(TDoubleArr(t.punkter, 1e6));
        kal.HarThru = t.thru;
        kal.HarIso = t.iso;
        kal.HarAapen = t.aapen;
        kal.HarKort = t.kort;
        kal.HarLast = t.last;
        EXPECT_EQ(kal.StatusTekst(), t.tekst);
    }
}

TEST(KalibreringTilstandTekst, AvvikVisesUtenAtKalibreringenEndres)
{
    const char* avvik =
        "Scan-innstillingene passer ikke til kalibreringen \xE2\x80\x93 kalibrer p\xC3\xA5 nytt.";
    TDoubleArr f200, f100, s;
    TSegmenter seg;
    ASSERT_TRUE(LesScanPlan("100", "200", "100", f200, seg));
    ASSERT_TRUE(LesScanPlan("100", "100", "100", f100, seg));

    TKalibrering kal;
    EXPECT_EQ(KalibreringTilstandTekst(kal, f200), "Ingen kalibrering");
    EXPECT_EQ(KalibreringTilstandTekst(kal, {}), "Ingen kalibrering");

    kal.Nullstill(f200);
    EXPECT_EQ(KalibreringTilstandTekst(kal, f100), avvik);
    kal.HarThru = true;
    EXPECT_EQ(KalibreringTilstandTekst(kal, f100), avvik);
    EXPECT_EQ(KalibreringTilstandTekst(kal, {}), avvik);
    EXPECT_EQ(KalibreringTilstandTekst(kal, f200), "Kalibrert: THRU (331 punkter)");
    EXPECT_EQ(kal.Frekvenser, f200);
}

}  // namespace

namespace {

TEST(KalibreringMangler, PlanOgStandarderForMaalemaaten)
{
    const TDoubleArr f = Liste(5);
    TKalibrering k;
    const std::string passer_ikke =
        "Kalibreringen mangler eller passer ikke til scan-innstillingene. Kalibrer først.";
    EXPECT_EQ(KalibreringMangler(k, f, true), passer_ikke);
    // An empty calibration fits an empty plan: then the method's standards decide.
    EXPECT_EQ(KalibreringMangler(k, {}, true), "S21 serie krever THRU-kalibrering (klemmene kortsluttet).");
    k.Nullstill(f);
    k.HarThru = true;
    EXPECT_EQ(KalibreringMangler(k, f, true), "");
    EXPECT_EQ(KalibreringMangler(k, f, false),
              "S11-målemåtene krever kalibrering med åpen, kort og last.");
    k.HarAapen = k.HarKort = k.HarLast = true;
    EXPECT_EQ(KalibreringMangler(k, f, false), "");
    EXPECT_EQ(KalibreringMangler(k, Liste(6), false), passer_ikke);
}

TEST(KorrigertMaaling, RaaVerdierUtenStandarderOgFlagg)
{
    const TDoubleArr f = Liste(3);
    TKalibrering k;
    k.Nullstill(f);
    k.Thru.assign(3, TKompleks(0.5, 0.0));
    k.HarThru = true;
    const TKomplArr s11(3, TKompleks(0.2, 0.1));
    const TKomplArr s21(3, TKompleks(0.25, 0.0));
    const TPunkter p = KorrigertMaaling(k, f, s11, s21);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].Frekvens, f[1]);
    EXPECT_NEAR(std::abs(p[1].S21 - TKompleks(0.5, 0.0)), 0.0, Toleranse);  // 0.25 / 0.5
    EXPECT_TRUE(p[1].HarS21);
    EXPECT_EQ(p[1].S11, TKompleks(0.2, 0.1));  // no open/short/load: raw and marked absent
    EXPECT_FALSE(p[1].HarS11);
}

TEST(MaalingKommentarer, FireLinjerSomSkrevet)
{
    TKalibrering k;
    TPunkter s21(3);
    for (TPunkt& p : s21) p.HarS21 = true;
    EXPECT_EQ(MaalingKommentarer("fil.s2p", "12,7", "7,9", "6,35", "10", "S21 serie", k, s21),
              (std::vector<std::string>{"Kilde: fil.s2p",
                                        "Kjerne: OD 12,7 mm, ID 7,9 mm, h 6,35 mm, N = 10",
                                        "Målemåte: S21 serie",
                                        "Ingen kalibrering. S11 er ikke målt og er satt til 0."}));
    // The zero column is the one the points lack, whatever the calibration.
    k.Nullstill(Liste(4));
    k.HarAapen = k.HarKort = k.HarLast = true;
    TPunkter s11(3);
    for (TPunkt& p : s11) p.HarS11 = true;
    EXPECT_EQ(MaalingKommentarer("", "", "", "", "", "", k, s11).back(),
              "Kalibrert: åpen, kort, last (4 punkter). S21 er ikke målt og er satt til 0.");
    // A core not given is not written as if it were.
    EXPECT_EQ(MaalingKommentarer("", "9,5", "", "3,3", "", "", k, s11)[1],
              "Kjerne: OD 9,5 mm, ID ? mm, h 3,3 mm, N = ?");
    TPunkter begge = s11;
    for (TPunkt& p : begge) p.HarS21 = true;
    EXPECT_EQ(MaalingKommentarer("", "", "", "", "", "", k, begge).back(),
              "Kalibrert: åpen, kort, last (4 punkter). S11 og S21 er målt.");
}

}  // namespace
