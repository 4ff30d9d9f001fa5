#pragma once
// Listeners by event type. Dispatch runs them by priority (higher first), then in registration
// order. A listener removed during a dispatch is not called afterwards; one added during a
// dispatch waits for the next.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestrune/platform/events/Event.h"
#include "kestrune/platform/runtime/Object.h"

namespace platform {

using Listener = std::function<void(Event&)>;
using ListenerId = uint64_t;  // 0 is never a valid id

class EventDispatcher : public Object {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) : Object() {}  // listeners are not copied
    EventDispatcher& operator=(const EventDispatcher&) { return *this; }

    ListenerId addEventListener(const std::string& type, Listener listener, bool useCapture = false,
                                int32_t priority = 0, bool useWeakReference = false);
    // Removes one listener; unknown ids are ignored.
    void removeEventListener(const std::string& type, ListenerId id);
    bool hasEventListener(const std::string& type) const;

    // Sends the event to this dispatcher's listeners (display objects also bubble it up).
    // Returns false when a listener prevented the default action.
    virtual bool dispatchEvent(Event& event);

protected:
    // Runs this dispatcher's listeners for the event's current phase.
    void invokeListeners(Event& event);

private:
    struct Entry {
        ListenerId id;
        int32_t priority;
        bool useCapture;
        Listener fn;
        bool removed = false;
    };
    std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> listeners_;
};

}  // namespace platform
