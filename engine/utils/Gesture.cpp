/*
 * Recognises gestures with a small state machine that takes one step per call of update. A step
 * first ages the records in gestures, then counts the touches still down, then hands over to the
 * function for the current mode, which may change the mode and start or end records. Input::update
 * drives it after ageing the touches and before removing the ended ones, so a lifted finger's time
 * and place can still be read here. Other code learns the outcome through check, pressed, released
 * and get.
 */
#include "kestrune/engine/utils/Gesture.h"

#include <algorithm>
#include <cmath>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/utils/Input.h"

namespace kestrune::utils {

double Gesture::longPressTime = 0.5;
double Gesture::doubleTapTime = 0.5;
double Gesture::deadZone = 5;
bool Gesture::enabled = false;
std::optional<GestureMode> Gesture::mode;
std::map<int32_t, std::shared_ptr<GestureType>> Gesture::gestures;
double Gesture::_lastTap = 0;

namespace {

double span(double ax, double ay, double bx, double by) {
    return std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
}

double moved(const Touch& t) { return span(t.startX, t.startY, t.x, t.y); }

}  // namespace

void Gesture::initStatics() {
    longPressTime = 0.5;
    doubleTapTime = 0.5;
    deadZone = 5;
    enabled = false;
    mode.reset();
    gestures.clear();
    _lastTap = 0;
}

// Sets state only. The steps come from Input::update, which makes them while enabled is true and
// touch is supported.
void Gesture::enable() {
    mode = GestureMode::READY;
    enabled = true;
}

std::shared_ptr<Touch> Gesture::getTouch(const std::map<int32_t, std::shared_ptr<Touch>>& touches,
                                         const std::vector<int32_t>& touchOrder, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= touchOrder.size()) return nullptr;
    auto found = touches.find(touchOrder[static_cast<size_t>(index)]);
    return found != touches.end() ? found->second : nullptr;
}

bool Gesture::check(int32_t type) {
    auto found = gestures.find(type);
    return found != gestures.end() && found->second->active;
}

bool Gesture::pressed(int32_t type) {
    auto found = gestures.find(type);
    return found != gestures.end() && found->second->pressed;
}

bool Gesture::released(int32_t type) {
    auto found = gestures.find(type);
    return found != gestures.end() && found->second->released;
}

std::shared_ptr<GestureType> Gesture::get(int32_t type) {
    auto found = gestures.find(type);
    return found != gestures.end() && found->second->active ? found->second : nullptr;
}

// Makes the record on first use. The queries above use find instead, so asking about a kind does
// not create one.
GestureType& Gesture::record(int32_t type) {
    std::shared_ptr<GestureType>& g = gestures[type];
    if (!g) g = std::make_shared<GestureType>();
    return *g;
}

void Gesture::start(int32_t type, double x, double y) {
    GestureType& g = record(type);
    // An ended record stays active until update resets it, so the same kind cannot start again
    // before then.
    if (!g.active) g.start(x, y);
}

void Gesture::finish(int32_t type) { record(type).release(); }

void Gesture::finishAll() {
    for (auto& [type, g] : gestures) {
        if (g->active) g->release();
    }
}

void Gesture::update() {
    if (!mode) return;  // never enabled
    const auto& touches = Input::_touches;
    std::vector<int32_t>& order = Input::_touchOrder;

    // Runs before the mode step, so the flags set below last until the next call instead of being
    // cleared at once.
    for (auto& [type, g] : gestures) g->update();

    int32_t count = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        auto found = touches.find(order[i]);
        if (found == touches.end()) {
            // The id that moves up into this place waits for the next frame.
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A released touch whose time is still 0 counts as down. A finger that lands and lifts
        // between two steps therefore still takes READY to SINGLE_TOUCH, from where it can end as
        // a tap.
        if (!found->second->released || found->second->time == 0) ++count;
    }

    if (_lastTap > 0) {
        // The window shrinks by the share of doubleTapTime that has passed: with 0.5 s and a frame
        // of 0.1 s it drops by 0.2, from 1 to 0.8.
        _lastTap -= Kes::elapsed / doubleTapTime;
        if (_lastTap < 0) _lastTap = 0;
    }

    // The raw pointers outlive the temporary shared pointers because Input::_touches still owns
    // the touches, and no mode step changes that map.
    const Touch* first = getTouch(touches, order, 0).get();
    const Touch* second = getTouch(touches, order, 1).get();
    switch (*mode) {
        case GestureMode::READY:
            updateReady(count);
            break;
        case GestureMode::SINGLE_TOUCH:
            updateSingleTouch(count, first);
            break;
        case GestureMode::SINGLE_MOVE:
            updateSingleMove(count, first, second);
            break;
        case GestureMode::MULTI_TOUCH:
            updateMultiTouch(count, first, second);
            break;
        case GestureMode::MULTI_MOVE:
        case GestureMode::FINISHED:
            // Ends everything itself once no touch is left.
            updateFinished(count);
            return;
    }
    // A tap started in the step above is ended here at once, so its record has pressed and
    // released set together.
    if (count == 0) finishAll();
}

void Gesture::updateReady(int32_t count) {
    if (count == 1) mode = GestureMode::SINGLE_TOUCH;
    if (count >= 2) mode = GestureMode::MULTI_TOUCH;
}

// One touch down: it becomes a tap, a double tap or a long press when it ends, a long press when
// held still long enough, a move once it strays past the dead zone.
void Gesture::updateSingleTouch(int32_t count, const Touch* first) {
    if (count == 0) {
        mode = GestureMode::READY;
        // The ended touch is still stored: Input removes it after this step.
        if (!first) return;
        int32_t kind = first->time < longPressTime ? TAP : LONG_PRESS;
        // With the default times, a touch lifted after 0.2 s is a tap and sets _lastTap to 1. A
        // second short touch lifted 0.3 s later finds about 0.4 left and becomes a double tap,
        // which does not refill the window.
        if (kind == TAP && _lastTap > 0) kind = DOUBLE_TAP;
        // A long press that already began while the finger was held is not started again when it
        // lifts.
        if (!check(kind)) {
            start(kind, first->x, first->y);
            if (kind == TAP) _lastTap = 1;
        }
    } else if (count == 1) {
        if (!first) return;
        // Changes the mode only; the move record starts on the next step. A long press already
        // active stays so until the touches end.
        if (moved(*first) > deadZone) {
            mode = GestureMode::SINGLE_MOVE;
        } else if (first->time >= longPressTime && !check(LONG_PRESS)) {
            start(LONG_PRESS, first->x, first->y);
        }
    } else {
        mode = GestureMode::MULTI_TOUCH;
    }
}

// A moving touch: the move follows it; a second finger meanwhile makes a two-finger tap.
void Gesture::updateSingleMove(int32_t count, const Touch* first, const Touch* second) {
    if (count == 0) {
        mode = GestureMode::READY;
    } else if (first) {
        // The move begins where the finger landed, not where it left the dead zone, and its
        // magnitude is the straight distance from there, not the path length.
        if (!check(MOVE)) start(MOVE, first->startX, first->startY);
        GestureType& move = record(MOVE);
        move.x2 = first->x;
        move.y2 = first->y;
        move.magnitude = moved(*first);
    }
    if (count >= 2) {
        // The mode stays SINGLE_MOVE, so a second finger that joins a move does not lead to a
        // pinch.
        if (second) start(TWO_FINGER_TAP, second->x, second->y);
    } else if (check(TWO_FINGER_TAP)) {
        finish(TWO_FINGER_TAP);
    }
}

// Two touches: a pinch once both move; lifting them without a pinch is a two-finger tap.
void Gesture::updateMultiTouch(int32_t count, const Touch* first, const Touch* second) {
    if (count >= 2) {
        if (first && second && moved(*first) > deadZone && moved(*second) > deadZone) {
            if (!check(PINCH)) {
                start(PINCH, (first->startX + second->startX) / 2, (first->startY + second->startY) / 2);
            }
            // Start span over current span: fingers that go from 100 apart to 200 give 0.5, and
            // from 100 to 50 give 2.
            record(PINCH).magnitude = span(first->startX, first->startY, second->startX, second->startY) /
                                      span(first->x, first->y, second->x, second->y);
        }
    } else {
        // With one finger left, FINISHED waits for it to lift, so that it is not taken for a new
        // single touch.
        mode = count == 1 ? GestureMode::FINISHED : GestureMode::READY;
        if (!check(PINCH) && first && second) {
            start(TWO_FINGER_TAP, (first->startX + second->startX) / 2, (first->startY + second->startY) / 2);
        }
        finishAll();
    }
}

void Gesture::updateFinished(int32_t count) {
    if (count == 0) {
        mode = GestureMode::READY;
        finishAll();
    }
}

}  // namespace kestrune::utils
