#pragma once
// The frame loop's body: paces frames at the stage frame rate, fires the loop timers, broadcasts
// "enterFrame", draws the display list and presents it, possibly one frame late (see frame()).
// A system's driver (platform/os) calls it: waitForNextFrame then step in a native loop, or step
// alone from a host's frame callback.
#include <memory>

#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/os/Native.h"

namespace platform {

class EventPump;
class GLWindow;

class FrameLoop final : public os::FrameDriven {
public:
    FrameLoop(GLWindow& window, const std::shared_ptr<Stage>& stage, EventPump& events);

    // The first frame is due now.
    void start();
    bool finished() const override { return quitRequested_; }
    void waitForNextFrame() override;
    void step() override;
    void stepAtDisplayFrame() override;

    // Ends the loop after the current step.
    void quit() { quitRequested_ = true; }
    // Shows the drawn frame if it has not been shown yet.
    void present();

    // Frames per second as the stage asks for them: rates that are not positive are ignored.
    void setFrameRate(double fps);
    void setFramePeriod(double ms) { framePeriod_ = ms; }

private:
    // A step that runs the frame from earlyMs before its deadline on.
    void stepWithin(double earlyMs);
    void frame();

    GLWindow& window_;
    const std::shared_ptr<Stage>& stage_;
    EventPump& events_;
    double framePeriod_ = 1000.0 / 60;
    double nextFrame_ = 0;
    bool quitRequested_ = false;
    bool presentPending_ = false;  // a drawn frame not yet shown
};

}  // namespace platform
