#pragma once
// The state of one joystick button: held, not held, went down or went up since the last update.

namespace kestrune::utils {

enum class JoyButtonState { BUTTON_ON = 0, BUTTON_OFF = 1, BUTTON_PRESSED = 2, BUTTON_RELEASED = 3 };

}  // namespace kestrune::utils
