/*
 * Pins down the conversion from S-parameters to impedance and on to mu' and mu'', along with the
 * core checks and the complex arithmetic under it. Most tests run the conversion backwards: they
 * pick an impedance, compute the S11 or S21 it would give, pack that in a point and expect
 * BeregnImpedans to return the impedance they started from. The setup comes from one helper with a
 * fixed core and a wide-open |Z| window, so a test states just what it changes. Validity, negative
 * resistance and the message are checked beside the numbers, because a point can be converted and
 * still be left out of the analysis.
 */
#include "impedans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The messages are compared character for character, so a changed wording in the conversion must
// be changed here too.
const std::string IkkeS21 = "Dataene har ikke S21. Bruk en S2P-fil eller velg en S11-målemåte.";
const std::string IkkeS11 = "Dataene har ikke S11.";

// The S-parameters a winding of impedance z gives with reference impedance z0.
TKompleks S21For(TKompleks z, double z0) { return 2.0 * z0 / (2.0 * z0 + z); }
// Inverse of Z = Z0·(1 + S11)/(1 - S11). At z = z0 it gives 0, and z = -z0 would divide by zero.
TKompleks S11For(TKompleks z, double z0) { return (z - z0) / (z + z0); }

// The flags, not the values, say whether a parameter was measured. A test can therefore pass S11 =
// 0.2 with har11 false and expect the value to be ignored.
TPunkt Punkt(double f, TKompleks s11, TKompleks s21, bool har11 = true, bool har21 = true)
{
    TPunkt p;
    p.Frekvens = f;
    p.S11 = s11;
    p.S21 = s21;
    p.HarS11 = har11;
    p.HarS21 = har21;
    return p;
}

// The default window from 0 to 1e12 Ω lets practically every impedance through, so a point is
// rejected by its window just where a test narrows it. Z0 is 50 here and must match the z0 given
// to S21For and S11For, or the impedance comes back scaled.
TAnalyseOppsett Oppsett(TMaalemaate m, double zmin = 0.0, double zmax = 1e12)
{
    TAnalyseOppsett o;
    o.Maate = m;
    o.Z0 = 50.0;
    o.ZMin = zmin;
    o.ZMax = zmax;
    // The order is OD, ID, height and turns, with lengths in millimetres. This core gives L0 of
    // about 60.3 nH.
    o.KjerneMaal = {12.7, 7.9, 6.35, 10};
    return o;
}

TEST(Maalemaate, TeksterIRekkefolge)
{
    // The enumerators index MaalemaateTekster and are also chosen by number from the input, so
    // their values are fixed. A new method goes last; inserting one would shift both the texts and
    // the chosen methods.
    EXPECT_EQ(mmS21Serie, 0);
    EXPECT_EQ(mmS11Refleksjon, 1);
    EXPECT_EQ(mmS11SerieLast, 2);
    EXPECT_STREQ(MaalemaateTekster[mmS21Serie], "S21 serie gjennom (Q7ZRV, anbefalt)");
    EXPECT_STREQ(MaalemaateTekster[mmS11Refleksjon], "S11 refleksjon (toroiden direkte på port 1)");
    EXPECT_STREQ(MaalemaateTekster[mmS11SerieLast], "S11 serie, port 2 som 50 Ω-last");
    EXPECT_EQ(mmS21Shunt, 3);
    EXPECT_STREQ(MaalemaateTekster[mmS21Shunt], "S21 shunt (toroiden fra gjennomgangen til jord)");
}

TEST(GyldigeMaal, Tabell)
{
    struct T {
        TKjerneMaal Maal;
        bool Gyldig;
    };
    // Each invalid row breaks a rule on its own where possible. Equal diameters fail because OD
    // must be strictly larger, and the row -1, -2 has OD above ID, so it is the demand for a
    // positive ID that stops it. NaN must fail as well, which a check written as "reject if OD <=
    // ID" would miss, since comparisons with NaN are false.
    const std::vector<T> tilfeller{
        {{12.7, 7.9, 6.35, 10}, true},  {{12.7, 7.9, 6.35, 1}, true},
        {{0, 7.9, 6.35, 10}, false},    {{12.7, 0, 6.35, 10}, false},
        {{7.9, 7.9, 6.35, 10}, false},  {{7.9, 12.7, 6.35, 10}, false},
        {{12.7, 7.9, 0, 10}, false},    {{12.7, 7.9, -1, 10}, false},
        {{12.7, 7.9, 6.35, 0}, false},  {{12.7, 7.9, 6.35, -3}, false},
        {{NaN, 7.9, 6.35, 10}, false},  {{12.7, NaN, 6.35, 10}, false},
        {{12.7, 7.9, NaN, 10}, false},  {{-1, -2, 6.35, 10}, false}};
    for (const auto& t : tilfeller) {
        EXPECT_EQ(GyldigeMaal(t.Maal), t.Gyldig)
            << t.Maal.OD << " " << t.Maal.ID << " " << t.Maal.H << " " << t.Maal.N;
        // BeregnL0 gives NaN for exactly the dimensions GyldigeMaal refuses, so callers can test
        // the result instead of checking the core first.
        EXPECT_EQ(std::isnan(BeregnL0(t.Maal)), !t.Gyldig);
    }
}

TEST(BeregnL0, Verdier)
{
    // By hand: 2e-7 · 10² · 6.35e-3 m · ln(12.7/7.9) = 1.27e-7 · 0.4747 = 60.29 nH. The tight
    // tolerance in the next check also requires mu0 to be 4π·1e-7, since the measured value
    // differs from it in about the tenth digit.
    EXPECT_NEAR(BeregnL0({12.7, 7.9, 6.35, 10}), 60.3e-9, 0.05e-9);
    // One turn, OD/ID = e and a height of one metre: L0 = mu0 / 2 pi.
    EXPECT_NEAR(BeregnL0({std::numbers::e * 3.0, 3.0, 1000.0, 1}), 2e-7, 1e-20);
    // L0 grows with N squared, also where N·N no longer fits in 16 bits.
    EXPECT_NEAR(BeregnL0({12.7, 7.9, 6.35, 999}) / BeregnL0({12.7, 7.9, 6.35, 1}), 998001.0,
                1e-6);
}

TEST(L0ForTilpasning, UkjenteEllerUgyldigeMaalGirEnNanohenry)
{
    TAnalyseOppsett o = Oppsett(mmS21Serie);
    EXPECT_DOUBLE_EQ(L0ForTilpasning(o), BeregnL0(o.KjerneMaal));
    o.UkjenteMaal = true;
    // The fallback of 1 nH keeps the fit supplied with a finite, positive scale where BeregnL0
    // would give NaN.
    EXPECT_EQ(L0ForTilpasning(o), 1e-9);
    o.UkjenteMaal = false;
    // Equal diameters make the logarithm 0, so the core counts as invalid even though both numbers
    // are positive.
    o.KjerneMaal.ID = o.KjerneMaal.OD;
    EXPECT_EQ(L0ForTilpasning(o), 1e-9);
}

// One point converted with one method; what comes out.
struct TImpTilfelle {
    // Becomes part of the generated test name, so it must be unique and hold no spaces or
    // punctuation.
    std::string Navn;
    TAnalyseOppsett Oppsett;
    TPunkt Punkt;
    TKompleks Z;  // NaN parts: not computed
    bool Gyldig;
    bool NegativR;
    std::string Melding;
};

// GoogleTest finds this by argument-dependent lookup and prints the name on failure instead of a
// dump of the object's bytes.
void PrintTo(const TImpTilfelle& t, std::ostream* ut) { *ut << t.Navn; }

class BeregnImpedansTabell : public ::testing::TestWithParam<TImpTilfelle> {};

TEST_P(BeregnImpedansTabell, Punkt)
{
    const auto& t = GetParam();
    // The stale message and the three leftover points show that BeregnImpedans replaces what its
    // output arguments held instead of adding to it.
    std::string melding = "gammel";
    TZPunkter z(3);
    BeregnImpedans({t.Punkt}, t.Oppsett, melding, z);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(melding, t.Melding);
    EXPECT_EQ(z[0].Frekvens, t.Punkt.Frekvens);
    // NaN is unequal to everything, itself included, so expected NaN needs its own branch. Both
    // parts must be NaN, not just one.
    if (std::isnan(t.Z.real())) {
        EXPECT_TRUE(std::isnan(z[0].Z.real()));
        EXPECT_TRUE(std::isnan(z[0].Z.imag()));
    } else {
        // The tolerance grows with |Z| but never falls below 1e-9: at |Z| = 100 it is about 1e-7,
        // and at a short circuit, where a purely relative limit would be 0, it is still 1e-9.
        EXPECT_NEAR(z[0].Z.real(), t.Z.real(), 1e-9 * (1 + std::abs(t.Z)));
        EXPECT_NEAR(z[0].Z.imag(), t.Z.imag(), 1e-9 * (1 + std::abs(t.Z)));
    }
    EXPECT_EQ(z[0].Gyldig, t.Gyldig);
    EXPECT_EQ(z[0].NegativR, t.NegativR);
    // The conversion starts every point with IAnalyse equal to Gyldig.
    EXPECT_EQ(z[0].IAnalyse, z[0].Gyldig);
}

// Builds an inductive impedance with a chosen |Z| and resistance, so the negative-R limit can be
// probed at a known |Z|. It needs |r| <= absz, otherwise the root is NaN. For 5 and -0.3 the
// reactance is the root of 24.91, about 4.99.
TKompleks ZMedAbsOgR(double absz, double r) { return {r, std::sqrt(absz * absz - r * r)}; }

const TKompleks ZNaN{NaN, NaN};

INSTANTIATE_TEST_SUITE_P(
    Tabell, BeregnImpedansTabell,
    ::testing::Values(
        TImpTilfelle{"GjennomforingGirNull", Oppsett(mmS21Serie), Punkt(1e6, {}, {1, 0}),
                     {0, 0}, true, false, ""},
        TImpTilfelle{"GjennomforingUnderZMin", Oppsett(mmS21Serie, 1.0), Punkt(1e6, {}, {1, 0}),
                     {0, 0}, false, false, ""},
        TImpTilfelle{"S21ApenGirNaNUtenMelding", Oppsett(mmS21Serie), Punkt(1e6, {}, {0, 0}),
                     ZNaN, false, false, ""},
        TImpTilfelle{"S21NestenNull", Oppsett(mmS21Serie), Punkt(1e6, {}, {5e-13, 5e-13}), ZNaN,
                     false, false, ""},
        TImpTilfelle{"S21Serie", Oppsett(mmS21Serie),
                     Punkt(1e6, {}, S21For({100, 200}, 50)), {100, 200}, true, false, ""},
        TImpTilfelle{"S21Mangler", Oppsett(mmS21Serie), Punkt(1e6, {0.5, 0}, {0.5, 0}, true, false),
                     ZNaN, false, false, IkkeS21},
        TImpTilfelle{"Refleksjon", Oppsett(mmS11Refleksjon),
                     Punkt(1e6, S11For({30, -10}, 50), {}, true, false), {30, -10}, true, false, ""},
        TImpTilfelle{"RefleksjonKortslutning", Oppsett(mmS11Refleksjon),
                     Punkt(1e6, {-1, 0}, {}, true, false), {0, 0}, true, false, ""},
        TImpTilfelle{"RefleksjonApen", Oppsett(mmS11Refleksjon), Punkt(1e6, {1, 0}, {}, true, false),
                     ZNaN, false, false, ""},
        TImpTilfelle{"S11Mangler", Oppsett(mmS11Refleksjon), Punkt(1e6, {0.2, 0}, {0.5, 0}, false),
                     ZNaN, false, false, IkkeS11},
        TImpTilfelle{"SerieLast", Oppsett(mmS11SerieLast),
                     Punkt(1e6, S11For(TKompleks{120, 40} + 50.0, 50), {}, true, false),
                     {120, 40}, true, false, ""},
        TImpTilfelle{"SerieLastKortslutningErNegativR", Oppsett(mmS11SerieLast),
                     Punkt(1e6, {-1, 0}, {}, true, false), {-50, 0}, false, true, ""},
        TImpTilfelle{"SerieLastS11Mangler", Oppsett(mmS11SerieLast), Punkt(1e6, {}, {}, false),
                     ZNaN, false, false, IkkeS11},
        // Below 1 Ω the tolerance is the analyser's noise floor, not 0,5 Ω.
        TImpTilfelle{"SmaaNegativRInnenforToleransen", Oppsett(mmS11Refleksjon),
                     Punkt(1e6, S11For(ZMedAbsOgR(5, -0.2), 50), {}, true, false),
                     ZMedAbsOgR(5, -0.2), true, false, ""},
        TImpTilfelle{"SmaaNegativRUtenforToleransen", Oppsett(mmS11Refleksjon),
                     Punkt(1e6, S11For(ZMedAbsOgR(5, -0.3), 50), {}, true, false),
                     ZMedAbsOgR(5, -0.3), false, true, ""},
        TImpTilfelle{"NegativRVedToOhmUtenforToleransen", Oppsett(mmS11Refleksjon),
                     Punkt(1e6, S11For(ZMedAbsOgR(2, -0.49), 50), {}, true, false),
                     ZMedAbsOgR(2, -0.49), false, true, ""},
        TImpTilfelle{"NegativRInnenforStoygulvet", Oppsett(mmS11Refleksjon),
                     Punkt(1e6, S11For(ZMedAbsOgR(0.3, -0.04), 50), {}, true, false),
                     ZMedAbsOgR(0.3, -0.04), true, false, ""},
        TImpTilfelle{"NegativRUnderStoygulvet", Oppsett(mmS11Refleksjon),
                     Punkt(1e6, S11For(ZMedAbsOgR(0.3, -0.06), 50), {}, true, false),
                     ZMedAbsOgR(0.3, -0.06), false, true, ""},
        TImpTilfelle{"NegativRFemProsentInnenfor", Oppsett(mmS11Refleksjon),
                     Punkt(1e6, S11For(ZMedAbsOgR(100, -4), 50), {}, true, false),
                     ZMedAbsOgR(100, -4), true, false, ""},
        TImpTilfelle{"NegativRFemProsentUtenfor", Oppsett(mmS11Refleksjon),
                     Punkt(1e6, S11For(ZMedAbsOgR(100, -6), 50), {}, true, false),
                     ZMedAbsOgR(100, -6), false, true, ""},
        TImpTilfelle{"NegativRUtenforVinduetFlaggesIkke", Oppsett(mmS11Refleksjon, 0, 50),
                     Punkt(1e6, S11For(ZMedAbsOgR(100, -60), 50), {}, true, false),
                     ZMedAbsOgR(100, -60), false, false, ""},
        TImpTilfelle{"AbsZLikZMin", Oppsett(mmS11Refleksjon, 50, 60),
                     Punkt(1e6, {0, 0}, {}, true, false), {50, 0}, true, false, ""},
        TImpTilfelle{"AbsZLikZMax", Oppsett(mmS11Refleksjon, 10, 50),
                     Punkt(1e6, {0, 0}, {}, true, false), {50, 0}, true, false, ""},
        TImpTilfelle{"AbsZOverZMax", Oppsett(mmS11Refleksjon, 10, 49.999),
                     Punkt(1e6, {0, 0}, {}, true, false), {50, 0}, false, false, ""},
        TImpTilfelle{"NullFrekvens", Oppsett(mmS11Refleksjon), Punkt(0, {0, 0}, {}, true, false),
                     {50, 0}, false, false, ""},
        TImpTilfelle{"NegativFrekvens", Oppsett(mmS11Refleksjon),
                     Punkt(-5, {0, 0}, {}, true, false), {50, 0}, false, false, ""},
        TImpTilfelle{"UkjentMaate", Oppsett(static_cast<TMaalemaate>(7)),
                     Punkt(1e6, {0, 0}, {0.5, 0}), ZNaN, false, false, ""},
        TImpTilfelle{"AndreZ0", [] {
                         // Oppsett fixes Z0 at 50, so a lambda called on the spot changes it. A
                         // conversion that ignored the field would return the impedance scaled by
                         // 50/75, that is 6.67 - j200 instead of 10 - j300.
                         TAnalyseOppsett o = Oppsett(mmS21Serie);
                         o.Z0 = 75;
                         return o;
                     }(),
                     Punkt(1e6, {}, S21For({10, -300}, 75)), {10, -300}, true, false, ""}),
    [](const auto& info) { return info.param.Navn; });

TEST(BeregnImpedans, TomListe)
{
    std::string melding = "gammel";
    TZPunkter z(4);
    // No points is not the same as missing S21: the message must be empty, not a complaint about
    // the file.
    BeregnImpedans({}, Oppsett(mmS21Serie), melding, z);
    EXPECT_TRUE(z.empty());
    EXPECT_EQ(melding, "");
}

TEST(BeregnImpedans, PermeabilitetFraImpedansen)
{
    // Z = j·w·L0·(mu' - j·mu''): R = w·L0·mu'', X = w·L0·mu'.
    const TAnalyseOppsett o = Oppsett(mmS21Serie, 0, 1e12);
    const double l0 = BeregnL0(o.KjerneMaal);
    TPunkter punkter;
    // The negative mu' makes the last point capacitive, with X below zero. Mu1 must carry that
    // sign through, and a negative X must not be mistaken for a negative R.
    const std::vector<double> mu1{100, 850, -20};
    const std::vector<double> mu2{20, 400, 300};
    const std::vector<double> frekvenser{1e5, 3e6, 7e7};
    for (size_t i = 0; i < mu1.size(); ++i) {
        const double w = 2 * std::numbers::pi * frekvenser[i];
        // At 100 kHz w·l0 is about 0.0379 Ω, so mu' = 100 and mu'' = 20 become X = 3.79 and R =
        // 0.758. The conversion divides by the same factor to get them back.
        const TKompleks z{w * l0 * mu2[i], w * l0 * mu1[i]};
        punkter.push_back(Punkt(frekvenser[i], {}, S21For(z, o.Z0)));
    }
    std::string melding;
    TZPunkter z;
    BeregnImpedans(punkter, o, melding, z);
    ASSERT_EQ(z.size(), 3u);
    for (size_t i = 0; i < z.size(); ++i) {
        // The absolute value matters for -20, where a plain relative tolerance would be negative.
        EXPECT_NEAR(z[i].Mu1, mu1[i], 1e-6 * std::abs(mu1[i]));
        EXPECT_NEAR(z[i].Mu2, mu2[i], 1e-6 * std::abs(mu2[i]));
    }
}

TEST(BeregnImpedans, VinduetGjelderImpedansenSomMaalt)
{
    // With Ls given the |Z| window is judged before the leads are taken out:
    // a measured 12 Ω of which the leads make 6 stays valid at ZMin 10.
    TAnalyseOppsett o = Oppsett(mmS21Serie, 10, 1000);
    o.LsNH = 95.5;  // 6 Ω at 10 MHz
    const double xLs = 2 * std::numbers::pi * 10e6 * o.LsNH * 1e-9;
    std::string melding;
    TZPunkter z;
    // The three points land on different sides depending on when the window is applied. The first
    // measures 12.01 Ω but is about 6.02 once the leads are out, so judging it afterwards would
    // reject it. The third measures about 1003 Ω and drops to 997, so judging it afterwards would
    // accept it.
    BeregnImpedans({Punkt(10e6, {}, S21For(TKompleks{0.5, 12.0}, o.Z0)),
                    Punkt(10e6, {}, S21For(TKompleks{0.5, 9.0}, o.Z0)),
                    Punkt(10e6, {}, S21For(TKompleks{0.5, 1000.0 + xLs / 2}, o.Z0))},
                   o, melding, z);
    ASSERT_EQ(z.size(), 3u);
    EXPECT_TRUE(z[0].Gyldig);
    EXPECT_NEAR(z[0].Z.imag(), 12.0 - xLs, 1e-9);
    EXPECT_FALSE(z[1].Gyldig);  // 9 Ω measured
    EXPECT_FALSE(z[2].Gyldig);  // above 1000 Ω as measured, below once Ls is out
}

TEST(BeregnImpedans, MuOgsaForUgyldigePunkter)
{
    // Outside the window and negative R: still mu' and mu''; not converted: NaN.
    TAnalyseOppsett o = Oppsett(mmS11SerieLast, 1, 40);
    TPunkter punkter{
        Punkt(1e6, {-1, 0}, {}, true, false),                               // Z = -50, above ZMax
        Punkt(2e6, S11For(TKompleks{100, 0} + 50.0, 50), {}, true, false),  // Z = 100
        Punkt(3e6, {1, 0}, {}, true, false),                                // not converted
        Punkt(0, {0, 0}, {}, true, false)};                                 // frequency 0
    std::string melding;
    TZPunkter z;
    BeregnImpedans(punkter, o, melding, z);
    ASSERT_EQ(z.size(), 4u);
    EXPECT_FALSE(z[0].Gyldig);
    // |Z| = 50 lies above ZMax 40, and a point outside the window is not flagged for negative R.
    EXPECT_FALSE(z[0].NegativR);
    EXPECT_FALSE(std::isnan(z[0].Mu2));
    // Here w·L0 is about 0.379 Ω, so R = -50 gives a mu'' near -132. The sign is kept instead of
    // being clipped at 0.
    EXPECT_LT(z[0].Mu2, 0.0);
    EXPECT_FALSE(z[1].Gyldig);
    EXPECT_GT(z[1].Mu2, 0.0);
    EXPECT_TRUE(std::isnan(z[2].Mu1));
    EXPECT_TRUE(std::isnan(z[2].Mu2));
    // At frequency 0 the impedance is defined, but mu would need a division by w = 0, so it must
    // be NaN and not infinite.
    EXPECT_TRUE(std::isnan(z[3].Mu1));
    EXPECT_TRUE(std::isnan(z[3].Mu2));
    for (const auto& p : z) EXPECT_EQ(p.IAnalyse, p.Gyldig);

    // Negative R inside the window is flagged and also gets mu.
    o.ZMax = 1000;
    // Same points with a wider window: |Z| = 50 is now inside, so the negative R comes into play.
    // The result vector is reused on purpose and must be rebuilt.
    BeregnImpedans(punkter, o, melding, z);
    EXPECT_TRUE(z[0].NegativR);
    EXPECT_FALSE(z[0].Gyldig);
    EXPECT_LT(z[0].Mu2, 0.0);
}

TEST(BeregnImpedans, UkjenteEllerUgyldigeMaalGirNaNMenImpedans)
{
    TAnalyseOppsett ukjente = Oppsett(mmS21Serie);
    ukjente.UkjenteMaal = true;
    TAnalyseOppsett ugyldige = Oppsett(mmS21Serie);
    // An ID of 20 exceeds the OD of 12.7, so this core is invalid without the check box for
    // unknown dimensions being set.
    ugyldige.KjerneMaal.ID = 20;
    const TPunkter punkter{Punkt(1e6, {}, S21For({10, 300}, 50))};
    for (const TAnalyseOppsett& o : {ukjente, ugyldige}) {
        std::string melding;
        TZPunkter z;
        BeregnImpedans(punkter, o, melding, z);
        ASSERT_EQ(z.size(), 1u);
        EXPECT_NEAR(z[0].Z.real(), 10, 1e-9);
        EXPECT_NEAR(z[0].Z.imag(), 300, 1e-9);
        // The S-parameters and Z0 are enough for the impedance. Without usable dimensions it is mu
        // that is lost, not the point's validity.
        EXPECT_TRUE(z[0].Gyldig);
        EXPECT_TRUE(std::isnan(z[0].Mu1));
        EXPECT_TRUE(std::isnan(z[0].Mu2));
    }
}

TEST(BeregnImpedans, EnPortFilMedHverMaate)
{
    // A one-port measurement: the series-through method gives only NaN points
    // and one message; the reflection method converts every point.
    TPunkter punkter;
    for (int i = 1; i <= 5; ++i) {
        punkter.push_back(Punkt(i * 1e6, S11For({10.0 * i, 20.0 * i}, 50), {}, true, false));
    }
    std::string melding;
    TZPunkter z;
    BeregnImpedans(punkter, Oppsett(mmS21Serie), melding, z);
    // Exact equality also shows that five points lacking S21 give the message once, not five
    // times.
    EXPECT_EQ(melding, IkkeS21);
    ASSERT_EQ(z.size(), 5u);
    for (const auto& p : z) {
        EXPECT_TRUE(std::isnan(p.Z.real()));
        EXPECT_FALSE(p.Gyldig);
    }
    // The message from the previous run is still in the variable, so the empty text below proves
    // that it is cleared.
    BeregnImpedans(punkter, Oppsett(mmS11Refleksjon), melding, z);
    EXPECT_EQ(melding, "");
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(z[i].Z.real(), 10.0 * (i + 1), 1e-9);
        EXPECT_NEAR(z[i].Z.imag(), 20.0 * (i + 1), 1e-9);
        EXPECT_TRUE(z[i].Gyldig);
        EXPECT_EQ(z[i].Frekvens, (i + 1) * 1e6);
    }
}

TEST(Kvotient, SmithsMetodeUtenOverflyt)
{
    // Parts far beyond the square root of the largest double: the plain
    // formula would overflow in |b|^2.
    const TKompleks a{1e300, 1e300};
    const TKompleks b{2e300, 2e300};
    // Smith's method divides by the larger part of b first. Here the ratio is 1 and the
    // denominator 2e300 + 2e300 = 4e300, giving (1e300 + 1e300)/4e300 = 0.5, while |b|² would need
    // 8e600 and a double ends near 1.8e308.
    const TKompleks q = Kvotient(a, b);
    EXPECT_NEAR(q.real(), 0.5, 1e-15);
    EXPECT_NEAR(q.imag(), 0.0, 1e-15);
    // The imaginary part of the divisor is the larger one here, which takes the other branch of
    // the method: ratio 0/2 = 0, denominator 2, result 4/2 and -3/2.
    const TKompleks r = Kvotient({3, 4}, {0, 2});
    EXPECT_NEAR(r.real(), 2, 1e-15);
    EXPECT_NEAR(r.imag(), -1.5, 1e-15);
    // Squaring 3e200 would overflow, so the parts must be scaled before the root. The tolerance is
    // 2e-15 relative to the answer.
    EXPECT_NEAR(Modulus({3e200, 4e200}), 5e200, 1e186);
    // The negative real axis belongs to +π, not -π, so the argument follows the range of atan2.
    EXPECT_NEAR(Argument({-1, 0}), std::numbers::pi, 1e-15);
    EXPECT_NEAR(Argument({0, -1}), -std::numbers::pi / 2, 1e-15);
}

}  // namespace
