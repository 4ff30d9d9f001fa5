// N moving Image entities in one scene, one whole frame per iteration: the engine's update and
// render, then the GLES2 renderer drawing the display list on an off-screen context and
// glFinish standing for the swap; on the HARDWARE path (tile batches) and on the BUFFER path
// (blits into the screen buffer, uploaded as one texture). The baseline, measured in the same
// run, draws the same N quads with one hand-written buffer upload and draw call. Counters: the
// frame and baseline times, their ratio and the GL draw calls per frame.
// BM_GameLayoutDrawCalls reports the draw calls of a scene laid out like the game's (a
// backdrop, four planets of up to eight discs, the player) on the HARDWARE path.
// Run: build/release/bench/kestrune_bench --benchmark_filter='Sprites|GameLayout'
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "GLBench.h"
#include "HeadlessHost.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Backdrop.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/platform/display/TileBatch.h"
#include "kestrune/platform/gl/GLRenderer.h"

namespace {

using kestrune::Kes;
using kestrune::RenderMode;

// The headless engine with a scene, and the GLES2 renderer drawing its display list.
struct Host {
    explicit Host(RenderMode mode) : engine(mode) {
        scene = std::make_shared<kestrune::Scene>();
        Kes::set_scene(scene);
    }
    ~Host() { scene.reset(); }
    // One whole frame: the engine's step, the display list drawn, the GPU work finished.
    void frame() {
        engine.frame();
        renderer.render(*engine.stage, 640, 480);
        glFinish();
    }
    benchsupport::HeadlessHost engine;
    std::shared_ptr<kestrune::Scene> scene;
    platform::gl::GLRenderer renderer;
};

void spriteFrames(benchmark::State& state, RenderMode mode) {
    const int64_t n = state.range(0);
    glbench::OffscreenGL gl;
    const double baselineMs = glbench::baselineFrameMs(static_cast<int>(n));
    Host host(mode);
    auto& scene = host.scene;
    auto picture = std::make_shared<platform::BitmapData>(16, 16, true, 0xFF80C0FF);
    auto source = kestrune::graphics::ImageType::fromBitmapData(picture);  // one sheet for all
    for (int64_t i = 0; i < n; ++i) {
        auto image = std::make_shared<kestrune::graphics::Image>(source);
        scene->add(std::make_shared<benchsupport::Mover>(
            static_cast<double>(i % 620), static_cast<double>(i % 460), image, (i % 2) ? 1.0 : -1.0, 620));
    }
    host.frame();  // the scene switch, the additions and the first uploads

    int64_t frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        host.frame();
        ++frames;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                static_cast<double>(frames);
    state.counters["frame_ms"] = ms;
    state.counters["baseline_ms"] = baselineMs;
    state.counters["ratio_to_baseline"] = ms / baselineMs;
    state.counters["draw_calls"] = static_cast<double>(host.renderer.drawCalls());
}

void BM_SpritesHardware(benchmark::State& state) { spriteFrames(state, RenderMode::HARDWARE); }
void BM_SpritesBuffer(benchmark::State& state) { spriteFrames(state, RenderMode::BUFFER); }
BENCHMARK(BM_SpritesHardware)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesBuffer)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The game's layout: a parallax backdrop over the whole view, four planets of up to eight
// 400 x 400 discs from one sheet, and the player from another.
void BM_GameLayoutDrawCalls(benchmark::State& state) {
    glbench::OffscreenGL gl;
    Host host(RenderMode::HARDWARE);
    using kestrune::graphics::Image;
    using kestrune::graphics::ImageType;
    auto stars = std::make_shared<platform::BitmapData>(256, 256, false, 0xFF101020);
    auto disc = std::make_shared<platform::BitmapData>(400, 400, true, 0xFF806040);
    auto body = std::make_shared<platform::BitmapData>(20, 20, true, 0xFF40C040);
    auto backdrop = std::make_shared<kestrune::graphics::Backdrop>(ImageType::fromBitmapData(stars));
    host.scene->add(std::make_shared<kestrune::Entity>(0, 0, backdrop));
    auto discSource = ImageType::fromBitmapData(disc);
    for (int planet = 0; planet < 4; ++planet) {
        for (int d = 0; d < 8; ++d) {
            auto image = std::make_shared<Image>(discSource);
            image->set_scale(0.1 + 0.02 * d);
            host.scene->add(
                std::make_shared<kestrune::Entity>(100 + planet * 120 + d * 5, 200 + d * 7, image));
        }
    }
    host.scene->add(std::make_shared<kestrune::Entity>(
        320, 240, std::make_shared<Image>(ImageType::fromBitmapData(body))));
    host.frame();
    for (auto _ : state) host.frame();
    state.counters["draw_calls"] = static_cast<double>(host.renderer.drawCalls());
}
BENCHMARK(BM_GameLayoutDrawCalls)->Unit(benchmark::kMillisecond);

}  // namespace
