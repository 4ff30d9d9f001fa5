#include "kestrune/platform/os/InputPacing.h"

// Nothing is held back here: the pacing is for the way X11 hands SDL its input
// (platform/os/linux/sdl/InputPacing.cpp).

namespace platform::os {

struct InputPacing::Held {};

InputPacing::InputPacing(SDL_Window*) {}

InputPacing::~InputPacing() = default;

bool InputPacing::release() { return false; }

}  // namespace platform::os
