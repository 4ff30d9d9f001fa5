#pragma once
// Process-wide access to the display root, the stage and the clocks. The clocks can be replaced
// in tests.
#include <cstdint>
#include <functional>
#include <memory>

#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/Stage.h"

namespace platform {

class Application;

class Lib {
public:
    // The display root; the application puts it on the stage at start-up.
    static std::shared_ptr<Sprite> get_current();
    static std::shared_ptr<Stage> get_stage();
    static void setStage(std::shared_ptr<Stage> stage);

    // Milliseconds since the process started (a whole number).
    static int64_t getTimer();
    // Seconds since the epoch, with a fraction.
    static double wallSeconds();

    static void setTimerSource(std::function<int64_t()> source);  // empty: the real clock
    static void setWallSource(std::function<double()> source);    // empty: the real clock

    static Application* application;

    // Drops the display root and the stage (tests start each case afresh).
    static void reset();
};

}  // namespace platform
