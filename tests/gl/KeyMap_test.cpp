/*
 * Checks translateKey(), which turns SDL's key symbol, scancode and modifier bits into an optional
 * key with a key code, a character code and a location. A table pins exact results for chosen
 * keys, two short tests cover locations and refused keys, and a sweep over SDL's scancodes checks
 * rules that hold for whatever the default layout maps. The sweep also uses
 * looksLikeACorrectedPair() to keep results clear of pairs that the engine would rewrite.
 */
#include "kestrune/platform/sdl/KeyMap.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

using platform::translateKey;

namespace {

// One key press and what it must give: the first three values after the name go into
// translateKey(), the last two are expected back.
struct KeyCase {
    const char* name;
    // The symbol follows the keyboard layout and the scancode the physical position, so the two
    // can disagree.
    SDL_Keycode sym;
    SDL_Scancode scancode;
    uint16_t mod;
    uint32_t keyCode;
    // 0 means that the key types no character. Some control keys do carry one, such as 13 for
    // enter and 127 for delete.
    uint32_t charCode;
};

constexpr uint16_t NUM = KMOD_NUM;

// Caps Lock and Shift cancel each other for letters, so "caps shift z" types 'z'. Num Lock picks
// between two meanings of a pad key: the pad's 0 is 96 with '0' when it is on and 45 without a
// character when it is off. The Russian letter has no Latin key code of its own, so the position
// gives 81 while the character stays 0x439.
const KeyCase CASES[] = {
    {"q", SDLK_q, SDL_SCANCODE_Q, 0, 81, 'q'},
    {"shift d", SDLK_d, SDL_SCANCODE_D, KMOD_LSHIFT, 68, 'D'},
    {"caps a", SDLK_a, SDL_SCANCODE_A, KMOD_CAPS, 65, 'A'},
    {"caps shift z", SDLK_z, SDL_SCANCODE_Z, KMOD_CAPS | KMOD_RSHIFT, 90, 'z'},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 32, ' '},
    {"0", SDLK_0, SDL_SCANCODE_0, 0, 48, '0'},
    {"9", SDLK_9, SDL_SCANCODE_9, 0, 57, '9'},
    {"shift 1", SDLK_1, SDL_SCANCODE_1, KMOD_LSHIFT, 49, '!'},
    {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 13, 13},
    {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 27, 27},
    {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 8, 8},
    {"tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, 9, 9},
    {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0, 16, 0},
    {"right ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0, 17, 0},
    {"left alt", SDLK_LALT, SDL_SCANCODE_LALT, 0, 18, 0},
    {"caps lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0, 20, 0},
    {"f1", SDLK_F1, SDL_SCANCODE_F1, 0, 112, 0},
    {"f12", SDLK_F12, SDL_SCANCODE_F12, 0, 123, 0},
    {"f15", SDLK_F15, SDL_SCANCODE_F15, 0, 126, 0},
    {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 37, 0},
    {"up", SDLK_UP, SDL_SCANCODE_UP, 0, 38, 0},
    {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, 39, 0},
    {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 40, 0},
    {"page up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, 33, 0},
    {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, 46, 127},
    {"grave", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0, 192, '`'},
    {"left bracket", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0, 219, '['},
    {"shift right bracket", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KMOD_LSHIFT, 221, '}'},
    {"apostrophe", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, 222, '\''},
    {"numpad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, NUM, 96, '0'},
    {"numpad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, NUM, 103, '7'},
    {"numpad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, NUM, 105, '9'},
    {"numpad *", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, NUM, 106, '*'},
    {"numpad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, 107, '+'},
    {"numpad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, NUM, 108, 13},
    {"numpad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, NUM, 109, '-'},
    {"numpad .", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, NUM, 110, '.'},
    {"numpad /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, NUM, 111, '/'},
    {"numpad 0 without num lock", SDLK_KP_0, SDL_SCANCODE_KP_0, 0, 45, 0},
    {"numpad 1 without num lock", SDLK_KP_1, SDL_SCANCODE_KP_1, 0, 35, 0},
    {"numpad 8 without num lock", SDLK_KP_8, SDL_SCANCODE_KP_8, 0, 38, 0},
    {"numpad . without num lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, 46, 0},
    // Other layouts: the letter typed decides letters, the position decides digits.
    {"azerty a on the q position", SDLK_a, SDL_SCANCODE_Q, 0, 65, 'a'},
    {"azerty q on the a position", SDLK_q, SDL_SCANCODE_A, 0, 81, 'q'},
    {"azerty m on the semicolon position", SDLK_m, SDL_SCANCODE_SEMICOLON, 0, 77, 'm'},
    {"azerty comma on the m position", SDLK_COMMA, SDL_SCANCODE_M, 0, 188, ','},
    {"azerty ampersand on the 1 position", SDLK_AMPERSAND, SDL_SCANCODE_1, 0, 49, '&'},
    {"russian letter on the q position", 0x439, SDL_SCANCODE_Q, 0, 81, 0x439},
};

TEST(KeyMap, GivesThePlatformCodeAndTypedCharacter) {
    for (const KeyCase& c : CASES) {
        SCOPED_TRACE(c.name);
        auto k = translateKey(c.sym, c.scancode, c.mod);
        // Guards the reads of k below; the first key that gives nothing ends the whole test.
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(k->keyCode, c.keyCode);
        EXPECT_EQ(k->charCode, c.charCode);
    }
}

TEST(KeyMap, TellsLeftRightAndNumericPadKeysApart) {
    // Locations: 1 for left, 2 for right, 3 for the numeric pad and 0 for the rest. The results
    // are read unchecked, so keys used here must be ones that map.
    EXPECT_EQ(translateKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0)->keyLocation, 1u);
    EXPECT_EQ(translateKey(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0)->keyLocation, 2u);
    EXPECT_EQ(translateKey(SDLK_KP_4, SDL_SCANCODE_KP_4, NUM)->keyLocation, 3u);
    EXPECT_EQ(translateKey(SDLK_a, SDL_SCANCODE_A, 0)->keyLocation, 0u);
}

TEST(KeyMap, DropsKeysWithoutACode) {
    // The pad's 0, 1, 8 and period turn into navigation keys when Num Lock is off; 5 has no such
    // second meaning.
    EXPECT_FALSE(translateKey(SDLK_KP_5, SDL_SCANCODE_KP_5, 0));  // the pad's 5 without Num Lock
    EXPECT_FALSE(translateKey(SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0));
    EXPECT_FALSE(translateKey(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0));
}

// The engine corrects some charCode_keyCode pairs that other back ends send; a real key of ours
// must never look like one of them.
bool looksLikeACorrectedPair(uint32_t charCode, uint32_t keyCode) {
    // A letter key that lost its character would match here: 65 with 0 does. F1 passes, since 112
    // lies outside these ranges.
    if (charCode == 0 &&
        ((keyCode >= 64 && keyCode <= 73) || (keyCode >= 80 && keyCode <= 90) || keyCode == 266))
        return true;
    // Covers 48 with 64 up to 57 with 73. The pad's digits stay clear, as 0 there is 48 with 96.
    if (charCode >= 48 && charCode <= 57 && keyCode == charCode + 16) return true;
    // The character comes first and the key code second, the reverse of KeyCase. For '+' the
    // listed pair is 43 with 270, while the pad's plus gives 43 with 107.
    static const std::set<std::pair<uint32_t, uint32_t>> pairs = {
        {123, 222}, {125, 187}, {126, 233}, {48, 224}, {49, 38}, {50, 233}, {51, 34},
        {52, 222},  {53, 40},   {54, 189},  {55, 232}, {56, 95}, {57, 231}, {42, 268},
        {43, 270},  {45, 269},  {46, 266},  {44, 266}, {47, 267}};
    return pairs.count({charCode, keyCode}) != 0;
}

TEST(KeyMap, EveryKeyOfTheDefaultLayoutGivesAUsableCode) {
    SDL_SetMainReady();  // the tests have their own main
    // SDL sets up its default keymap with the video subsystem, and the lookups by scancode below
    // read that keymap.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const uint16_t mods[] = {0, KMOD_LSHIFT, KMOD_CAPS, KMOD_NUM, KMOD_NUM | KMOD_RSHIFT, KMOD_LCTRL};
    int mapped = 0;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const SDL_Keycode sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
        for (uint16_t mod : mods) {
            auto k = translateKey(sym, sc, mod);
            // A refused key is allowed here; the count at the end keeps the test from passing
            // because everything was refused.
            if (!k) continue;
            ++mapped;
            SCOPED_TRACE(std::string(SDL_GetScancodeName(static_cast<SDL_Scancode>(sc))) + " mod " +
                         std::to_string(mod));
            EXPECT_GT(k->keyCode, 0u);
            EXPECT_LT(k->keyCode, 256u);
            const bool letterOrDigit =
                (k->keyCode >= 65 && k->keyCode <= 90) || (k->keyCode >= 48 && k->keyCode <= 57);
            // This holds under each modifier in the list, Ctrl included: a letter or digit without
            // a character fails.
            if (letterOrDigit) {
                EXPECT_NE(k->charCode, 0u);
            }
            EXPECT_FALSE(looksLikeACorrectedPair(k->charCode, k->keyCode))
                << k->charCode << "_" << k->keyCode;
        }
    }
    SDL_Quit();
    // mapped counts pairs of key and modifier, so the bound equals 100 keys that map under all six
    // modifier values.
    EXPECT_GT(mapped, 100 * 6);
}

}  // namespace
