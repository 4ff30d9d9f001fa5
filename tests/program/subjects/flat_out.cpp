// An engine whose frames always take longer than its period, with vsync off, so that the loop
// runs flat out: the stage is blue from frame 20 for two seconds, then green, and it traces each
// change. It runs until its window is closed.
#include <SDL2/SDL.h>

#include <chrono>
#include <memory>
#include <thread>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/Trace.h"

namespace {
class FlatOutMain : public kestrune::Engine {
public:
    FlatOutMain() : Engine(640, 480, 1000, false, kestrune::RenderMode::HARDWARE) {}
    static void main() { kestrune::Engine::create<FlatOutMain>(); }
    void init() override {
        SDL_GL_SetSwapInterval(0);
        kestrune::Kes::screen->set_color(0xFF0000);
        kestrune::Kes::set_scene(std::make_shared<kestrune::Scene>());
    }
    void update() override {
        kestrune::Engine::update();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        ++frames_;
        if (frames_ == 20) {
            blueAt_ = std::chrono::steady_clock::now();
            kestrune::Kes::screen->set_color(0x0000FF);
            KES_TRACE("blue");
        } else if (frames_ > 20 && !green_ &&
                   std::chrono::steady_clock::now() - blueAt_ > std::chrono::seconds(2)) {
            green_ = true;
            kestrune::Kes::screen->set_color(0x00FF00);
            KES_TRACE("green");
        }
    }

private:
    int frames_ = 0;
    bool green_ = false;
    std::chrono::steady_clock::time_point blueAt_;
};
}  // namespace

void registerGameClasses() {
    auto& main = platform::ClassRegistry::instance().add<FlatOutMain>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &FlatOutMain::main;
}
