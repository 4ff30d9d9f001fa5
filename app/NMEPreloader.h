#pragma once
// The basic preloader shown by the preloader driver while libraries load: a progress bar sized
// for the program's window.
#include <cstdint>
#include <memory>

#include "kestrune/platform/app/PreloaderDriver.h"

class NMEPreloader : public platform::PreloadDisplay {
public:
    NMEPreloader();

    std::shared_ptr<platform::Sprite> outline;
    std::shared_ptr<platform::Sprite> progress;

    virtual int32_t getBackgroundColor() { return 0x333333; }
    virtual double getHeight() { return 480; }
    virtual double getWidth() { return 640; }
    void onInit() override {}
    void onLoaded() override;
    void onUpdate(int32_t bytesLoaded, int32_t bytesTotal) override;

    // The bar colour for a background: white on dark backgrounds, black on light ones.
    static uint32_t barColor(int32_t background);
};
