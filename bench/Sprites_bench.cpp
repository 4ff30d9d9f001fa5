// N moving Image entities in one scene, one whole engine frame (update and render) per
// iteration, on the HARDWARE path (tile records, flush into the scene's tile batches) and on the
// BUFFER path (blits into the screen buffer), on a headless stage. The baseline writes the same
// N quads by hand into one vertex array in the same run. Counters: the draw calls (tile
// batches) per frame and the ratio to the baseline. The GL submission of the batches is not
// part of these numbers. Run: build/release/bench/kestrune_bench --benchmark_filter=Sprites
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineClasses.h"
#include "engine/Entity.h"
#include "engine/Kes.h"
#include "engine/Scene.h"
#include "engine/graphics/Image.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "platform/display/TileBatch.h"
#include "platform/runtime/ClassRegistry.h"

namespace {

using kestrune::Kes;
using kestrune::RenderMode;

int64_t fakeNow = 0;

class Mover : public kestrune::Entity {
public:
    Mover(double x, double y, std::shared_ptr<kestrune::Graphic> g, double vx_) : Entity(x, y, std::move(g)), vx(vx_) {}
    double vx;
    void update() override {
        double nx = get_x() + vx;
        if (nx < 0 || nx > 620) vx = -vx;
        set_x(nx);
    }
};

// The same quads written directly: 4 vertices per sprite into one reused array.
double handQuadsNanos(int64_t n, int frames) {
    std::vector<platform::TileVertex> vertices(static_cast<size_t>(n) * 4);
    std::vector<double> xs(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) xs[i] = static_cast<double>(i % 620);
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        for (int64_t i = 0; i < n; ++i) {
            xs[i] += 1;
            float x = static_cast<float>(xs[i]), y = static_cast<float>(i % 460);
            platform::TileVertex* v = &vertices[static_cast<size_t>(i) * 4];
            v[0] = {x, y, 0, 0, 1, 1, 1, 1};
            v[1] = {x + 16, y, 16, 0, 1, 1, 1, 1};
            v[2] = {x + 16, y + 16, 16, 16, 1, 1, 1, 1};
            v[3] = {x, y + 16, 0, 16, 1, 1, 1, 1};
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / frames;
}

void spriteFrames(benchmark::State& state, RenderMode mode) {
    const int64_t n = state.range(0);
    platform::Lib::reset();
    platform::Lib::setTimerSource([] { return fakeNow; });
    kestrune::registerEngineClasses();
    platform::ClassRegistry::instance().runStaticInitialisers();
    auto stage = std::make_shared<platform::Stage>(640, 480, 0x333333);
    platform::Lib::setStage(stage);
    stage->addChild(platform::Lib::get_current());
    auto engine = kestrune::Engine::create<kestrune::Engine>(640, 480, 60, false, mode);
    auto scene = std::make_shared<kestrune::Scene>();
    Kes::set_scene(scene);
    auto picture = std::make_shared<platform::BitmapData>(16, 16, true, 0xFF80C0FF);
    auto source = kestrune::graphics::ImageType::fromBitmapData(picture);  // one sheet for all
    for (int64_t i = 0; i < n; ++i) {
        auto image = std::make_shared<kestrune::graphics::Image>(source);
        scene->add(std::make_shared<Mover>(static_cast<double>(i % 620), static_cast<double>(i % 460), image,
                                           (i % 2) ? 1.0 : -1.0));
    }
    fakeNow += 16;
    stage->broadcastEnterFrame();  // the scene switch and the additions

    int64_t frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        fakeNow += 16;
        stage->broadcastEnterFrame();
        ++frames;
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                static_cast<double>(frames);
    size_t batches = 0;
    for (const auto& c : scene->sprite->graphics->commands()) batches += platform::Graphics::isTiles(c);
    double baseline = handQuadsNanos(n, 20);
    state.counters["frame_us"] = ns / 1000;
    state.counters["baseline_us"] = baseline / 1000;
    state.counters["ratio_to_baseline"] = ns / baseline;
    state.counters["draw_calls"] = static_cast<double>(batches);

    platform::Lib::get_current()->removeChild(engine);
    scene.reset();
    engine.reset();
    platform::Lib::reset();
    platform::Lib::setTimerSource(nullptr);
    platform::ClassRegistry::instance().runStaticInitialisers();
}

void BM_SpritesHardware(benchmark::State& state) { spriteFrames(state, RenderMode::HARDWARE); }
void BM_SpritesBuffer(benchmark::State& state) { spriteFrames(state, RenderMode::BUFFER); }
BENCHMARK(BM_SpritesHardware)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesBuffer)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
