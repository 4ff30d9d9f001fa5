#pragma once
// Named regions of one texture sheet, defined one by one or read from an XML sprite-sheet
// description: a root element with the sheet's asset name in "imagePath" and one child element
// per region ("x", "y", "w" or "width", "h" or "height", "n" or "name", and "r" = "y" for a
// region stored turned by 90 degrees). What texture packers add is read as they mean it: the
// trim of a picture (oX, oY, oW, oH, or Starling's frameX, frameY, frameWidth, frameHeight),
// Starling's rotated="true", and, in sprites with a pivot (pX, pY), a rotated sprite's w and h
// as its upright size.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/geom/Rectangle.h"

namespace kestrune::graphics::atlas {

class TextureAtlas : public Atlas {
public:
    explicit TextureAtlas(const AtlasDataType& source) : Atlas(source) {}

    std::map<std::string, std::shared_ptr<AtlasRegion>> _regions;

    // Throws "Region has not been defined yet \"name\"." for an unknown name.
    [[nodiscard]] virtual std::shared_ptr<AtlasRegion> getRegion(const std::string& name) const;
    // A region over a copy of rect, replacing an earlier one of that name.
    virtual std::shared_ptr<AtlasRegion> defineRegion(const std::string& name,
                                                      const platform::Rectangle& rect,
                                                      const platform::Point* center = nullptr);

    // Reads the description held by the text asset file. A missing or malformed description, a
    // missing or unknown sheet image and a region without a name throw.
    static std::shared_ptr<TextureAtlas> loadTexturePacker(const std::string& file);

    // Where text assets come from: the asset catalogue (Assets.getText); tests may install another
    // reader (an empty one restores the catalogue). Absent text is nullopt.
    using TextLoader = std::function<std::optional<std::string>(const std::string& id)>;
    static void setTextLoader(TextLoader loader);
};

}  // namespace kestrune::graphics::atlas
