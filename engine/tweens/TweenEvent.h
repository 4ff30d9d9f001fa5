#pragma once
// The event a tween sends at the start of a run, at every step and at the end of a run. The
// tween is the event's target.
#include <string>

#include "kestrune/platform/events/Event.h"

namespace kestrune::tweens {

class TweenEvent : public platform::Event {
public:
    static constexpr const char* START = "start";
    static constexpr const char* UPDATE = "update";
    static constexpr const char* FINISH = "finish";

    explicit TweenEvent(std::string type_, bool bubbles_ = false, bool cancelable_ = false)
        : platform::Event(std::move(type_), bubbles_, cancelable_) {}
};

}  // namespace kestrune::tweens
