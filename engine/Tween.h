#pragma once
// A timed progress value from 0 to 1, optionally eased, that reports its start, each step and its
// end as TweenEvents. Time is seconds of Kes::elapsed, or frames while Kes::fixed. A tween is
// shared: its owner's list holds it while it is listed; _parent is a plain back pointer.
#include <cstdint>
#include <functional>
#include <memory>

#include "kestrune/engine/TweenType.h"
#include "kestrune/platform/events/EventDispatcher.h"

namespace kestrune {

class Tweener;

using EaseFunction = std::function<double(double)>;

class Tween : public platform::EventDispatcher {
public:
    // complete becomes a "finish" listener; a OneShot tween drops it after its first finish.
    explicit Tween(double duration, TweenType type = TweenType::Persist,
                   platform::Listener complete = nullptr, EaseFunction ease = nullptr);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    ~Tween() override = default;

    bool active = false;

    // One step: seconds of Kes::elapsed, or one frame while Kes::fixed.
    virtual void update();
    virtual void start();
    virtual void finish();
    // Stops and unlists the tween without any event.
    virtual void cancel();
    virtual double get_percent() const;
    virtual double set_percent(double value);
    virtual double get_scale() const { return _t; }

protected:
    friend class Tweener;

    void dispatch(const char* type);

    TweenType _type;
    EaseFunction _ease;
    double _t = 0;
    double _time = 0;
    double _target;
    platform::Listener _callback;
    platform::ListenerId _callbackId = 0;
    bool _finish = false;

    // The owner's bookkeeping. _listing tells one stay in a list from a later one (see
    // Tweener::updateTweens).
    Tweener* _parent = nullptr;
    Tween* _prev = nullptr;
    std::shared_ptr<Tween> _next;
    uint64_t _listing = 0;
};

}  // namespace kestrune
