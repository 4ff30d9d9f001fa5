// The engine's bunnymark: `kestrune_bunnymark <hardware|buffer> N` starts the engine the normal
// way (the entry, configuration record, window, preloader, engine, scene), turns vsync off, runs
// at the highest stage frame rate, fills its scene with N entities that each show an Image of one shared 32 x
// 32 picture and move it in their update, and prints `kestrune <variant> <N> <median ms per frame>`.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bunnymark/Bunnies.h"
#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/runtime/Args.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/sdl/Application.h"

namespace {

using namespace kestrune;

bool hardware = true;
int count = 0;

class Bunny : public Entity {
public:
    Bunny(uint32_t i, std::shared_ptr<Graphic> g) : Entity(0, 0, std::move(g)), b_(bunnymark::start(i)) {
        set_x(b_.x);
        set_y(b_.y);
    }
    void update() override {
        bunnymark::step(b_);
        set_x(b_.x);
        set_y(b_.y);
    }

private:
    bunnymark::Bunny b_;
};

class BunnyMain : public Engine {
public:
    BunnyMain()
        : Engine(bunnymark::W, bunnymark::H, 1000, false,
                 hardware ? RenderMode::HARDWARE : RenderMode::BUFFER) {}
    static void main() { Engine::create<BunnyMain>(); }

    void init() override {
        // The window was made with vsync; the benchmark measures frames without it.
        SDL_GL_SetSwapInterval(0);
        auto bitmap = std::make_shared<platform::BitmapData>(bunnymark::SIZE, bunnymark::SIZE, true, 0);
        const auto px = bunnymark::picture();
        for (int y = 0; y < bunnymark::SIZE; ++y)
            for (int x = 0; x < bunnymark::SIZE; ++x)
                bitmap->setPixel32(x, y, px[size_t(y) * bunnymark::SIZE + x]);
        // Every image draws from one sheet on the hardware path, and one bitmap on the software path.
        std::shared_ptr<graphics::atlas::AtlasRegion> region;
        if (hardware) {
            region = graphics::atlas::AtlasData::create(bitmap)->createRegion(
                platform::Rectangle(0, 0, bunnymark::SIZE, bunnymark::SIZE));
        }
        auto scene = std::make_shared<Scene>();
        for (int i = 0; i < count; ++i) {
            auto image = hardware ? std::make_shared<graphics::Image>(region)
                                  : std::make_shared<graphics::Image>(bitmap);
            image->smooth = false;
            scene->add(std::make_shared<Bunny>(uint32_t(i), image));
        }
        Kes::set_scene(scene);
    }

    void render() override {
        Engine::render();
        if (timer_.tick()) {
            std::printf("kestrune %s %d %.3f\n", hardware ? "hardware" : "buffer", count, timer_.medianMs());
            platform::Lib::application->quit();
        }
    }

private:
    bunnymark::FrameTimer timer_;
};

}  // namespace

// The entry (app/Entry.cpp) calls this after it has stored the arguments.
void registerGameClasses() {
    const auto& args = platform::Args::get();
    if (args.size() != 2 || (args[0] != "hardware" && args[0] != "buffer") ||
        !(count = bunnymark::parseCount(args[1].c_str()))) {
        std::fprintf(stderr, "usage: kestrune_bunnymark <hardware|buffer> N   (N from 1 to 1000000)\n");
        std::exit(2);
    }
    hardware = args[0] == "hardware";
    auto& main = platform::ClassRegistry::instance().add<BunnyMain>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &BunnyMain::main;
}
