/*
 * Translates an SDL key press into a key code, the character it types and its location on the
 * keyboard. translateKey tries its rules from the layout's Latin letters to the key's physical
 * position, and the first match wins. The helpers hold no state: some look at the keycode, which
 * follows the layout, others at the scancode, which names the position. In their results a code of
 * 0 means no match and a character of 0 means that nothing is typed.
 */
#include "kestrune/platform/sdl/KeyMap.h"

#include <SDL2/SDL_keyboard.h>

namespace platform {

namespace {

// Tells apart keys that share a code: both Shift keys give 16 and differ only in location.
constexpr uint32_t LOC_STANDARD = 0;
constexpr uint32_t LOC_LEFT = 1;
constexpr uint32_t LOC_RIGHT = 2;
constexpr uint32_t LOC_NUMPAD = 3;

// Codes of the punctuation keys, by the unshifted character of a US keyboard.
uint32_t punctuationCode(int32_t c) {
    // Takes the keycode, so it finds punctuation wherever the layout puts it. The codes must agree
    // with those in punctuationByPosition.
    switch (c) {
        case ';':
            return 186;
        case '=':
            return 187;
        case ',':
            return 188;
        case '-':
            return 189;
        case '.':
            return 190;
        case '/':
            return 191;
        case '`':
            return 192;
        case '[':
            return 219;
        case '\\':
            return 220;
        case ']':
            return 221;
        case '\'':
            return 222;
        default:
            return 0;
    }
}

// The character a printable key types with shift held; the shifted symbols follow the US
// layout, since key events carry only the unshifted character.
uint32_t shifted(int32_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 'A');
    // The strings pair up by index: '1' at 0 gives '!', '/' at 19 gives '?'. The loop ends with
    // the first string, so a new pair must go into both at the same place.
    static constexpr const char* from = "1234567890-=[]\\;',./`";
    static constexpr const char* to = "!@#$%^&*()_+{}|:\"<>?~";
    for (int i = 0; from[i]; ++i) {
        if (from[i] == c) return static_cast<uint32_t>(to[i]);
    }
    // Characters without a pair, such as a space or an accented letter, stay as they are.
    return static_cast<uint32_t>(c);
}

bool printable(int32_t sym) {
    // SDL keycodes of printable keys are their (unshifted) code points; the others carry the
    // scancode mask.
    return sym >= 32 && sym != 127 && (sym & SDLK_SCANCODE_MASK) == 0;
}

// The character for the current modifiers, or 0 for a key that is not printable; translateKey then
// puts the digit or letter of the position in its place where it has one.
uint32_t typed(int32_t sym, uint16_t mod) {
    if (!printable(sym)) return 0;
    bool shift = (mod & KMOD_SHIFT) != 0;
    if (sym >= 'a' && sym <= 'z') {
        // Shift and Caps Lock cancel out: with both on, the A key types 'a'.
        bool upper = shift != ((mod & KMOD_CAPS) != 0);
        return upper ? static_cast<uint32_t>(sym - 'a' + 'A') : static_cast<uint32_t>(sym);
    }
    // Caps Lock does not count here: with it on, the 1 key still types '1'.
    return shift ? shifted(sym) : static_cast<uint32_t>(sym);
}

std::optional<KeyInfo> numpad(int32_t scancode, uint16_t mod) {
    bool numLock = (mod & KMOD_NUM) != 0;
    auto key = [](uint32_t code, uint32_t ch) { return KeyInfo{code, ch, LOC_NUMPAD}; };
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
        // SDL orders the pad digits 1..9, 0.
        int digit = scancode == SDL_SCANCODE_KP_0 ? 0 : scancode - SDL_SCANCODE_KP_1 + 1;
        // Keypad 7 gives code 103 and the character '7'.
        if (numLock) return key(96 + digit, '0' + digit);
        // Without Num Lock the pad is a second set of navigation keys; 5 does nothing.
        static constexpr uint32_t nav[10] = {45, 35, 40, 34, 37, 0, 39, 36, 38, 33};
        // The table is indexed by digit: keypad 7 gives 36, the same code as Home in special(),
        // and only the location differs.
        if (nav[digit] == 0) return std::nullopt;
        return key(nav[digit], 0);
    }
    switch (scancode) {
        case SDL_SCANCODE_KP_PERIOD:
            // Without Num Lock this shares code 46 with Delete, but carries no character where
            // Delete carries 127.
            return numLock ? key(110, '.') : key(46, 0);
        case SDL_SCANCODE_KP_MULTIPLY:
            return key(106, '*');
        case SDL_SCANCODE_KP_PLUS:
            return key(107, '+');
        case SDL_SCANCODE_KP_ENTER:
            // Types the same 13 as Return, but has its own code.
            return key(108, 13);
        case SDL_SCANCODE_KP_MINUS:
            return key(109, '-');
        case SDL_SCANCODE_KP_DIVIDE:
            return key(111, '/');
        default:
            return std::nullopt;
    }
}

// Keys that type nothing (or a control character), by position; a table of cases.
std::optional<KeyInfo> special(int32_t scancode) {
    auto key = [](uint32_t code, uint32_t ch = 0, uint32_t loc = LOC_STANDARD) {
        return KeyInfo{code, ch, loc};
    };
    // Two ranges, because SDL's scancodes for F12 and F13 are not adjacent although the codes are:
    // F12 gives 123 and F13 gives 124.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return key(112 + (scancode - SDL_SCANCODE_F1));
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F15)
        return key(124 + (scancode - SDL_SCANCODE_F13));
    switch (scancode) {
        case SDL_SCANCODE_BACKSPACE:
            return key(8, 8);
        case SDL_SCANCODE_TAB:
            return key(9, 9);
        case SDL_SCANCODE_RETURN:
            return key(13, 13);
        case SDL_SCANCODE_ESCAPE:
            return key(27, 27);
        case SDL_SCANCODE_SPACE:
            return key(32, ' ');
        case SDL_SCANCODE_LSHIFT:
            return key(16, 0, LOC_LEFT);
        case SDL_SCANCODE_RSHIFT:
            return key(16, 0, LOC_RIGHT);
        case SDL_SCANCODE_LCTRL:
            return key(17, 0, LOC_LEFT);
        case SDL_SCANCODE_RCTRL:
            return key(17, 0, LOC_RIGHT);
        case SDL_SCANCODE_LALT:
            return key(18, 0, LOC_LEFT);
        case SDL_SCANCODE_RALT:
            return key(18, 0, LOC_RIGHT);
        case SDL_SCANCODE_LGUI:
            return key(15, 0, LOC_LEFT);
        case SDL_SCANCODE_RGUI:
            return key(15, 0, LOC_RIGHT);
        case SDL_SCANCODE_PAUSE:
            return key(19);
        case SDL_SCANCODE_CAPSLOCK:
            return key(20);
        case SDL_SCANCODE_PAGEUP:
            return key(33);
        case SDL_SCANCODE_PAGEDOWN:
            return key(34);
        case SDL_SCANCODE_END:
            return key(35);
        case SDL_SCANCODE_HOME:
            return key(36);
        case SDL_SCANCODE_LEFT:
            return key(37);
        case SDL_SCANCODE_UP:
            return key(38);
        case SDL_SCANCODE_RIGHT:
            return key(39);
        case SDL_SCANCODE_DOWN:
            return key(40);
        case SDL_SCANCODE_INSERT:
            return key(45);
        case SDL_SCANCODE_DELETE:
            return key(46, 127);
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return key(144, 0, LOC_NUMPAD);
        case SDL_SCANCODE_SCROLLLOCK:
            return key(145);
        default:
            return std::nullopt;
    }
}

// The same codes as punctuationCode, but by where the key sits, so they hold even when the layout
// types something else there.
uint32_t punctuationByPosition(int32_t scancode) {
    switch (scancode) {
        case SDL_SCANCODE_SEMICOLON:
            return 186;
        case SDL_SCANCODE_EQUALS:
            return 187;
        case SDL_SCANCODE_COMMA:
            return 188;
        case SDL_SCANCODE_MINUS:
            return 189;
        case SDL_SCANCODE_PERIOD:
            return 190;
        case SDL_SCANCODE_SLASH:
            return 191;
        case SDL_SCANCODE_GRAVE:
            return 192;
        case SDL_SCANCODE_LEFTBRACKET:
            return 219;
        case SDL_SCANCODE_BACKSLASH:
            return 220;
        // The extra key of ISO keyboards shares the backslash code, so the code alone does not
        // tell the two apart.
        case SDL_SCANCODE_NONUSBACKSLASH:
            return 220;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 221;
        case SDL_SCANCODE_APOSTROPHE:
            return 222;
        default:
            return 0;
    }
}

}  // namespace

// The letter rule must stay first. On a French layout M sits at the semicolon position and has to
// give 77, not that position's 186. The result is empty when no rule knows the key.
std::optional<KeyInfo> translateKey(int32_t sym, int32_t scancode, uint16_t mod) {
    // A Latin letter, wherever the layout puts it.
    if (sym >= 'a' && sym <= 'z')
        return KeyInfo{static_cast<uint32_t>(sym - 'a' + 'A'), typed(sym, mod), LOC_STANDARD};

    // The top row goes by position: the French 1 key types '&' without shift, yet its code is 49,
    // that of '1'.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        int digit = scancode == SDL_SCANCODE_0 ? 0 : scancode - SDL_SCANCODE_1 + 1;
        uint32_t ch = typed(sym, mod);
        // When the keycode is not printable, the digit itself stands in as the character.
        return KeyInfo{static_cast<uint32_t>('0' + digit), ch ? ch : static_cast<uint32_t>('0' + digit),
                       LOC_STANDARD};
    }

    if (auto k = numpad(scancode, mod)) return k;
    if (auto k = special(scancode)) return k;

    // The code comes from the position and the character from the layout: a German ö gives code
    // 186 and types ö.
    if (uint32_t code = punctuationByPosition(scancode)) return KeyInfo{code, typed(sym, mod), LOC_STANDARD};

    // On Dvorak the Q position types an apostrophe and gives 222; on a Russian layout the A
    // position types ф and gives 65.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // A letter position whose key types something else: punctuation on layouts that move
        // it there, or a non-Latin letter, which keeps the position's letter code.
        if (uint32_t code = punctuationCode(sym)) return KeyInfo{code, typed(sym, mod), LOC_STANDARD};
        uint32_t letter = static_cast<uint32_t>('A' + (scancode - SDL_SCANCODE_A));
        uint32_t ch = typed(sym, mod);
        // Without a printable keycode the character is the capital letter, whatever the modifiers.
        return KeyInfo{letter, ch ? ch : letter, LOC_STANDARD};
    }
    // Reached by keys such as F16, and by keypad 5 without Num Lock, which no later rule picks up.
    return std::nullopt;
}

}  // namespace platform
