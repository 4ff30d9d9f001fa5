/*
 * Puts the preload display on the display root and, once loading is reported done, waits for that
 * display's "complete" event before removing it and calling onComplete. Without a display, loaded
 * calls onComplete directly. As create may finish at once, onComplete must be set before it.
 */
#include "kestrune/platform/app/PreloaderDriver.h"

#include "kestrune/platform/app/Lib.h"

namespace platform {

PreloaderDriver::PreloaderDriver(std::shared_ptr<PreloadDisplay> display) : display_(std::move(display)) {
    if (display_) {
        Lib::get_current()->addChild(display_);
        display_->onInit();
    }
}

void PreloaderDriver::create(const Record&, int libraries) {
    if (libraries == 0) loaded();
}

void PreloaderDriver::loaded() {
    if (!display_) {
        if (onComplete) onComplete();
        return;
    }
    // Registered before onLoaded, because a display may dispatch "complete" within that call.
    completeId_ = display_->addEventListener(Event::COMPLETE, [this](Event&) {
        // Keeps the display alive through its removal and the reset of display_.
        auto shown = display_;
        shown->removeEventListener(Event::COMPLETE, completeId_);
        if (shown->get_parent()) shown->get_parent()->removeChild(shown.get());
        if (Stage* s = Lib::get_stage().get()) s->focus = nullptr;
        display_.reset();
        if (onComplete) onComplete();
    });
    display_->onLoaded();
}

}  // namespace platform
