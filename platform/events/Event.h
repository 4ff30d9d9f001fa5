#pragma once
// An event sent through an EventDispatcher. Subclasses carry the data of their kind
// (keyboard, mouse, touch, joystick, tween).
#include <string>

#include "kestrune/platform/runtime/Object.h"

namespace platform {

class EventDispatcher;

class Event : public Object {
public:
    // Event types of the display list and the stage.
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";

    enum class Phase { Capturing = 1, AtTarget = 2, Bubbling = 3 };

    explicit Event(std::string type_, bool bubbles_ = false, bool cancelable_ = false)
        : type(std::move(type_)), bubbles(bubbles_), cancelable(cancelable_) {}

    std::string type;
    bool bubbles;
    bool cancelable;
    EventDispatcher* target = nullptr;         // set by dispatchEvent; not owned
    EventDispatcher* currentTarget = nullptr;  // the dispatcher whose listeners run now
    Phase eventPhase = Phase::AtTarget;

    void stopPropagation() { stopped_ = true; }
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    void preventDefault() {
        if (cancelable) prevented_ = true;
    }
    bool isDefaultPrevented() const { return prevented_; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }

private:
    bool stopped_ = false;
    bool stoppedNow_ = false;
    bool prevented_ = false;
};

}  // namespace platform
