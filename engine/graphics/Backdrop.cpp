/*
 * Resolves the source to a bitmap or an atlas region before the Canvas base is built, because the
 * canvas size depends on the texture size. A bitmap is tiled into the canvas once, at
 * construction, and render only moves that canvas; a region is drawn tile by tile on each
 * renderAtlas. Both paths first call wrap, which leaves the wrapped position in _point.
 */
#include "kestrune/engine/graphics/Backdrop.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune::graphics {

struct Backdrop::Texture {
    std::shared_ptr<platform::BitmapData> bitmap;
    std::shared_ptr<atlas::AtlasRegion> region;
    int32_t width = 0;
    int32_t height = 0;
};

Backdrop::Texture Backdrop::textureOf(const ImageType& source) {
    if (!source.hasPicture()) {
        throw std::runtime_error(source.sourceName().empty()
                                     ? std::string("Backdrop source has no picture")
                                     : "Backdrop asset not found: \"" + source.sourceName() + "\"");
    }
    Texture t;
    const ImageType::Value& type = source.get_type();
    if (type.isLeft()) {
        t.bitmap = type.left();
        t.width = t.bitmap->get_width();
        t.height = t.bitmap->get_height();
    } else {
        t.region = type.right();
        // The upright picture's size: a rotated or trimmed region's box is not its rectangle.
        t.width = platform::toInt(t.region->uprightWidth());
        t.height = platform::toInt(t.region->uprightHeight());
    }
    // The wrap divides by the texture size.
    if (t.width <= 0 || t.height <= 0) throw std::invalid_argument("Backdrop texture has no pixels");
    return t;
}

Backdrop::Backdrop(ImageType source, bool repeatX, bool repeatY)
    : Backdrop(textureOf(source), repeatX, repeatY) {}

// The added screen size keeps the view covered at every wrapped offset. At scale 1, an 800-wide
// screen and a 256-wide texture give a 1056-wide canvas, whose right edge stays beyond 800 even at
// an offset just above -256.
Backdrop::Backdrop(const Texture& texture, bool repeatX, bool repeatY)
    : Canvas(texture.width + (repeatX ? Kes::width : 0), texture.height + (repeatY ? Kes::height : 0)) {
    _source = texture.bitmap;
    _region = texture.region;
    // Replaces the base constructor's choice by render mode: here the path follows the kind of
    // source.
    blit = _source != nullptr;
    _textWidth = texture.width;
    _textHeight = texture.height;
    _repeatX = repeatX;
    _repeatY = repeatY;
    if (_source) fillTexture(platform::Rectangle(0, 0, _width, _height), _source);
}

void Backdrop::wrap(const platform::Point& point, const platform::Point& camera) {
    _point.x = point.x + x - camera.x * scrollX;
    _point.y = point.y + y - camera.y * scrollY;
    // fmod keeps the sign of its first argument, so a positive remainder is moved one texture to
    // the left. With a width of 256, 300 gives 44 and then -212, while -300 gives -44 and stays.
    if (_repeatX) {
        _point.x = std::fmod(_point.x, static_cast<double>(_textWidth));
        if (_point.x > 0) _point.x -= _textWidth;
    }
    if (_repeatY) {
        _point.y = std::fmod(_point.y, static_cast<double>(_textHeight));
        if (_point.y > 0) _point.y -= _textHeight;
    }
}

void Backdrop::render(const std::shared_ptr<platform::BitmapData>& target, platform::Point& point,
                      platform::Point& camera) {
    wrap(point, camera);
    // wrap has already counted x and y, and Canvas::render would add them again, so they are zero
    // during the call and put back after it. The zero camera likewise keeps the scroll from being
    // applied twice.
    _x = x;
    _y = y;
    x = y = 0;
    // Canvas::render rewrites _point, so it gets a copy of the wrapped position.
    platform::Point at = _point;
    Canvas::render(target, at, *Kes::zero);
    x = _x;
    y = _y;
}

void Backdrop::renderAtlas(int32_t layer, platform::Point& point, platform::Point& camera) {
    if (!_region) return;
    wrap(point, camera);
    const double sx = scale * scaleX, sy = scale * scaleY;
    const double fsx = Kes::screen ? Kes::screen->fullScaleX : 1;
    const double fsy = Kes::screen ? Kes::screen->fullScaleY : 1;
    const int32_t px = platform::toInt(_point.x * fsx), py = platform::toInt(_point.y * fsy);
    // A texture under one window pixel would give a step of 0 and a loop without end.
    const int32_t stepX = std::max(1, platform::toInt(_textWidth * fsx));
    const int32_t stepY = std::max(1, platform::toInt(_textHeight * fsy));
    const double right = _width * sx * fsx, bottom = _height * sy * fsy;
    // The 64-bit counters cannot overflow when the last step passes the 32-bit range.
    for (int64_t j = 0; bottom > static_cast<double>(j); j += stepY) {
        for (int64_t i = 0; right > static_cast<double>(i); i += stepX) {
            _region->draw(static_cast<double>(px + i), static_cast<double>(py + j), layer, sx * fsx, sy * fsy,
                          0, _red, _green, _blue, _alpha, atlas::Atlas::smooth);
        }
    }
}

}  // namespace kestrune::graphics
