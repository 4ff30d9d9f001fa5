// The engine's cost per frame with an empty scene, beside a bare loop that does the same clock
// reads, on a headless stage. Run: build/release/bench/kestrune_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "engine/Kes.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"

namespace {

int64_t fakeNow = 0;

// Clock reads per frame in the variable-step handler and its render step.
constexpr int kClockReadsPerFrame = 5;

double bareLoopNanos(int64_t frames) {
    auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < frames; ++i) {
        fakeNow += 16;
        for (int r = 0; r < kClockReadsPerFrame; ++r) benchmark::DoNotOptimize(platform::Lib::getTimer());
    }
    auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / static_cast<double>(frames);
}

void BM_EngineFrameEmptyScene(benchmark::State& state) {
    platform::Lib::reset();
    platform::Lib::setTimerSource([] { return fakeNow; });
    kestrune::Kes::initStatics();
    auto stage = std::make_shared<platform::Stage>(640, 480, 0x333333);
    platform::Lib::setStage(stage);
    stage->addChild(platform::Lib::get_current());
    auto engine = kestrune::Engine::create<kestrune::Engine>();

    double baseline = bareLoopNanos(200000);
    int64_t frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        fakeNow += 16;
        stage->broadcastEnterFrame();
        ++frames;
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                static_cast<double>(frames);
    state.counters["bare_loop_ns"] = baseline;
    state.counters["ratio_to_bare_loop"] = ns / baseline;

    platform::Lib::get_current()->removeChild(engine);
    engine.reset();
    platform::Lib::reset();
    platform::Lib::setTimerSource(nullptr);
    kestrune::Kes::initStatics();
}
BENCHMARK(BM_EngineFrameEmptyScene);

void BM_BareLoopClockReads(benchmark::State& state) {
    platform::Lib::setTimerSource([] { return fakeNow; });
    for (auto _ : state) {
        fakeNow += 16;
        for (int r = 0; r < kClockReadsPerFrame; ++r) benchmark::DoNotOptimize(platform::Lib::getTimer());
    }
    platform::Lib::setTimerSource(nullptr);
}
BENCHMARK(BM_BareLoopClockReads);

}  // namespace
