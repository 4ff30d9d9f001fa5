// The engine's cost per frame with an empty scene, beside a bare loop that does the same clock
// reads, on a headless stage. Run: build/release/bench/kestrune_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "HeadlessHost.h"
#include "kestrune/platform/app/Lib.h"

namespace {

using benchsupport::HeadlessHost;

// Clock reads per frame in the variable-step handler and its render step.
constexpr int kClockReadsPerFrame = 5;

double bareLoopNanos(int64_t frames) {
    auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < frames; ++i) {
        HeadlessHost::clockMs += 16;
        for (int r = 0; r < kClockReadsPerFrame; ++r) benchmark::DoNotOptimize(platform::Lib::getTimer());
    }
    auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / static_cast<double>(frames);
}

void BM_EngineFrameEmptyScene(benchmark::State& state) {
    HeadlessHost host(std::nullopt);

    double baseline = bareLoopNanos(200000);
    int64_t frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        host.frame();
        ++frames;
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                static_cast<double>(frames);
    state.counters["bare_loop_ns"] = baseline;
    state.counters["ratio_to_bare_loop"] = ns / baseline;
}
BENCHMARK(BM_EngineFrameEmptyScene);

void BM_BareLoopClockReads(benchmark::State& state) {
    platform::Lib::setTimerSource([] { return HeadlessHost::clockMs; });
    for (auto _ : state) {
        HeadlessHost::clockMs += 16;
        for (int r = 0; r < kClockReadsPerFrame; ++r) benchmark::DoNotOptimize(platform::Lib::getTimer());
    }
    platform::Lib::setTimerSource(nullptr);
}
BENCHMARK(BM_BareLoopClockReads);

}  // namespace
