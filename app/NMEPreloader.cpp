#include "app/NMEPreloader.h"

#include "platform/events/Event.h"

NMEPreloader::NMEPreloader() {
    // The getters are this class's own here: a subclass's overrides do not run during construction.
    int32_t c = NMEPreloader::getBackgroundColor();
    (void)c;
    double h = NMEPreloader::getHeight(), w = NMEPreloader::getWidth();
    double y = h / 2 - 4.5, width = w - 60;
    outline = std::make_shared<platform::Sprite>();
    outline->x = 30;
    outline->y = y;
    addChild(outline);
    progress = std::make_shared<platform::Sprite>();
    progress->x = 33;
    progress->y = y + 3;
    progress->scaleX = 0;
    (void)width;
    addChild(progress);
}

uint32_t NMEPreloader::barColor(int32_t background) {
    double r = (background >> 16) & 0xFF, g = (background >> 8) & 0xFF, b = background & 0xFF;
    double lum = 0.299 * r + 0.587 * g + 0.114 * b;
    return lum < 70 ? 0xFFFFFF : 0x000000;
}

void NMEPreloader::onLoaded() {
    platform::Event e(platform::Event::COMPLETE);
    dispatchEvent(e);
}

void NMEPreloader::onUpdate(int32_t bytesLoaded, int32_t bytesTotal) {
    double p = static_cast<double>(bytesLoaded) / static_cast<double>(bytesTotal);
    if (p > 1) p = 1;
    progress->scaleX = p;
}
