// The engine's own CPU work per sprite on the HARDWARE path, without GL: N moving Image entities
// on a headless stage, one frame per iteration (the engine's update walk, the scene's render
// walk, each image's tile record and the tile vertices drawTiles places). The baseline, in the
// same run, moves N points by hand and writes the same four placed vertices for each.
// Counters: microseconds per sprite for both and their ratio.
// Run: build/release/bench/kestrune_bench --benchmark_filter=SpriteCpu
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "HeadlessHost.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/platform/display/TileBatch.h"

namespace {

using kestrune::Kes;

// The hand-written frame: move each point, then write its quad's placed vertices.
double baselineUsPerSprite(int64_t n) {
    struct P {
        double x, y, v;
    };
    std::vector<P> points;
    for (int64_t i = 0; i < n; ++i)
        points.push_back({double(i % 608), double(i % 448), (i % 2) ? 1.0 : -1.0});
    std::vector<platform::TileVertex> vertices(size_t(n) * 4);
    constexpr int frames = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        platform::TileVertex* out = vertices.data();
        for (P& p : points) {
            const double nx = p.x + p.v;
            if (nx < 0 || nx > 608) p.v = -p.v;
            p.x = nx;
            p.y += 0.25;
            const float x0 = float(p.x), y0 = float(p.y), x1 = x0 + 32, y1 = y0 + 32;
            *out++ = {x0, y0, 0, 0, 1, 1, 1, 1};
            *out++ = {x1, y0, 32, 0, 1, 1, 1, 1};
            *out++ = {x1, y1, 32, 32, 1, 1, 1, 1};
            *out++ = {x0, y1, 0, 32, 1, 1, 1, 1};
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           frames / double(n);
}

void BM_SpriteCpu(benchmark::State& state) {
    const int64_t n = state.range(0);
    const double baseline = baselineUsPerSprite(n);

    benchsupport::HeadlessHost host(kestrune::RenderMode::HARDWARE);
    auto scene = std::make_shared<kestrune::Scene>();
    Kes::set_scene(scene);
    auto sheet = kestrune::graphics::atlas::AtlasData::create(
        std::make_shared<platform::BitmapData>(32, 32, true, 0xFF80C0FF));
    auto region = sheet->createRegion(platform::Rectangle(0, 0, 32, 32));
    for (int64_t i = 0; i < n; ++i) {
        auto image = std::make_shared<kestrune::graphics::Image>(region);
        image->smooth = false;
        scene->add(std::make_shared<benchsupport::Mover>(double(i % 608), double(i % 448), image,
                                                         (i % 2) ? 1.0 : -1.0, 608, 0.25));
    }
    host.frame();  // the scene switch and the additions
    host.frame();

    int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        host.frame();
        ++frames;
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        double(frames) / double(n);
    state.counters["us_per_sprite"] = us;
    state.counters["baseline_us_per_sprite"] = baseline;
    state.counters["ratio_to_baseline"] = us / baseline;

    scene.reset();
}
BENCHMARK(BM_SpriteCpu)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
