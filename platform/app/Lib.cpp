/*
 * Keeps the display root, the stage and two optional clock replacements in one function-local
 * state object, built on first use, so a static in another file can call in during its own
 * initialisation. Each clock function asks its replacement first and otherwise reads the real
 * clock. A reset drops the root and the stage but leaves clock replacements installed.
 */
#include "kestrune/platform/app/Lib.h"

#include <chrono>

namespace platform {

Application* Lib::application = nullptr;

namespace {
struct State {
    std::shared_ptr<Sprite> current;
    std::shared_ptr<Stage> stage;
    std::function<int64_t()> timer;
    std::function<double()> wall;
};
State& state() {
    static State s;
    return s;
}
// The first call fixes the zero that getTimer counts from.
std::chrono::steady_clock::time_point startTime() {
    static const auto t = std::chrono::steady_clock::now();
    return t;
}
}  // namespace

std::shared_ptr<Sprite> Lib::get_current() {
    auto& s = state();
    if (!s.current) s.current = std::make_shared<Sprite>();
    return s.current;
}

std::shared_ptr<Stage> Lib::get_stage() { return state().stage; }
void Lib::setStage(std::shared_ptr<Stage> stage) { state().stage = std::move(stage); }

int64_t Lib::getTimer() {
    auto& s = state();
    if (s.timer) return s.timer();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 startTime())
        .count();
}

double Lib::wallSeconds() {
    auto& s = state();
    if (s.wall) return s.wall();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Lib::setTimerSource(std::function<int64_t()> source) {
    // Fixes the zero even when a replacement comes first, so a later return to the real clock
    // counts from no later than here.
    startTime();
    state().timer = std::move(source);
}
void Lib::setWallSource(std::function<double()> source) { state().wall = std::move(source); }

void Lib::reset() {
    auto& s = state();
    // Without this the old root would stay among its parent's children after the next get_current
    // makes a new one.
    if (s.current && s.current->get_parent()) s.current->get_parent()->removeChild(s.current.get());
    s.current.reset();
    s.stage.reset();
}

}  // namespace platform
