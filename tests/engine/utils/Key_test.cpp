#include "kestrune/engine/utils/Key.h"

#include <gtest/gtest.h>

#include "kestrune/engine/utils/OUYA_GAMEPAD.h"
#include "kestrune/engine/utils/PS3_GAMEPAD.h"
#include "kestrune/engine/utils/XBOX_GAMEPAD.h"

namespace {

using kestrune::utils::Key;
using kestrune::utils::OUYA_GAMEPAD;
using kestrune::utils::PS3_GAMEPAD;
using kestrune::utils::XBOX_GAMEPAD;

// Every constant of the tables, so that a wrong code fails the build.
template <size_t N>
constexpr bool consecutive(const int32_t (&codes)[N], int32_t first) {
    // Each entry must equal first plus its index: with first 48, entry 9 has to be 57. The cast
    // keeps the comparison signed, as the index is a size_t.
    for (size_t i = 0; i < N; ++i) {
        if (codes[i] != first + static_cast<int32_t>(i)) return false;
    }
    return true;
}
// The order matters, since an entry's place gives its expected code: Z at index 25 must be 65 + 25
// = 90.
constexpr int32_t kLetters[] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
constexpr int32_t kFunctionKeys[] = {Key::F1,  Key::F2,  Key::F3,  Key::F4,  Key::F5,
                                     Key::F6,  Key::F7,  Key::F8,  Key::F9,  Key::F10,
                                     Key::F11, Key::F12, Key::F13, Key::F14, Key::F15};
constexpr int32_t kDigits[] = {Key::DIGIT_0, Key::DIGIT_1, Key::DIGIT_2, Key::DIGIT_3, Key::DIGIT_4,
                               Key::DIGIT_5, Key::DIGIT_6, Key::DIGIT_7, Key::DIGIT_8, Key::DIGIT_9};
constexpr int32_t kNumpad[] = {Key::NUMPAD_0, Key::NUMPAD_1, Key::NUMPAD_2, Key::NUMPAD_3, Key::NUMPAD_4,
                               Key::NUMPAD_5, Key::NUMPAD_6, Key::NUMPAD_7, Key::NUMPAD_8, Key::NUMPAD_9};
static_assert(consecutive(kLetters, 65) && consecutive(kFunctionKeys, 112));
static_assert(consecutive(kDigits, 48) && consecutive(kNumpad, 96));
static_assert(Key::ANY == -1 && Key::LEFT == 37 && Key::UP == 38 && Key::RIGHT == 39 && Key::DOWN == 40);
static_assert(Key::ENTER == 13 && Key::COMMAND == 15 && Key::CONTROL == 17 && Key::SPACE == 32 &&
              Key::SHIFT == 16);
static_assert(Key::BACKSPACE == 8 && Key::CAPS_LOCK == 20 && Key::DELETE == 46 && Key::END == 35);
static_assert(Key::ESCAPE == 27 && Key::HOME == 36 && Key::INSERT == 45 && Key::TAB == 9);
static_assert(Key::PAGE_DOWN == 34 && Key::PAGE_UP == 33 && Key::LEFT_SQUARE_BRACKET == 219 &&
              Key::RIGHT_SQUARE_BRACKET == 221 && Key::TILDE == 192);
// These six codes fill the gap between NUMPAD_9 at 105 and F1 at 112.
static_assert(Key::NUMPAD_ADD == 107 && Key::NUMPAD_DECIMAL == 110 && Key::NUMPAD_DIVIDE == 111 &&
              Key::NUMPAD_ENTER == 108 && Key::NUMPAD_MULTIPLY == 106 && Key::NUMPAD_SUBTRACT == 109);
static_assert(Key::Q == 81 && Key::D == 68);

static_assert(PS3_GAMEPAD::TRIANGLE_BUTTON == 12 && PS3_GAMEPAD::CIRCLE_BUTTON == 13 &&
              PS3_GAMEPAD::X_BUTTON == 14 && PS3_GAMEPAD::SQUARE_BUTTON == 15);
static_assert(PS3_GAMEPAD::L1_BUTTON == 10 && PS3_GAMEPAD::R1_BUTTON == 11 && PS3_GAMEPAD::L2_BUTTON == 8 &&
              PS3_GAMEPAD::R2_BUTTON == 9);
static_assert(PS3_GAMEPAD::SELECT_BUTTON == 0 && PS3_GAMEPAD::START_BUTTON == 3 &&
              PS3_GAMEPAD::PS_BUTTON == 16 && PS3_GAMEPAD::LEFT_ANALOGUE_BUTTON == 1 &&
              PS3_GAMEPAD::RIGHT_ANALOGUE_BUTTON == 2);
// The numbers go round clockwise: up 4, right 5, down 6, left 7. The Xbox table counts up, down,
// left, right from 0, so directions cannot be carried from one pad to the other by adding an
// offset.
static_assert(PS3_GAMEPAD::DPAD_UP == 4 && PS3_GAMEPAD::DPAD_DOWN == 6 && PS3_GAMEPAD::DPAD_LEFT == 7 &&
              PS3_GAMEPAD::DPAD_RIGHT == 5);
// These numbers overlap with those of the buttons: 16 is also PS_BUTTON. A pressure constant is
// its button's number plus 4, as 12 for the triangle gives 16.
static_assert(PS3_GAMEPAD::LEFT_ANALOGUE_X == 0 && PS3_GAMEPAD::LEFT_ANALOGUE_Y == 1 &&
              PS3_GAMEPAD::TRIANGLE_BUTTON_PRESSURE == 16 && PS3_GAMEPAD::CIRCLE_BUTTON_PRESSURE == 17 &&
              PS3_GAMEPAD::X_BUTTON_PRESSURE == 18 && PS3_GAMEPAD::SQUARE_BUTTON_PRESSURE == 19);

static_assert(XBOX_GAMEPAD::A_BUTTON == 10 && XBOX_GAMEPAD::B_BUTTON == 11 && XBOX_GAMEPAD::X_BUTTON == 12 &&
              XBOX_GAMEPAD::Y_BUTTON == 13 && XBOX_GAMEPAD::LB_BUTTON == 8 && XBOX_GAMEPAD::RB_BUTTON == 9);
static_assert(XBOX_GAMEPAD::BACK_BUTTON == 5 && XBOX_GAMEPAD::START_BUTTON == 4 &&
              XBOX_GAMEPAD::LEFT_ANALOGUE_BUTTON == 6 && XBOX_GAMEPAD::RIGHT_ANALOGUE_BUTTON == 7 &&
              XBOX_GAMEPAD::XBOX_BUTTON == 14);
static_assert(XBOX_GAMEPAD::DPAD_UP == 0 && XBOX_GAMEPAD::DPAD_DOWN == 1 && XBOX_GAMEPAD::DPAD_LEFT == 2 &&
              XBOX_GAMEPAD::DPAD_RIGHT == 3);
static_assert(XBOX_GAMEPAD::LEFT_ANALOGUE_X == 0 && XBOX_GAMEPAD::LEFT_ANALOGUE_Y == 1 &&
              XBOX_GAMEPAD::RIGHT_ANALOGUE_X == 2 && XBOX_GAMEPAD::RIGHT_ANALOGUE_Y == 3 &&
              XBOX_GAMEPAD::LEFT_TRIGGER == 4 && XBOX_GAMEPAD::RIGHT_TRIGGER == 5);

static_assert(OUYA_GAMEPAD::O_BUTTON == 0 && OUYA_GAMEPAD::U_BUTTON == 1 && OUYA_GAMEPAD::Y_BUTTON == 2 &&
              OUYA_GAMEPAD::A_BUTTON == 3 && OUYA_GAMEPAD::LB_BUTTON == 4 && OUYA_GAMEPAD::RB_BUTTON == 5);
// BACK_BUTTON and START_BUTTON share 20, so a test for one also answers for the other, and the two
// cannot be separate cases of one switch.
static_assert(OUYA_GAMEPAD::BACK_BUTTON == 20 && OUYA_GAMEPAD::START_BUTTON == 20 &&
              OUYA_GAMEPAD::LEFT_ANALOGUE_BUTTON == 6 && OUYA_GAMEPAD::RIGHT_ANALOGUE_BUTTON == 7 &&
              OUYA_GAMEPAD::LEFT_TRIGGER_BUTTON == 12 && OUYA_GAMEPAD::RIGHT_TRIGGER_BUTTON == 13);
static_assert(OUYA_GAMEPAD::DPAD_UP == 8 && OUYA_GAMEPAD::DPAD_DOWN == 9 && OUYA_GAMEPAD::DPAD_LEFT == 10 &&
              OUYA_GAMEPAD::DPAD_RIGHT == 11 && OUYA_GAMEPAD::HOME_BUTTON == 0x1000012);
// The right stick has its X above its Y, 5 and 4, and the triggers sit between the sticks at 2 and
// 3. The triggers also have button numbers, 12 and 13.
static_assert(OUYA_GAMEPAD::LEFT_ANALOGUE_X == 0 && OUYA_GAMEPAD::LEFT_ANALOGUE_Y == 1 &&
              OUYA_GAMEPAD::RIGHT_ANALOGUE_X == 5 && OUYA_GAMEPAD::RIGHT_ANALOGUE_Y == 4 &&
              OUYA_GAMEPAD::LEFT_TRIGGER == 2 && OUYA_GAMEPAD::RIGHT_TRIGGER == 3);

// Covers the ends of named ranges and codes beside them: 112 is F1 and 126 F15, but 127 has no
// name and comes back as its own character. Code 15 does too, although Key::COMMAND has that
// value. 233 shows that the character is encoded as UTF-8, in two bytes. The negative codes and
// 0x110000, one past the last Unicode code point, give empty text.
TEST(KeyTest, NameOfKey) {
    struct Case {
        int32_t code;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {-1, ""},          {65, "A"},          {90, "Z"},         {112, "F1"},        {126, "F15"},
        {96, "NUMPAD 0"},  {100, "NUMPAD 4"},  {52, "4"},         {192, "~"},         {219, "{"},
        {221, "}"},        {20, "CAPS LOCK"},  {34, "PAGE DOWN"}, {33, "PAGE UP"},    {108, "NUMPAD ENTER"},
        {13, "ENTER"},     {37, "LEFT"},       {27, "ESCAPE"},    {15, "\x0f"},       {127, "\x7f"},
        {233, "\xc3\xa9"}, {-2, ""},           {0x110000, ""},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Key::nameOfKey(c.code), c.name) << c.code;
}

}  // namespace
