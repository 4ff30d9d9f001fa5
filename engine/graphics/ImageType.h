#pragma once
// An image source: a bitmap (Left, for the software path) or a region of a texture sheet
// (Right, for the hardware path). Made from an asset name, a bitmap, a tile atlas or a region;
// names and bitmaps are resolved by Kes::renderMode when the conversion runs, and a source
// keeps its form when the mode changes later. An asset that names no image gives Left of a
// null bitmap or Right of a region of no texture; the graphics that need a picture reject it.
#include <memory>
#include <optional>
#include <string>

#include "kestrune/engine/Either.h"
#include "kestrune/platform/display/BitmapData.h"

namespace kestrune::graphics {

namespace atlas {
class AtlasRegion;
class TileAtlas;
}  // namespace atlas

class ImageType {
public:
    using Value = ds::Either<std::shared_ptr<platform::BitmapData>, std::shared_ptr<atlas::AtlasRegion>>;

    ImageType(std::nullptr_t = nullptr) {}                               // NOLINT: no source
    ImageType(const std::string& name) : ImageType(fromString(name)) {}  // NOLINT: converts like its source
    ImageType(const char* name) : ImageType(fromString(name)) {}         // NOLINT
    ImageType(std::shared_ptr<platform::BitmapData> bd)
        : ImageType(fromBitmapData(std::move(bd))) {}                                        // NOLINT
    ImageType(std::shared_ptr<atlas::TileAtlas> tiles) : ImageType(fromTileAtlas(tiles)) {}  // NOLINT
    ImageType(std::shared_ptr<atlas::AtlasRegion> region)
        : ImageType(fromAtlasRegion(std::move(region))) {}  // NOLINT

    static ImageType _new(Value value) { return ImageType(std::move(value)); }
    static ImageType fromString(const std::string& name);
    static ImageType fromBitmapData(std::shared_ptr<platform::BitmapData> bd);
    static ImageType fromTileAtlas(const std::shared_ptr<atlas::TileAtlas>& tiles);
    static ImageType fromAtlasRegion(std::shared_ptr<atlas::AtlasRegion> region);

    bool isNull() const { return !type_.has_value(); }
    // Throws std::bad_optional_access when there is no source.
    const Value& get_type() const { return type_.value(); }
    // The asset name the source was made from ("" otherwise), for error messages.
    const std::string& sourceName() const { return name_; }

    // Whether the source holds a picture: a bitmap, or a region of a live sheet.
    bool hasPicture() const;

private:
    explicit ImageType(Value value, std::string name = "")
        : type_(std::move(value)), name_(std::move(name)) {}

    std::optional<Value> type_;
    std::string name_;
};

}  // namespace kestrune::graphics
