#pragma once
// The platform's preloader driver: shows an PreloadDisplay on the display root while libraries
// load, then removes it and calls onComplete. With nothing to load it completes within start().
#include <functional>
#include <memory>

#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/events/EventDispatcher.h"
#include "kestrune/platform/runtime/Record.h"

namespace platform {

// What the driver shows: told when it is shown, of progress, and when loading is done (it then
// dispatches "complete").
class PreloadDisplay : public Sprite {
public:
    virtual void onInit() = 0;
    virtual void onLoaded() = 0;
    virtual void onUpdate(int32_t bytesLoaded, int32_t bytesTotal) = 0;
};

class PreloaderDriver {
public:
    // Adds the display object to the display root and calls its onInit.
    explicit PreloaderDriver(std::shared_ptr<PreloadDisplay> display);

    std::function<void()> onComplete;

    // Starts loading; libraries is the number of libraries still to load (none in this program).
    void create(const Record& config, int libraries = 0);
    // Reports that every library has loaded.
    void loaded();

    const std::shared_ptr<PreloadDisplay>& display() const { return display_; }

private:
    std::shared_ptr<PreloadDisplay> display_;
    ListenerId completeId_ = 0;
};

}  // namespace platform
