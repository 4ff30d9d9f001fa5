/*
 * Turns a name or a bitmap into a tile source, going through the AtlasData pool unless the render
 * mode is BUFFER.
 */
#include "kestrune/engine/graphics/TileType.h"

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/TileAtlas.h"

namespace kestrune::graphics {

using atlas::AtlasData;
using atlas::TileAtlas;

TileType TileType::fromString(const std::string& name) {
    if (Kes::renderMode == RenderMode::BUFFER) return TileType(Value::Left(Kes::getBitmap(name)));
    return TileType(Value::Right(std::make_shared<TileAtlas>(AtlasData::getAtlasDataByName(name, true))));
}

TileType TileType::fromBitmapData(std::shared_ptr<platform::BitmapData> bd) {
    // A null bitmap stays a Left in either mode, since AtlasData::create throws on null. On the
    // sheet path each call pools another sheet, even for the same bitmap.
    if (Kes::renderMode == RenderMode::BUFFER || !bd) return TileType(Value::Left(std::move(bd)));
    return TileType(Value::Right(std::make_shared<TileAtlas>(AtlasData::create(std::move(bd)))));
}

TileType TileType::fromTileAtlas(std::shared_ptr<TileAtlas> tiles) {
    return TileType(Value::Right(std::move(tiles)));
}

}  // namespace kestrune::graphics
