#pragma once
// A game controller's axis, ball, hat or button changing. device is a small stable number per
// controller; axis holds the values of all its axes (-1..1) on an axis event.
#include <cstdint>
#include <vector>

#include "kestrune/platform/events/Event.h"

namespace platform {

class JoystickEvent : public Event {
public:
    static constexpr const char* AXIS_MOVE = "axisMove";
    static constexpr const char* BALL_MOVE = "ballMove";
    static constexpr const char* BUTTON_DOWN = "buttonDown";
    static constexpr const char* BUTTON_UP = "buttonUp";
    static constexpr const char* HAT_MOVE = "hatMove";

    explicit JoystickEvent(std::string type_, int32_t device_ = 0, int32_t id_ = 0, double x_ = 0,
                           double y_ = 0)
        : Event(std::move(type_), false, false), device(device_), id(id_), x(x_), y(y_) {}

    int32_t device;
    int32_t id;  // button number
    double x;    // ball or hat
    double y;
    std::vector<double> axis;
};

}  // namespace platform
