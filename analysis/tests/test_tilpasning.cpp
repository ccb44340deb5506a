#include "relaksasjon.h"
#include "testnavn.h"
#include "tilpasning.h"
#include "touchstone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
const double Inf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------------------
// The objective and the search written out plainly, point by point, as the
// reference for the prepared objective.

double PlainFeilmaal(const TFitPunkter& p, int k, double x, double cp, double* a = nullptr,
                     double* b = nullptr)
{
    const double s = std::exp(x);
    double sum1 = 0.0, sum2 = 0.0;
    for (int i = 0; i < k; ++i) {
        const std::complex<double> zs = s * p[i].ZKatalog;
        std::complex<double> z = zs;
        if (cp > 0.0) z = zs / (1.0 + std::complex<double>(0.0, cp * p[i].Omega) * zs);
        double m = std::abs(z);
        if (m <= 1e-300) m = 1e-300;
        const double d1 = std::log(m) - p[i].LnZ;
        double d2 = std::arg(z) - p[i].Fase;
        while (d2 > Pi) d2 -= 2 * Pi;
        while (d2 < -Pi) d2 += 2 * Pi;
        sum1 += d1 * d1;
        sum2 += d2 * d2;
    }
    const double deler = k > 1 ? k : 1;
    if (a) *a = sum1 / deler;
    if (b) *b = sum2 / deler;
    return (sum1 + sum2) / deler;
}

double PlainF(const TFitPunkter& p, int k, double x, double cp, bool ukjente)
{
    return PlainFeilmaal(p, k, x, cp) + SkalaStraff(ukjente, x);
}

void PlainSnitt(const TFitPunkter& p, int k, double x0, double cp, bool ukjente, double& x,
                double& f)
{
    double lo = x0 - 1.5, hi = x0 + 1.5;
    const double g = 0.6180339887498949;
    double u = hi - (hi - lo) * g, v = lo + (hi - lo) * g;
    double fu = PlainF(p, k, u, cp, ukjente), fv = PlainF(p, k, v, cp, ukjente);
    for (int i = 0; i < 20; ++i) {
        if (fu < fv) {
            hi = v; v = u; fv = fu; u = hi - (hi - lo) * g; fu = PlainF(p, k, u, cp, ukjente);
        } else {
            lo = u; u = v; fu = fv; v = lo + (hi - lo) * g; fv = PlainF(p, k, v, cp, ukjente);
        }
    }
    x = (lo + hi) * 0.5;
    f = PlainF(p, k, x, cp, ukjente);
}

// Best F, x and Cp of the grid search and the refinement, plainly.
void PlainFit(const TFitPunkter& p, int k, const std::vector<double>& grid, bool ukjente,
              double& best, double& bestX, double& bestCp)
{
    double x0 = 0.0;
    for (int i = 0; i < k; ++i) x0 += p[i].LnZ - std::log(std::abs(p[i].ZKatalog));
    x0 /= k;
    best = Inf; bestX = x0; bestCp = 0.0;
    size_t bestIdx = 0;
    for (size_t l = 0; l < grid.size(); ++l) {
        double x, f;
        PlainSnitt(p, k, x0, grid[l], ukjente, x, f);
        if (f < best) { best = f; bestX = x; bestCp = grid[l]; bestIdx = l; }
    }
    if (bestIdx >= 1) {
        // Golden section in ln Cp, nine steps.
        double lo = std::log(grid[std::max<size_t>(bestIdx - 1, 1)]);
        double hi = std::log(grid[std::min(bestIdx + 1, grid.size() - 1)]);
        const double g = 0.6180339887498949;
        const auto fcp = [&](double lncp) {
            double x, f;
            PlainSnitt(p, k, bestX, std::exp(lncp), ukjente, x, f);
            return f;
        };
        double u = hi - (hi - lo) * g, v = lo + (hi - lo) * g;
        double fu = fcp(u), fv = fcp(v);
        for (int i = 0; i < 9; ++i) {
            if (fu < fv) {
                hi = v; v = u; fv = fu; u = hi - (hi - lo) * g; fu = fcp(u);
            } else {
                lo = u; u = v; fu = fv; v = lo + (hi - lo) * g; fv = fcp(v);
            }
        }
        const double q = std::exp((lo + hi) * 0.5);
        double x, f;
        PlainSnitt(p, k, bestX, q, ukjente, x, f);
        if (f < best) { best = f; bestX = x; bestCp = q; }
    }
}

// ---------------------------------------------------------------------------
// Test data: relaxation materials (relaksasjon.h), and measurements made
// from their own model.

TAnalyseOppsett Oppsett(bool ukjente = false, double cpMaks = 0.0)
{
    TAnalyseOppsett o;
    o.KjerneMaal = {12.7, 7.9, 6.35, 10};
    o.UkjenteMaal = ukjente;
    o.CpMaks = cpMaks;
    return o;
}

// n points from f0 to f1 whose impedance is `faktor` × the material's model
// with µ-scale s and capacitance cpPF, all in the analysis.
TZPunkter Maaling(const TMaterial& m, double l0, double s, double cpPF, double faktor = 1.0,
                  int n = 200, double f0 = 2e5, double f1 = 5e7)
{
    TZPunkter pk;
    for (int i = 0; i < n; ++i) {
        TZPunkt p;
        p.Frekvens = f0 * std::pow(f1 / f0, i / double(n - 1));
        TKompleks z;
        EXPECT_TRUE(ModellImpedans(m, p.Frekvens, l0, s, cpPF, z));
        p.Z = z * faktor;
        p.Gyldig = p.IAnalyse = true;
        pk.push_back(p);
    }
    return pk;
}

TFitPunkter TilfeldigePunkter(std::mt19937_64& rng, int k)
{
    std::uniform_real_distribution<double> lf(std::log(1e4), std::log(1e9));
    std::uniform_real_distribution<double> lnz(std::log(0.5), std::log(5e4));
    std::uniform_real_distribution<double> fase(-Pi, Pi);
    std::uniform_real_distribution<double> mu(0.0, 3.0);
    std::uniform_real_distribution<double> l0(std::log(1e-9), std::log(1e-6));
    TFitPunkter p(static_cast<size_t>(k));
    for (auto& q : p) {
        q.Omega = 2 * Pi * std::exp(lf(rng));
        q.LnZ = lnz(rng);
        q.Fase = fase(rng);
        const double wl = q.Omega * std::exp(l0(rng));
        q.ZKatalog = {wl * std::pow(10.0, mu(rng) - 1.0), wl * std::pow(10.0, mu(rng))};
    }
    return p;
}

}  // namespace

// ---------------------------------------------------------------- objective

TEST(Feilmaal, PreparertFormGirSammeVerdiSomDenDirekte)
{
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> x(-4.0, 4.0);
    std::uniform_real_distribution<double> lcp(std::log(1e-15), std::log(1e-9));
    std::uniform_int_distribution<int> kk(1, 150);
    for (int runde = 0; runde < 300; ++runde) {
        const int k = kk(rng);
        const TFitPunkter p = TilfeldigePunkter(rng, k);
        TFeilflate flate;
        flate.Forbered(p, k);
        for (int j = 0; j < 10; ++j) {
            const double xx = x(rng);
            const double cp = (j == 0) ? 0.0 : std::exp(lcp(rng));
            const double ref = PlainFeilmaal(p, k, xx, cp);
            ASSERT_NEAR(flate.Feilmaal(xx, cp), ref, 1e-9 * ref) << runde << " " << j;
            ASSERT_NEAR(Feilmaal(p, k, xx, cp), ref, 1e-12 * ref);
            double a = 0, b = 0, ra = 0, rb = 0;
            FeilDelt(p, k, xx, cp, a, b);
            PlainFeilmaal(p, k, xx, cp, &ra, &rb);
            ASSERT_NEAR(a, ra, 1e-12 * ra + 1e-300);
            ASSERT_NEAR(b, rb, 1e-12 * rb + 1e-300);
        }
    }
}

TEST(Feilmaal, FasefeilFoldesOgYtterpunkterGirSammeSomDirekte)
{
    // Catalogue phase +175°, measured −175°: 350° counts as −10°.
    TFitPunkter p(1);
    p[0].Omega = 2 * Pi * 1e6;
    p[0].ZKatalog = std::polar(100.0, 175.0 * Pi / 180.0);
    p[0].LnZ = std::log(100.0);
    p[0].Fase = -175.0 * Pi / 180.0;
    const double ti = 10.0 * Pi / 180.0;
    TFeilflate flate;
    flate.Forbered(p, 1);
    EXPECT_NEAR(Feilmaal(p, 1, 0.0, 0.0), ti * ti, 1e-12);
    EXPECT_NEAR(flate.Feilmaal(0.0, 0.0), ti * ti, 1e-12);
    double a = 1, b = 0;
    FeilDelt(p, 1, 0.0, 0.0, a, b);
    EXPECT_NEAR(a, 0.0, 1e-20);
    EXPECT_NEAR(b, ti * ti, 1e-12);

    // A phase difference of exactly π, and values where the floor on |Z| or
    // overflow comes in: the prepared form must give the direct value.
    struct Tilfelle {
        double x;
        double cp;
    };
    p[0].ZKatalog = {-100.0, 0.0};
    p[0].Fase = 0.0;
    flate.Forbered(p, 1);
    for (const Tilfelle t : {Tilfelle{0.0, 0.0}, Tilfelle{0.0, 1e-12}, Tilfelle{-700.0, 0.0},
                             Tilfelle{-700.0, 1e-12}, Tilfelle{800.0, 1e-12},
                             Tilfelle{0.0, 1e300}}) {
        const double ref = PlainFeilmaal(p, 1, t.x, t.cp);
        const double fast = flate.Feilmaal(t.x, t.cp);
        if (std::isnan(ref)) {
            EXPECT_TRUE(std::isnan(fast)) << t.x << " " << t.cp;
        } else {
            EXPECT_NEAR(fast, ref, 1e-12 * std::fabs(ref)) << t.x << " " << t.cp;
        }
    }
}

TEST(SkalaStraff, FriInnenforFaktor135)
{
    const double l = 0.30010459245033816;
    EXPECT_EQ(SkalaStraff(false, 0.0), 0.0);
    EXPECT_EQ(SkalaStraff(false, l), 0.0);
    EXPECT_EQ(SkalaStraff(false, -l), 0.0);
    EXPECT_NEAR(SkalaStraff(false, l + 0.1), 0.04, 1e-15);
    EXPECT_NEAR(SkalaStraff(false, -l - 0.5), 1.0, 1e-15);
    EXPECT_EQ(SkalaStraff(true, 5.0), 0.0);
}

// ---------------------------------------------------------------- Cp grid

TEST(CpGrid, Tilfeller)
{
    EXPECT_EQ(ByggCpGrid(0.04), std::vector<double>{0.0});
    EXPECT_EQ(ByggCpGrid(0.0), std::vector<double>{0.0});

    const std::vector<double> lik = ByggCpGrid(0.05);
    ASSERT_EQ(lik.size(), 15u);
    EXPECT_EQ(lik[0], 0.0);
    for (size_t i = 1; i < 15; ++i) EXPECT_DOUBLE_EQ(lik[i], 5e-14);

    const std::vector<double> ti = ByggCpGrid(10.0);
    ASSERT_EQ(ti.size(), 15u);
    EXPECT_DOUBLE_EQ(ti[1], 5e-14);
    EXPECT_NEAR(ti[14], 10e-12, 1e-26);
    for (size_t i = 2; i < 15; ++i) EXPECT_NEAR(ti[i] / ti[i - 1], std::pow(200.0, 1.0 / 13), 1e-12);
    EXPECT_NEAR(std::pow(200.0, 1.0 / 13), 1.503, 1e-3);
}

// ---------------------------------------------------------------- selection

TEST(VelgFitPunkter, Hoyst150JevntILogFrekvens)
{
    TZPunkter pk(2000);
    for (size_t i = 0; i < pk.size(); ++i) {
        pk[i].Frekvens = 1e5 * std::pow(1e3, i / 1999.0);
        pk[i].IAnalyse = (i % 7) != 3;  // some points not in the analysis
    }
    const auto v = VelgFitPunkter(pk);
    ASSERT_EQ(v.size(), 150u);
    const double lnMin = std::log(pk.front().Frekvens);
    const double bredde = (std::log(pk.back().Frekvens) - lnMin) / 150;
    const double avstand = std::log(1e3) / 1999;  // between neighbouring points
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_TRUE(pk[v[i]].IAnalyse);
        if (i > 0) {
            EXPECT_LT(v[i - 1], v[i]);
        }
        // Bin i holds the point nearest its centre; with about 13 points per
        // bin (every seventh left out) that is within one spacing of it.
        const double senter = lnMin + (i + 0.5) * bredde;
        EXPECT_LT(std::fabs(std::log(pk[v[i]].Frekvens) - senter), avstand) << i;
    }
}

TEST(VelgFitPunkter, NaermestBingensSenterOgLikeBlirFoerste)
{
    struct Tilfelle {
        const char* beskrivelse;
        std::vector<double> frekvenser;
        std::vector<bool> ianalyse;
        std::vector<size_t> valgte;
    };
    // ln f: 0, 1, 1.2, 3 → 4 bins of width 0.75 with centres 0.375, 1.125, 1.875, 2.625.
    const double e = std::exp(1.0);
    const std::vector<Tilfelle> tilfeller = {
        {"nærmere senteret vinner", {1, e, std::exp(1.2), std::exp(3.0)}, {1, 1, 1, 1}, {0, 2, 3}},
        {"punkter utenfor analysen teller ikke", {1, e, std::exp(1.2), std::exp(3.0)},
         {1, 0, 1, 1}, {0, 2, 3}},
        {"lik avstand: første blir", {1, 3, 3, 20}, {1, 1, 1, 1}, {0, 1, 3}},
        {"alle på én frekvens: etter indeks", {5e6, 5e6, 5e6, 5e6}, {1, 1, 1, 1}, {0, 1, 2, 3}},
        {"ingen i analysen", {1e6, 2e6}, {0, 0}, {}},
    };
    for (const auto& t : tilfeller) {
        TZPunkter pk(t.frekvenser.size());
        for (size_t i = 0; i < pk.size(); ++i) {
            pk[i].Frekvens = t.frekvenser[i];
            pk[i].IAnalyse = t.ianalyse[i];
        }
        EXPECT_EQ(VelgFitPunkter(pk), t.valgte) << t.beskrivelse;
    }
}

// Evenly spaced sweeps put two points at the same distance from a bin's
// centre (in exact arithmetic), so the rounding of the centre's expression
// decides; the selection must follow lnMin + (b + 0.5)·(lnMax − lnMin)/m
// evaluated as written.
TEST(VelgFitPunkter, LikeSveipFolgerSenterregelenSomDenStaar)
{
    const auto regelen = [](const TZPunkter& pk) {
        double lnMin = std::numeric_limits<double>::max(), lnMax = -lnMin;
        for (const auto& p : pk) {
            lnMin = std::min(lnMin, std::log(p.Frekvens));
            lnMax = std::max(lnMax, std::log(p.Frekvens));
        }
        const size_t m = std::min<size_t>(pk.size(), 150);
        std::vector<long> bin(m, -1);
        for (size_t p = 0; p < pk.size(); ++p) {
            const double lf = std::log(pk[p].Frekvens);
            const size_t b = std::min(size_t((lf - lnMin) / (lnMax - lnMin) * m), m - 1);
            const double centre = lnMin + (b + 0.5) * (lnMax - lnMin) / m;
            if (bin[b] < 0 ||
                std::fabs(lf - centre) < std::fabs(std::log(pk[size_t(bin[b])].Frekvens) - centre)) {
                bin[b] = long(p);
            }
        }
        std::vector<size_t> valgte;
        for (long p : bin) {
            if (p >= 0) valgte.push_back(size_t(p));
        }
        return valgte;
    };
    struct Sveip {
        int n;
        double f0, f1;
        bool logaritmisk;
    };
    for (const Sveip& s : {Sveip{151, 1e4, 3e7, true}, Sveip{151, 5e4, 1e8, true},
                           Sveip{301, 1e5, 2e8, true}, Sveip{101, 1e5, 5e7, false},
                           Sveip{1001, 5e4, 9e8, false}}) {
        TZPunkter pk(size_t(s.n));
        for (int i = 0; i < s.n; ++i) {
            const double t = i / double(s.n - 1);
            pk[size_t(i)].Frekvens = s.logaritmisk ? s.f0 * std::pow(s.f1 / s.f0, t)
                                                   : s.f0 + (s.f1 - s.f0) * t;
            pk[size_t(i)].IAnalyse = true;
        }
        EXPECT_EQ(VelgFitPunkter(pk), regelen(pk)) << s.n << " " << s.f0 << " " << s.f1;
    }
}

// ---------------------------------------------------------------- fit of one material

struct FitTilfelle {
    const char* beskrivelse;
    bool ukjente;
    double faktor;      // measured = faktor × model (s = 1, Cp = 0)
    double cpMaks;
    double muSkala;     // expected
    double feil;
    double zavvik;
    double tol;
};

void PrintTo(const FitTilfelle& t, std::ostream* ut) { *ut << AsciiTekst(t.beskrivelse); }

class FitAvEttMateriale : public ::testing::TestWithParam<FitTilfelle> {};

TEST_P(FitAvEttMateriale, GirSkalaOgFeil)
{
    const FitTilfelle& t = GetParam();
    TMaterialer bib;
    bib.push_back(Relaksasjon("A", 125, 40e6));
    const TAnalyseOppsett o = Oppsett(t.ukjente, t.cpMaks);
    const double l0 = L0ForTilpasning(Oppsett(false));
    const TZPunkter pk = Maaling(*bib[0], l0, 1.0, 0.0, t.faktor);

    TResultater r;
    TilpassMaterialer(pk, &bib, o, r);
    ASSERT_EQ(r.size(), 1u);
    const double skala = t.ukjente ? t.muSkala * l0 / 1e-9 : t.muSkala;
    EXPECT_NEAR(r[0].MuSkala, skala, t.tol * skala) << t.beskrivelse;
    EXPECT_NEAR(r[0].Feil, t.feil, t.tol) << t.beskrivelse;
    EXPECT_NEAR(r[0].ZAvvik, t.zavvik, t.tol) << t.beskrivelse;
    EXPECT_NEAR(r[0].Fasefeil, 0.0, 1e-6) << t.beskrivelse;
    EXPECT_EQ(r[0].CpPF, 0.0) << t.beskrivelse;
    EXPECT_EQ(r[0].Dekning, 1.0);
    EXPECT_EQ(r[0].Material, bib[0].get());
}

// × 2 with known dimensions: every point's d1 is ln 2 − x and its phase is
// exact, and beyond a factor 1,35 the scale pays 4·(|x| − ln 1,35)², so the
// fit settles where (x − ln 2)² + 4·(x − ln 1,35)² is least:
// x = (ln 2 + 4·ln 1,35)/5 = 0,378713, Feil = ln 2 − x = 0,31443 and
// ZAvvik = e^Feil − 1. The search ends within about 2e-5 of that.
const double XHoldtTilbake = (std::log(2.0) + 4 * std::log(1.35)) / 5;
const double FeilHoldtTilbake = std::log(2.0) - XHoldtTilbake;

INSTANTIATE_TEST_SUITE_P(
    Eksempler, FitAvEttMateriale,
    ::testing::Values(
        FitTilfelle{"perfekt måling", false, 1.0, 0.0, 1.0, 0.0, 0.0, 1e-3},
        FitTilfelle{"perfekt måling, Cp tillatt", false, 1.0, 20.0, 1.0, 0.0, 0.0, 1e-3},
        FitTilfelle{"× 1,3 uten straff", false, 1.3, 0.0, 1.3, 0.0, 0.0, 1e-3},
        FitTilfelle{"× 2 holdes tilbake", false, 2.0, 0.0, std::exp(XHoldtTilbake),
                    FeilHoldtTilbake, std::expm1(FeilHoldtTilbake), 1e-4},
        FitTilfelle{"× 2 med ukjente mål", true, 2.0, 0.0, 2.0, 0.0, 0.0, 1e-3}),
    [](const auto& info) { return TestNavn({info.param.beskrivelse}); });

TEST(FitAvEttMateriale, EksempletMed2GirAvrundedeTall)
{
    TMaterialer bib;
    bib.push_back(Relaksasjon("A", 125, 40e6));
    const double l0 = L0ForTilpasning(Oppsett());
    TResultater r;
    TilpassMaterialer(Maaling(*bib[0], l0, 1.0, 0.0, 2.0), &bib, Oppsett(), r);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(std::log(r[0].MuSkala), 0.379, 0.001);
    EXPECT_NEAR(r[0].MuSkala, 1.46, 0.005);
    EXPECT_NEAR(r[0].Feil, 0.314, 0.001);
    EXPECT_NEAR(r[0].ZAvvik, 0.37, 0.005);
}

// The grid's first non-zero value is 0,05 pF: a capacitance just above it is
// found by refining between that value and the next one, not below it.
TEST(FitAvEttMateriale, FinnerParallellkapasitansen)
{
    struct Tilfelle {
        double cpPF;
        double tol;
    };
    const Tilfelle tilfeller[] = {{3.0, 0.05}, {0.06, 0.001}};
    TMaterialer bib;
    bib.push_back(Relaksasjon("A", 125, 40e6));
    const double l0 = L0ForTilpasning(Oppsett());
    for (const auto& t : tilfeller) {
        TResultater r;
        TilpassMaterialer(Maaling(*bib[0], l0, 1.1, t.cpPF), &bib, Oppsett(false, 20.0), r);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NEAR(r[0].MuSkala, 1.1, 2e-3) << t.cpPF;
        EXPECT_NEAR(r[0].CpPF, t.cpPF, t.tol) << t.cpPF;
        EXPECT_LT(r[0].Feil, 0.01) << t.cpPF;
    }
}

// The search on the prepared objective takes the same steps as the plain one.
TEST(FitAvEttMateriale, SammeResultatSomDenDirekteSokingen)
{
    struct Tilfelle {
        double s;
        double cpPF;
        double faktor;
        double cpMaks;
        bool ukjente;
    };
    const Tilfelle tilfeller[] = {
        {1.1, 3.0, 1.0, 20.0, false}, {1.0, 0.0, 1.7, 20.0, false}, {0.8, 12.0, 1.0, 10.0, true},
        {1.0, 0.5, 1.2, 0.05, false}, {1.3, 40.0, 1.0, 20.0, false},
    };
    auto mat = Relaksasjon("A", 125, 40e6);
    auto annen = Relaksasjon("B", 800, 3e6, 1e4, 1e9, 31);
    for (const auto& t : tilfeller) {
        const TAnalyseOppsett o = Oppsett(t.ukjente, t.cpMaks);
        const double l0 = L0ForTilpasning(o);
        TZPunkter pk = Maaling(*mat, l0, t.s, t.cpPF, t.faktor);
        // A little ripple so that the optimum is not exact.
        for (size_t i = 0; i < pk.size(); ++i) pk[i].Z *= std::polar(1.0 + 0.02 * std::sin(i * 0.3), 0.01 * std::cos(i * 0.7));
        const auto valgte = VelgFitPunkter(pk);
        const auto grid = ByggCpGrid(t.cpMaks);
        for (const TMaterial* m : {mat.get(), annen.get()}) {
            TTilpasningsArbeid arbeid;
            TTilpasning ut;
            TilpassMaterial(*m, pk, valgte, l0, grid, t.ukjente, arbeid, ut);
            ASSERT_TRUE(ut.Tilpasset);
            double best, x, cp;
            PlainFit(arbeid.Punkter, ut.K, grid, t.ukjente, best, x, cp);
            EXPECT_NEAR(ut.FBest, best, 1e-9 * best) << m->Navn << " " << t.s << " " << t.cpPF;
            EXPECT_NEAR(ut.X, x, 1e-9) << m->Navn << " " << t.s << " " << t.cpPF;
            EXPECT_NEAR(ut.Cp, cp, 1e-9 * cp) << m->Navn << " " << t.s << " " << t.cpPF;
            EXPECT_NEAR(ut.Feil, std::sqrt(PlainFeilmaal(arbeid.Punkter, ut.K, x, cp)), 1e-9);
        }
    }
}

// ---------------------------------------------------------------- ranking

TEST(TilpassMaterialer, IngenResultaterUtenBibliotekEllerPunkter)
{
    TMaterialer bib;
    bib.push_back(Relaksasjon("A", 125, 40e6));
    const TZPunkter pk = Maaling(*bib[0], 1e-7, 1.0, 0.0, 1.0, 20);
    TResultater r(3);
    TilpassMaterialer(pk, nullptr, Oppsett(), r);
    EXPECT_TRUE(r.empty());
    TMaterialer tom;
    r.resize(2);
    TilpassMaterialer(pk, &tom, Oppsett(), r);
    EXPECT_TRUE(r.empty());

    TZPunkter to = pk;
    for (size_t i = 2; i < to.size(); ++i) to[i].IAnalyse = false;
    r.resize(2);
    TilpassMaterialer(to, &bib, Oppsett(), r);
    EXPECT_TRUE(r.empty());
}

TEST(TilpassMaterialer, TreEllerFirePunkterGirUtilpassedeIBiblioteksrekkefolge)
{
    TMaterialer bib;
    bib.push_back(Relaksasjon("B", 125, 40e6));
    bib.push_back(Relaksasjon("A", 800, 3e6));
    for (int n : {3, 4}) {
        TResultater r;
        TilpassMaterialer(Maaling(*bib[0], 1e-7, 1.0, 0.0, 1.0, n), &bib, Oppsett(), r);
        ASSERT_EQ(r.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(r[i].Material, bib[i].get());
            EXPECT_EQ(r[i].Kostnad, Inf);
            EXPECT_TRUE(std::isnan(r[i].Feil) && std::isnan(r[i].ZAvvik) &&
                        std::isnan(r[i].Fasefeil) && std::isnan(r[i].MuSkala) &&
                        std::isnan(r[i].CpPF));
            EXPECT_EQ(r[i].Dekning, 1.0);
        }
    }
}

TEST(TilpassMaterialer, MaterialeSomDekkerFirePunkterKommerSist)
{
    TMaterialer bib;
    bib.push_back(Relaksasjon("bred 1", 125, 40e6, 1e4, 1e9));
    // Covers 1 MHz to 2 MHz only: 4 of the 40 selected points 1e5·1.2^i.
    bib.push_back(Relaksasjon("smal", 125, 40e6, 1e6, 2e6, 5));
    bib.push_back(Relaksasjon("bred 2", 800, 3e6, 1e4, 1e9));
    const double l0 = L0ForTilpasning(Oppsett());
    const TZPunkter pk = Maaling(*bib[0], l0, 1.0, 0.0, 1.0, 40, 1e5, 1e5 * std::pow(1.2, 39));
    TResultater r;
    TilpassMaterialer(pk, &bib, Oppsett(), r);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Material->Navn, "bred 1");
    EXPECT_EQ(r[1].Material->Navn, "bred 2");
    EXPECT_EQ(r[2].Material->Navn, "smal");
    EXPECT_EQ(r[2].Kostnad, Inf);
    EXPECT_TRUE(std::isnan(r[2].Feil));
    EXPECT_DOUBLE_EQ(r[2].Dekning, 4.0 / 40.0);
    EXPECT_LT(r[0].Kostnad, r[1].Kostnad);
}

// With the |Z| window from 0 an exact zero (S21 = 1, or S11 = −1) is a valid
// point; it must not make the fit of every material that covers it infinite.
TEST(TilpassMaterialer, PunktMedNullImpedansSpolerIkkeTilpasningen)
{
    TMaterialer bib;
    bib.push_back(Relaksasjon("A", 125, 40e6));
    const double l0 = L0ForTilpasning(Oppsett());
    TZPunkter pk = Maaling(*bib[0], l0, 1.0, 0.0);
    const auto valgte = VelgFitPunkter(pk);
    pk[valgte[3]].Z = {0.0, 0.0};
    TResultater r;
    TilpassMaterialer(pk, &bib, Oppsett(), r);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].MuSkala, 1.0, 1e-3);
    EXPECT_NEAR(r[0].Feil, 0.0, 1e-3);
    EXPECT_LT(r[0].Kostnad, 0.01);
    EXPECT_DOUBLE_EQ(r[0].Dekning, (valgte.size() - 1.0) / valgte.size());
}

TEST(TilpassMaterialer, LikKostnadBeholderBiblioteksrekkefolge)
{
    TMaterialer bib;
    bib.push_back(Relaksasjon("annet", 800, 3e6));
    bib.push_back(Relaksasjon("lik 1", 125, 40e6));
    bib.push_back(Relaksasjon("lik 2", 125, 40e6));
    bib.push_back(Relaksasjon("lik 3", 125, 40e6));
    const double l0 = L0ForTilpasning(Oppsett());
    TResultater r;
    TilpassMaterialer(Maaling(*bib[1], l0, 1.05, 2.0), &bib, Oppsett(false, 20.0), r);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].Material->Navn, "lik 1");
    EXPECT_EQ(r[1].Material->Navn, "lik 2");
    EXPECT_EQ(r[2].Material->Navn, "lik 3");
    EXPECT_EQ(r[3].Material->Navn, "annet");
    EXPECT_EQ(r[0].Kostnad, r[2].Kostnad);
}

TEST(BeregnKostnad, Tilfeller)
{
    struct Tilfelle {
        double f;
        double s;
        double dekning;
        bool ukjente;
        double kostnad;
    };
    const Tilfelle tilfeller[] = {
        {0.0025, 1.1, 0.4, false, 0.05 + 0.02 * std::log(1.1) + 0.1},
        {0.0025, 1.1, 0.4, true, 0.15},
        {0.0025, 1.1, 0.5, true, 0.05},
        {0.0025, 1 / 1.1, 1.0, false, 0.05 + 0.02 * std::log(1.1)},
    };
    for (const auto& t : tilfeller) {
        EXPECT_NEAR(BeregnKostnad(t.f, t.s, t.dekning, t.ukjente), t.kostnad, 1e-15);
    }
    EXPECT_NEAR(BeregnKostnad(0.0025, 1.1, 0.4, false), 0.1519, 5e-5);
}

// ---------------------------------------------------------------- model curves

TEST(ModellImpedans, InnenforOgUtenforData)
{
    auto m = Relaksasjon("A", 125, 40e6);
    TKompleks z;
    EXPECT_FALSE(ModellImpedans(*m, 1.02e8, 1e-7, 1.0, 0.0, z));
    EXPECT_TRUE(std::isnan(z.real()) && std::isnan(z.imag()));

    double mu1, mu2;
    ASSERT_TRUE(MuVed(*m, 1e7, mu1, mu2));
    const double w = 2 * Pi * 1e7;
    ASSERT_TRUE(ModellImpedans(*m, 1e7, 1e-7, 1.2, 0.0, z));
    EXPECT_NEAR(z.real(), 1e-7 * w * mu2 * 1.2, 1e-9);
    EXPECT_NEAR(z.imag(), 1e-7 * w * mu1 * 1.2, 1e-9);

    const std::complex<double> zs(1e-7 * w * mu2 * 1.2, 1e-7 * w * mu1 * 1.2);
    const std::complex<double> ref = zs / (1.0 + std::complex<double>(0, 5e-12 * w) * zs);
    ASSERT_TRUE(ModellImpedans(*m, 1e7, 1e-7, 1.2, 5.0, z));
    EXPECT_NEAR(std::abs(z - ref), 0.0, 1e-9 * std::abs(ref));
}

// The fixture library read from its folder: a winding on "test 61" is
// recognised first.
TEST(TilpassMaterialer, KjennerIgjenMaterialIFilbiblioteket)
{
    TMaterialer bib;
    std::string feil;
    ASSERT_EQ(LesMaterialer(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "material" / "tests" /
                                "testdata",
                            bib, feil),
              4);
    const TMaterial* m61 = nullptr;
    for (const auto& m : bib) {
        if (m->Navn == "test 61") m61 = m.get();
    }
    ASSERT_NE(m61, nullptr);
    const TAnalyseOppsett o = Oppsett(false, 20.0);
    const TZPunkter pk = Maaling(*m61, L0ForTilpasning(o), 0.95, 1.5, 1.0, 300, 3e5, 1e8);
    TResultater r;
    TilpassMaterialer(pk, &bib, o, r);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].Material, m61);
    EXPECT_LT(r[0].ZAvvik, 0.01);
    EXPECT_NEAR(r[0].MuSkala, 0.95, 0.01);
    EXPECT_NEAR(r[0].CpPF, 1.5, 0.1);
    // "smal" covers about a fifth of the points and pays for the rest.
    for (const TResultat& x : r) {
        if (x.Material->Navn != "smal") continue;
        EXPECT_NEAR(x.Dekning, 0.19, 0.02);
        EXPECT_GT(x.Kostnad, 0.5 - x.Dekning);
    }
}

// A real measurement against the shipped library: every material ends with
// the same objective and capacitance as the plain search. At Cp = 0 without
// a penalty the objective is a parabola centred on the start value, so the
// first two golden-section points (and some later pairs) tie exactly in exact
// arithmetic and rounding decides; the best x may then differ by the last
// step of the search, 3·0.618^22 ≈ 7.6e-5, well inside its resolution.
TEST(FitAvEttMateriale, SammeResultatSomDirekteForEkteMaalingOgBibliotek)
{
    const std::filesystem::path fil =
        std::filesystem::path(KJERNFIN_FELTFILER) / "known-core-t37-43.s1p";
    TPunkter punkter;
    double z0 = 50;
    std::string melding;
    ASSERT_TRUE(LesTouchstone(fil, punkter, z0, melding)) << melding;
    TMaterialer bib;
    std::string feil;
    LesMaterialer(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "materialer", bib, feil);
    ASSERT_FALSE(bib.empty()) << feil;

    for (const bool ukjente : {false, true}) {
        TAnalyseOppsett o = Oppsett(ukjente, 20.0);
        o.Maate = mmS11Refleksjon;
        o.ZMin = 2;
        o.ZMax = 2000;
        o.KjerneMaal = {9.53, 4.75, 3.18, 10};
        TZPunkter zp;
        BeregnImpedans(punkter, o, melding, zp);
        const auto valgte = VelgFitPunkter(zp);
        const auto grid = ByggCpGrid(o.CpMaks);
        const double l0 = L0ForTilpasning(o);
        TTilpasningsArbeid arbeid;
        for (const auto& m : bib) {
            TTilpasning ut;
            TilpassMaterial(*m, zp, valgte, l0, grid, ukjente, arbeid, ut);
            if (!ut.Tilpasset) continue;
            double best, x, cp;
            PlainFit(arbeid.Punkter, ut.K, grid, ukjente, best, x, cp);
            EXPECT_NEAR(ut.FBest, best, 1e-9 * best) << m->Navn;
            EXPECT_NEAR(ut.X, x, 8e-5) << m->Navn;
            EXPECT_NEAR(ut.Cp, cp, 1e-9 * cp) << m->Navn;
        }
    }
}
