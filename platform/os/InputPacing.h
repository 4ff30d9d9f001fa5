#pragma once
// Keeps a flood of input from stalling the loop (platform back end). Where the window system
// hands SDL input at a cost that grows faster than the input (X11: see
// platform/os/linux/sdl/InputPacing.cpp), key and pointer events wait in a queue of ours and
// reach SDL in small batches, in the order they came; elsewhere it does nothing. One
// implementation per system, in platform/os/<system>/sdl/.
#include <SDL2/SDL.h>

#include <memory>

namespace platform::os {

class InputPacing {
public:
    // Starts holding the window's input back, where the system needs it.
    explicit InputPacing(SDL_Window* window);
    // Gives back nothing more: to be destroyed before the window and SDL are closed.
    ~InputPacing();
    InputPacing(const InputPacing&) = delete;
    InputPacing& operator=(const InputPacing&) = delete;

    // Lets the next batch of held input through to SDL, which sees it at its next look at the
    // window system. False when nothing is held.
    bool release();

    struct Held;

private:
    std::unique_ptr<Held> held_;
};

}  // namespace platform::os
