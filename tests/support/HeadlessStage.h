#pragma once
// A headless stage with the display root on it and a hand-driven clock: the fixture of engine
// tests. Frames are run by advancing the clock and broadcasting "enterFrame".
#include <cstdint>
#include <memory>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/app/Timer.h"
#include "kestrune/platform/display/Stage.h"

namespace testing_support {

class HeadlessStage {
public:
    explicit HeadlessStage(int32_t width = 640, int32_t height = 480) {
        platform::Timer::stopAll();
        platform::Lib::reset();
        platform::Lib::setTimerSource([this] { return now; });
        resetEngineStatics();
        stage = std::make_shared<platform::Stage>(width, height, 0x333333);
        platform::Lib::setStage(stage);
        stage->addChild(platform::Lib::get_current());
    }
    ~HeadlessStage() {
        platform::Timer::stopAll();
        platform::Lib::reset();
        platform::Lib::setTimerSource(nullptr);
        resetEngineStatics();
    }

    // Advances the clock by ms and runs one rendered frame.
    void frame(int64_t ms) {
        now += ms;
        stage->broadcastEnterFrame();
    }
    // Advances the clock by ms and fires the loop timers that are due.
    void tick(int64_t ms) {
        now += ms;
        platform::Timer::fireDue(now);
    }
    void resizeWindow(int32_t w, int32_t h) { stage->windowResized(w, h); }

    int64_t now = 1000;
    std::shared_ptr<platform::Stage> stage;

private:
    // What an engine and its input leave behind: Input in particular stays enabled, listening on
    // the stage that went, so that a later engine would not listen on its own.
    static void resetEngineStatics() {
        kestrune::Kes::initStatics();
        kestrune::utils::Input::initStatics();
    }
};

}  // namespace testing_support
