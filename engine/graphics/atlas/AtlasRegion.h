#pragma once
// A rectangle of a texture sheet that draws itself as one tile of the sheet's batch. The
// rectangle is the one given (shared, not copied); the sheet is shared with every other region
// of it, and destroy destroys the sheet for all of them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Object.h"

namespace kestrune::graphics::atlas {

class AtlasData;

class AtlasRegion : public platform::Object {
public:
    AtlasRegion(std::shared_ptr<AtlasData> parent, std::shared_ptr<platform::Rectangle> rect);

    // The picture lies in the sheet turned by 90 degrees clockwise, as texture packers store
    // it; drawing turns it back, so that it fills the same upright box as an unturned region.
    bool rotated = false;
    std::shared_ptr<platform::Rectangle> _rect;
    std::shared_ptr<AtlasData> _parent;  // null once destroyed, or for a region of no image

    // A packer that trims a picture's transparent borders stores only the rest: the picture's
    // full upright size, and where the stored part's upright top-left lies in it.
    struct Trim {
        double x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Trim> trim;

    // The upright picture's size: the untrimmed size when trimmed, else the rectangle's, turned
    // when rotated. Graphics size and place the region by these.
    double uprightWidth() const;
    double uprightHeight() const;

    // The part of this region that clipRect (relative to its top-left corner) selects; never
    // rotated. Widths and heights reaching past the region are cut; positions are not clamped.
    // Of a rotated or trimmed region, clipRect selects from the upright picture, and the new
    // region keeps the turn and the clipped box.
    virtual std::shared_ptr<AtlasRegion> clip(const platform::Rectangle& clipRect,
                                              const platform::Point* center = nullptr) const;
    // One tile with the upright picture's top-left at (x, y), scaled and turned by angle degrees
    // (counter-clockwise on screen).
    virtual void draw(double x, double y, int32_t layer, double scaleX = 1, double scaleY = 1,
                      double angle = 0, double red = 1, double green = 1, double blue = 1, double alpha = 1,
                      std::optional<bool> smooth = std::nullopt);
    // One tile with the given matrix: point (u, v) of the upright picture lands at
    // (tx + a*u + c*v, ty + b*u + d*v).
    virtual void drawMatrix(double tx, double ty, double a, double b, double c, double d, int32_t layer,
                            double red = 1, double green = 1, double blue = 1, double alpha = 1,
                            std::optional<bool> smooth = std::nullopt);
    virtual void destroy();
    virtual double get_width() const { return _rect->width; }
    virtual double get_height() const { return _rect->height; }
    virtual std::string toString() const;

private:
    std::shared_ptr<AtlasRegion> clipUpright(const platform::Rectangle& clipRect) const;
    // Moves a tile origin given for the upright picture's top-left to the stored rectangle's
    // top-left, through the matrix (a, b, c, d) the picture is drawn with.
    void placeStoredCorner(double& tx, double& ty, double a, double b, double c, double d) const;
};

}  // namespace kestrune::graphics::atlas
