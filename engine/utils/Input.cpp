/*
 * Collects keyboard, mouse, touch and joystick events from the stage into static state that other
 * code can ask about. After enable, the handlers record what is held and what changed since the
 * last update; check, pressed and released read that for a key code or for a name given to define.
 * update then wipes the one-frame marks, steps the joysticks and touches, and runs Gesture, so
 * code that asks about presses has to do so before update is called.
 */
#include "kestrune/engine/utils/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/utils/Gesture.h"
#include "kestrune/engine/utils/Key.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/Float.h"
#include "kestrune/platform/ui/Multitouch.h"

namespace kestrune::utils {

std::string Input::keyString;
int32_t Input::lastKey = 0;
bool Input::mouseDown = false;
bool Input::mouseUp = false;
bool Input::mousePressed = false;
bool Input::mouseReleased = false;
bool Input::rightMouseDown = false;
bool Input::rightMouseUp = false;
bool Input::rightMousePressed = false;
bool Input::rightMouseReleased = false;
bool Input::middleMouseDown = false;
bool Input::middleMouseUp = false;
bool Input::middleMousePressed = false;
bool Input::middleMouseReleased = false;
bool Input::mouseWheel = false;
bool Input::multiTouchSupported = false;
int32_t Input::kKeyStringMax = 100;
bool Input::_enabled = false;
std::unordered_map<int32_t, bool> Input::_key;
// The number of true entries in _key. The key handlers change both together, and only when a key
// really flips, so a query for any key need not search the map.
int32_t Input::_keyNum = 0;
// Only the first _pressNum entries count; the rest are spare slots kept for reuse. _release and
// _releaseNum work the same way.
std::vector<int32_t> Input::_press;
int32_t Input::_pressNum = 0;
std::vector<int32_t> Input::_release;
int32_t Input::_releaseNum = 0;
int32_t Input::_mouseWheelDelta = 0;
std::map<int32_t, std::shared_ptr<Touch>> Input::_touches;
std::vector<int32_t> Input::_touchOrder;
std::map<int32_t, std::shared_ptr<Joystick>> Input::_joysticks;
std::unordered_map<std::string, std::vector<int32_t>> Input::_control;
// Maps the text "charCode_keyCode" to the key code to use instead, where -1 means the key is
// ignored.
std::unordered_map<std::string, int32_t> Input::_nativeCorrection;

namespace {

// A stage listener that hands the event on when it is of the kind the handler reads.
template <class E, void (*Handler)(E&)>
void deliver(platform::Event& e) {
    // The handler is a template argument, so each pairing becomes a plain function that fits the
    // function pointer listen takes.
    if (auto* typed = dynamic_cast<E*>(&e)) Handler(*typed);
}

void append(std::vector<int32_t>& list, int32_t& used, int32_t code) {
    // The array keeps its length across frames; only a new high-water mark grows it.
    if (static_cast<size_t>(used) < list.size()) {
        list[static_cast<size_t>(used)] = code;
    } else {
        list.push_back(code);
    }
    ++used;
}

bool among(const std::vector<int32_t>& list, int32_t used, int32_t code) {
    // Stops at the used length, so spare slots are not searched.
    return std::find(list.begin(), list.begin() + used, code) != list.begin() + used;
}

double outsideDeadZone(double v) { return std::fabs(v) < Joystick::deadZone ? 0 : v; }

}  // namespace

// Clears the recorded state and _enabled, but does not take the listeners that enable added off
// the stage.
void Input::initStatics() {
    keyString.clear();
    lastKey = 0;
    mouseDown = mouseUp = mousePressed = mouseReleased = false;
    rightMouseDown = rightMouseUp = rightMousePressed = rightMouseReleased = false;
    middleMouseDown = middleMouseUp = middleMousePressed = middleMouseReleased = false;
    mouseWheel = false;
    multiTouchSupported = false;
    kKeyStringMax = 100;
    _enabled = false;
    _key.clear();
    _keyNum = 0;
    _press.clear();
    _pressNum = 0;
    _release.clear();
    _releaseNum = 0;
    _mouseWheelDelta = 0;
    _touches.clear();
    _touchOrder.clear();
    _joysticks.clear();
    _control.clear();
    _nativeCorrection.clear();
}

void Input::enable() {
    // Without a stage nothing is marked as enabled, so a later call can still succeed. After that,
    // further calls do nothing.
    if (_enabled || !Kes::stage) return;
    platform::Stage* stage = Kes::stage;
    auto listen = [stage](const char* type, void (*fn)(platform::Event&)) {
        stage->addEventListener(type, fn, false, 2);
    };
    using platform::JoystickEvent;
    using platform::KeyboardEvent;
    using platform::MouseEvent;
    using platform::TouchEvent;

    listen(KeyboardEvent::KEY_DOWN, deliver<KeyboardEvent, onKeyDown>);
    listen(KeyboardEvent::KEY_UP, deliver<KeyboardEvent, onKeyUp>);
    listen(MouseEvent::MOUSE_DOWN, deliver<MouseEvent, onMouseDown>);
    listen(MouseEvent::MOUSE_UP, deliver<MouseEvent, onMouseUp>);
    listen(MouseEvent::MOUSE_WHEEL, deliver<MouseEvent, onMouseWheel>);
    listen(MouseEvent::MIDDLE_MOUSE_DOWN, deliver<MouseEvent, onMiddleMouseDown>);
    listen(MouseEvent::MIDDLE_MOUSE_UP, deliver<MouseEvent, onMiddleMouseUp>);
    listen(MouseEvent::RIGHT_MOUSE_DOWN, deliver<MouseEvent, onRightMouseDown>);
    listen(MouseEvent::RIGHT_MOUSE_UP, deliver<MouseEvent, onRightMouseUp>);

    // The flag also gates the touch half of update, so without touch support neither the touches
    // nor Gesture are stepped there.
    multiTouchSupported = platform::Multitouch::supportsTouchEvents;
    if (multiTouchSupported) {
        platform::Multitouch::inputMode = platform::MultitouchInputMode::TOUCH_POINT;
        listen(TouchEvent::TOUCH_BEGIN, deliver<TouchEvent, onTouchBegin>);
        listen(TouchEvent::TOUCH_MOVE, deliver<TouchEvent, onTouchMove>);
        listen(TouchEvent::TOUCH_END, deliver<TouchEvent, onTouchEnd>);
    }

    listen(JoystickEvent::AXIS_MOVE, deliver<JoystickEvent, onJoyAxisMove>);
    listen(JoystickEvent::BALL_MOVE, deliver<JoystickEvent, onJoyBallMove>);
    listen(JoystickEvent::BUTTON_DOWN, deliver<JoystickEvent, onJoyButtonDown>);
    listen(JoystickEvent::BUTTON_UP, deliver<JoystickEvent, onJoyButtonUp>);
    listen(JoystickEvent::HAT_MOVE, deliver<JoystickEvent, onJoyHatMove>);

    fillCorrectionTable();
    _enabled = true;
}

void Input::fillCorrectionTable() {
    auto& t = _nativeCorrection;
    t["0_64"] = Key::INSERT;
    t["0_65"] = Key::END;
    t["0_66"] = Key::DOWN;
    t["0_67"] = Key::PAGE_DOWN;
    t["0_68"] = Key::LEFT;
    t["0_69"] = -1;
    t["0_70"] = Key::RIGHT;
    t["0_71"] = Key::HOME;
    t["0_72"] = Key::UP;
    t["0_73"] = Key::PAGE_UP;
    t["0_266"] = Key::DELETE;
    t["123_222"] = Key::LEFT_SQUARE_BRACKET;
    t["125_187"] = Key::RIGHT_SQUARE_BRACKET;
    t["126_233"] = Key::TILDE;
    // For example, "0_80" becomes 112 and "0_90" becomes 122.
    for (int32_t k = 80; k <= 90; ++k) t["0_" + std::to_string(k)] = k + 32;  // F1..F11
    const int32_t digitKeyCodes[10] = {224, 38, 233, 34, 222, 40, 189, 232, 95, 231};
    for (int32_t c = 48; c <= 57; ++c) {
        // Each character code gets two entries, told apart by the key code: for c = 48, "48_224"
        // gives 48 while "48_64" gives 96.
        t[std::to_string(c) + "_" + std::to_string(digitKeyCodes[c - 48])] = c;  // DIGIT_0..DIGIT_9
        t[std::to_string(c) + "_" + std::to_string(c + 16)] = c + 48;            // NUMPAD_0..NUMPAD_9
    }
    t["42_268"] = Key::NUMPAD_MULTIPLY;
    t["43_270"] = Key::NUMPAD_ADD;
    t["45_269"] = Key::NUMPAD_SUBTRACT;
    t["46_266"] = Key::NUMPAD_DECIMAL;
    t["44_266"] = Key::NUMPAD_DECIMAL;
    t["47_267"] = Key::NUMPAD_DIVIDE;
}

int32_t Input::keyCode(const platform::KeyboardEvent& e) {
    // A pair missing from the table keeps its own key code: charCode 0 with keyCode 80 gives 112,
    // but 97 with 65 stays 65.
    auto found = _nativeCorrection.find(std::to_string(e.charCode) + "_" + std::to_string(e.keyCode));
    return found != _nativeCorrection.end() ? found->second : static_cast<int32_t>(e.keyCode);
}

void Input::onKeyDown(platform::KeyboardEvent& e) {
    int32_t code = keyCode(e);
    // An ignored key must not get further, because the queries read a negative code as a question
    // about any key.
    if (code == -1) return;
    lastKey = code;

    // The text is edited before the auto-repeat test below, so a key held down keeps typing or
    // deleting although it counts as one press.
    if (code == Key::BACKSPACE) {
        if (!keyString.empty()) keyString.pop_back();
    } else if ((code >= Key::DIGIT_0 && code <= Key::DIGIT_9) || (code >= Key::A && code <= Key::Z) ||
               code == Key::SPACE) {
        // Drops the oldest character, so the string keeps the latest typing.
        if (static_cast<int64_t>(keyString.size()) > kKeyStringMax) keyString.erase(0, 1);
        // Caps Lock counts while its key is held, not by its lock state.
        bool upper = e.shiftKey != check(Key::CAPS_LOCK);
        // Shift and a held Caps Lock cancel out and give lower case. The cast matters because
        // toupper and tolower are undefined for negative values other than EOF; digits and the
        // space pass through unchanged.
        auto c = static_cast<unsigned char>(code);
        keyString += static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }

    auto held = _key.find(code);
    if (held != _key.end() && held->second) return;  // auto-repeat
    _key[code] = true;
    ++_keyNum;
    append(_press, _pressNum, code);
}

void Input::onKeyUp(platform::KeyboardEvent& e) {
    int32_t code = keyCode(e);
    if (code == -1) return;
    auto held = _key.find(code);
    // A release with no recorded press is dropped, which keeps _keyNum from falling below 0. The
    // entry stays in the map as false, so finding a key there does not mean it is held.
    if (held == _key.end() || !held->second) return;
    held->second = false;
    --_keyNum;
    append(_release, _releaseNum, code);
}

namespace {

void buttonDown(bool& down, bool& up, bool& pressed) {
    // A second down event while the button is held does not count as a new press.
    if (down) return;
    down = true;
    up = false;
    pressed = true;
}

void buttonUp(bool& down, bool& up, bool& released) {
    // Unlike buttonDown this has no guard, so a release is reported even when its press was not
    // seen. The up flag then stays set until the next press, while released lasts until update.
    down = false;
    up = true;
    released = true;
}

}  // namespace

void Input::onMouseDown(platform::MouseEvent&) { buttonDown(mouseDown, mouseUp, mousePressed); }
void Input::onMouseUp(platform::MouseEvent&) { buttonUp(mouseDown, mouseUp, mouseReleased); }
void Input::onMiddleMouseDown(platform::MouseEvent&) {
    buttonDown(middleMouseDown, middleMouseUp, middleMousePressed);
}
void Input::onMiddleMouseUp(platform::MouseEvent&) {
    buttonUp(middleMouseDown, middleMouseUp, middleMouseReleased);
}
void Input::onRightMouseDown(platform::MouseEvent&) {
    buttonDown(rightMouseDown, rightMouseUp, rightMousePressed);
}
void Input::onRightMouseUp(platform::MouseEvent&) {
    buttonUp(rightMouseDown, rightMouseUp, rightMouseReleased);
}

void Input::onMouseWheel(platform::MouseEvent& e) {
    mouseWheel = true;
    // Several wheel events before a read do not add up; the last one wins.
    _mouseWheelDelta = e.delta;
}

int32_t Input::get_mouseWheelDelta() {
    if (!mouseWheel) return 0;
    // Reading uses up the turn, so a second read gives 0 until the wheel moves again. update
    // leaves the flag alone, so an unread turn waits across frames.
    mouseWheel = false;
    return _mouseWheelDelta;
}

int32_t Input::get_mouseX() { return Kes::screen ? Kes::screen->get_mouseX() : 0; }
int32_t Input::get_mouseY() { return Kes::screen ? Kes::screen->get_mouseY() : 0; }

int32_t Input::get_mouseFlashX() {
    if (!Kes::stage || !Kes::screen) return 0;
    // Takes off the screen's offset but does not divide by its scale, as the touch handlers do.
    return platform::toInt(Kes::stage->get_mouseX() - Kes::screen->x);
}

int32_t Input::get_mouseFlashY() {
    if (!Kes::stage || !Kes::screen) return 0;
    return platform::toInt(Kes::stage->get_mouseY() - Kes::screen->y);
}

void Input::onTouchBegin(platform::TouchEvent& e) {
    double sx = Kes::screen ? Kes::screen->fullScaleX : 1;
    double sy = Kes::screen ? Kes::screen->fullScaleY : 1;
    int32_t id = e.touchPointID;
    // Dividing by the full scale puts touches in the units Gesture::deadZone uses: at scale 2,
    // stage position 400 becomes 200, and a dead zone of 5 spans 10 stage pixels. A missing screen
    // counts as scale 1.
    _touches[id] = std::make_shared<Touch>(e.stageX / sx, e.stageY / sy, id);
    // An id that begins again without having ended replaces its touch; it must not be counted
    // twice in the order.
    auto earlier = std::find(_touchOrder.begin(), _touchOrder.end(), id);
    if (earlier != _touchOrder.end()) _touchOrder.erase(earlier);
    // New touches go to the end, so index 0 is the earliest one still stored, which Gesture treats
    // as the first finger.
    _touchOrder.push_back(id);
}

void Input::onTouchMove(platform::TouchEvent& e) {
    auto found = _touches.find(e.touchPointID);
    if (found == _touches.end()) return;  // began before Input was listening
    double sx = Kes::screen ? Kes::screen->fullScaleX : 1;
    double sy = Kes::screen ? Kes::screen->fullScaleY : 1;
    // Only the current place changes; Gesture measures how far the finger strayed from the touch's
    // startX and startY.
    found->second->x = e.stageX / sx;
    found->second->y = e.stageY / sy;
}

void Input::onTouchEnd(platform::TouchEvent& e) {
    auto found = _touches.find(e.touchPointID);
    // Only marks the touch. update removes it later, after Gesture has had the chance to read it.
    if (found != _touches.end()) found->second->released = true;
}

void Input::touchPoints(const std::function<void(Touch&)>& touchCallback) {
    // Visits touches in order of id, not of arrival, including ended ones not yet removed. The
    // callback must not erase from _touches, as that could invalidate the loop's iterator.
    for (auto& [id, touch] : _touches) touchCallback(*touch);
}

std::shared_ptr<Joystick> Input::joystick(int32_t id) {
    std::shared_ptr<Joystick>& j = _joysticks[id];
    // Makes a record for an unknown id, so the result is not null. That is why get_joysticks
    // counts the connected ones instead of taking the map's size.
    if (!j) j = std::make_shared<Joystick>();
    return j;
}

int32_t Input::get_joysticks() {
    int32_t n = 0;
    for (auto& [id, j] : _joysticks) n += j->get_connected() ? 1 : 0;
    return n;
}

void Input::onJoyAxisMove(platform::JoystickEvent& e) {
    auto j = joystick(e.device);
    // An event from a device is taken as proof that it is there; the other joystick handlers do
    // the same.
    j->set_connected(true);
    // The axis values are stored as they come, while ball and hat values pass through the dead
    // zone first.
    j->axis = e.axis;
}

void Input::onJoyBallMove(platform::JoystickEvent& e) {
    auto j = joystick(e.device);
    j->set_connected(true);
    j->ball.x = outsideDeadZone(e.x);
    j->ball.y = outsideDeadZone(e.y);
}

void Input::onJoyHatMove(platform::JoystickEvent& e) {
    auto j = joystick(e.device);
    j->set_connected(true);
    j->hat.x = outsideDeadZone(e.x);
    j->hat.y = outsideDeadZone(e.y);
}

void Input::onJoyButtonDown(platform::JoystickEvent& e) {
    auto j = joystick(e.device);
    j->set_connected(true);
    j->buttons[e.id] = JoyButtonState::BUTTON_PRESSED;
}

void Input::onJoyButtonUp(platform::JoystickEvent& e) {
    auto j = joystick(e.device);
    j->set_connected(true);
    j->buttons[e.id] = JoyButtonState::BUTTON_RELEASED;
}

void Input::update() {
    // Only the used slots need clearing, so the cost follows the number of keys pressed and not
    // the length the list once reached.
    std::fill(_press.begin(), _press.begin() + _pressNum, -1);
    _pressNum = 0;
    std::fill(_release.begin(), _release.begin() + _releaseNum, -1);
    _releaseNum = 0;

    // Only the one-frame flags go; the down and up flags keep describing the buttons.
    mousePressed = mouseReleased = false;
    middleMousePressed = middleMouseReleased = false;
    rightMousePressed = rightMouseReleased = false;

    for (auto& [id, j] : _joysticks) j->update();

    if (multiTouchSupported) {
        // Touches age before the recogniser runs, because it compares their time with
        // longPressTime to tell a tap from a long press.
        for (auto& [id, touch] : _touches) touch->update();
        // The recogniser still sees the touches that ended this frame.
        if (Gesture::enabled) Gesture::update();
        // Only touches that ended and have been seen by an update leave.
        std::vector<int32_t> ids;
        // The ids are copied first, so that erasing touches cannot disturb a walk over the map.
        ids.reserve(_touches.size());
        for (auto& [id, touch] : _touches) ids.push_back(id);
        for (int32_t id : ids) {
            auto found = _touches.find(id);
            if (found == _touches.end() || !found->second->released || found->second->get_pressed()) continue;
            _touches.erase(found);
            auto inOrder = std::find(_touchOrder.begin(), _touchOrder.end(), id);
            // Map and order must lose the id together, since Gesture finds its first and second
            // finger through the order. The test is needed because Gesture::update may drop ids
            // from it too.
            if (inOrder != _touchOrder.end()) _touchOrder.erase(inOrder);
        }
    }
}

// Defining a name again replaces its keys. With an empty list the name matches nothing.
void Input::define(const std::string& name, std::vector<int32_t> keys) { _control[name] = std::move(keys); }

bool Input::checkCode(int32_t code) {
    // A negative code asks whether any key is held.
    if (code < 0) return _keyNum > 0;
    auto found = _key.find(code);
    return found != _key.end() && found->second;
}

// Reads the press list and not _key, so a key pressed and let go between two updates still counts
// as pressed although checkCode says it is up.
bool Input::pressedCode(int32_t code) { return code < 0 ? _pressNum != 0 : among(_press, _pressNum, code); }

bool Input::releasedCode(int32_t code) {
    return code < 0 ? _releaseNum != 0 : among(_release, _releaseNum, code);
}

namespace {

bool test(const InputType& input, bool (*rule)(int32_t)) {
    const InputType::Value& v = input.get_type();
    // The right side holds a key code and the left a name from define. One matching key is enough:
    // if a name stands for 32 and 38, holding 38 alone makes check true. An unknown name gives
    // false.
    if (v.isRight()) return rule(v.right());
    auto group = Input::_control.find(v.left());
    if (group == Input::_control.end()) return false;
    return std::any_of(group->second.begin(), group->second.end(), rule);
}

}  // namespace

bool Input::check(const InputType& input) { return test(input, checkCode); }
bool Input::pressed(const InputType& input) { return test(input, pressedCode); }
bool Input::released(const InputType& input) { return test(input, releasedCode); }

}  // namespace kestrune::utils
