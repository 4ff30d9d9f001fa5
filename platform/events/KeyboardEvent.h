#pragma once
// A key going down or up. keyCode is the platform's key code (65..90 for A..Z by the letter the
// key types, 48..57 for the digits, 32 for space, ...); charCode the character it types (0 for
// keys that type nothing).
#include <cstdint>

#include "kestrune/platform/events/Event.h"

namespace platform {

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(std::string type_, uint32_t charCode_ = 0, uint32_t keyCode_ = 0, uint32_t keyLocation_ = 0,
                  bool ctrl = false, bool alt = false, bool shift = false)
        : Event(std::move(type_), true, false),
          charCode(charCode_),
          keyCode(keyCode_),
          keyLocation(keyLocation_),
          ctrlKey(ctrl),
          altKey(alt),
          shiftKey(shift) {}

    uint32_t charCode;
    uint32_t keyCode;
    uint32_t keyLocation;  // 0 standard, 1 left, 2 right, 3 numeric pad
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
};

}  // namespace platform
