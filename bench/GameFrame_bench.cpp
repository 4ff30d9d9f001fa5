// One whole frame of the game without GL, on a headless stage: the game scene's update (the
// camera, one physics step, the planets' gravity, the entities) and its render into tile
// batches, as the engine runs them on "enterFrame". Beside it, in the same run, the engine's
// frame with an empty scene. Counters: the game frame in wall-clock microseconds (the CPU column
// is the same in CPU time), the empty-scene frame, and the tiles, entities and bodies it handles.
// Run: build/release/bench/kestrune_bench --benchmark_filter=GameFrame
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "HeadlessHost.h"
#include "game/GameClasses.h"
#include "game/scenes/GameScene.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/display/Sprite.h"

namespace {

using kestrune::Kes;

// The game's classes and a HARDWARE-mode engine on the headless stage, with pictures the size
// of the game's own (the frame's CPU work does not depend on their pixels).
struct GameHost : benchsupport::HeadlessHost {
    GameHost() : HeadlessHost(kestrune::RenderMode::HARDWARE, 0, registerGameClasses) {
        Kes::setBitmapLoader([](const std::string& id) {
            const int32_t size = id == "graphics/player.png" ? 20 : id == "graphics/planet.png" ? 400 : 256;
            return std::make_shared<platform::BitmapData>(size, size, true, 0xFF808080);
        });
    }
    ~GameHost() { Kes::setBitmapLoader(nullptr); }
    // Mean microseconds of `frames` frames.
    double time(int64_t frames) {
        auto start = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < frames; ++i) frame();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
               static_cast<double>(frames);
    }
};

void BM_GameFrame(benchmark::State& state) {
    GameHost host;
    Kes::set_scene(std::make_shared<kestrune::Scene>());
    host.frame();
    const double emptyUs = host.time(2000);

    Kes::set_randomSeed(20240611);
    auto scene = std::make_shared<scenes::GameScene>(nullptr);
    Kes::set_scene(scene);
    for (int i = 0; i < 120; ++i) host.frame();  // the level is built and the player has landed

    int64_t frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        host.frame();
        ++frames;
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(frames);
    state.counters["frame_wall_us"] = us;  // the CPU column is the same frame in CPU time
    state.counters["empty_scene_frame_us"] = emptyUs;
    state.counters["bodies"] = static_cast<double>(scene->space->get_bodies().size());
    state.counters["entities"] = static_cast<double>(scene->get_count());
    size_t tiles = 0;
    for (const auto& c : scene->sprite->graphics->commands()) {
        if (platform::Graphics::isTiles(c)) tiles += std::get<platform::Graphics::Tiles>(c).batch.tileCount();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
