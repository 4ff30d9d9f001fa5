/*
 * Pins key and gamepad codes at compile time and then checks the text that nameOfKey gives for a
 * code. Some codes have fixed names, others fall back to the character with that number.
 */
#include "engine/utils/Key.h"

#include <gtest/gtest.h>

#include "engine/utils/OUYA_GAMEPAD.h"
#include "engine/utils/PS3_GAMEPAD.h"
#include "engine/utils/XBOX_GAMEPAD.h"

namespace {

using kestrune::utils::Key;

static_assert(Key::Q == 81 && Key::D == 68 && Key::SPACE == 32 && Key::ANY == -1);
static_assert(Key::A == 65 && Key::Z == 90 && Key::F1 == 112 && Key::F15 == 126);
static_assert(Key::DIGIT_0 == 48 && Key::DIGIT_9 == 57 && Key::NUMPAD_0 == 96 && Key::NUMPAD_9 == 105);
static_assert(kestrune::utils::OUYA_GAMEPAD::HOME_BUTTON == 16777234);
// These two buttons share one code, so code that receives it cannot tell them apart.
static_assert(kestrune::utils::OUYA_GAMEPAD::BACK_BUTTON == kestrune::utils::OUYA_GAMEPAD::START_BUTTON);
static_assert(kestrune::utils::PS3_GAMEPAD::DPAD_RIGHT == 5 &&
              kestrune::utils::XBOX_GAMEPAD::XBOX_BUTTON == 14);

// Codes without a name of their own become that character in UTF-8: 233 gives the two bytes C3 A9,
// and 127, just past F15, gives a control character. Negative codes and those above 0x10FFFF, the
// last Unicode code point, give an empty string.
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
