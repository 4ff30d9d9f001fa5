/*
 * Names the raw numbers of one controller model as compile-time constants, with no code or state.
 * Buttons and axes are numbered separately, so a value means something only together with its
 * kind: 0 is both O_BUTTON and LEFT_ANALOGUE_X.
 */
#pragma once
// Button and axis numbers of an OUYA controller as a Joystick reports them. BACK_BUTTON and
// START_BUTTON share one number.
#include <cstdint>

namespace kestrune::utils {

class OUYA_GAMEPAD {
public:
    static constexpr int32_t O_BUTTON = 0;
    static constexpr int32_t U_BUTTON = 1;
    static constexpr int32_t Y_BUTTON = 2;
    static constexpr int32_t A_BUTTON = 3;
    static constexpr int32_t LB_BUTTON = 4;
    static constexpr int32_t RB_BUTTON = 5;
    static constexpr int32_t BACK_BUTTON = 20;
    // Equal to BACK_BUTTON, so the two cannot be told apart by number, nor both be case labels in
    // one switch.
    static constexpr int32_t START_BUTTON = 20;
    static constexpr int32_t LEFT_ANALOGUE_BUTTON = 6;
    static constexpr int32_t RIGHT_ANALOGUE_BUTTON = 7;
    static constexpr int32_t LEFT_TRIGGER_BUTTON = 12;
    static constexpr int32_t RIGHT_TRIGGER_BUTTON = 13;
    static constexpr int32_t DPAD_UP = 8;
    static constexpr int32_t DPAD_DOWN = 9;
    static constexpr int32_t DPAD_LEFT = 10;
    static constexpr int32_t DPAD_RIGHT = 11;
    // Equals 16777234, far outside the range of the other buttons, so it does not suit a small
    // array index.
    static constexpr int32_t HOME_BUTTON = 0x1000012;
    // Axes.
    static constexpr int32_t LEFT_ANALOGUE_X = 0;
    static constexpr int32_t LEFT_ANALOGUE_Y = 1;
    // On this stick X has the higher number, the reverse of the left stick.
    static constexpr int32_t RIGHT_ANALOGUE_X = 5;
    static constexpr int32_t RIGHT_ANALOGUE_Y = 4;
    static constexpr int32_t LEFT_TRIGGER = 2;
    static constexpr int32_t RIGHT_TRIGGER = 3;
};

}  // namespace kestrune::utils
