/*
 * Names the raw numbers of one controller model as compile-time constants, with no code or state.
 * Button and axis numbers overlap, so the two kinds must not be mixed: 16 is both PS_BUTTON and
 * TRIANGLE_BUTTON_PRESSURE.
 */
#pragma once
// Button and axis numbers of a PlayStation 3 controller as a Joystick reports them.
#include <cstdint>

namespace kestrune::utils {

class PS3_GAMEPAD {
public:
    static constexpr int32_t TRIANGLE_BUTTON = 12;
    static constexpr int32_t CIRCLE_BUTTON = 13;
    static constexpr int32_t X_BUTTON = 14;
    static constexpr int32_t SQUARE_BUTTON = 15;
    static constexpr int32_t L1_BUTTON = 10;
    static constexpr int32_t R1_BUTTON = 11;
    static constexpr int32_t L2_BUTTON = 8;
    static constexpr int32_t R2_BUTTON = 9;
    static constexpr int32_t SELECT_BUTTON = 0;
    static constexpr int32_t START_BUTTON = 3;
    static constexpr int32_t PS_BUTTON = 16;
    static constexpr int32_t LEFT_ANALOGUE_BUTTON = 1;
    static constexpr int32_t RIGHT_ANALOGUE_BUTTON = 2;
    // The directions are numbered clockwise from up: up 4, right 5, down 6, left 7.
    static constexpr int32_t DPAD_UP = 4;
    static constexpr int32_t DPAD_DOWN = 6;
    static constexpr int32_t DPAD_LEFT = 7;
    static constexpr int32_t DPAD_RIGHT = 5;
    // Axes.
    static constexpr int32_t LEFT_ANALOGUE_X = 0;
    static constexpr int32_t LEFT_ANALOGUE_Y = 1;
    // Each pressure axis is its button's number plus 4, so TRIANGLE_BUTTON 12 pairs with axis 16
    // and SQUARE_BUTTON 15 with axis 19.
    static constexpr int32_t TRIANGLE_BUTTON_PRESSURE = 16;
    static constexpr int32_t CIRCLE_BUTTON_PRESSURE = 17;
    static constexpr int32_t X_BUTTON_PRESSURE = 18;
    static constexpr int32_t SQUARE_BUTTON_PRESSURE = 19;
};

}  // namespace kestrune::utils
