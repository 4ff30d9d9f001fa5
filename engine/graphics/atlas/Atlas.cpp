/*
 * Forwards tile drawing and destruction to a shared AtlasData, and does nothing when there is
 * none.
 */
#include "kestrune/engine/graphics/atlas/Atlas.h"

#include "kestrune/engine/graphics/atlas/AtlasRegion.h"

namespace kestrune::graphics::atlas {

Atlas::Atlas(const AtlasDataType& source) : _data(source.toAtlasData()) {}

void Atlas::destroy() {
    // The pointer is kept, so get_width and get_height still report the sheet's size afterwards.
    if (_data) _data->destroy();
}

void Atlas::prepareTile(const platform::Rectangle& rect, double x, double y, int32_t layer, double scaleX,
                        double scaleY, double angle, double red, double green, double blue, double alpha,
                        std::optional<bool> smooth) {
    if (_data) _data->prepareTile(rect, x, y, layer, scaleX, scaleY, angle, red, green, blue, alpha, smooth);
}

std::shared_ptr<AtlasRegion> Atlas::loadImageAsRegion(const std::shared_ptr<AtlasData>& data) {
    // The empty rectangle lets a region come back in both cases, so callers need no null check on
    // the result.
    if (!data) return std::make_shared<AtlasRegion>(nullptr, std::make_shared<platform::Rectangle>());
    return std::make_shared<AtlasRegion>(
        data, std::make_shared<platform::Rectangle>(0, 0, data->width, data->height));
}

}  // namespace kestrune::graphics::atlas
