#include "kestrune/platform/display/Sprite.h"

#include "kestrune/platform/pixels/VectorRaster.h"

namespace platform {

bool Sprite::hitsOwnContent(double localX, double localY) const {
    if (!graphics) return false;
    // The box first: most sprites under a moving pointer are far from it.
    const auto box = graphics->bounds();
    if (!box || localX < box->x || localY < box->y || localX > box->x + box->width ||
        localY > box->y + box->height)
        return false;
    return fillContains(*graphics, localX, localY);
}

std::optional<Rectangle> Sprite::ownBounds() const { return graphics ? graphics->bounds() : std::nullopt; }

}  // namespace platform
