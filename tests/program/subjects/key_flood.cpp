// An engine that checks a flood of input as it arrives: the keys A, S, D, F, G, H, J, K pressed
// and released in turn, or left-button clicks, ended by ESCAPE. It traces a heartbeat every 30
// rendered frames and, at ESCAPE, how many presses and releases came (keys and buttons), how
// many of them out of turn, and the longest time between two rendered frames (from the tenth on,
// until ESCAPE); then it quits.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/GameClasses.h"
#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/events/KeyboardEvent.h"
#include "kestrune/platform/events/MouseEvent.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/Trace.h"
#include "kestrune/platform/sdl/Application.h"

namespace {
constexpr std::array<uint32_t, 8> kCycle = {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K'};
constexpr uint32_t kEscape = 27;

class FloodMain : public kestrune::Engine {
public:
    static void main() { kestrune::Engine::create<FloodMain>(); }

    void init() override {
        kestrune::Kes::set_scene(std::make_shared<kestrune::Scene>());
        auto* stage = kestrune::Kes::stage;
        stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, [this](platform::Event& e) {
            key(static_cast<platform::KeyboardEvent&>(e), true);
        });
        stage->addEventListener(platform::KeyboardEvent::KEY_UP, [this](platform::Event& e) {
            key(static_cast<platform::KeyboardEvent&>(e), false);
        });
        stage->addEventListener(platform::MouseEvent::MOUSE_DOWN, [this](platform::Event&) { button(true); });
        stage->addEventListener(platform::MouseEvent::MOUSE_UP, [this](platform::Event&) { button(false); });
    }

    void render() override {
        kestrune::Engine::render();
        gap();
        if (++frames_ % 30 == 0)
            KES_TRACE("frames " + std::to_string(frames_) + " presses " + std::to_string(downs_));
    }

private:
    // The time since the last frame, once the first frames (start-up) are behind.
    void gap() {
        const int64_t now = platform::Lib::getTimer();
        if (frames_ >= 10) longestGap_ = std::max(longestGap_, now - lastFrame_);
        lastFrame_ = now;
    }

    void key(const platform::KeyboardEvent& e, bool down) {
        if (e.keyCode == kEscape) {
            if (!down) {
                gap();
                KES_TRACE("flood presses " + std::to_string(downs_ + buttonDowns_) + " releases " +
                          std::to_string(ups_ + buttonUps_) + " out of turn " + std::to_string(wrong_) +
                          " longest frame gap " + std::to_string(longestGap_) + " ms");
                platform::Lib::application->quit();
            }
            return;
        }
        // Each key in turn, pressed then released: the next event expected is the press or
        // the release of key number downs_ (counting from 0) or downs_ - 1.
        const bool inTurn =
            down ? downs_ == ups_ && e.keyCode == kCycle[static_cast<size_t>(downs_ % kCycle.size())]
                 : ups_ + 1 == downs_ && e.keyCode == kCycle[static_cast<size_t>(ups_ % kCycle.size())];
        if (!inTurn) ++wrong_;
        ++(down ? downs_ : ups_);
    }

    // The button goes down only when it is up, and up only when it is down.
    void button(bool down) {
        if (buttonDowns_ - buttonUps_ != (down ? 0 : 1)) ++wrong_;
        ++(down ? buttonDowns_ : buttonUps_);
    }

    int64_t downs_ = 0;
    int64_t ups_ = 0;
    int64_t buttonDowns_ = 0;
    int64_t buttonUps_ = 0;
    int64_t wrong_ = 0;
    int64_t frames_ = 0;
    int64_t lastFrame_ = 0;
    int64_t longestGap_ = 0;
};
}  // namespace

void registerGameClasses() {
    auto& main = platform::ClassRegistry::instance().add<FloodMain>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &FloodMain::main;
}
