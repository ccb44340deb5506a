// The lead inductance: the typed input, from two windings, from shorted leads.
#include "tilledning.h"
#include "tilpasning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;

TMaterial Relaksasjon(double mui, double fr)
{
    TMaterial m;
    m.Navn = "A";
    for (int i = 0; i < 40; ++i) {
        const double f = 1e4 * std::pow(1e5, i / 39.0);
        const double r = f / fr;
        m.Frekvenser.push_back(f);
        m.Mu1.push_back(mui / (1 + r * r));
        m.Mu2.push_back(mui * r / (1 + r * r));
    }
    return m;
}

TAnalyseOppsett S11Oppsett()
{
    TAnalyseOppsett o;
    o.Maate = mmS11Refleksjon;
    o.Z0 = 50;
    o.ZMin = 2;
    o.ZMax = 2000;
    o.KjerneMaal = {9.55, 4.75, 3.2, 1};
    o.CpMaks = 20;
    return o;
}

// S11 of a winding of n turns on the material with lead inductance ls (H)
// and stray capacitance cpPF, over `antall` points from f0 to f1, with
// relative noise `stoy` on S11 from a fixed seed.
TPunkter Vikling(const TMaterial& m, int n, double ls, double cpPF, double f0, double f1,
                 int antall, double stoy = 0.0, unsigned fro = 1)
{
    TKjerneMaal k{9.55, 4.75, 3.2, n};
    const double l0 = BeregnL0(k);
    std::mt19937 rng(fro);
    std::normal_distribution<double> normal(0.0, 1.0);
    TPunkter pk;
    for (int i = 0; i < antall; ++i) {
        TPunkt p;
        p.Frekvens = f0 * std::pow(f1 / f0, i / double(antall - 1));
        TKompleks z;
        EXPECT_TRUE(ModellImpedans(m, p.Frekvens, l0, 1.0, cpPF, z));
        z += TKompleks{0.0, 2 * Pi * p.Frekvens * ls};
        p.S11 = Kvotient(z - TKompleks{50, 0}, z + TKompleks{50, 0}) *
                TKompleks{1.0 + stoy * normal(rng), stoy * normal(rng)};
        p.HarS11 = true;
        pk.push_back(p);
    }
    return pk;
}

}  // namespace

TEST(LsFraTekst, TomUleseligEllerNegativErIkkeOppgitt)
{
    EXPECT_TRUE(std::isnan(LsFraTekst("")));
    EXPECT_TRUE(std::isnan(LsFraTekst("  ")));
    EXPECT_TRUE(std::isnan(LsFraTekst("tjue")));
    EXPECT_TRUE(std::isnan(LsFraTekst("-3")));
    EXPECT_TRUE(std::isnan(LsFraTekst("\xE2\x88\x92" "3")));  // U+2212
    EXPECT_EQ(LsFraTekst("0"), 0.0);
    EXPECT_EQ(LsFraTekst("29,5"), 29.5);
    EXPECT_EQ(LsFraTekst(" 12.25 "), 12.25);
    // Above a metre of wire it is no fixture's leads.
    EXPECT_EQ(LsFraTekst("1000"), 1000.0);
    EXPECT_TRUE(std::isnan(LsFraTekst("1000,1")));
    EXPECT_TRUE(std::isnan(LsFraTekst("1e12")));
}

TEST(LsForStor, LsSomSnurFortegnetPaaXAvvises)
{
    // One turn on a µi 800 core: some 1 µH at low frequency, 30 nH leads.
    const TMaterial m = Relaksasjon(800, 5e6);
    TAnalyseOppsett o = S11Oppsett();
    const TPunkter p = Vikling(m, 1, 30e-9, 1.0, 1e5, 3e7, 200);
    EXPECT_EQ(LsForStor(p, o), "");  // not given
    o.LsNH = 30.0;
    EXPECT_EQ(LsForStor(p, o), "");  // the true leads
    o.LsNH = 0.0;
    EXPECT_EQ(LsForStor(p, o), "");
    o.LsNH = 1000.0;  // larger than the whole winding over most of the band
    const std::string grunn = LsForStor(p, o);
    EXPECT_EQ(grunn.rfind("Tilledning Ls: 1000 nH gjør X negativ i ", 0), 0u) << grunn;
    EXPECT_NE(grunn.find(" % av målingen – brukes ikke"), std::string::npos) << grunn;
    EXPECT_EQ(LsForStor({}, o), "");
}

TEST(LsFraToViklinger, SyntetiskParMedKjentLs)
{
    // One core with 1 and 2 turns and 27 nH leads; 0.3 % noise on S11.
    const TMaterial m = Relaksasjon(800, 5e6);
    const TAnalyseOppsett o = S11Oppsett();
    const TPunkter en = Vikling(m, 1, 27e-9, 1.0, 1e5, 1e8, 300, 0.003, 1);
    const TPunkter to = Vikling(m, 2, 27e-9, 1.5, 1e5, 1e8, 300, 0.003, 2);
    const TLsMaaling r = LsFraToViklinger(en, 1, to, 2, o);
    ASSERT_TRUE(r.Ok) << r.Melding;
    EXPECT_NEAR(r.LsNH, 27.0, 1.0);
    EXPECT_GE(r.AntPunkter, 100);
    EXPECT_LT(r.FFra, r.FTil);
    // The order of the two does not matter.
    const TLsMaaling omvendt = LsFraToViklinger(to, 2, en, 1, o);
    ASSERT_TRUE(omvendt.Ok);
    EXPECT_NEAR(omvendt.LsNH, 27.0, 1.0);
    // A Ls given in the settings is not taken out of the measurements.
    TAnalyseOppsett medLs = o;
    medLs.LsNH = 27.0;
    EXPECT_NEAR(LsFraToViklinger(en, 1, to, 2, medLs).LsNH, r.LsNH, 1e-9);
}

TEST(LsFraToViklinger, UlikeFrekvenserInterpoleres)
{
    // The second sweep has other frequencies (and fewer): noise-free, the
    // interpolation in ln f leaves the value within a fraction of a nH.
    const TMaterial m = Relaksasjon(800, 5e6);
    const TAnalyseOppsett o = S11Oppsett();
    const TPunkter en = Vikling(m, 2, 12e-9, 0.0, 1e5, 1e8, 301);
    const TPunkter fire = Vikling(m, 4, 12e-9, 0.0, 1.07e5, 0.9e8, 997);
    const TLsMaaling r = LsFraToViklinger(en, 2, fire, 4, o);
    ASSERT_TRUE(r.Ok) << r.Melding;
    EXPECT_NEAR(r.LsNH, 12.0, 0.3);
    EXPECT_GE(r.FFra, 1.07e5);
}

TEST(LsFraToViklinger, FeilerMedLikeVindingerEllerForFaaPunkter)
{
    const TMaterial m = Relaksasjon(800, 5e6);
    const TAnalyseOppsett o = S11Oppsett();
    const TPunkter en = Vikling(m, 1, 20e-9, 0.0, 1e5, 1e8, 100);
    for (const auto& [n1, n2] : {std::pair{1, 1}, std::pair{0, 2}, std::pair{2, -1}}) {
        const TLsMaaling r = LsFraToViklinger(en, n1, en, n2, o);
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(std::isnan(r.LsNH));
        EXPECT_EQ(r.Melding, "Tilledningen kan bare måles fra to viklinger med ulikt antall "
                             "vindinger (minst 1).");
    }
    // Sweeps that do not overlap.
    const TPunkter hoy = Vikling(m, 2, 20e-9, 0.0, 2e8, 4e8, 50);
    const TLsMaaling r = LsFraToViklinger(en, 1, hoy, 2, o);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Melding, "For få felles punkter i analysen av de to målingene (0) til å "
                         "bestemme tilledningen.");
    EXPECT_EQ(LsTekst(r), r.Melding);
}

TEST(LsFraKortslutning, ReaktansenDeltPaaOmega)
{
    // Shorted leads: 0.08 Ω and 18 nH, with noise of 1 mΩ in each part of
    // Z, which swamps X/ω at the low end of the sweep.
    std::mt19937 rng(5);
    std::normal_distribution<double> normal(0.0, 1e-3);
    TPunkter pk;
    for (int i = 0; i < 401; ++i) {
        TPunkt p;
        p.Frekvens = 1e4 * std::pow(1e4, i / 400.0);
        const TKompleks z{0.08 + normal(rng), 2 * Pi * p.Frekvens * 18e-9 + normal(rng)};
        p.S11 = Kvotient(z - TKompleks{50, 0}, z + TKompleks{50, 0});
        p.HarS11 = true;
        pk.push_back(p);
    }
    TAnalyseOppsett o = S11Oppsett();
    TLsMaaling r = LsFraKortslutning(pk, o);
    ASSERT_TRUE(r.Ok) << r.Melding;
    EXPECT_NEAR(r.LsNH, 18.0, 0.2);
    EXPECT_EQ(r.AntPunkter, 401);  // the |Z| window does not apply
    EXPECT_EQ(LsTekst(r), "Tilledning Ls ≈ " + FormaterTall(r.LsNH, 1) +
                              " nH (median over 401 punkter, 10,0 kHz – 100,000 MHz).");
    // An upper frequency limits the band.
    o.FMaks = 1.001e6;
    r = LsFraKortslutning(pk, o);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.AntPunkter, 201);
    EXPECT_NEAR(r.LsNH, 18.0, 2.0);
}

TEST(LsFraKortslutning, FeilerUtenPunkterMetodenKanBruke)
{
    TPunkter pk(10);
    for (int i = 0; i < 10; ++i) {
        pk[static_cast<size_t>(i)].Frekvens = 1e6 * (i + 1);
        pk[static_cast<size_t>(i)].HarS11 = true;
        pk[static_cast<size_t>(i)].S11 = {-0.99, 0.01};
    }
    TAnalyseOppsett o = S11Oppsett();
    o.Maate = mmS21Serie;  // the points have no S21
    const TLsMaaling r = LsFraKortslutning(pk, o);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Melding, "Dataene har ikke S21. Bruk en S2P-fil eller velg en S11-målemåte.");
    pk.resize(4);
    o.Maate = mmS11Refleksjon;
    EXPECT_EQ(LsFraKortslutning(pk, o).Melding,
              "For få punkter i målingen av de kortsluttede tilledningene (4) til å bestemme "
              "tilledningen.");
}
