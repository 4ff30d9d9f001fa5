// The real game on one fixed level, the same natively and in the page: the random generator is a
// seeded one of our own (the C libraries' rand differ), and no frame time reaches the game, so
// that only the count of updates moves it (the wall clock stands still for the black hole). With --freeze it
// stops updating after 90 updates and traces "scene fixed", so that the picture stays the same from then on.
// Every 120 drawn frames it traces "frames 120 in <ms> ms" and "frame cpu <ms> ms", the median time from the
// start of a frame's enterFrame to the end of its drawing (an empty GL view on top of the display list takes
// the time), and on every resize of the stage "stage <w> x <h>". While the player stands on a planet, every
// 10th update traces "standing <angle>": the direction of the planet's pull in radians, which walking turns.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/entities/Player.h"
#include "game/scenes/GameScene.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/display/OpenGLView.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/Args.h"
#include "kestrune/platform/runtime/Float.h"
#include "kestrune/platform/runtime/GeneralRandom.h"
#include "kestrune/platform/runtime/Trace.h"

// The game's own class registration, under another name: the start-up calls the one below.
#define registerGameClasses registerTheGamesClasses
#include "game/GameClasses.cpp"
#undef registerGameClasses

namespace {

constexpr int kFixedAfter = 90;
constexpr int kFramesPerReport = 120;

class FixedScene : public Main {
public:
    using Main::Main;
    static void main() { kestrune::Engine::create<FixedScene>(); }

    void init() override {
        Main::init();
        kestrune::Kes::rate = 0;  // no frame time: shader time and tweens stand still
        freeze_ = platform::Args::has("--freeze");
        auto drawn = std::make_shared<platform::OpenGLView>();
        drawn->render = [this](const platform::Rectangle&) { cpu_.push_back(msSince(frameStart_)); };
        kestrune::Kes::stage->addChild(drawn);
    }
    void update() override {
        frameStart_ = std::chrono::steady_clock::now();
        if (freeze_ && updates_ >= kFixedAfter) return;
        Main::update();
        if (++updates_ == kFixedAfter && freeze_) KES_TRACE("scene fixed");
        if (updates_ % 10 == 0) traceStanding();
    }
    void render() override {
        Main::render();
        const double now = static_cast<double>(platform::Lib::getTimer());
        if (frames_ == 0) since_ = now;
        if (++frames_ == kFramesPerReport + 1) {
            KES_TRACE("frames " + std::to_string(kFramesPerReport) + " in " +
                      platform::floatToString(now - since_) + " ms");
            frames_ = 1;
            since_ = now;
            if (!cpu_.empty()) {
                std::nth_element(cpu_.begin(), cpu_.begin() + cpu_.size() / 2, cpu_.end());
                KES_TRACE("frame cpu " + platform::floatToString(cpu_[cpu_.size() / 2]) + " ms");
            }
            cpu_.clear();
        }
    }
    void resize() override {
        Main::resize();
        KES_TRACE("stage " + std::to_string(kestrune::Kes::windowWidth) + " x " +
                  std::to_string(kestrune::Kes::windowHeight));
    }

private:
    // The pull of the planet underfoot points from the player to it: its direction turns as the
    // player walks round.
    static void traceStanding() {
        auto scene = std::dynamic_pointer_cast<scenes::GameScene>(kestrune::Kes::get_scene());
        if (!scene || !scene->player) return;
        physics::UserData& data = scene->player->body->get_userData();
        const bool* onGround = data.getIf<bool>("onGround");
        const physics::Vec2* gravity = data.getIf<physics::Vec2>("gravity");
        if (!onGround || !*onGround || !gravity) return;
        KES_TRACE("standing " + platform::floatToString(std::atan2(gravity->y, gravity->x)));
    }

    static double msSince(std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    }

    std::chrono::steady_clock::time_point frameStart_;
    std::vector<double> cpu_;
    bool freeze_ = false;
    int updates_ = 0;
    int frames_ = 0;
    double since_ = 0;
};

}  // namespace

void registerGameClasses() {
    registerTheGamesClasses();
    auto& main = platform::ClassRegistry::instance().add<FixedScene>("Main");
    main.staticMembers = {"main"};
    main.staticCalls["main"] = &FixedScene::main;
    // The black hole's orbit follows the wall clock: it stands still, in view of the player.
    platform::Lib::setWallSource([] { return -3.4; });
    // A 32-bit linear congruential generator: the same draws on every system.
    platform::GeneralRandom::setSource([state = uint32_t{2027}]() mutable {
        state = state * 1664525u + 1013904223u;
        return state;
    });
}
