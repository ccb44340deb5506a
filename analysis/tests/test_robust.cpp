// The robust fit: the weights, the weighted objective and its fast form, the
// narrower scale band, the set of materials that cannot be told apart, the
// lead inductance taken out, and the lead warning.
#include "relaksasjon.h"
#include "inndata.h"
#include "kjoring.h"
#include "presentasjon.h"
#include "tilpasning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Σw(d1² + d2²) and its parts written out plainly, point by point.
double PlainVektet(const TFitPunkter& p, int k, double x, double cp, double* a = nullptr,
                   double* b = nullptr)
{
    const double s = std::exp(x);
    double s1 = 0, s2 = 0, w = 0;
    for (int i = 0; i < k; ++i) {
        const std::complex<double> zs = s * p[i].ZKatalog;
        std::complex<double> z = zs;
        if (cp > 0.0) z = zs / (1.0 + std::complex<double>(0.0, cp * p[i].Omega) * zs);
        const double d1 = std::log(std::max(std::abs(z), 1e-300)) - p[i].LnZ;
        double d2 = std::arg(z) - p[i].Fase;
        while (d2 > Pi) d2 -= 2 * Pi;
        while (d2 < -Pi) d2 += 2 * Pi;
        s1 += p[i].Vekt * d1 * d1;
        s2 += p[i].Vekt * d2 * d2;
        w += p[i].Vekt;
    }
    if (a) *a = s1 / w;
    if (b) *b = s2 / w;
    return (s1 + s2) / w;
}

TFitPunkter TilfeldigePunkter(std::mt19937_64& rng, int k)
{
    std::uniform_real_distribution<double> lf(std::log(1e4), std::log(1e9));
    std::uniform_real_distribution<double> lnz(std::log(0.5), std::log(5e4));
    std::uniform_real_distribution<double> fase(-Pi, Pi);
    std::uniform_real_distribution<double> mu(0.0, 3.0);
    std::uniform_real_distribution<double> lw(std::log(0.3), std::log(1100.0));
    TFitPunkter p(static_cast<size_t>(k));
    for (auto& q : p) {
        q.Omega = 2 * Pi * std::exp(lf(rng));
        q.LnZ = lnz(rng);
        q.Fase = fase(rng);
        const double wl = q.Omega * 1e-8;
        q.ZKatalog = {wl * std::pow(10.0, mu(rng) - 1.0), wl * std::pow(10.0, mu(rng))};
        q.Vekt = std::exp(lw(rng));
    }
    return p;
}

TAnalyseOppsett Oppsett(bool robust)
{
    TAnalyseOppsett o;
    o.Maate = mmS21Serie;
    o.Z0 = 50;
    o.ZMin = 0.1;
    o.ZMax = 1e5;
    o.KjerneMaal = {12.7, 7.9, 6.35, 4};
    o.CpMaks = 20;
    o.Robust = robust;
    return o;
}

// S21 of a winding with impedance `zFra(f)` from 200 kHz to 50 MHz.
template <class F>
TPunkter S21Maaling(F zFra, int n = 200, double f0 = 2e5, double f1 = 5e7)
{
    TPunkter pk;
    for (int i = 0; i < n; ++i) {
        TPunkt p;
        p.Frekvens = f0 * std::pow(f1 / f0, i / double(n - 1));
        const TKompleks z = zFra(p.Frekvens);
        p.S21 = Kvotient(TKompleks{100, 0}, TKompleks{100, 0} + z);
        p.HarS21 = true;
        pk.push_back(p);
    }
    return pk;
}

// The catalogue model of `m` with scale s and capacitance cpPF on the core of `o`.
TPunkter ModellMaaling(const TMaterial& m, const TAnalyseOppsett& o, double s, double cpPF)
{
    const double l0 = L0ForTilpasning(o);
    return S21Maaling([&](double f) {
        TKompleks z;
        EXPECT_TRUE(ModellImpedans(m, f, l0, s, cpPF, z));
        return z;
    });
}

}  // namespace

// ------------------------------------------------------------------ weights

TEST(RobustVekt, FeilmodellensTreLedd)
{
    struct Tilfelle {
        double f, absZ, deltaL, vekt;
    };
    // w = 1 / (0.03² + (ω·ΔL/|Z|)² + (ω·2 pF·|Z|)²), worked by hand.
    const Tilfelle tabell[] = {
        // Low frequency, mid impedance: the noise floor alone, 1/0.0009.
        {1e3, 100.0, 20e-9, 1111.11},
        // 10 MHz, 1 Ω: the leads are 1.2566 of |Z|: 1/(0.0009 + 1.5791).
        {10e6, 1.0, 20e-9, 0.63291},
        // The same point with the leads measured (5 nH): 1/(0.0009 + 0.098696).
        {10e6, 1.0, 5e-9, 10.0406},
        // 10 MHz, 10 kΩ: the stray capacitance is 1.2566 of the admittance.
        {10e6, 1e4, 20e-9, 0.63291},
        // 1 MHz, 100 Ω: both shares 1.2566e-3, beside the floor.
        {1e6, 100.0, 20e-9, 1107.22},
    };
    for (const auto& t : tabell) {
        EXPECT_NEAR(RobustVekt(2 * Pi * t.f, t.absZ, t.deltaL), t.vekt, 1e-4 * t.vekt)
            << t.f << " Hz, " << t.absZ << " Ω";
    }
}

TEST(RobustVekt, DeltaLErFemNanohenryBareMedOppgittLs)
{
    TAnalyseOppsett o;
    EXPECT_EQ(RobustDeltaLFor(o), 20e-9);
    o.LsNH = 0.0;
    EXPECT_EQ(RobustDeltaLFor(o), 5e-9);
    o.LsNH = 31.5;
    EXPECT_EQ(RobustDeltaLFor(o), 5e-9);
    o.LsNH = -1.0;  // not given
    EXPECT_EQ(RobustDeltaLFor(o), 20e-9);

    TZPunkter z(3);
    z[0] = {1e6, {3.0, 4.0}, true, false, true, NaN, NaN};
    z[1] = {2e6, {0.0, 50.0}, true, false, true, NaN, NaN};
    z[2] = {4e6, {6.0, 8.0}, true, false, true, NaN, NaN};
    const std::vector<double> w = RobustVekter(z, {0, 2}, 20e-9);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_DOUBLE_EQ(w[0], RobustVekt(2 * Pi * 1e6, 5.0, 20e-9));
    EXPECT_DOUBLE_EQ(w[1], RobustVekt(2 * Pi * 4e6, 10.0, 20e-9));
}

// ---------------------------------------------------------------- objective

TEST(RobustFeilmaal, PreparertFormGirSammeVerdiSomDenDirekte)
{
    std::mt19937_64 rng(12);
    std::uniform_real_distribution<double> x(-4.0, 4.0);
    std::uniform_real_distribution<double> lcp(std::log(1e-15), std::log(1e-9));
    std::uniform_int_distribution<int> kk(1, 150);
    for (int runde = 0; runde < 200; ++runde) {
        const int k = kk(rng);
        const TFitPunkter p = TilfeldigePunkter(rng, k);
        TFeilflate flate;
        flate.Forbered(p, k, true);
        ASSERT_TRUE(flate.Robust());
        for (int j = 0; j < 8; ++j) {
            const double xx = x(rng);
            const double cp = (j == 0) ? 0.0 : std::exp(lcp(rng));
            double ra = 0, rb = 0;
            const double ref = PlainVektet(p, k, xx, cp, &ra, &rb);
            ASSERT_NEAR(flate.Feilmaal(xx, cp), ref, 1e-9 * ref) << runde << " " << j;
            ASSERT_NEAR(FeilmaalVektet(p, k, xx, cp), ref, 1e-12 * ref);
            double a = 0, b = 0;
            FeilDeltVektet(p, k, xx, cp, a, b);
            ASSERT_NEAR(a, ra, 1e-12 * ra + 1e-300);
            ASSERT_NEAR(b, rb, 1e-12 * rb + 1e-300);
        }
    }
}

TEST(RobustFeilmaal, LikeVekterGirDetUvektedeMaalet)
{
    std::mt19937_64 rng(3);
    TFitPunkter p = TilfeldigePunkter(rng, 60);
    for (auto& q : p) q.Vekt = 7.5;
    TFeilflate vektet, uvektet;
    vektet.Forbered(p, 60, true);
    uvektet.Forbered(p, 60);
    for (const double cp : {0.0, 3e-12}) {
        for (const double x : {-1.0, 0.2, 2.5}) {
            EXPECT_NEAR(vektet.Feilmaal(x, cp), uvektet.Feilmaal(x, cp),
                        1e-12 * uvektet.Feilmaal(x, cp));
        }
    }
}

TEST(RobustFeilmaal, PunktMedStorVektStyrerSkalaen)
{
    // Two points whose measured magnitude lies e^0.2 and e^-0.2 from the
    // catalogue: unweighted the best log-scale is 0; with the first point
    // weighted 9 times as much it is 0.2·(9 − 1)/(9 + 1) = 0.16.
    TFitPunkter p(2);
    for (auto& q : p) {
        q.Omega = 2 * Pi * 1e6;
        q.ZKatalog = {0.0, 100.0};
        q.Fase = Pi / 2;
    }
    p[0].LnZ = std::log(100.0) + 0.2;
    p[1].LnZ = std::log(100.0) - 0.2;
    p[0].Vekt = 9.0;
    p[1].Vekt = 1.0;
    TFeilflate flate;
    flate.Forbered(p, 2, true);
    double x = 0, f = 0;
    GyldentSnitt(flate, 0.0, 0.0, true, x, f);
    EXPECT_NEAR(x, 0.16, 1e-3);
    // Weighted mean of d1²: (9·0.04² + 1·0.36²)/10 = 0.0144.
    EXPECT_NEAR(f, 0.0144, 1e-6);
}

TEST(RobustStraff, FriSkalaInnenforFaktor12)
{
    const double ln12 = std::log(1.2);
    EXPECT_EQ(SkalaStraff(false, ln12 - 1e-9, true), 0.0);
    EXPECT_EQ(SkalaStraff(false, -ln12 + 1e-9, true), 0.0);
    const double over = std::log(1.5) - ln12;
    EXPECT_NEAR(SkalaStraff(false, std::log(1.5), true), 4 * over * over, 1e-12);
    EXPECT_NEAR(SkalaStraff(false, -std::log(1.5), true), 4 * over * over, 1e-12);
    EXPECT_EQ(SkalaStraff(true, std::log(3.0), true), 0.0);
    // The specified band is untouched: 1.3 is free there.
    EXPECT_EQ(SkalaStraff(false, std::log(1.3)), 0.0);
    EXPECT_GT(SkalaStraff(false, std::log(1.3), true), 0.0);
}

// ---------------------------------------------------------------------- fit

TEST(RobustTilpasning, SkalaTrekkesInnMotBaandet)
{
    // The catalogue model times 1.15 is fitted freely; times 1.3 the fit
    // settles where (x − ln 1.3)² + 4·(x − ln 1.2)² is least (the weights
    // are common to every point's d1 = x − ln 1.3, the phase is exact):
    // x = (ln 1.3 + 4·ln 1.2)/5. No capacitance, which could otherwise buy
    // back some of the magnitude at the top of the range.
    auto m = Relaksasjon("A", 800, 3e6);
    TMaterialer bib;
    bib.push_back(std::move(m));
    TAnalyseOppsett o = Oppsett(true);
    o.CpMaks = 0.0;
    struct Tilfelle {
        double faktor, skala;
    };
    for (const Tilfelle t : {Tilfelle{1.15, 1.15},
                             Tilfelle{1.3, std::exp((std::log(1.3) + 4 * std::log(1.2)) / 5)}}) {
        const TPunkter pk = ModellMaaling(*bib[0], o, t.faktor, 0.0);
        TAnalyseKjoring k;
        KjorAnalyse(pk, o, bib, k);
        ASSERT_EQ(k.Resultater.size(), 1u);
        EXPECT_NEAR(k.Resultater[0].MuSkala, t.skala, 2e-3) << t.faktor;
    }
}

TEST(RobustTilpasning, FeilOgAvvikErVektetLikt)
{
    // Feil² = ZAvvik-part + phase part, both weighted the same way.
    auto a = Relaksasjon("A", 800, 3e6);
    auto b = Relaksasjon("B", 600, 8e6);
    TMaterialer bib;
    bib.push_back(std::move(a));
    bib.push_back(std::move(b));
    const TAnalyseOppsett o = Oppsett(true);
    const TPunkter pk = ModellMaaling(*bib[0], o, 1.0, 2.0);
    TAnalyseKjoring k;
    KjorAnalyse(pk, o, bib, k);
    ASSERT_EQ(k.Resultater.size(), 2u);
    EXPECT_EQ(k.Resultater[0].Material->Navn, "A");
    EXPECT_LT(k.Resultater[0].Feil, 2e-3);
    const TResultat& r = k.Resultater[1];
    const double d1 = std::log1p(r.ZAvvik);
    const double d2 = r.Fasefeil * Pi / 180;
    EXPECT_NEAR(r.Feil * r.Feil, d1 * d1 + d2 * d2, 1e-9);
    EXPECT_GT(r.Feil, 0.05);
}

// A curve that begins above the start of the sweep skips the points below
// it. Every point kept keeps its own weight, so the fit is the fit of the
// covered points alone with their weights.
TEST(RobustTilpasning, HvertPunktBeholderSinVektNaarPunkterHoppesOver)
{
    auto m = Relaksasjon("A", 800, 3e6, 1e6, 1e8);  // the curve from 1 MHz
    const TAnalyseOppsett o = Oppsett(true);
    const double l0 = L0ForTilpasning(o);
    // 200 points from 200 kHz to 50 MHz with a ripple, so that the weights
    // decide where the optimum lies; below 1 MHz a winding of another level.
    TZPunkter punkter;
    for (int i = 0; i < 200; ++i) {
        TZPunkt p;
        p.Frekvens = 2e5 * std::pow(250.0, i / 199.0);
        TKompleks z;
        if (!ModellImpedans(*m, p.Frekvens, l0, 1.1, 3.0, z)) {
            z = {5.0, 2 * Pi * p.Frekvens * l0 * 300};
        }
        p.Z = z * std::polar(1.0 + 0.05 * std::sin(i * 0.7), 0.03 * std::cos(i * 0.4));
        p.Gyldig = p.IAnalyse = true;
        punkter.push_back(p);
    }
    const std::vector<std::size_t> valgte = VelgFitPunkter(punkter);
    std::vector<std::size_t> dekket;
    for (const std::size_t i : valgte) {
        TKompleks z;
        if (ModellImpedans(*m, punkter[i].Frekvens, l0, 1.0, 0.0, z)) dekket.push_back(i);
    }
    ASSERT_GT(valgte.size() - dekket.size(), 40u);
    const std::vector<double> grid = ByggCpGrid(o.CpMaks);
    const double deltaL = RobustDeltaLFor(o);

    TTilpasningsArbeid alleArbeid, dekketArbeid;
    TTilpasning alle, bareDekket;
    TilpassMaterial(*m, punkter, valgte, l0, grid, false, alleArbeid, alle,
                    RobustVekter(punkter, valgte, deltaL), true);
    TilpassMaterial(*m, punkter, dekket, l0, grid, false, dekketArbeid, bareDekket,
                    RobustVekter(punkter, dekket, deltaL), true);
    ASSERT_TRUE(alle.Tilpasset);
    ASSERT_EQ(alle.K, static_cast<int>(dekket.size()));
    ASSERT_EQ(bareDekket.K, alle.K);
    for (int i = 0; i < alle.K; ++i) {
        const TZPunkt& p = punkter[dekket[static_cast<std::size_t>(i)]];
        EXPECT_EQ(alleArbeid.Punkter[static_cast<std::size_t>(i)].Vekt,
                  RobustVekt(2 * Pi * p.Frekvens, Modulus(p.Z), deltaL))
            << p.Frekvens;
    }
    EXPECT_DOUBLE_EQ(alle.FBest, bareDekket.FBest);
    EXPECT_DOUBLE_EQ(alle.X, bareDekket.X);
    EXPECT_DOUBLE_EQ(alle.Cp, bareDekket.Cp);
    EXPECT_DOUBLE_EQ(alle.Feil, bareDekket.Feil);
    EXPECT_DOUBLE_EQ(alle.FriMuSkala, bareDekket.FriMuSkala);
    // Only the coverage tells the two apart.
    EXPECT_DOUBLE_EQ(alle.Dekning, static_cast<double>(dekket.size()) / valgte.size());
    EXPECT_EQ(bareDekket.Dekning, 1.0);
}

TEST(RobustTilpasning, OppgittLsTasUtAvImpedansen)
{
    // A winding with 30 nH leads: given as Ls, the fit sees the winding alone.
    auto m = Relaksasjon("A", 800, 3e6);
    TMaterialer bib;
    bib.push_back(std::move(m));
    TAnalyseOppsett o = Oppsett(true);
    o.KjerneMaal.N = 1;
    const double l0 = L0ForTilpasning(o);
    const auto vikling = [&](double f) {
        TKompleks z;
        EXPECT_TRUE(ModellImpedans(*bib[0], f, l0, 1.0, 0.0, z));
        return z;
    };
    const TPunkter med = S21Maaling([&](double f) {
        return vikling(f) + TKompleks{0.0, 2 * Pi * f * 30e-9};
    });
    TAnalyseKjoring uten;
    KjorAnalyse(med, o, bib, uten);
    o.LsNH = 30.0;
    TAnalyseKjoring korrigert;
    KjorAnalyse(med, o, bib, korrigert);
    ASSERT_EQ(korrigert.Resultater.size(), 1u);
    EXPECT_LT(korrigert.Resultater[0].Feil, 2e-3);
    EXPECT_NEAR(korrigert.Resultater[0].MuSkala, 1.0, 2e-3);
    EXPECT_GT(uten.Resultater[0].Feil, 10 * korrigert.Resultater[0].Feil);
    // The points themselves: Z is the winding's, µ follows from it.
    const TZPunkt& p = korrigert.ZPunkter[50];
    const TKompleks z = vikling(p.Frekvens);
    EXPECT_NEAR(p.Z.imag(), z.imag(), 1e-9 * std::abs(z));
    EXPECT_NEAR(p.Mu1 * 2 * Pi * p.Frekvens * l0, z.imag(), 1e-9 * std::abs(z));
}

// ---------------------------------------------------------- the set S

TEST(IkkeSkillbare, KostnadInntil14GangerBestePluss004)
{
    TMaterial m;
    const auto res = [&](std::vector<double> kostnader) {
        TResultater r;
        for (const double c : kostnader) {
            TResultat x;
            x.Material = &m;
            x.Kostnad = c;
            x.Feil = std::isinf(c) ? NaN : c;
            r.push_back(x);
        }
        return r;
    };
    struct Tilfelle {
        std::vector<double> kostnader;
        int antall;
    };
    const Tilfelle tabell[] = {
        {{}, 0},
        {{Inf, Inf}, 0},
        {{0.10}, 1},
        // q = 0,5: limit 0,1 + 0,5·(0,1 + 0,2) = 0,25.
        {{0.10, 0.249, 0.2505, 0.3}, 2},
        {{0.10, 0.12, 0.15, 0.249, Inf}, 4},
        // Limit 0,5 + 0,5·0,7 = 0,85.
        {{0.5, 0.6, 0.7, 0.849, 0.851}, 4},
        // Only the κ term for an exact best fit: 0,5·0,2 = 0,1.
        {{0.0, 0.099, 0.101}, 2},
    };
    for (const auto& t : tabell) {
        EXPECT_EQ(AntallISettet(res(t.kostnader), 0.5), t.antall) << t.kostnader.size();
    }
    // A larger q holds more.
    EXPECT_EQ(AntallISettet(res({0.10, 0.3, 0.5}), 0.5), 1);
    EXPECT_EQ(AntallISettet(res({0.10, 0.3, 0.5}), 1.4), 3);
}

TEST(IkkeSkillbare, KjoringFinnerSettetOgDetTilsvarende)
{
    auto a = Relaksasjon("A", 800, 3e6);
    auto b = Relaksasjon("B", 790, 3.1e6);
    auto c = Relaksasjon("C", 100, 50e6);
    TMaterialer bib;
    bib.push_back(std::move(a));
    bib.push_back(std::move(b));
    bib.push_back(std::move(c));
    TAnalyseOppsett o = Oppsett(true);
    const TPunkter pk = ModellMaaling(*bib[0], o, 1.0, 3.0);
    TAnalyseKjoring k;
    KjorAnalyse(pk, o, bib, k);
    EXPECT_EQ(k.AntIkkeSkillbare, 2);
    EXPECT_EQ(IkkeSkillbareNavn(k), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(k.Vurdering.Sett, (std::vector<std::string>{"A", "B"}));
    // B is A's equivalent: same class, µi within the tolerance, curve close.
    EXPECT_EQ(k.Vurdering.Tilsvarende, std::vector<std::string>{"B"});
    // The classic fit has a set of its own calibration too.
    o.Robust = false;
    KjorAnalyse(pk, o, bib, k);
    EXPECT_GE(k.AntIkkeSkillbare, 1);
    EXPECT_EQ(k.AntIkkeSkillbare, k.Vurdering.AntISettet);
    EXPECT_EQ(k.Vurdering.Tilsvarende, std::vector<std::string>{"B"});
}

// ------------------------------------------------------- summary and table

namespace {

struct TSettFikstur {
    std::vector<TMaterial> materialer;
    TAnalyseKjoring k;

    // `antall` materials of distinct levels (no two within the makers'
    // tolerance: none is an equivalent of another), costs rising from `feil`
    // by 0,001.
    explicit TSettFikstur(int antall, double feil = 0.08)
    {
        materialer.resize(static_cast<size_t>(antall));
        k.GyldigeMaal = true;
        k.Sammendrag.AntGyldige = 100;
        k.Sammendrag.AntIAnalyse = 90;
        k.Sammendrag.FGyldigFra = 1e6;
        k.Sammendrag.FGyldigTil = 50e6;
        for (int i = 0; i < antall; ++i) {
            TMaterial& m = materialer[static_cast<size_t>(i)];
            m.Navn = "M" + std::to_string(i + 1);
            m.Type = "NiZn";
            m.Frekvenser = {1e6, 1e8};
            const double mu = 800.0 * std::pow(0.6, i);
            m.Mu1 = {mu, mu / 80.0};
            m.Mu2 = {mu / 80.0, mu};
            TResultat r;
            r.Material = &m;
            r.Feil = feil + 0.001 * i;
            r.ZAvvik = 0.1;
            r.Fasefeil = 3;
            r.Kostnad = feil + 0.001 * i;
            r.MuSkala = 1.0;
            r.CpPF = 1.0;
            r.Dekning = 1.0;
            k.Resultater.push_back(r);
        }
    }
    // Puts the costs after the first `iSettet` beyond the robust set's limit.
    void Sett(int iSettet)
    {
        const double b = k.Resultater[0].Kostnad;
        const double grense = b + SettQRobust * (b + SettKappa);
        for (std::size_t i = static_cast<std::size_t>(iSettet); i < k.Resultater.size(); ++i) {
            k.Resultater[i].Kostnad = k.Resultater[i].Feil = grense + 0.001 * static_cast<double>(i);
        }
    }
};

std::string Linje(const TAnalyseKjoring& k, bool robust, const std::string& start)
{
    TAnalyseOppsett o;
    o.Robust = robust;
    for (const auto& l : SammendragLinjer(k, 120, "a.s2p", o)) {
        if (l.rfind(start, 0) == 0) return l;
    }
    return {};
}

std::string BesteLinje(const TAnalyseKjoring& k, bool robust)
{
    return Linje(k, robust, "Beste treff: ");
}

}  // namespace

TEST(IkkeSkillbare, SettlinjenNavngirSettet)
{
    struct Tilfelle {
        int iSettet;
        const char* linje;
    };
    const Tilfelle tabell[] = {
        {1, "Med 95 % sikkerhet er kjernen M1."},
        {2, "Med 95 % sikkerhet er kjernen en av disse: M1, M2."},
        {3, "Med 95 % sikkerhet er kjernen en av disse: M1, M2, M3."},
        {8, "Med 95 % sikkerhet er kjernen en av disse: M1, M2, M3, M4, M5, M6, M7, M8."},
        {10, "Med 95 % sikkerhet er kjernen en av disse: M1, M2, M3, M4, M5, M6, M7, M8 og 2 "
             "til."},
    };
    for (const auto& t : tabell) {
        TSettFikstur f(11);
        f.Sett(t.iSettet);
        EXPECT_EQ(Linje(f.k, true, "Med 95 %"), t.linje);
        EXPECT_EQ(BesteLinje(f.k, true), "Beste treff: M1.");
    }
}

TEST(IkkeSkillbare, RobustKortLinjeKlassiskMedAvvikene)
{
    TSettFikstur f(3);
    f.Sett(1);
    EXPECT_EQ(BesteLinje(f.k, true), "Beste treff: M1.");
    EXPECT_EQ(BesteLinje(f.k, false),
              "Beste treff: M1 (NiZn), avvik i |Z| 10,0 %, fasefeil 3,0°, µ-skala 1,00, Cp "
              "1,00 pF. Katalog: µi 800, R = X ved 10,000 MHz.");
}

TEST(IkkeSkillbare, ResultattabellenMerkerSettet)
{
    TSettFikstur f(4);
    f.k.AntIkkeSkillbare = 3;
    TAnalyseOppsett o;
    o.Robust = true;
    const std::vector<TResultatRad> rader = ResultatRader(f.k, o);
    ASSERT_EQ(rader.size(), 4u);
    EXPECT_EQ(rader[0][0], "1≈");
    EXPECT_EQ(rader[1][0], "2≈");
    EXPECT_EQ(rader[2][0], "3≈");
    EXPECT_EQ(rader[3][0], "4");
    EXPECT_EQ(rader[1][1], "M2");
    // A set of one is not marked, nor is anything without the robust fit.
    f.k.AntIkkeSkillbare = 1;
    EXPECT_EQ(ResultatRader(f.k, o)[0][0], "1");
    f.k.AntIkkeSkillbare = 0;
    EXPECT_EQ(ResultatRader(f.k, TAnalyseOppsett{})[0][0], "1");
}

TEST(IkkeSkillbare, SikkerhetenSierHvaKalibreringenFant)
{
    const auto sikkerhet = [](const TAnalyseKjoring& k, bool robust, bool ukjente = false) {
        TAnalyseOppsett o;
        o.Robust = robust;
        o.UkjenteMaal = ukjente;
        for (const auto& l : SammendragLinjer(k, 120, "a.s2p", o)) {
            if (l.rfind("Sikkerhet: ", 0) == 0) return l;
        }
        return std::string();
    };
    // The robust grade follows the margin to the next family that is no
    // equivalent: 0,31/0,2 = 1,55 is "middels", 0,5/0,1 = 5 "god", and with
    // unknown dimensions 1,55 is "middels", 5 "god".
    TSettFikstur middels(2, 0.2);
    middels.k.Resultater[1].Kostnad = 0.31;  // no remark on the next family
    EXPECT_EQ(sikkerhet(middels.k, true), std::string("Sikkerhet: middels – ") + MiddelsForklaring);
    EXPECT_EQ(sikkerhet(middels.k, false),
              "Sikkerhet: svak – materialet finnes kanskje ikke i biblioteket, eller målingen har "
              "feil.");
    EXPECT_EQ(sikkerhet(middels.k, true, true),
              std::string("Sikkerhet: middels – ") + MiddelsForklaring);
    TSettFikstur god(2, 0.1);
    god.k.Resultater[1].Kostnad = 0.5;
    EXPECT_EQ(sikkerhet(god.k, true), std::string("Sikkerhet: god – ") + GodForklaring);
    EXPECT_EQ(sikkerhet(god.k, true, true), std::string("Sikkerhet: god – ") + GodForklaring);
    EXPECT_EQ(sikkerhet(god.k, false), "Sikkerhet: middels – kurveformen ligner, men avviker noe.");
    // A margin below 1,2 with the next family in the set: one guess among
    // several.
    TSettFikstur svak(2, 0.1);
    svak.k.Resultater[1].Kostnad = 0.11;
    EXPECT_EQ(sikkerhet(svak.k, true),
              std::string("Sikkerhet: svak – ") + EnGjetningBlant + SvakForklaring +
                  " Neste familie, M2, er nesten like god (nr. 2 i tabellen).");
    // Nearly as good by the classic rule but outside the set: the robust
    // fit does not call it nearly as good, the classic one does.
    TSettFikstur utenfor(2, 0.1);
    utenfor.k.Resultater[1].Kostnad = 0.13;
    EXPECT_EQ(sikkerhet(utenfor.k, true).find("Neste familie"), std::string::npos)
        << sikkerhet(utenfor.k, true);
    EXPECT_NE(sikkerhet(utenfor.k, false).find("Neste familie, M2, er nesten like god"),
              std::string::npos)
        << sikkerhet(utenfor.k, false);
    // Alone in the set, "svak" is no guess among others: here a best that
    // fits nothing well (|Z| 30 % off) far ahead of the next.
    TSettFikstur alene(2, 0.1);
    alene.k.Resultater[1].Kostnad = 0.5;
    alene.k.Resultater[0].ZAvvik = 0.3;
    EXPECT_EQ(sikkerhet(alene.k, true),
              std::string("Sikkerhet: svak – ") + SvakForklaring +
                  " Senket fordi ingen av materialene passer godt.");
    EXPECT_EQ(Linje(alene.k, true, "Med 95 %"), "Med 95 % sikkerhet er kjernen M1.");
}

// ----------------------------------------------------------- lead warning

TEST(Tilledningsvarsel, NaarLedningeneErEnTidelVedLavesteFrekvens)
{
    // The lowest point in the analysis decides: ω·ΔL/|Z| > 0.1.
    const double f = 1e6;
    const double grense20 = 2 * Pi * f * 20e-9 / 0.1;  // |Z| of 1.2566 Ω
    const auto punkter = [&](double absZ) {
        TZPunkter z(3);
        z[0] = {0.5e6, {0.0, 0.01}, false, false, false, NaN, NaN};  // not in the analysis
        z[1] = {f, {0.0, absZ}, true, false, true, NaN, NaN};
        z[2] = {4e6, {0.0, 1e-3}, true, false, true, NaN, NaN};
        return z;
    };
    TAnalyseOppsett robust;
    robust.Robust = true;
    EXPECT_EQ(TilledningsMerknad(punkter(grense20 * 0.99), robust),
              "Tilledningene kan utgjøre en tidel eller mer av den målte induktansen ved "
              "1,000 MHz. Flere vindinger hjelper. Eller mål tilledningene med Verktøy → Mål Ls "
              "fra to viklinger (kjernfin-cli tilledning) og oppgi Ls.");
    EXPECT_EQ(TilledningsMerknad(punkter(grense20 * 1.01), robust), "");
    // With Ls measured, ΔL is 5 nH: a quarter of the impedance suffices.
    TAnalyseOppsett medLs;
    medLs.LsNH = 25.0;
    EXPECT_EQ(TilledningsMerknad(punkter(grense20 * 0.3), medLs), "");
    EXPECT_NE(TilledningsMerknad(punkter(grense20 * 0.24), medLs), "");
    // The specified analysis says nothing about the leads.
    EXPECT_EQ(TilledningsMerknad(punkter(grense20 * 0.01), TAnalyseOppsett{}), "");
}

TEST(Tilledningsvarsel, StaarEtterDiagnosenIKjoringen)
{
    auto m = Relaksasjon("A", 50, 80e6);
    TMaterialer bib;
    bib.push_back(std::move(m));
    // One turn on a µ 50 core: 30 nH, below the 20 nH leads' tenth.
    TAnalyseOppsett o = Oppsett(true);
    o.KjerneMaal.N = 1;
    o.ZMin = 0.001;
    const TPunkter pk = ModellMaaling(*bib[0], o, 1.0, 0.0);
    TAnalyseKjoring k;
    KjorAnalyse(pk, o, bib, k);
    const std::string& mk = k.Sammendrag.Merknader;
    const std::string linje = "Tilledningene kan utgjøre en tidel eller mer av den målte "
                              "induktansen ved 200,0 kHz. Flere vindinger hjelper. Eller mål "
                              "tilledningene med Verktøy → Mål Ls fra to viklinger (kjernfin-cli "
                              "tilledning) og oppgi Ls.\r\n";
    // After it only the advice on turns (the planner's, for the class found).
    const std::size_t her = mk.find(linje);
    ASSERT_NE(her, std::string::npos) << mk;
    const std::string etter = mk.substr(her + linje.size());
    EXPECT_TRUE(etter.empty() || etter.rfind("µi er lav (under 150). Vikle gjerne N = ", 0) == 0)
        << etter;
    o.Robust = false;
    KjorAnalyse(pk, o, bib, k);
    EXPECT_EQ(k.Sammendrag.Merknader.find("Tilledningene"), std::string::npos);
}

// ----------------------------------------------------------- the inputs

TEST(RobustInndata, AvkryssingOgLsTekstLesesInn)
{
    // The robust fit is the default; unticked, the classic fit runs.
    TInndata inn;
    TAnalyseOppsett o;
    LesInndata(inn, o);
    EXPECT_TRUE(o.Robust);
    EXPECT_FALSE(LsOppgitt(o));
    inn.Robust = false;
    LesInndata(inn, o);
    EXPECT_FALSE(o.Robust);
    inn.Robust = true;
    const std::pair<const char*, double> tabell[] = {
        {"", NaN}, {"  ", NaN}, {"x", NaN}, {"-2", NaN}, {"0", 0.0}, {"29,5", 29.5}, {"12.5", 12.5},
    };
    for (const auto& [tekst, ls] : tabell) {
        inn.LsNH = tekst;
        ASSERT_TRUE(LesInndata(inn, o));
        EXPECT_TRUE(o.Robust);
        if (std::isnan(ls)) {
            EXPECT_TRUE(std::isnan(o.LsNH)) << tekst;
        } else {
            EXPECT_EQ(o.LsNH, ls) << tekst;
        }
    }
}
