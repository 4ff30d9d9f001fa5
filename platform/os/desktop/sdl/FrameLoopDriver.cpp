#include "kestrune/platform/os/Native.h"

namespace platform::os {

// The program owns its thread: it waits for each frame's time and steps.
void runFrameLoop(FrameDriven& loop) {
    while (!loop.finished()) {
        loop.waitForNextFrame();
        loop.step();
    }
}

}  // namespace platform::os
