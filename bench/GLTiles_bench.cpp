// N moving tiles from one sheet, recorded into one Graphics each frame and drawn by GLRenderer on
// an off-screen GLES2 context (glFinish ends each frame), beside a baseline measured in the same
// run: the same N quads computed on the CPU, uploaded in one buffer and drawn in one call.
// Run: build/release/bench/kestrune_bench --benchmark_filter=GLTiles
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "GLBench.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/display/Tilesheet.h"
#include "kestrune/platform/gl/GLRenderer.h"

namespace {

using namespace glbench;

void BM_GLTiles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    OffscreenGL gl;

    const double baselineMs = baselineFrameMs(n);

    platform::gl::GLRenderer renderer;
    auto stage = std::make_shared<platform::Stage>(W, H, 0x202020);
    auto sprite = std::make_shared<platform::Sprite>();
    stage->addChild(sprite);
    platform::Tilesheet sheet(makeSheet());
    for (int t = 0; t < kSheetTiles; ++t)
        sheet.addTileRect(platform::Rectangle(t % 4 * 16, t / 4 * 16, 16, 16));
    std::vector<double> data(size_t(n) * 3);

    int f = 0;
    int64_t frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            data[size_t(i) * 3] = tileX(i, f);
            data[size_t(i) * 3 + 1] = tileY(i, f);
            data[size_t(i) * 3 + 2] = i % kSheetTiles;
        }
        sprite->graphics->clear();
        sheet.drawTiles(*sprite->graphics, data);
        renderer.render(*stage, W, H);
        glFinish();
        ++f;
        ++frames;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        double(frames);
    state.counters["frame_ms"] = ms;
    state.counters["baseline_ms"] = baselineMs;
    state.counters["ratio_to_baseline"] = ms / baselineMs;
    state.counters["draw_calls"] = double(renderer.drawCalls());
}
BENCHMARK(BM_GLTiles)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
