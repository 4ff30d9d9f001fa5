// An engine whose scene traces the key codes that Input reports pressed and released for Q, D
// and SPACE; it quits once all three have been released.
#include <memory>
#include <set>
#include <string>

#include "game/GameClasses.h"
#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/Trace.h"
#include "kestrune/platform/sdl/Application.h"

namespace {
class KeyScene : public kestrune::Scene {
public:
    void update() override {
        using kestrune::utils::Input;
        for (int code : {81, 68, 32}) {
            if (Input::pressed(code)) KES_TRACE("pressed " + std::to_string(code));
            if (Input::released(code)) {
                KES_TRACE("released " + std::to_string(code));
                released_.insert(code);
            }
        }
        if (released_.size() == 3) platform::Lib::application->quit();
    }

private:
    std::set<int> released_;
};

class KeysMain : public kestrune::Engine {
public:
    static void main() { kestrune::Engine::create<KeysMain>(); }
    void init() override { kestrune::Kes::set_scene(std::make_shared<KeyScene>()); }
};
}  // namespace

void registerGameClasses() {
    auto& main = platform::ClassRegistry::instance().add<KeysMain>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &KeysMain::main;
}
