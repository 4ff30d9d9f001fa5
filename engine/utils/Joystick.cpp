/*
 * The three button queries share one search and hand it the state test, so they differ only in
 * which states they accept. update turns the one-frame states into lasting ones, so it must run
 * after the frame's queries, or a press or release would be missed.
 */
#include "kestrune/engine/utils/Joystick.h"

#include <cmath>

#include "kestrune/engine/Kes.h"

namespace kestrune::utils {

double Joystick::deadZone = 0.15;

void Joystick::update() {
    _timeout -= Kes::elapsed;
    for (auto& [button, state] : buttons) {
        if (state == JoyButtonState::BUTTON_PRESSED) state = JoyButtonState::BUTTON_ON;
        if (state == JoyButtonState::BUTTON_RELEASED) state = JoyButtonState::BUTTON_OFF;
    }
}

bool Joystick::any(std::optional<int32_t> button, bool (*rule)(JoyButtonState)) const {
    if (button) {
        // A button never seen answers false, for check as for the edges.
        auto found = buttons.find(*button);
        return found != buttons.end() && rule(found->second);
    }
    for (const auto& [b, state] : buttons) {
        if (rule(state)) return true;
    }
    return false;
}

bool Joystick::pressed(std::optional<int32_t> button) const {
    return any(button, [](JoyButtonState s) { return s == JoyButtonState::BUTTON_PRESSED; });
}

bool Joystick::released(std::optional<int32_t> button) const {
    return any(button, [](JoyButtonState s) { return s == JoyButtonState::BUTTON_RELEASED; });
}

bool Joystick::check(std::optional<int32_t> button) const {
    return any(button, [](JoyButtonState s) {
        return s != JoyButtonState::BUTTON_OFF && s != JoyButtonState::BUTTON_RELEASED;
    });
}

double Joystick::getAxis(int32_t a) const {
    if (a < 0 || static_cast<size_t>(a) >= axis.size()) return 0;
    double v = axis[static_cast<size_t>(a)];
    // With the zone at 0.15, -0.1 reads as 0 while 0.15 passes unchanged; values outside the zone
    // are not rescaled.
    return std::fabs(v) < deadZone ? 0 : v;
}

bool Joystick::set_connected(bool value) {
    _timeout = value ? 3 : 0;
    return value;
}

}  // namespace kestrune::utils
