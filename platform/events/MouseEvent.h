/*
 * Carries a mouse event's position, wheel steps, and button and modifier state to listeners.
 */
#pragma once
// A mouse button, move or wheel event, in stage pixels.
#include <cstdint>

#include "kestrune/platform/events/Event.h"

namespace platform {

class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
    static constexpr const char* CLICK = "click";

    // Mouse events bubble but are not cancelable, so preventDefault has no effect on them. The
    // local position starts equal to the stage position: with stageX 40 and stageY 25, localX is
    // 40 and localY 25 until they are overwritten.
    explicit MouseEvent(std::string type_, double stageX_ = 0, double stageY_ = 0, int32_t delta_ = 0)
        : Event(std::move(type_), true, false),
          stageX(stageX_),
          stageY(stageY_),
          localX(stageX_),
          localY(stageY_),
          delta(delta_) {}

    double stageX;
    double stageY;
    double localX;
    double localY;
    int32_t delta;  // wheel steps, positive away from the user
    // The constructor does not take these flags; they stay false unless set on the finished event.
    bool buttonDown = false;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
};

}  // namespace platform
