/*
 * Keeps one list of listeners per event type, sorted by priority, and calls them when an event is
 * dispatched. Removing a listener marks its shared entry as well as erasing it, which is how a
 * dispatch already under way learns of the removal. dispatchEvent sets the event's target and
 * phase, then invokeListeners runs the entries that match that phase.
 */
#include "kestrune/platform/events/EventDispatcher.h"

#include <algorithm>

#include "kestrune/platform/runtime/ScratchCopy.h"

namespace platform {

namespace {
// Counts up from 1 across all dispatchers, so 0 stays free as the invalid id.
ListenerId nextListenerId() {
    static ListenerId next = 0;
    return ++next;
}
}  // namespace

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture,
                                             int32_t priority, bool /*useWeakReference*/) {
    auto entry = std::make_shared<Entry>(Entry{nextListenerId(), priority, useCapture, std::move(listener)});
    auto& list = listeners_[type];
    // Stable: after every entry of the same or a higher priority.
    auto pos = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->priority < priority; });
    ListenerId id = entry->id;
    list.insert(pos, std::move(entry));
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    auto pos = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->id == id; });
    if (pos == list.end()) return;
    (*pos)->removed = true;
    list.erase(pos);
    if (list.empty()) listeners_.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

void EventDispatcher::invokeListeners(Event& event) {
    auto it = listeners_.find(event.type);
    if (it == listeners_.end()) return;
    // A snapshot keeps the walk valid while listeners add or remove listeners; it also keeps
    // each entry, and so its function, alive while a listener removes itself.
    const ScratchCopy<std::shared_ptr<Entry>> snapshot(it->second);
    bool capturePhase = event.eventPhase == Event::Phase::Capturing;
    event.currentTarget = this;
    for (const auto& e : snapshot.list()) {
        if (e->removed) continue;
        // Listeners added with useCapture run only in the capturing phase, the others only at the
        // target or while bubbling.
        if (e->useCapture != capturePhase) continue;
        e->fn(event);
        // stopPropagation alone does not end this loop; the remaining listeners of this dispatcher
        // still run.
        if (event.immediatePropagationStopped()) break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.target = this;
    event.eventPhase = Event::Phase::AtTarget;
    // Keeps a dispatcher owned by shared_ptr alive until its listeners have run, even if one of
    // them drops the last other reference. For one not owned that way lock() just gives null.
    auto keepAlive = weak_from_this().lock();
    invokeListeners(event);
    return !event.isDefaultPrevented();
}

}  // namespace platform
