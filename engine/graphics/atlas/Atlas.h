#pragma once
// Hands out regions of one texture sheet (shared). The static smooth is the smoothing of every
// tile that gives none of its own; the screen reads and writes it in HARDWARE mode.
#include <cstdint>
#include <memory>
#include <optional>

#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Object.h"

namespace kestrune::graphics::atlas {

class AtlasRegion;

class Atlas : public platform::Object {
public:
    static inline bool smooth = false;

    // A sheet given as none (an image that does not exist) makes an atlas of size 0 x 0 whose
    // regions draw nothing.
    explicit Atlas(const AtlasDataType& source);

    std::shared_ptr<AtlasData> _data;

    virtual int32_t get_width() const { return _data ? _data->width : 0; }
    virtual int32_t get_height() const { return _data ? _data->height : 0; }
    // Destroys the sheet itself, for every region and atlas of it.
    virtual void destroy();
    virtual void prepareTile(const platform::Rectangle& rect, double x, double y, int32_t layer,
                             double scaleX, double scaleY, double angle, double red, double green,
                             double blue, double alpha, std::optional<bool> smooth = std::nullopt);

    // A region over the whole sheet (a region of no texture for a null sheet).
    static std::shared_ptr<AtlasRegion> loadImageAsRegion(const std::shared_ptr<AtlasData>& data);
};

}  // namespace kestrune::graphics::atlas
