#include "kestrune/app/NMEPreloader.h"

#include <algorithm>

#include "kestrune/platform/events/Event.h"

NMEPreloader::NMEPreloader() {
    // The getters run as this class's own: a subclass's overrides are not reached from here.
    const uint32_t color = barColor(getBackgroundColor());
    const double x = 30, height = 9, y = getHeight() / 2 - height / 2, width = getWidth() - x * 2, inset = 3;

    outline = std::make_shared<platform::Sprite>();
    outline->graphics->lineStyle(1, color, 0.15, true);
    outline->graphics->drawRoundRect(0, 0, width, height, inset * 2, inset * 2);
    outline->x = x;
    outline->y = y;
    addChild(outline);

    progress = std::make_shared<platform::Sprite>();
    progress->graphics->beginFill(color, 0.35);
    progress->graphics->drawRect(0, 0, width - inset * 2, height - inset * 2);
    progress->x = x + inset;
    progress->y = y + inset;
    progress->scaleX = 0;
    addChild(progress);
}

uint32_t NMEPreloader::barColor(int32_t background) {
    double r = (background >> 16) & 0xFF, g = (background >> 8) & 0xFF, b = background & 0xFF;
    double perceivedLuminosity = 0.299 * r + 0.587 * g + 0.114 * b;
    return perceivedLuminosity < 70 ? 0xFFFFFF : 0x000000;
}

void NMEPreloader::onLoaded() {
    platform::Event e(platform::Event::COMPLETE);
    dispatchEvent(e);
}

void NMEPreloader::onUpdate(int32_t bytesLoaded, int32_t bytesTotal) {
    // Nothing (or less) to load is all loaded; a count below zero is no progress.
    double p = 1;
    if (bytesTotal > 0)
        p = std::clamp(static_cast<double>(bytesLoaded) / static_cast<double>(bytesTotal), 0.0, 1.0);
    progress->scaleX = p;
}
