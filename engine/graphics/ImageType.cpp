/*
 * Picks the Either side for each kind of source; a source that cannot be resolved passes through
 * without an error here, and hasPicture tells it apart later.
 */
#include "kestrune/engine/graphics/ImageType.h"

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/engine/graphics/atlas/TileAtlas.h"

namespace kestrune::graphics {

using atlas::Atlas;
using atlas::AtlasData;

ImageType ImageType::fromString(const std::string& name) {
    if (Kes::renderMode == RenderMode::BUFFER) return ImageType(Value::Left(Kes::getBitmap(name)), name);
    return ImageType(Value::Right(Atlas::loadImageAsRegion(AtlasData::getAtlasDataByName(name, true))), name);
}

// A null bitmap stays on the Left side even on the hardware path, so AtlasData::create is not
// called with it.
ImageType ImageType::fromBitmapData(std::shared_ptr<platform::BitmapData> bd) {
    if (Kes::renderMode == RenderMode::BUFFER || !bd) return ImageType(Value::Left(std::move(bd)));
    return ImageType(Value::Right(Atlas::loadImageAsRegion(AtlasData::create(std::move(bd)))));
}

// Gives a Right value whatever the render mode; a null atlas becomes a null region, which
// hasPicture answers with false.
ImageType ImageType::fromTileAtlas(const std::shared_ptr<atlas::TileAtlas>& tiles) {
    return ImageType(Value::Right(tiles ? tiles->getRegion(0) : nullptr));
}

ImageType ImageType::fromAtlasRegion(std::shared_ptr<atlas::AtlasRegion> region) {
    return ImageType(Value::Right(std::move(region)));
}

// A region counts only while it has a _parent, so the answer can change during the life of one
// source.
bool ImageType::hasPicture() const {
    if (!type_) return false;
    if (type_->isLeft()) return type_->left() != nullptr;
    const auto& region = type_->right();
    return region && region->_parent;
}

}  // namespace kestrune::graphics
