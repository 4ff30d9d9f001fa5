#include "kestrune/platform/sdl/FrameLoop.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/app/Timer.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "kestrune/platform/sdl/EventPump.h"
#include "kestrune/platform/sdl/GLWindow.h"

namespace platform {

namespace {
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

FrameLoop::FrameLoop(GLWindow& window, const std::shared_ptr<Stage>& stage, EventPump& events)
    : window_(window), stage_(stage), events_(events) {}

void FrameLoop::start() { nextFrame_ = nowMs(); }

void FrameLoop::waitForNextFrame() {
    double wait = nextFrame_ - nowMs();
    if (auto due = Timer::nextDue()) wait = std::min(wait, static_cast<double>(*due - Lib::getTimer()));
    if (wait > 0) {
        present();
        events_.waitAndHandle(static_cast<int>(std::ceil(wait)));
    }
}

void FrameLoop::step() { stepWithin(0); }

// Display frames come at the display's rate, a little early or late: at 60 Hz and a stage rate of
// 60 one that came a hair before the deadline would skip a frame.
void FrameLoop::stepAtDisplayFrame() { stepWithin(framePeriod_ / 2); }

void FrameLoop::stepWithin(double earlyMs) {
    events_.handlePending();
    if (quitRequested_) return;

    Timer::fireDue(Lib::getTimer());
    if (quitRequested_) return;

    const double now = nowMs();
    if (now + earlyMs >= nextFrame_) {
        // Deadlines keep the mean rate when single frames are late; a frame later than a
        // whole period restarts the cadence instead of catching up with a burst.
        nextFrame_ += framePeriod_;
        if (nextFrame_ <= now) nextFrame_ = now + framePeriod_;
        frame();
    }
}

// A software GL rasterises a frame on its own threads between the flush and the present, which
// waits for it. When the loop runs flat out without vsync, that time goes to the next frame's
// handlers: the frame is shown after them, before anything is drawn over it. Whenever the loop
// would wait (for vsync or for the next frame's time) the frame is shown at once.
void FrameLoop::frame() {
    if (stage_) {
        stage_->broadcastEnterFrame();
        present();
        int w = 0, h = 0;
        window_.drawableSize(w, h);
        // Drawn into whatever framebuffer the enterFrame handlers left bound.
        window_.renderer()->render(*stage_, w, h);
    }
    presentPending_ = true;
    if (stage_ && nowMs() >= nextFrame_ && SDL_GL_GetSwapInterval() == 0) {
        glFlush();
    } else {
        present();
    }
}

void FrameLoop::present() {
    if (!presentPending_) return;
    presentPending_ = false;
    window_.swap();
}

void FrameLoop::setFrameRate(double fps) {
    // NaN, zero and negative rates would stop or flood the loop: keep the previous rate.
    if (!(fps > 0)) return;
    framePeriod_ = 1000.0 / std::min(fps, 1000.0);
}

}  // namespace platform
