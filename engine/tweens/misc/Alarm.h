#pragma once
// A tween that only measures time and runs its completion callback when the time is up.
#include "kestrune/engine/Tween.h"

namespace kestrune::tweens::misc {

class Alarm : public Tween {
public:
    explicit Alarm(double duration, platform::Listener complete = nullptr,
                   TweenType type = TweenType::Persist)
        : Tween(duration, type, std::move(complete)) {}

    // A new duration and a new run from time 0.
    virtual void reset(double duration);
    // In the tween's time unit: seconds, or frames while Kes::fixed.
    virtual double get_elapsed() const { return _time; }
    virtual double get_duration() const { return _target; }
    virtual double get_remaining() const { return _target - _time; }
};

}  // namespace kestrune::tweens::misc
