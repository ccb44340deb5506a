// Cost of the check of a claimed material beyond the analysis it rests on:
// the project's FT37-43 file (1010 points, S11 reflection) against the
// shipped library, claimed as 43 (stemmer: the claim's two tables fitted
// over their shifts) and as 61 (stemmer ikke: then the analysis' best
// families are checked too, for what the core fits instead).
#include "kjoring.h"
#include "sjekk.h"
#include "touchstone.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

struct TGrunnlag {
    TMaterialer Bibliotek;
    TPunkter Punkter;
    TAnalyseOppsett Oppsett;
    TAnalyseKjoring Kjoring;
};

const TGrunnlag& Grunnlag()
{
    static const TGrunnlag g = [] {
        TGrunnlag x;
        std::string feil;
        LesMaterialer(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "materialer", x.Bibliotek, feil);
        double z0 = 50.0;
        LesTouchstone(std::filesystem::path(KJERNFIN_KILDEMAPPE) / "testdata" / "touchstone" /
                          "known-core-t37-43.s1p",
                      x.Punkter, z0, feil);
        x.Oppsett.Maate = mmS11Refleksjon;
        x.Oppsett.ZMin = 2.0;
        x.Oppsett.ZMax = 2000.0;
        x.Oppsett.KjerneMaal = {9.55, 4.75, 3.2, 2};
        x.Oppsett.CpMaks = 20.0;
        x.Oppsett.Robust = true;
        KjorAnalyse(x.Punkter, x.Oppsett, x.Bibliotek, x.Kjoring);
        return x;
    }();
    return g;
}

void BM_SjekkKjerne(benchmark::State& state)
{
    const TGrunnlag& g = Grunnlag();
    TOppgitt o;
    std::string feil;
    TolkOppgitt(state.range(0) == 43 ? "43" : "61", g.Bibliotek, {}, o, feil);
    TSjekk s;
    for (auto _ : state) {
        SjekkKjerne(g.Punkter, g.Oppsett, g.Kjoring, g.Bibliotek, o, TSjekkValg{}, s);
        benchmark::DoNotOptimize(s);
    }
    state.SetLabel(std::string(DomOrd(s.Dom)));
}
BENCHMARK(BM_SjekkKjerne)->ArgName("oppgitt")->Arg(43)->Arg(61)->Unit(benchmark::kMillisecond);

// The analysis alone, for comparison.
void BM_AnalyseAlene(benchmark::State& state)
{
    const TGrunnlag& g = Grunnlag();
    TAnalyseKjoring k;
    for (auto _ : state) {
        KjorAnalyse(g.Punkter, g.Oppsett, g.Bibliotek, k);
        benchmark::DoNotOptimize(k);
    }
}
BENCHMARK(BM_AnalyseAlene)->Unit(benchmark::kMillisecond);

}  // namespace
