/*
 * Keeps the opened controllers by SDL instance id and turns their events into stage events that
 * carry a small device number. An added event opens a device and a removed event closes it; input
 * events look the device up in between. Without a successful start no device is opened, so the
 * handlers find nothing to report.
 */
#include "kestrune/platform/sdl/Joysticks.h"

#include <algorithm>

#include "kestrune/platform/events/JoystickEvent.h"
#include "kestrune/platform/sdl/LowestFree.h"

namespace platform {

namespace {
void dispatch(JoystickEvent& ev, Stage* stage) {
    if (stage) stage->dispatchEvent(ev);
}
}  // namespace

Joysticks::~Joysticks() { close(); }

// Handles are closed before the subsystem ends. A second call does nothing, since the map is empty
// and started_ is false.
void Joysticks::close() {
    for (auto& [id, stick] : sticks_) SDL_JoystickClose(stick.handle);
    sticks_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    started_ = false;
}

void Joysticks::start() {
    started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (started_) SDL_JoystickEventState(SDL_ENABLE);
}

// The pointer stays valid until that entry is erased; std::map does not move its elements.
Joysticks::Stick* Joysticks::find(SDL_JoystickID id) {
    auto found = sticks_.find(id);
    return found == sticks_.end() ? nullptr : &found->second;
}

void Joysticks::onDeviceAdded(const SDL_JoyDeviceEvent& e) {
    if (!started_) return;
    // Events only come from opened devices; the added event names a device index.
    SDL_Joystick* handle = SDL_JoystickOpen(e.which);
    if (!handle) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
    if (sticks_.count(id)) {
        SDL_JoystickClose(handle);  // already open: SDL counts the opens
        return;
    }
    // The lowest number no open device has, so a controller plugged in again gets its old one.
    const int32_t device = lowestFree([this](int32_t n) {
        return std::any_of(sticks_.begin(), sticks_.end(),
                           [n](const auto& s) { return s.second.device == n; });
    });
    Stick stick;
    stick.handle = handle;
    stick.device = device;
    // SDL reports a failed axis count as a negative number, which would turn into a huge size
    // without the max.
    stick.axis.assign(static_cast<size_t>(std::max(0, SDL_JoystickNumAxes(handle))), 0.0);
    sticks_[id] = std::move(stick);
}

void Joysticks::onDeviceRemoved(const SDL_JoyDeviceEvent& e) {
    // Here which is the instance id, not a device index as in the added event.
    auto found = sticks_.find(e.which);
    if (found == sticks_.end()) return;
    SDL_JoystickClose(found->second.handle);
    sticks_.erase(found);
}

void Joysticks::onAxis(const SDL_JoyAxisEvent& e, Stage* stage) {
    Stick* stick = find(e.which);
    if (!stick) return;
    // An axis beyond the reported count grows the list: axis 5 with four entries makes six, the
    // new ones at 0.
    if (e.axis >= stick->axis.size()) stick->axis.resize(e.axis + 1u, 0.0);
    // -32768 would reach just past -1.
    stick->axis[e.axis] = std::clamp(e.value / 32767.0, -1.0, 1.0);
    JoystickEvent ev(JoystickEvent::AXIS_MOVE, stick->device, e.axis);
    ev.axis = stick->axis;
    // The value is stored even without a stage, so a later event still carries it.
    dispatch(ev, stage);
}

void Joysticks::onBall(const SDL_JoyBallEvent& e, Stage* stage) {
    Stick* stick = find(e.which);
    if (!stick) return;
    JoystickEvent ev(JoystickEvent::BALL_MOVE, stick->device, e.ball, e.xrel, e.yrel);
    dispatch(ev, stage);
}

void Joysticks::onHat(const SDL_JoyHatEvent& e, Stage* stage) {
    Stick* stick = find(e.which);
    if (!stick) return;
    // Up is -1, as y grows downwards everywhere else.
    const double x = (e.value & SDL_HAT_RIGHT ? 1 : 0) - (e.value & SDL_HAT_LEFT ? 1 : 0);
    // Right and up together give x = 1, y = -1; a centred hat gives 0, 0.
    const double y = (e.value & SDL_HAT_DOWN ? 1 : 0) - (e.value & SDL_HAT_UP ? 1 : 0);
    JoystickEvent ev(JoystickEvent::HAT_MOVE, stick->device, e.hat, x, y);
    dispatch(ev, stage);
}

void Joysticks::onButton(const SDL_JoyButtonEvent& e, Stage* stage) {
    Stick* stick = find(e.which);
    if (!stick) return;
    JoystickEvent ev(e.type == SDL_JOYBUTTONDOWN ? JoystickEvent::BUTTON_DOWN : JoystickEvent::BUTTON_UP,
                     stick->device, e.button);
    dispatch(ev, stage);
}

}  // namespace platform
