#include "kestrune/platform/os/InputPacing.h"

#include <bitset>
#include <cstddef>
#include <deque>

// Xlib's headers last: their macros would reach the standard ones.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

// X11. Each time SDL looks at its queue it takes every event the server has sent so far, and for
// each key release it walks all the events still waiting, to tell a key's auto-repeat (a release
// and a press at the same time) from a real release. A burst of input therefore costs time that
// grows with its square (60 000 key presses: 14 s without a frame), and a release whose key is
// pressed again later in the same burst is taken for repeat and lost. So key and pointer events
// are taken out of Xlib's queue as it reads them, into a queue of ours, and put back a batch at a
// time: a batch has at most one release of a key before that key's next press, unless the two
// are one auto-repeat (adjacent, same time), so SDL's walk is short and finds only what it should.
// Without a burst a batch is everything that came, and the same step hands it on.

namespace platform::os {

namespace {
// The input events held back. Others (window, focus, exposure, client messages) stay in Xlib's
// queue: SDL waits for some of them by type.
constexpr int kHeldTypes[] = {KeyPress, KeyRelease, ButtonPress, ButtonRelease, MotionNotify};
// Events in one batch at most: SDL's walk over a batch stays far below a millisecond.
constexpr size_t kBatch = 64;

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
}  // namespace

struct InputPacing::Held {
    Display* display = nullptr;
    WireToEvent previous[LASTEvent] = {};
    std::deque<XEvent> events;
};

namespace {
// The Xlib hooks are plain functions: the one connection being paced.
InputPacing::Held* current = nullptr;

Bool holdBack(Display* display, XEvent* event, xEvent* wire) {
    InputPacing::Held* held = current;
    const int type = wire->u.u.type & 0x7f;
    if (!held || held->display != display) return _XWireToEvent(display, event, wire);
    if (!held->previous[type](display, event, wire)) return False;
    held->events.push_back(*event);
    return False;  // not into Xlib's queue
}

bool autoRepeatPartner(const XEvent& release, const XEvent& press) {
    return release.type == KeyRelease && press.type == KeyPress &&
           release.xkey.keycode == press.xkey.keycode && release.xkey.time == press.xkey.time;
}
}  // namespace

InputPacing::InputPacing(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (current || !window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    held_ = std::make_unique<Held>();
    held_->display = info.info.x11.display;
    current = held_.get();
    for (int type : kHeldTypes) held_->previous[type] = XESetWireToEvent(held_->display, type, holdBack);
}

InputPacing::~InputPacing() {
    if (!held_) return;
    for (int type : kHeldTypes) XESetWireToEvent(held_->display, type, held_->previous[type]);
    // What is still held goes back, in order, for whoever reads the queue next.
    for (auto it = held_->events.rbegin(); it != held_->events.rend(); ++it)
        XPutBackEvent(held_->display, &*it);
    current = nullptr;
}

bool InputPacing::release() {
    if (!held_ || held_->events.empty()) return false;
    auto& events = held_->events;
    std::bitset<256> released;  // keys whose release is in the batch
    size_t n = 0;
    for (; n < events.size() && n < kBatch; ++n) {
        const XEvent& e = events[n];
        if (e.type == KeyPress && released[e.xkey.keycode & 0xFF] && !autoRepeatPartner(events[n - 1], e))
            break;
        if (e.type == KeyRelease) released.set(e.xkey.keycode & 0xFF);
    }
    // An auto-repeat's release is not parted from its press.
    if (n < events.size() && n > 0 && autoRepeatPartner(events[n - 1], events[n])) ++n;
    // XPutBackEvent puts an event at the head of the queue: the batch goes in last to first.
    for (size_t i = n; i-- > 0;) XPutBackEvent(held_->display, &events[i]);
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}

}  // namespace platform::os
