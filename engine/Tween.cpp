/*
 * Runs a clock towards a target time, turns it into a progress value and sends events along the
 * way. update does not end a run itself: it raises _finish, and Tweener::updateTweens then calls
 * finish, which acts by the tween's type.
 */
#include "kestrune/engine/Tween.h"

#include <cmath>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Tweener.h"
#include "kestrune/engine/tweens/TweenEvent.h"

namespace kestrune {

Tween::Tween(double duration, TweenType type, platform::Listener complete, EaseFunction ease)
    : _type(type), _ease(std::move(ease)), _target(duration), _callback(std::move(complete)) {
    if (_callback) _callbackId = addEventListener(tweens::TweenEvent::FINISH, _callback);
}

void Tween::dispatch(const char* type) {
    tweens::TweenEvent event(type);
    dispatchEvent(event);
}

void Tween::update() {
    _time += Kes::fixed ? 1.0 : Kes::elapsed;
    _t = _time / _target;
    // Easing is left out at the two ends, so a run reaches exactly 1 whatever the ease function
    // returns there.
    if (_ease && _t > 0 && _t < 1) _t = _ease(_t);
    if (_time >= _target) {
        _t = 1;
        _finish = true;
    }
    dispatch(tweens::TweenEvent::UPDATE);
}

void Tween::start() {
    _time = 0;
    // A flag left over from an interrupted run must not end the new run after its first step.
    _finish = false;
    // A zero duration has no run to step through: FINISH goes out at once and START is not sent.
    if (_target == 0) {
        active = false;
        dispatch(tweens::TweenEvent::FINISH);
    } else {
        active = true;
        dispatch(tweens::TweenEvent::START);
    }
}

void Tween::finish() {
    // Leaving the owner's list may drop the last reference while this runs.
    auto self = weak_from_this().lock();
    switch (_type) {
        case TweenType::Persist:
            _time = _target;
            active = false;
            break;
        case TweenType::Looping:
            _time = std::fmod(_time, _target);
            _t = _time / _target;
            if (_ease && _t > 0 && _t < 1) _t = _ease(_t);
            start();
            break;
        case TweenType::OneShot:
            active = false;
            _time = _target;
            // A tween finished by hand may have no owner.
            if (_parent) _parent->removeTween(sharedAs<Tween>());
            break;
    }
    _finish = false;
    dispatch(tweens::TweenEvent::FINISH);
    // Removed after the dispatch above, so that the callback still hears this finish.
    if (_type == TweenType::OneShot && _callback)
        removeEventListener(tweens::TweenEvent::FINISH, _callbackId);
}

void Tween::cancel() {
    active = false;
    if (_parent) _parent->removeTween(sharedAs<Tween>());
}

double Tween::get_percent() const { return _time / _target; }

double Tween::set_percent(double value) {
    _time = _target * value;
    return _time;
}

}  // namespace kestrune
