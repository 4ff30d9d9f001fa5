#pragma once
// Fingers on the touch devices, by (device, finger), to the small ids the stage's touch events
// carry: a finger that goes down gets the lowest id no finger on the screen has.
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <utility>

#include "kestrune/platform/display/Stage.h"

namespace platform {

class GLWindow;

class Fingers {
public:
    void onFinger(const SDL_TouchFingerEvent& e, Stage& stage, const GLWindow& window);

private:
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int32_t> ids_;
};

}  // namespace platform
