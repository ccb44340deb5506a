// A 2000-point measurement in 4 segments against litevna-emu at a fixed
// device rate: the wall time against the time the device itself needs.
//
// Counters: enhet_ms = points ÷ rate plus the fixed 30 ms settling wait per
// segment (what any host must wait for); vert_pst = the rest, in per cent of
// enhet_ms. "omstart" starts the device's sweep afresh when the FIFO is
// emptied, so that only the host's own overhead remains; "fritt" lets the
// sweep run on as the analyser does, and the wait for its next index 0 shows
// up as extra time.
#include "emulatorprosess.h"
#include "maalsveip.h"
#include "seriellport_qt.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

constexpr double Rate = 10000.0;  // points per second
constexpr int PrSegment = 500;
constexpr int Segmenter = 4;
constexpr int Snitt = 1;

void Maal2000(benchmark::State& state, bool omstart)
{
    std::vector<std::string> valg = {"--rate", std::to_string(int(Rate)), "--dut", "last"};
    if (omstart) valg.push_back("--fifo-omstart");
    TEmulatorProsess emu(valg);
    TLiteVNA vna(LagQtSeriellPort());
    std::string melding;
    if (emu.Sti().empty() || !vna.KobleTil(emu.Sti(), melding)) {
        state.SkipWithError(("ingen emulator: " + melding).c_str());
        return;
    }
    TSegmenter plan;
    for (int s = 0; s < Segmenter; ++s) {
        const std::int64_t start = 100000LL * (std::int64_t(1) << (3 * s));
        plan.push_back({start, start / 100, PrSegment});
    }
    TKomplArr s11, s21;
    double sum_s = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!MaalSegmenter(vna, plan, Snitt, {}, s11, s21, melding)) {
            state.SkipWithError(melding.c_str());
            return;
        }
        benchmark::DoNotOptimize(s11.data());
        sum_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double punkter_s = Segmenter * PrSegment * Snitt / Rate;
    const double enhet_s = punkter_s + Segmenter * 0.030;
    const double snitt_s = sum_s / double(state.iterations());
    state.counters["punkter_pr_rate_ms"] = punkter_s * 1000.0;
    state.counters["enhet_ms"] = enhet_s * 1000.0;
    state.counters["vert_pst"] = (snitt_s - enhet_s) / enhet_s * 100.0;
}

}  // namespace

BENCHMARK_CAPTURE(Maal2000, omstart, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(Maal2000, fritt, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

BENCHMARK_MAIN();
