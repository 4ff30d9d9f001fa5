/*
 * Turns each SDL finger event into a stage touch event in drawable pixels. The id map carries over
 * between calls: a down event adds an entry, moves read it and an up event removes it.
 */
#include "kestrune/platform/sdl/Fingers.h"

#include <algorithm>

#include "kestrune/platform/events/TouchEvent.h"
#include "kestrune/platform/sdl/GLWindow.h"
#include "kestrune/platform/sdl/LowestFree.h"

namespace platform {

void Fingers::onFinger(const SDL_TouchFingerEvent& e, Stage& stage, const GLWindow& window) {
    const auto key = std::make_pair(e.touchId, e.fingerId);
    auto found = ids_.find(key);
    const char* type = TouchEvent::TOUCH_MOVE;
    if (e.type == SDL_FINGERDOWN) {
        type = TouchEvent::TOUCH_BEGIN;
        // A second down event for a known finger keeps its id.
        if (found == ids_.end()) {
            // With 0 and 2 taken, the next finger gets 1.
            const int32_t id = lowestFree([this](int32_t n) {
                return std::any_of(ids_.begin(), ids_.end(), [n](const auto& f) { return f.second == n; });
            });
            found = ids_.emplace(key, id).first;
        }
    } else if (found == ids_.end()) {
        return;  // a finger that went down before the window saw it
    } else if (e.type == SDL_FINGERUP) {
        type = TouchEvent::TOUCH_END;
    }
    // Copied first, because the erase below invalidates found.
    const int32_t id = found->second;
    if (e.type == SDL_FINGERUP) ids_.erase(found);
    // SDL gives the position as a fraction of the window.
    int w = 0, h = 0;
    window.drawableSize(w, h);
    // An x of 0.5 in a drawable 800 wide becomes 400.
    TouchEvent ev(type, id, static_cast<double>(e.x) * w, static_cast<double>(e.y) * h);
    stage.dispatchEvent(ev);
}

}  // namespace platform
