#include <emscripten.h>

#include <exception>

#include "kestrune/platform/os/Native.h"
#include "kestrune/platform/sdl/Application.h"

namespace platform::os {

namespace {

void endLoop() { emscripten_cancel_main_loop(); }

// One step per animation frame of the browser. An exception cannot leave through the browser's
// callback to main's handler, so it ends here as it would there: the fatal message, shown in the
// page, and no further frames.
void onAnimationFrame(void* arg) {
    auto& loop = *static_cast<FrameDriven*>(arg);
    try {
        if (!loop.finished()) loop.stepAtDisplayFrame();
        if (loop.finished()) endLoop();
    } catch (const std::exception& e) {
        endLoop();
        showFatalError(e.what());
    } catch (...) {
        endLoop();
        showFatalError("Unknown error");
    }
}

}  // namespace

// The browser owns the thread: the loop runs from its animation frames, and this call does not
// return (main's stack, with the application on it, stays as it is).
void runFrameLoop(FrameDriven& loop) { emscripten_set_main_loop_arg(onAnimationFrame, &loop, 0, 1); }

}  // namespace platform::os
