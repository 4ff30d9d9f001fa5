/*
 * Takes events from SDL's queue and turns them into stage events. waitAndHandle sleeps until one
 * event comes and handlePending empties the queue; both pass what they get to handle(), which
 * sends window, key and mouse events to the private handlers, and controller and finger events to
 * the objects that track those devices. Button and motion handlers store the pointer position on
 * the stage before dispatching, and the wheel handler reads it back from there. Key, mouse and
 * focus events are dropped while there is no stage.
 */
#include "kestrune/platform/sdl/EventPump.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "kestrune/platform/events/KeyboardEvent.h"
#include "kestrune/platform/events/MouseEvent.h"
#include "kestrune/platform/sdl/Application.h"
#include "kestrune/platform/sdl/Fingers.h"
#include "kestrune/platform/sdl/FrameLoop.h"
#include "kestrune/platform/sdl/GLWindow.h"
#include "kestrune/platform/sdl/Joysticks.h"
#include "kestrune/platform/sdl/KeyMap.h"

namespace platform {

// stage_ refers to the owner's shared_ptr itself, not to a copy, so a stage set or replaced later
// is seen from the next event on. Everything referred to here must outlive the pump.
EventPump::EventPump(GLWindow& window, const std::shared_ptr<Stage>& stage, FrameLoop& loop,
                     Joysticks& joysticks, Fingers& fingers, std::vector<Window>& windows)
    : window_(window),
      stage_(stage),
      loop_(loop),
      joysticks_(joysticks),
      fingers_(fingers),
      windows_(windows) {}

namespace {
// Held-back input (see InputPacing) does not wake SDL's wait: the wait looks for it this often.
constexpr int kHeldInputCheckMs = 4;
// What one frame takes from a flood of input, so that frames keep coming; the rest waits, in
// order, for the next frames.
constexpr double kInputBudgetMs = 4;

// A steady clock, so a change of the system time can neither stretch nor cut short a wait or the
// input budget.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void EventPump::waitAndHandle(int timeoutMs) {
    SDL_Event e;
    const double end = nowMs() + timeoutMs;
    // The time left is measured again from a fixed end, so short waits do not add up to more than
    // was asked: 10 ms passes as waits of about 4, 4 and 2. Rounding up turns a remaining 0.3 ms
    // into 1 instead of ending early. A timeout of zero or less returns at once.
    for (int left = timeoutMs; left > 0; left = static_cast<int>(std::ceil(end - nowMs()))) {
        if (SDL_WaitEventTimeout(&e, std::min(left, kHeldInputCheckMs))) {
            handle(e);
            return;
        }
        if (window_.releaseInput()) return;  // handled by the step that follows
    }
}

void EventPump::handlePending() {
    SDL_Event e;
    const double start = nowMs();
    // The queue is drained at least once, whatever the time. Held-back input is asked for only
    // while the budget lasts: after 1 ms it is released and another pass follows, after 5 ms the
    // test stops before releaseInput() and the input stays held. The clock is not read within a
    // pass, so one long pass can exceed the budget.
    do {
        while (!loop_.finished() && SDL_PollEvent(&e)) handle(e);
    } while (!loop_.finished() && nowMs() - start < kInputBudgetMs && window_.releaseInput());
}

void EventPump::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            loop_.quit();
            break;
        case SDL_WINDOWEVENT:
            // A frame drawn at the old size is shown before the window changes under it.
            loop_.present();
            onWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            onKey(e.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            onMouseButton(e.button);
            break;
        case SDL_MOUSEMOTION:
            onMouseMotion(e.motion);
            break;
        case SDL_MOUSEWHEEL:
            onMouseWheel(e.wheel);
            break;
        case SDL_JOYDEVICEADDED:
            joysticks_.onDeviceAdded(e.jdevice);
            break;
        case SDL_JOYDEVICEREMOVED:
            joysticks_.onDeviceRemoved(e.jdevice);
            break;
        case SDL_JOYAXISMOTION:
            // The joystick handlers are called even without a stage and then get a null pointer,
            // unlike the finger handler, which takes a reference and is skipped.
            joysticks_.onAxis(e.jaxis, stage_.get());
            break;
        case SDL_JOYBALLMOTION:
            joysticks_.onBall(e.jball, stage_.get());
            break;
        case SDL_JOYHATMOTION:
            joysticks_.onHat(e.jhat, stage_.get());
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            joysticks_.onButton(e.jbutton, stage_.get());
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (stage_) fingers_.onFinger(e.tfinger, *stage_, window_);
            break;
        default:
            break;
    }
}

void EventPump::onWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            loop_.quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // A window with no area (minimised on some systems) would give a scale of zero.
            if (e.data1 <= 0 || e.data2 <= 0) return;
            int w = 0, h = 0;
            // The event gives the size in window units, which differ from pixels on high-density
            // displays, so the pixel size is asked for separately.
            window_.drawableSize(w, h);
            if (w <= 0 || h <= 0) return;
            // Stored before the stage is told, so code that runs during the resize already finds
            // the new size in the application's windows().
            windows_.assign(1, Window{w, h});
            if (stage_) stage_->windowResized(w, h);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (stage_) {
                Event ev(Event::ACTIVATE, false, false);
                stage_->dispatchEvent(ev);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (stage_) {
                Event ev(Event::DEACTIVATE, false, false);
                stage_->dispatchEvent(ev);
            }
            break;
        default:
            break;
    }
}

void EventPump::onKey(const SDL_KeyboardEvent& e) {
    if (!stage_) return;
    auto key = translateKey(e.keysym.sym, e.keysym.scancode, e.keysym.mod);
    // A key without a translation sends nothing.
    if (!key) return;
    const uint16_t mod = e.keysym.mod;
    // Auto-repeats arrive as further key-downs.
    KeyboardEvent ev(e.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, key->charCode,
                     key->keyCode, key->keyLocation, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0,
                     (mod & KMOD_SHIFT) != 0);
    stage_->dispatchEvent(ev);
}

// Callers must have checked stage_, which is used here untested. The modifiers are those SDL
// reports at the time of the call, since its mouse events carry none.
void EventPump::dispatchMouse(const char* type, double px, double py, bool buttonDown, int32_t delta) {
    MouseEvent ev(type, px, py, delta);
    const SDL_Keymod mod = SDL_GetModState();
    ev.buttonDown = buttonDown;
    ev.ctrlKey = (mod & KMOD_CTRL) != 0;
    ev.altKey = (mod & KMOD_ALT) != 0;
    ev.shiftKey = (mod & KMOD_SHIFT) != 0;
    stage_->routeMouseEvent(ev);
}

void EventPump::onMouseButton(const SDL_MouseButtonEvent& e) {
    if (!stage_) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const char* type = nullptr;
    switch (e.button) {
        case SDL_BUTTON_LEFT:
            type = down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP;
            break;
        case SDL_BUTTON_MIDDLE:
            type = down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP;
            break;
        case SDL_BUTTON_RIGHT:
            type = down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP;
            break;
        // Extra buttons end here, before the stored mouse position is touched.
        default:
            return;
    }
    double px = 0, py = 0;
    window_.toPixels(e.x, e.y, px, py);
    stage_->setMousePosition(px, py);
    // For the left button the event itself tells the state, as SDL's current state may already
    // include a later change still in the queue. For the others the state is looked up, so a right
    // click while the left button is held reports buttonDown as true.
    const bool leftDown =
        e.button == SDL_BUTTON_LEFT ? down : (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    dispatchMouse(type, px, py, leftDown);
}

void EventPump::onMouseMotion(const SDL_MouseMotionEvent& e) {
    if (!stage_) return;
    double px = 0, py = 0;
    window_.toPixels(e.x, e.y, px, py);
    stage_->setMousePosition(px, py);
    // The motion event carries its own button state, so no lookup is needed.
    dispatchMouse(MouseEvent::MOUSE_MOVE, px, py, (e.state & SDL_BUTTON_LMASK) != 0);
}

void EventPump::onMouseWheel(const SDL_MouseWheelEvent& e) {
    if (!stage_) return;
    // A flipped device reports the opposite sign; a y of -1 becomes a delta of 1.
    int32_t delta = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    if (delta == 0) return;  // sideways scrolling
    // The position is the one last stored on the stage, not one taken from the wheel event.
    dispatchMouse(MouseEvent::MOUSE_WHEEL, stage_->stageMouseX(), stage_->stageMouseY(),
                  (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0, delta);
}

}  // namespace platform
