/*
 * Cuts a sheet into a row-major list of regions that all share the sheet's data, then hands them
 * out by number. The list is filled by prepare, so until it has cut some tiles even index 0
 * throws.
 */
#include "kestrune/engine/graphics/atlas/TileAtlas.h"

#include <stdexcept>
#include <string>

#include "kestrune/engine/graphics/atlas/AtlasRegion.h"

namespace kestrune::graphics::atlas {

std::shared_ptr<AtlasRegion> TileAtlas::getRegion(int32_t index) const {
    if (index < 0) return nullptr;
    // Negative indices have left above, as the cast would turn them into huge numbers.
    if (static_cast<size_t>(index) >= _regions.size()) {
        throw std::out_of_range("Atlas doesn't have a region number \"" + std::to_string(index) + "\"");
    }
    return _regions[static_cast<size_t>(index)];
}

void TileAtlas::prepare(int32_t tileWidth, int32_t tileHeight, int32_t tileMarginWidth,
                        int32_t tileMarginHeight) {
    // Comes before the size check, so once tiles exist even bad sizes return quietly. A sheet
    // smaller than one tile leaves the list empty, and the next call cuts again.
    if (!_regions.empty()) return;
    if (tileWidth <= 0 || tileHeight <= 0) {
        throw std::invalid_argument("Tile sizes must be positive, not " + std::to_string(tileWidth) + " x " +
                                    std::to_string(tileHeight));
    }
    // Integer division drops a partial tile: 100 pixels at 32 per tile give 3 columns.
    int32_t columns = get_width() / tileWidth;
    int32_t rows = get_height() / tileHeight;
    _regions.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            auto rect = std::make_shared<platform::Rectangle>(
                static_cast<double>(c) * (tileWidth + tileMarginWidth),
                static_cast<double>(r) * (tileHeight + tileMarginHeight), tileWidth, tileHeight);
            _regions.push_back(std::make_shared<AtlasRegion>(_data, std::move(rect)));
        }
    }
}

}  // namespace kestrune::graphics::atlas
