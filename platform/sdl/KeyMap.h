#pragma once
// Turns an SDL key event (keycode, scancode, modifier state) into the platform's key code and
// typed character. Letters go by the letter the key types on the current layout, digits and
// punctuation by their position, so the same physical keys work on every layout.
#include <cstdint>
#include <optional>

namespace platform {

struct KeyInfo {
    uint32_t keyCode = 0;
    uint32_t charCode = 0;     // 0 for keys that type nothing
    uint32_t keyLocation = 0;  // 0 standard, 1 left, 2 right, 3 numeric pad
};

// sym is an SDL_Keycode, scancode an SDL_Scancode, mod an SDL_Keymod bit set. Keys without a
// platform code give nothing and are not delivered.
std::optional<KeyInfo> translateKey(int32_t sym, int32_t scancode, uint16_t mod);

}  // namespace platform
