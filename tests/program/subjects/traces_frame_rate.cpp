// An engine with an empty scene that traces Kes.frameRate after 30 rendered frames and quits.
#include <memory>

#include "game/GameClasses.h"
#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/Float.h"
#include "kestrune/platform/runtime/Trace.h"
#include "kestrune/platform/sdl/Application.h"

namespace {
class FrameRateMain : public kestrune::Engine {
public:
    static void main() { kestrune::Engine::create<FrameRateMain>(); }
    void init() override { kestrune::Kes::set_scene(std::make_shared<kestrune::Scene>()); }
    void render() override {
        kestrune::Engine::render();
        // The base render has already run, so the rate is read with 30 frames drawn. Testing for
        // equality after the increment makes the trace and the quit happen once, even if more
        // frames follow.
        if (++frames_ == 30) {
            KES_TRACE("frameRate " + platform::floatToString(kestrune::Kes::frameRate));
            platform::Lib::application->quit();
        }
    }

private:
    int frames_ = 0;
};
}  // namespace

void registerGameClasses() {
    // Registered as "Main", not under its C++ name; staticCalls lets main be called by name.
    auto& main = platform::ClassRegistry::instance().add<FrameRateMain>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &FrameRateMain::main;
}
