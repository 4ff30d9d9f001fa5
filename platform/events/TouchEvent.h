#pragma once
// A finger touching, moving on or leaving the screen, in stage pixels.
#include <cstdint>

#include "kestrune/platform/events/Event.h"

namespace platform {

class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";

    TouchEvent(std::string type_, int32_t touchPointID_ = 0, double stageX_ = 0, double stageY_ = 0)
        : Event(std::move(type_), true, false),
          touchPointID(touchPointID_),
          stageX(stageX_),
          stageY(stageY_) {}

    int32_t touchPointID;  // the same for every event of one touch
    double stageX;
    double stageY;
};

}  // namespace platform
