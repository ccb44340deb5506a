// The full plan 50 kHz – 30 MHz at 40 points per decade, 4 sweeps
// averaged, against nanovna-emu: the wall time against the time the
// emulated device itself needs for its scans.
//
// Counters: enhet_ms = the emulator's scan time (per point
// 2·((k+2)·0.25 + 0.1 + 0.125) ms plus 0.45 on an H4 or 0.2 on an H, at the
// default bandwidth index k = 3, plus the first point's 2 ms or 0.1 ms, for
// every scan); vert_pst = the rest, in per cent of enhet_ms: command round
// trips, reading and checking the reply (binary on the D family), and
// setting the device back after each segment.
#include "analysatorvalg.h"
#include "emulatorprosess.h"
#include "maalsveip.h"
#include "seriellport_qt.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr int Snitt = 4;

void FullPlan(benchmark::State& state, bool h4)
{
    TEmulatorProsess emu({"--modell", h4 ? "h4" : "h", "--dut", "last"}, TEmulatorProgram::NanoVna);
    auto vna = LagAnalysatorKobling(LagQtSeriellPort);
    std::string melding;
    if (emu.Sti().empty() || !vna->KobleTil(emu.Sti(), melding)) {
        state.SkipWithError(("ingen emulator: " + melding).c_str());
        return;
    }
    const TSegmenter plan = LagSegmenter(40, 50e3, 30e6);
    const TSegmenter sveip = DelISveip(plan, vna->MaksPunkter());
    const double punkt_ms = 2.0 * ((3 + 2) * 0.25 + 0.1 + 0.125) + (h4 ? 0.45 : 0.2);
    double enhet_ms = 0.0;
    for (const TSegment& s : sveip) enhet_ms += Snitt * (s.Antall * punkt_ms + (h4 ? 2.0 : 0.1));

    TKomplArr s11, s21;
    double sum_s = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!MaalSegmenter(*vna, plan, Snitt, {}, s11, s21, melding)) {
            state.SkipWithError(melding.c_str());
            return;
        }
        benchmark::DoNotOptimize(s11.data());
        sum_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double snitt_ms = sum_s * 1000.0 / double(state.iterations());
    state.counters["punkter"] = double(s11.size());
    state.counters["sveip"] = double(sveip.size() * Snitt);
    state.counters["enhet_ms"] = enhet_ms;
    state.counters["vert_pst"] = (snitt_ms - enhet_ms) / enhet_ms * 100.0;
}

}  // namespace

BENCHMARK_CAPTURE(FullPlan, NanoVNA_H4, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(FullPlan, NanoVNA_H, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
