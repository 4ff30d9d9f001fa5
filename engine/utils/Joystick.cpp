#include "engine/utils/Joystick.h"

#include "engine/Kes.h"

namespace kestrune::utils {

void Joystick::update() {
    _timeout -= Kes::elapsed;
    for (auto& [button, state] : buttons) {
        if (state == JoyButtonState::BUTTON_PRESSED) state = JoyButtonState::BUTTON_ON;
        if (state == JoyButtonState::BUTTON_RELEASED) state = JoyButtonState::BUTTON_OFF;
    }
}

}  // namespace kestrune::utils
