/*
 * Names the raw numbers of one controller model as compile-time constants, with no code or state.
 * The values differ from those of the other controller classes, so the class must match the
 * connected device: A_BUTTON is 10 here but 3 in OUYA_GAMEPAD.
 */
#pragma once
// Button and axis numbers of an Xbox controller as a Joystick reports them.
#include <cstdint>

namespace kestrune::utils {

class XBOX_GAMEPAD {
public:
    static constexpr int32_t A_BUTTON = 10;
    static constexpr int32_t B_BUTTON = 11;
    static constexpr int32_t X_BUTTON = 12;
    static constexpr int32_t Y_BUTTON = 13;
    static constexpr int32_t LB_BUTTON = 8;
    static constexpr int32_t RB_BUTTON = 9;
    static constexpr int32_t BACK_BUTTON = 5;
    static constexpr int32_t START_BUTTON = 4;
    static constexpr int32_t LEFT_ANALOGUE_BUTTON = 6;
    static constexpr int32_t RIGHT_ANALOGUE_BUTTON = 7;
    static constexpr int32_t XBOX_BUTTON = 14;
    // The directions are buttons here; as axis numbers, 0 to 3 are the two sticks.
    static constexpr int32_t DPAD_UP = 0;
    static constexpr int32_t DPAD_DOWN = 1;
    static constexpr int32_t DPAD_LEFT = 2;
    static constexpr int32_t DPAD_RIGHT = 3;
    // Axes.
    static constexpr int32_t LEFT_ANALOGUE_X = 0;
    static constexpr int32_t LEFT_ANALOGUE_Y = 1;
    static constexpr int32_t RIGHT_ANALOGUE_X = 2;
    static constexpr int32_t RIGHT_ANALOGUE_Y = 3;
    // The triggers have axis numbers only; as buttons, 4 and 5 are START_BUTTON and BACK_BUTTON.
    static constexpr int32_t LEFT_TRIGGER = 4;
    static constexpr int32_t RIGHT_TRIGGER = 5;
};

}  // namespace kestrune::utils
