#include "platform/display/Sprite.h"

#include "platform/pixels/VectorRaster.h"

namespace platform {

bool Sprite::hitsOwnContent(double localX, double localY) const {
    return graphics && fillContains(*graphics, localX, localY);
}

std::optional<Rectangle> Sprite::ownBounds() const { return graphics ? graphics->bounds() : std::nullopt; }

}  // namespace platform
