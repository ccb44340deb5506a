// Speed of one analysis run: a 2000-point series-through measurement against
// a library of 40 materials, with the cost of the fit's objective per point
// beside the cost of one std::log and one std::atan2.
#include "impedans.h"
#include "kjoring.h"
#include "kontroll.h"
#include "tilpasning.h"
#include "toviklinger.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

std::unique_ptr<TMaterial> Relaksasjon(int nr, double mui, double fr, double f0, double f1)
{
    auto m = std::make_unique<TMaterial>();
    m->Navn = "Materiale " + std::to_string(nr);
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        const double f = f0 * std::pow(f1 / f0, i / double(n - 1));
        const double r = f / fr;
        // A second, slower loss term so that the curves differ in shape.
        const double r2 = f / (fr * 8.0);
        m->Frekvenser.push_back(f);
        m->Mu1.push_back(mui / (1 + r * r) / (1 + r2 * r2));
        m->Mu2.push_back(mui * r / (1 + r * r) + 0.05 * mui * r2 / (1 + r2 * r2));
    }
    return m;
}

TMaterialer Bibliotek()
{
    TMaterialer bib;
    std::mt19937_64 rng(40);
    std::uniform_real_distribution<double> lmui(std::log(10.0), std::log(5000.0));
    for (int i = 0; i < 40; ++i) {
        const double mui = std::exp(lmui(rng));
        // Snoek's limit: the higher the µi, the lower the resonance.
        const double fr = 4e9 / mui * (0.5 + (i % 5) * 0.25);
        const double f0 = (i % 3 == 0) ? 1e4 : 1e5;
        const double f1 = (i % 4 == 0) ? 3e7 : 1e9;
        bib.push_back(Relaksasjon(i, mui, fr, f0, f1));
    }
    return bib;
}

TAnalyseOppsett Standardoppsett()
{
    TAnalyseOppsett o;
    o.Maate = mmS21Serie;
    o.Z0 = 50;
    o.ZMin = 10;
    o.ZMax = 20000;
    o.KjerneMaal = {61, 35.55, 12.7, 2};
    o.CpMaks = 20;
    return o;
}

// S21 of a winding on material 7 with µ-scale 1.08 and 4 pF, 100 kHz to
// 200 MHz, with a little ripple.
TPunkter Maaling(const TMaterialer& bib, const TAnalyseOppsett& o)
{
    TPunkter pk;
    const double l0 = L0ForTilpasning(o);
    for (int i = 0; i < 2000; ++i) {
        TPunkt p;
        p.Frekvens = 1e5 * std::pow(2000.0, i / 1999.0);
        TKompleks z;
        if (!ModellImpedans(*bib[7], p.Frekvens, l0, 1.08, 4.0, z)) z = {1e3, -1e3};
        z *= std::polar(1.0 + 0.01 * std::sin(i * 0.37), 0.005 * std::cos(i * 0.11));
        p.S21 = Kvotient(TKompleks{2 * o.Z0, 0}, TKompleks{2 * o.Z0, 0} + z);
        p.HarS21 = true;
        p.S11 = {0, 0};
        pk.push_back(p);
    }
    return pk;
}

void BM_Analyse(benchmark::State& state)
{
    const TMaterialer bib = Bibliotek();
    TAnalyseOppsett o = Standardoppsett();
    o.Robust = state.range(0) != 0;
    const TPunkter pk = Maaling(bib, o);
    std::string melding;
    TZPunkter zp;
    TSammendrag sm;
    TResultater r;
    for (auto _ : state) {
        BeregnImpedans(pk, o, melding, zp);
        KontrollerData(zp, o, sm);
        TilpassMaterialer(zp, &bib, o, r);
        benchmark::DoNotOptimize(r.data());
    }
    int tilpasset = 0;
    for (const auto& x : r) tilpasset += std::isnan(x.Feil) ? 0 : 1;
    state.counters["materialer_tilpasset"] = tilpasset;
    state.counters["punkter_i_analysen"] = sm.AntIAnalyse;
    state.SetLabel("beste: " + (r.empty() ? std::string("-") : r[0].Material->Navn));
}
// Argument 0: the specified fit; 1: the robust fit.
BENCHMARK(BM_Analyse)->Arg(0)->Arg(1)->ArgName("robust")->Unit(benchmark::kMillisecond);

// The same measurement against the shipped library, as the window runs it
// (KjorAnalyse: the fit and its judgement). Argument standard 0: the
// classic fit on one thread, as the analysis ran before the robust fit
// became the default; 1: the default (robust fit and judgement) on the
// machine's cores. Argument par 1: the same core wound with 4 turns as a
// second winding, the two analysed together (KjorToViklinger), which should
// take at most twice one analysis.
void BM_AnalyseBibliotek(benchmark::State& state)
{
    const bool standard = state.range(0) != 0;
    const bool par = state.range(1) != 0;
    TMaterialer bib;
    std::string feiltekst;
    LesMaterialer(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "materialer", bib, feiltekst);
    const TMaterialer syntetisk = Bibliotek();
    TAnalyseOppsett o = Standardoppsett();
    o.Robust = standard;
    const TPunkter pk = Maaling(syntetisk, o);
    TAnalyseOppsett o4 = o;
    o4.KjerneMaal.N = 4;
    const TVikling v1{pk, o, "to"};
    const TVikling v2{Maaling(syntetisk, o4), o4, "fire"};
    SettMaksTilpasningsTraader(standard ? 0 : 1);
    TAnalyseKjoring k;
    TToViklingerSvar s;
    for (auto _ : state) {
        if (par) {
            KjorToViklinger(v1, v2, bib, s);
            benchmark::DoNotOptimize(s.Kjoring.Resultater.data());
        } else {
            KjorAnalyse(pk, o, bib, k);
            benchmark::DoNotOptimize(k.Resultater.data());
        }
    }
    if (par) k = s.Kjoring;
    state.counters["traader"] = TilpasningsTraader(bib.size());
    SettMaksTilpasningsTraader(0);
    state.counters["materialer"] = static_cast<double>(bib.size());
    state.counters["punkter_i_analysen"] = k.Sammendrag.AntIAnalyse;
    if (par) state.counters["brukt"] = s.Brukt ? 1 : 0;
}
// Wall time, and the CPU time of all threads.
BENCHMARK(BM_AnalyseBibliotek)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->ArgNames({"standard", "par"})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// One evaluation of the objective at Cp > 0 over 150 fit points; the counter
// tid_per_punkt is the time per point. Argument 1: the robust (weighted)
// objective, which should cost at most 20 % more per point.
void BM_FeilmaalPerPunkt(benchmark::State& state)
{
    const bool robust = state.range(0) != 0;
    const TMaterialer bib = Bibliotek();
    const TAnalyseOppsett o = Standardoppsett();
    std::string melding;
    TZPunkter zp;
    BeregnImpedans(Maaling(bib, o), o, melding, zp);
    const auto valgte = VelgFitPunkter(zp);
    TTilpasningsArbeid arbeid;
    TTilpasning ut;
    const std::vector<double> vekter =
        robust ? RobustVekter(zp, valgte, RobustDeltaL) : std::vector<double>{};
    TilpassMaterial(*bib[7], zp, valgte, L0ForTilpasning(o), {0.0}, false, arbeid, ut, vekter);
    const int k = ut.K;
    arbeid.Flate.Forbered(arbeid.Punkter, k, robust);
    double x = 0.01;
    for (auto _ : state) {
        benchmark::DoNotOptimize(arbeid.Flate.Feilmaal(x, 4e-12));
        x = -x;
    }
    state.counters["tid_per_punkt"] = benchmark::Counter(
        static_cast<double>(k),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["punkter"] = k;
}
BENCHMARK(BM_FeilmaalPerPunkt)->Arg(0)->Arg(1)->ArgName("robust");

// One scalar std::log plus one std::atan2, what a point-by-point evaluation
// pays at least.
void BM_LogPlussAtan2(benchmark::State& state)
{
    std::vector<double> a(256), b(256);
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = std::fabs(u(rng)) + 0.1;
        b[i] = u(rng);
    }
    size_t i = 0;
    for (auto _ : state) {
        const double r = std::log(a[i]) + std::atan2(b[i], a[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & 255;
    }
}
BENCHMARK(BM_LogPlussAtan2);

}  // namespace
