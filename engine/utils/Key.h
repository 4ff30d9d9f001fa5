/*
 * Gives keys compile-time numbers and one lookup from number to label. The numbers are plain
 * int32_t values, so a code with no constant here can still be passed to nameOfKey. That function
 * relies on how the values are laid out: letters, function keys and numeric pad digits each form
 * an unbroken run, which it tests by its two ends and converts by arithmetic.
 */
#pragma once
// Keyboard key codes as Input stores them (the platform's codes after Input's correction), and
// their display names. ANY (-1) is no key: Input reads a negative code as "any key".
#include <cstdint>
#include <string>

namespace kestrune::utils {

// Holds no state and is used through its static members alone. The constants are constexpr, so
// they can serve as case labels in fixedName's switch, where two labels with the same value would
// not compile.
class Key {
public:
    // Negative, so it cannot equal a real key's constant; nameOfKey tests it first and returns an
    // empty name.
    static constexpr int32_t ANY = -1;
    static constexpr int32_t LEFT = 37;
    static constexpr int32_t UP = 38;
    static constexpr int32_t RIGHT = 39;
    static constexpr int32_t DOWN = 40;
    static constexpr int32_t ENTER = 13;
    static constexpr int32_t COMMAND = 15;
    static constexpr int32_t CONTROL = 17;
    static constexpr int32_t SPACE = 32;
    static constexpr int32_t SHIFT = 16;
    static constexpr int32_t BACKSPACE = 8;
    static constexpr int32_t CAPS_LOCK = 20;
    static constexpr int32_t DELETE = 46;
    static constexpr int32_t END = 35;
    static constexpr int32_t ESCAPE = 27;
    static constexpr int32_t HOME = 36;
    static constexpr int32_t INSERT = 45;
    static constexpr int32_t TAB = 9;
    static constexpr int32_t PAGE_DOWN = 34;
    static constexpr int32_t PAGE_UP = 33;
    // This and the next two codes lie above the ASCII range and do not match the character on the
    // key, so their labels come from fixedName; utf8 would turn 219 into U+00DB.
    static constexpr int32_t LEFT_SQUARE_BRACKET = 219;
    static constexpr int32_t RIGHT_SQUARE_BRACKET = 221;
    static constexpr int32_t TILDE = 192;

    // Letters equal their uppercase ASCII codes, and nameOfKey casts them straight to char.
    // Lowercase codes are not letters here: 97, ASCII "a", is NUMPAD_1.
    static constexpr int32_t A = 65;
    static constexpr int32_t B = 66;
    static constexpr int32_t C = 67;
    static constexpr int32_t D = 68;
    static constexpr int32_t E = 69;
    static constexpr int32_t F = 70;
    static constexpr int32_t G = 71;
    static constexpr int32_t H = 72;
    static constexpr int32_t I = 73;
    static constexpr int32_t J = 74;
    static constexpr int32_t K = 75;
    static constexpr int32_t L = 76;
    static constexpr int32_t M = 77;
    static constexpr int32_t N = 78;
    static constexpr int32_t O = 79;
    static constexpr int32_t P = 80;
    static constexpr int32_t Q = 81;
    static constexpr int32_t R = 82;
    static constexpr int32_t S = 83;
    static constexpr int32_t T = 84;
    static constexpr int32_t U = 85;
    static constexpr int32_t V = 86;
    static constexpr int32_t W = 87;
    static constexpr int32_t X = 88;
    static constexpr int32_t Y = 89;
    static constexpr int32_t Z = 90;

    // The run must stay unbroken from F1 to F15, since nameOfKey finds the number by subtracting
    // 111: F10 is 121, giving 10.
    static constexpr int32_t F1 = 112;
    static constexpr int32_t F2 = 113;
    static constexpr int32_t F3 = 114;
    static constexpr int32_t F4 = 115;
    static constexpr int32_t F5 = 116;
    static constexpr int32_t F6 = 117;
    static constexpr int32_t F7 = 118;
    static constexpr int32_t F8 = 119;
    static constexpr int32_t F9 = 120;
    static constexpr int32_t F10 = 121;
    static constexpr int32_t F11 = 122;
    static constexpr int32_t F12 = 123;
    static constexpr int32_t F13 = 124;
    static constexpr int32_t F14 = 125;
    static constexpr int32_t F15 = 126;

    // Digits of the main row equal their ASCII codes, so they need no rule of their own in
    // nameOfKey: 53 falls through to utf8 and gives "5".
    static constexpr int32_t DIGIT_0 = 48;
    static constexpr int32_t DIGIT_1 = 49;
    static constexpr int32_t DIGIT_2 = 50;
    static constexpr int32_t DIGIT_3 = 51;
    static constexpr int32_t DIGIT_4 = 52;
    static constexpr int32_t DIGIT_5 = 53;
    static constexpr int32_t DIGIT_6 = 54;
    static constexpr int32_t DIGIT_7 = 55;
    static constexpr int32_t DIGIT_8 = 56;
    static constexpr int32_t DIGIT_9 = 57;

    // These differ from the DIGIT codes, so the two sets of digit keys can be told apart.
    // nameOfKey subtracts 96, so NUMPAD_4, 100, becomes "NUMPAD 4".
    static constexpr int32_t NUMPAD_0 = 96;
    static constexpr int32_t NUMPAD_1 = 97;
    static constexpr int32_t NUMPAD_2 = 98;
    static constexpr int32_t NUMPAD_3 = 99;
    static constexpr int32_t NUMPAD_4 = 100;
    static constexpr int32_t NUMPAD_5 = 101;
    static constexpr int32_t NUMPAD_6 = 102;
    static constexpr int32_t NUMPAD_7 = 103;
    static constexpr int32_t NUMPAD_8 = 104;
    static constexpr int32_t NUMPAD_9 = 105;
    static constexpr int32_t NUMPAD_ADD = 107;
    static constexpr int32_t NUMPAD_DECIMAL = 110;
    static constexpr int32_t NUMPAD_DIVIDE = 111;
    // Separate from ENTER (13), so code that accepts either key has to test both.
    static constexpr int32_t NUMPAD_ENTER = 108;
    static constexpr int32_t NUMPAD_MULTIPLY = 106;
    static constexpr int32_t NUMPAD_SUBTRACT = 109;

    // A display name: "A", "F1", "NUMPAD 4", "PAGE DOWN", ...; other codes give the character
    // of that code (UTF-8), and codes that are no character give "".
    static std::string nameOfKey(int32_t code);
};

}  // namespace kestrune::utils
