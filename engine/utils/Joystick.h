#pragma once
// The state of one game controller as its events describe it: buttons, axes, a hat, a ball,
// and whether anything was heard from it in the last three seconds. Input creates one per
// device number and writes into it.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/utils/JoyButtonState.h"
#include "platform/geom/Point.h"

namespace kestrune::utils {

class Joystick {
public:
    Joystick() = default;
    virtual ~Joystick() = default;

    std::map<int32_t, JoyButtonState> buttons;  // buttons never seen are absent
    std::vector<double> axis;                   // replaced whole by each axis event
    platform::Point hat;
    platform::Point ball;
    // Magnitude below which an axis, hat or ball value counts as 0.
    static constexpr double deadZone = 0.15;

    double _timeout = 0;  // seconds left before the device counts as disconnected; may go below 0

    virtual bool get_connected() const { return _timeout > 0; }
    // True restarts the three-second timeout.
    virtual bool set_connected(bool value) {
        _timeout = value ? 3 : 0;
        return value;
    }

    // Ages the timeout by Kes.elapsed and ends the one-frame button states.
    virtual void update();
};

}  // namespace kestrune::utils
