#pragma once
// What differs between operating systems in the windowed back end: the fatal-error box, how the
// GL entry points are found and who drives the frame loop. One implementation per system lives in
// platform/os/<system>/sdl/; SDL and GL types stay out of this header.
#include <string>

namespace platform::os {

// Shows the message in a box titled "Error" and returns once the user closed it. Returns at once
// when the system has nowhere to show it (the caller has already written it to standard error).
void showErrorBox(const std::string& message);

// Looks up a GL function by name in the current context (SDL_GL_GetProcAddress).
using GLLookup = void* (*)(const char* name);
// Makes the GL entry points usable once a context is current. Throws when one is missing.
void loadGLEntryPoints(GLLookup lookup);

// One pass of the frame loop, as the back end's loop exposes it to the driver below.
class FrameDriven {
public:
    virtual ~FrameDriven() = default;
    // True once the loop was asked to end.
    virtual bool finished() const = 0;
    // Waits until the next frame or timer is due, handling events meanwhile (native pacing).
    virtual void waitForNextFrame() = 0;
    // Handles pending events, fires due timers and runs the frame when its time has come.
    virtual void step() = 0;
    // The same, called by a host at each frame of its display: a frame due within half a frame
    // period runs now, since the next call comes a whole display frame later.
    virtual void stepAtDisplayFrame() = 0;
};

// Drives the loop until it is finished: a native loop that waits and steps, or a host that calls
// step itself once per displayed frame. An exception from a step leaves here.
void runFrameLoop(FrameDriven& loop);

}  // namespace platform::os
