#pragma once
// A texture sheet cut into equal tiles, numbered row by row. The regions share the sheet.
#include <cstdint>
#include <memory>
#include <vector>

#include "kestrune/engine/graphics/atlas/Atlas.h"

namespace kestrune::graphics::atlas {

class TileAtlas : public Atlas {
public:
    explicit TileAtlas(const AtlasDataType& source) : Atlas(source) {}

    std::vector<std::shared_ptr<AtlasRegion>> _regions;

    // Null for a negative index; throws past the last tile.
    [[nodiscard]] virtual std::shared_ptr<AtlasRegion> getRegion(int32_t index) const;
    // Cuts the sheet once: later calls keep the first cutting. The counts ignore the margins,
    // so with margins the last tiles can reach past the sheet. Tile sizes must be positive.
    virtual void prepare(int32_t tileWidth, int32_t tileHeight, int32_t tileMarginWidth = 0,
                         int32_t tileMarginHeight = 0);
};

}  // namespace kestrune::graphics::atlas
