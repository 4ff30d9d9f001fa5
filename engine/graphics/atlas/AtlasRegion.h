#pragma once
// A rectangle of a texture sheet that draws itself as one tile of the sheet's batch. The
// rectangle is the one given (shared, not copied); the sheet is shared with every other region
// of it, and destroy destroys the sheet for all of them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/Object.h"

namespace kestrune::graphics::atlas {

class AtlasData;

class AtlasRegion : public platform::Object {
public:
    AtlasRegion(std::shared_ptr<AtlasData> parent, std::shared_ptr<platform::Rectangle> rect);

    // The picture lies in the sheet turned by 90 degrees; drawing turns it back.
    bool rotated = false;
    std::shared_ptr<platform::Rectangle> _rect;
    std::shared_ptr<AtlasData> _parent;  // null once destroyed, or for a region of no image

    // The part of this region that clipRect (relative to its top-left corner) selects; never
    // rotated. Widths and heights reaching past the region are cut; positions are not clamped.
    virtual std::shared_ptr<AtlasRegion> clip(const platform::Rectangle& clipRect,
                                              const platform::Point* center = nullptr) const;
    // One tile at (x, y) scaled and turned by angle degrees (counter-clockwise on screen).
    virtual void draw(double x, double y, int32_t layer, double scaleX = 1, double scaleY = 1,
                      double angle = 0, double red = 1, double green = 1, double blue = 1, double alpha = 1,
                      std::optional<bool> smooth = std::nullopt);
    // One tile with the given matrix: corner (u, v) of the rectangle lands at
    // (tx + a*u + c*v, ty + b*u + d*v).
    virtual void drawMatrix(double tx, double ty, double a, double b, double c, double d, int32_t layer,
                            double red = 1, double green = 1, double blue = 1, double alpha = 1,
                            std::optional<bool> smooth = std::nullopt);
    virtual void destroy();
    virtual double get_width() const { return _rect->width; }
    virtual double get_height() const { return _rect->height; }
    virtual std::string toString() const;
};

}  // namespace kestrune::graphics::atlas
