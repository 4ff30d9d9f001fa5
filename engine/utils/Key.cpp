/*
 * Turns a key code into a display name by trying rules in order: the any-key code, the letter,
 * function key and numpad digit ranges, a table of fixed names, and last the code read as a
 * Unicode character. The character rule must stay last, because it accepts nearly every
 * non-negative code and would hide the names before it.
 */
#include "kestrune/engine/utils/Key.h"

namespace kestrune::utils {

namespace {

std::string utf8(int32_t c) {
    // Negative codes and codes beyond Unicode (or in the surrogate range) name no character.
    if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return "";
    auto u = static_cast<uint32_t>(c);
    std::string s;
    if (u < 0x80) {
        // Zero passes the check above and gives a string holding one NUL byte, not an empty
        // string.
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        // 0xE9 shows the split: the top bits give 0xC3 and the low six bits 0xA9.
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (u >> 18));
        s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

// Null means the code has no fixed name, which lets nameOfKey fall through to the character rule.
// The square brackets are named by the curly characters.
const char* fixedName(int32_t code) {
    // clang-format off
    switch (code) {
        case Key::LEFT: return "LEFT";
        case Key::UP: return "UP";
        case Key::RIGHT: return "RIGHT";
        case Key::DOWN: return "DOWN";
        case Key::LEFT_SQUARE_BRACKET: return "{";
        case Key::RIGHT_SQUARE_BRACKET: return "}";
        case Key::TILDE: return "~";
        case Key::ENTER: return "ENTER";
        case Key::CONTROL: return "CONTROL";
        case Key::SPACE: return "SPACE";
        case Key::SHIFT: return "SHIFT";
        case Key::BACKSPACE: return "BACKSPACE";
        case Key::CAPS_LOCK: return "CAPS LOCK";
        case Key::DELETE: return "DELETE";
        case Key::END: return "END";
        case Key::ESCAPE: return "ESCAPE";
        case Key::HOME: return "HOME";
        case Key::INSERT: return "INSERT";
        case Key::TAB: return "TAB";
        case Key::PAGE_DOWN: return "PAGE DOWN";
        case Key::PAGE_UP: return "PAGE UP";
        case Key::NUMPAD_ADD: return "NUMPAD ADD";
        case Key::NUMPAD_DECIMAL: return "NUMPAD DECIMAL";
        case Key::NUMPAD_DIVIDE: return "NUMPAD DIVIDE";
        case Key::NUMPAD_ENTER: return "NUMPAD ENTER";
        case Key::NUMPAD_MULTIPLY: return "NUMPAD MULTIPLY";
        case Key::NUMPAD_SUBTRACT: return "NUMPAD SUBTRACT";
        default: return nullptr;
    }
    // clang-format on
}

}  // namespace

std::string Key::nameOfKey(int32_t code) {
    if (code == ANY) return "";
    // Letter codes equal their upper-case ASCII characters, so 65 gives "A".
    if (code >= A && code <= Z) return std::string(1, static_cast<char>(code));
    // Appended rather than "F" + ...: g++ 12 at -O3 sees an overlapping copy in the inserting
    // operator+ that cannot happen (-Wrestrict), and warnings are errors.
    if (code >= F1 && code <= F15) return std::string("F").append(std::to_string(code - 111));
    // Code 96 gives digit 0 and 105 gives 9.
    if (code >= NUMPAD_0 && code <= NUMPAD_9) return std::string("NUMPAD ").append(std::to_string(code - 96));
    if (const char* name = fixedName(code)) return name;
    return utf8(code);
}

}  // namespace kestrune::utils
