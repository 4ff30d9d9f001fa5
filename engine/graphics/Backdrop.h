#pragma once
// A background of one texture repeated without end in x, y or both, wrapped around the camera so
// that it always covers the screen. Software path: a canvas filled once with the repeated
// texture, drawn at the wrapped position. Hardware path: a grid of tiles of one texture region.
// The canvas is the texture plus the logical screen size in each repeated direction, fixed at
// construction.
#include <cstdint>
#include <memory>

#include "kestrune/engine/graphics/Canvas.h"
#include "kestrune/engine/graphics/ImageType.h"

namespace kestrune::graphics {

namespace atlas {
class AtlasRegion;
}

class Backdrop : public Canvas {
public:
    // A source of no picture, or of a texture smaller than one pixel, throws.
    explicit Backdrop(ImageType source, bool repeatX = true, bool repeatY = true);

    std::shared_ptr<platform::BitmapData> _source;
    std::shared_ptr<atlas::AtlasRegion> _region;
    int32_t _textWidth = 0;
    int32_t _textHeight = 0;
    bool _repeatX = true;
    bool _repeatY = true;
    double _x = 0;
    double _y = 0;

    void render(const std::shared_ptr<platform::BitmapData>& target, platform::Point& point,
                platform::Point& camera) override;
    void renderAtlas(int32_t layer, platform::Point& point, platform::Point& camera) override;

private:
    struct Texture;
    Backdrop(const Texture& texture, bool repeatX, bool repeatY);
    static Texture textureOf(const ImageType& source);
    // _point = the drawing position wrapped into (-texture, 0] along each repeated direction.
    void wrap(const platform::Point& point, const platform::Point& camera);
};

}  // namespace kestrune::graphics
