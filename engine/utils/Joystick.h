#pragma once
// The state of one game controller as its events describe it: buttons, axes, a hat, a ball,
// and whether anything was heard from it in the last three seconds. Input creates one per
// device number, writes into it and ages it once a frame.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "kestrune/engine/utils/JoyButtonState.h"
#include "kestrune/platform/geom/Point.h"

namespace kestrune::utils {

class Joystick {
public:
    Joystick() = default;
    virtual ~Joystick() = default;

    std::map<int32_t, JoyButtonState> buttons;  // buttons never seen are absent
    std::vector<double> axis;                   // replaced whole by each axis event
    platform::Point hat;
    platform::Point ball;
    double _timeout = 0;  // seconds left before the device counts as disconnected; may go below 0

    // Magnitude below which an axis, hat or ball value counts as 0.
    static double deadZone;

    // Ages the timeout by Kes.elapsed and ends the one-frame button states.
    virtual void update();
    // Went down / went up since the last update; without a button, any stored button.
    virtual bool pressed(std::optional<int32_t> button = std::nullopt) const;
    virtual bool released(std::optional<int32_t> button = std::nullopt) const;
    // Held (down, or went down this frame); without a button, any stored button.
    virtual bool check(std::optional<int32_t> button = std::nullopt) const;
    // The axis value, 0 inside the dead zone or for an axis the device has not reported.
    virtual double getAxis(int32_t a) const;

    virtual bool get_connected() const { return _timeout > 0; }
    // True restarts the three-second timeout, false ends it.
    virtual bool set_connected(bool value);

    static void initStatics() { deadZone = 0.15; }

private:
    bool any(std::optional<int32_t> button, bool (*rule)(JoyButtonState)) const;
};

}  // namespace kestrune::utils
