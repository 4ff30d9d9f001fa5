#pragma once
// A tile source: a bitmap (Left, for the software path) or a texture sheet cut into equal tiles
// (Right, for the hardware path). Names and bitmaps are resolved by Kes::renderMode when the
// conversion runs.
#include <memory>
#include <optional>
#include <string>

#include "kestrune/engine/Either.h"
#include "kestrune/platform/display/BitmapData.h"

namespace kestrune::graphics {

namespace atlas {
class TileAtlas;
}

class TileType {
public:
    using Value = ds::Either<std::shared_ptr<platform::BitmapData>, std::shared_ptr<atlas::TileAtlas>>;

    TileType(const std::string& name) : TileType(fromString(name)) {}  // NOLINT: converts like its source
    TileType(const char* name) : TileType(fromString(name)) {}         // NOLINT
    TileType(std::shared_ptr<platform::BitmapData> bd) : TileType(fromBitmapData(std::move(bd))) {}  // NOLINT
    TileType(std::shared_ptr<atlas::TileAtlas> tiles)
        : TileType(fromTileAtlas(std::move(tiles))) {}  // NOLINT

    static TileType _new(Value value) { return TileType(std::move(value)); }
    static TileType fromString(const std::string& name);
    static TileType fromBitmapData(std::shared_ptr<platform::BitmapData> bd);
    static TileType fromTileAtlas(std::shared_ptr<atlas::TileAtlas> tiles);

    const Value& get_type() const { return type_; }

private:
    explicit TileType(Value value) : type_(std::move(value)) {}

    Value type_;
};

}  // namespace kestrune::graphics
