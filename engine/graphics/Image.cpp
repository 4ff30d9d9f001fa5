/*
 * Draws one picture, or a clipped part of it, on either render path. For software drawing a
 * private _buffer holds the clipped pixels with mirroring and tint already applied; the setters
 * rebuild it through updateBuffer, and render only copies or transforms it. The atlas path works
 * without that buffer and passes colour, alpha and mirroring along with each draw of _region. Both
 * constructors call init before anything else. Images with the same source bitmap share one
 * mirrored copy through the static _flips map.
 */
#include "kestrune/engine/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/engine/masks/Polygon.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune::graphics {

using platform::Rectangle;

// Maps a source bitmap to its mirrored copy, comparing by ownership and not by pixels. The map
// holds strong references, so an entry stays until dropUnreachableFlips or initStatics removes it.
std::map<std::shared_ptr<platform::BitmapData>, std::shared_ptr<platform::BitmapData>,
         std::owner_less<std::shared_ptr<platform::BitmapData>>>
    Image::_flips;

void Image::initStatics() { _flips.clear(); }

namespace {
constexpr double kDegToRad = std::numbers::pi / -180;

std::string missingSource(const ImageType& source) {
    if (source.sourceName().empty()) return "Image source has no picture";
    return "Image asset not found: \"" + source.sourceName() + "\"";
}
}  // namespace

// A null source is accepted and leaves the image without a picture, in which case clipRect is
// ignored. A source that is not null but has no picture throws.
Image::Image(ImageType source, std::shared_ptr<Rectangle> clipRect) {
    init();
    if (!source.isNull()) {
        if (!source.hasPicture()) throw std::runtime_error(missingSource(source));
        const ImageType::Value& type = source.get_type();
        if (type.isLeft()) {
            _source = type.left();
            blit = true;
            _sourceRect = std::make_shared<Rectangle>(0, 0, _source->get_width(), _source->get_height());
        } else {
            blit = false;
            _region = type.right();
            // A rotated or trimmed region shows an upright box other than its rectangle.
            const bool upright = _region && (_region->rotated || _region->trim);
            _sourceRect =
                std::make_shared<Rectangle>(0, 0, upright ? _region->uprightWidth() : _region->get_width(),
                                            upright ? _region->uprightHeight() : _region->get_height());
        }
    }
    if (clipRect && _sourceRect) {
        // A width or height of 0 stands for the full picture's. It is written into the caller's
        // rectangle, which the image then keeps as its _sourceRect without copying, so later
        // changes to that object reach the image.
        if (clipRect->width == 0) clipRect->width = _sourceRect->width;
        if (clipRect->height == 0) clipRect->height = _sourceRect->height;
        // Put as a negated test so that a NaN size is refused as well.
        if (!(clipRect->width > 0 && clipRect->height > 0)) {
            throw std::invalid_argument("Image clip rectangle needs a positive size");
        }
        // The atlas path clips once, by narrowing the region here; the software path clips through
        // _sourceRect each time the buffer is filled.
        if (!blit) _region = _region->clip(*clipRect);
        _sourceRect = std::move(clipRect);
    }
    if (blit) {
        _bitmap = std::make_shared<platform::Bitmap>(nullptr, platform::PixelSnapping::AUTO, false);
        _colorTransform = std::make_shared<platform::ColorTransform>();
        // The order is fixed: updateBuffer returns at once while there is no buffer.
        createBuffer();
        updateBuffer();
    }
}

// Keeps the bitmap and the region side by side, so both render and renderAtlas have something to
// draw. The size comes from the bitmap, and blit is true, so the setters keep the buffer up to
// date.
Image::Image(const PreparedSource& prepared) {
    init();
    if (!prepared.bitmap) throw std::invalid_argument("Image source has no picture");
    _source = prepared.bitmap;
    _sourceRect = std::make_shared<Rectangle>(0, 0, _source->get_width(), _source->get_height());
    _region = prepared.region;
    blit = true;
    _bitmap = std::make_shared<platform::Bitmap>(nullptr, platform::PixelSnapping::AUTO, false);
    _colorTransform = std::make_shared<platform::ColorTransform>();
    createBuffer();
    updateBuffer();
}

void Image::init() {
    angle = 0;
    scaleX = scaleY = 1;
    _scale = 1;
    originX = originY = 0;
    _alpha = 1;
    _flipped = false;
    _color = 0xFFFFFF;
    _red = _green = _blue = 1;
    // This is the matrix shared through Kes, not one of the image's own. Its content does not last
    // between calls, so each use here sets it completely first.
    _matrix = Kes::matrix;
}

void Image::createBuffer() {
    _buffer =
        Kes::createBitmap(platform::toInt(_sourceRect->width), platform::toInt(_sourceRect->height), true, 0);
    _bufferRect = _buffer->get_rect();
    _bitmap->bitmapData = _buffer;
}

// Always starts from the untinted _source, because the tint is applied to the buffer in place.
// Tinting the buffer's old content again would multiply one colour change onto the last.
void Image::updateBuffer(bool clearBefore) {
    if (!_source || !_buffer) return;
    // While flipped the source is the mirrored copy, where the clipped columns x .. x + w - 1
    // lie at W - x - w .. W - x - 1.
    Rectangle from(_sourceRect->x, _sourceRect->y, _sourceRect->width, _sourceRect->height);
    // In a picture 100 wide, a clip at 10 that is 20 wide is found at 100 - 10 - 20 = 70 in the
    // mirrored copy.
    if (_flipped) from.x = _source->get_width() - from.x - from.width;
    // A clip reaching past the picture copies only part of the buffer; the rest must not keep
    // pixels of an earlier tint or mirroring.
    if (clearBefore || !_source->get_rect().containsRect(from)) _buffer->fillRect(_bufferRect, 0);
    _buffer->copyPixels(*_source, from, platform::Point(0, 0), false);
    if (_tint) _buffer->colorTransform(_bufferRect, *_tint);
}

// _tintMode moves between two kinds of tint and _tintFactor sets the strength. In mode 0 the
// colour multiplies the pixel: at factor 1 a channel of 128 scales it by about 0.5. In mode 1 the
// pixel is mixed towards the colour: at factor 0.5 a channel of 200 gives half the pixel plus 100.
void Image::updateColorTransform() {
    const double t = _tintFactor, m = _tintMode;
    // These are the cases that leave the pixels as they are: full alpha with a factor of 0, or
    // with white in mode 0. White in mode 1 still brightens the picture and needs the transform.
    if (_alpha == 1 && (t == 0 || (m == 0 && _color == 0xFFFFFF))) {
        _tint = nullptr;
    } else {
        platform::ColorTransform& ct = *_colorTransform;
        auto channel = [&](uint32_t c, double& multiplier, double& offset) {
            multiplier = (t * (c / 255.0 - 1) + 1) * (1 - m) + m * (1 - t);
            offset = c * t * m;
        };
        channel((_color >> 16) & 0xFF, ct.redMultiplier, ct.redOffset);
        channel((_color >> 8) & 0xFF, ct.greenMultiplier, ct.greenOffset);
        channel(_color & 0xFF, ct.blueMultiplier, ct.blueOffset);
        ct.alphaMultiplier = _alpha;
        ct.alphaOffset = 0;
        _tint = &ct;
    }
    updateBuffer();
}

void Image::clear() {
    if (_buffer) _buffer->fillRect(_bufferRect, 0);
}

double Image::set_alpha(double value) {
    value = value < 0 ? 0 : (value > 1 ? 1 : value);
    if (value == _alpha) return value;
    _alpha = value;
    // Only the software path has alpha worked into its buffer; renderAtlas passes _alpha on with
    // each draw.
    if (blit) updateColorTransform();
    return _alpha;
}

uint32_t Image::set_color(uint32_t value) {
    value &= 0xFFFFFF;
    if (value == _color) return _color;
    _color = value;
    _red = (value >> 16) / 255.0;
    _green = ((value >> 8) & 0xFF) / 255.0;
    _blue = (value & 0xFF) / 255.0;
    if (blit) updateColorTransform();
    return _color;
}

double Image::set_tinting(double value) {
    // Off the software path the value is returned but not stored. set_tintMode does the same.
    if (value == _tintFactor || !blit) return value;
    _tintFactor = value;
    updateColorTransform();
    return _tintFactor;
}

double Image::set_tintMode(double value) {
    if (value == _tintMode || !blit) return value;
    _tintMode = value;
    updateColorTransform();
    return _tintMode;
}

void Image::dropUnreachableFlips() {
    // Held by the map alone, a source can never be looked up again, nor its copy be shown.
    std::erase_if(_flips, [](const auto& entry) {
        // Both counts have to be 1. A mirrored image holds the plain bitmap in _flip and the copy
        // in _source, and an outside holder of either one keeps the entry.
        return entry.first.use_count() == 1 && entry.second.use_count() == 1;
    });
}

// After the first mirroring _source and _flip hold the two versions and simply trade places, so
// turning back and forth creates no more bitmaps. Without the software path only the flag changes,
// and renderAtlas reads it.
bool Image::set_flipped(bool value) {
    if (value == _flipped) return value;
    _flipped = value;
    if (!blit || !_source) return value;
    std::shared_ptr<platform::BitmapData> plain = _source;
    if (!value || _flip) {
        _source = _flip;
    } else {
        auto found = _flips.find(plain);
        if (found != _flips.end()) {
            _source = found->second;
        } else {
            // Runs only when a new copy is about to be made, so entries nobody can use do not pile
            // up and ordinary flips skip the walk.
            dropUnreachableFlips();
            _source = Kes::createBitmap(plain->get_width(), plain->get_height(), true);
            _flips[plain] = _source;
            // Maps x to W - x: in a picture 100 wide the left edge goes to 100 and the right edge
            // to 0.
            _matrix->identity();
            _matrix->a = -1;
            _matrix->tx = _source->get_width();
            _source->draw(*plain, _matrix.get());
        }
    }
    _flip = plain;
    updateBuffer();
    return _flipped;
}

void Image::centerOrigin() {
    // Half of the unscaled size, in whole pixels; the drawing methods apply the scale to the
    // origin themselves.
    originX = platform::toInt(get_width() * 0.5);
    originY = platform::toInt(get_height() * 0.5);
}

void Image::centerOO() {
    x += originX;
    y += originY;
    centerOrigin();
    x -= originX;
    y -= originY;
}

int32_t Image::get_width() const {
    if (blit) return platform::toInt(_bufferRect.width);
    if (!_region) return 0;
    return platform::toInt(_region->uprightWidth());
}

int32_t Image::get_height() const {
    if (blit) return platform::toInt(_bufferRect.height);
    if (!_region) return 0;
    return platform::toInt(_region->uprightHeight());
}

double Image::mirrorWidth() const {
    // A rotated or trimmed region's upright box is not its stored rectangle.
    if (!blit && _region && (_region->rotated || _region->trim)) return _region->uprightWidth();
    return _sourceRect->width;
}

// Solves for scaleX and leaves the common scale alone: a picture 50 wide at scale 2 needs a scaleX
// of 2 to show 200 wide. The scale and the picture's size must not be 0, here and in the height
// setter.
double Image::set_scaledWidth(double value) { return scaleX = value / get_scale() / get_width(); }
double Image::set_scaledHeight(double value) { return scaleY = value / get_scale() / get_height(); }

void Image::render(const std::shared_ptr<platform::BitmapData>& target, platform::Point& point,
                   platform::Point& camera) {
    const double sx = get_scale() * scaleX, sy = get_scale() * scaleY;
    _point.x = point.x + x - originX - camera.x * scrollX;
    _point.y = point.y + y - originY - camera.y * scrollY;
    if (!_buffer || !target) return;
    // A plain copy is enough even for a tinted or mirrored image, since both effects are already
    // in the buffer.
    if (angle == 0 && sx == 1 && sy == 1 && !blend) {
        target->copyPixels(*_buffer, _bufferRect, _point, true);
        return;
    }
    platform::Matrix& m = *_matrix;
    // Puts the origin at (0, 0) before scaling and turning, so that it stays in place on the
    // target. With an originX of 10 and a scale of 2 the left edge lies 20 left of the pivot, and
    // the pivot itself stays at x less the scroll.
    m.setTo(sx, 0, 0, sy, -originX * sx, -originY * sy);
    if (angle != 0) m.rotate(angle * kDegToRad);
    m.tx += originX + _point.x;
    m.ty += originY + _point.y;
    // The buffer itself is the wrapper's content; drawing it directly skips the display walk.
    target->draw(*_buffer, &m, nullptr, blend.value_or(platform::BlendMode::NORMAL), nullptr,
                 _bitmap->smoothing);
}

void Image::renderAtlas(int32_t layer, platform::Point& point, platform::Point& camera) {
    double sx = get_scale() * scaleX, sy = get_scale() * scaleY;
    const double fsx = Kes::screen ? Kes::screen->fullScaleX : 1;
    const double fsy = Kes::screen ? Kes::screen->fullScaleY : 1;
    _point.x = point.x + x - originX - camera.x * scrollX;
    _point.y = point.y + y - originY - camera.y * scrollY;
    if (!_region) return;
    if (angle != 0) {
        // Mirroring in place, as the software path and the unrotated branch do: the picture's
        // column u shows at W - u, so the pivot's distance from the mirrored left edge is W - ox.
        double ox = originX;
        if (_flipped) {
            sx = -sx;
            ox = mirrorWidth() - originX;
        }
        // The sign is reversed by kDegToRad, so with y pointing down a positive angle turns the
        // picture counter-clockwise.
        const double theta = angle * kDegToRad;
        const double cs = std::cos(theta), sn = std::sin(theta);
        // The same transform that render builds, written out: origin to zero, scale, rotate, move
        // back, then the window scale. fsx belongs to the terms that yield x (a, c, tx) and fsy to
        // those that yield y (b, d, ty).
        const double a = cs * sx * fsx, b = sn * sx * fsy, c = -sn * sy * fsx, d = cs * sy * fsy;
        const double tx = (originX - cs * sx * ox + sn * sy * originY + _point.x) * fsx;
        const double ty = (originY - sn * sx * ox - cs * sy * originY + _point.y) * fsy;
        _region->drawMatrix(tx, ty, a, b, c, d, layer, _red, _green, _blue, _alpha, smooth);
        return;
    }
    if (sx != 1 || sy != 1) {
        // The first position took off the unscaled origin. Here the pivot's distance from the
        // corner grows with the scale, 20 for an originX of 10 at scale 2, so the corner is worked
        // out again.
        _point.x = point.x + x - sx * originX - camera.x * scrollX;
        _point.y = point.y + y - sy * originY - camera.y * scrollY;
    }
    // The negative x scale below draws leftwards from the given point, so a mirrored picture has
    // to start at its right edge to cover the same area.
    if (_flipped) _point.x += sx * mirrorWidth();
    _point.x *= fsx;
    _point.y *= fsy;
    _region->draw(_point.x, _point.y, layer, sx * fsx * (_flipped ? -1 : 1), sy * fsy, angle, _red, _green,
                  _blue, _alpha, smooth);
}

std::shared_ptr<Image> Image::createRect(int32_t width, int32_t height, uint32_t color, double alpha) {
    // Negative sizes are as meaningless as zero ones and get the same answer.
    if (width <= 0 || height <= 0) throw std::invalid_argument("Illegal rect, sizes cannot be 0.");
    // White pixels multiplied by a colour give exactly that colour, so the shape can be recoloured
    // later through set_color without drawing it again.
    auto bitmap = Kes::createBitmap(width, height, true, 0xFFFFFFFF);
    auto image = std::make_shared<Image>(ImageType::fromBitmapData(bitmap));
    image->set_color(color);
    image->set_alpha(alpha);
    return image;
}

std::shared_ptr<Image> Image::createCircle(int32_t radius, uint32_t color, double alpha) {
    if (radius <= 0) throw std::invalid_argument("Illegal circle, radius cannot be 0.");
    platform::Graphics& g = *Kes::sprite->get_graphics();
    g.clear();
    g.beginFill(0xFFFFFF, 1);
    // Centred one radius from the left and top, so the circle exactly fills a bitmap of twice the
    // radius.
    g.drawCircle(radius, radius, radius);
    auto bitmap = Kes::createBitmap(radius * 2, radius * 2, true, 0);
    bitmap->draw(*Kes::sprite);
    auto image = std::make_shared<Image>(ImageType::fromBitmapData(bitmap));
    image->set_color(color);
    image->set_alpha(alpha);
    return image;
}

std::shared_ptr<Image> Image::createPolygon(masks::Polygon& polygon, uint32_t color, double alpha, bool fill,
                                            int32_t thick) {
    const double saved = polygon.get_angle();
    // The shape is drawn unturned and its angle goes to the image instead, which applies it when
    // drawing. The polygon belongs to the caller, so its own angle is put back before the return.
    polygon.set_angle(0);
    const auto& points = polygon.get_points();
    // The bounds start inside out, so the first point replaces all four. The polygon needs at
    // least one point, because points.back() is read below.
    double minX = Kes::get_NUMBER_MAX_VALUE(), minY = minX, maxX = -minX, maxY = -minX;
    for (const auto& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // A polygon always has an inside, but one narrower than a pixel still needs one.
    const int32_t w = std::max(platform::toInt(std::ceil(maxX - minX)), 1);
    const int32_t h = std::max(platform::toInt(std::ceil(maxY - minY)), 1);
    if (static_cast<int32_t>(color) > 0xFFFFFF) color &= 0xFFFFFF;
    platform::Graphics& g = *Kes::sprite->get_graphics();
    g.clear();
    if (fill) {
        g.beginFill(0xFFFFFF, 1);
    } else {
        g.lineStyle(thick, 0xFFFFFF, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::NONE,
                    platform::JointStyle::MITER);
    }
    // Starting at the last point makes the loop draw the closing edge too, which an outline needs.
    g.moveTo(points.back().x, points.back().y);
    for (const auto& p : points) g.lineTo(p.x, p.y);
    g.endFill();
    Kes::matrix->identity();
    // Moves the smallest corner to (0, 0), as the bitmap has no negative coordinates: points from
    // -5 to 15 land at 0 to 20 in a bitmap 20 wide.
    Kes::matrix->translate(-minX, -minY);
    auto bitmap = Kes::createBitmap(w, h, true, 0);
    bitmap->draw(*Kes::sprite, Kes::matrix.get());
    auto image = std::make_shared<Image>(ImageType::fromBitmapData(bitmap));
    image->x = polygon.get_x() + polygon.origin.x;
    image->y = polygon.get_y() + polygon.origin.y;
    // The origin is the distance from the polygon's left edge to the pivot, so the unscaled
    // picture's left edge, x - originX, falls on polygon.minX.
    image->originX = image->x - polygon.minX;
    image->originY = image->y - polygon.minY;
    image->angle = saved;
    polygon.set_angle(saved);
    image->set_color(color);
    image->set_alpha(alpha);
    return image;
}

const platform::FieldTable* Image::fieldTable() const {
    // Built on the first call and shared by all images. It starts from the base class's table, so
    // the fields of Graphic stay reachable, and width and height are entered with a null setter.
    static const platform::FieldTable table =
        platform::FieldTable(Graphic::fieldTable())
            .member("angle", &Image::angle)
            .member("scaleX", &Image::scaleX)
            .member("scaleY", &Image::scaleY)
            .member("originX", &Image::originX)
            .member("originY", &Image::originY)
            .member("smooth", &Image::smooth)
            .property("scale", &Image::get_scale, &Image::set_scale)
            .property("alpha", &Image::get_alpha, &Image::set_alpha)
            .property("color", &Image::get_color, &Image::set_color)
            .property("tinting", &Image::get_tinting, &Image::set_tinting)
            .property("tintMode", &Image::get_tintMode, &Image::set_tintMode)
            .property("flipped", &Image::get_flipped, &Image::set_flipped)
            .property("width", &Image::get_width, static_cast<int32_t (Image::*)(int32_t)>(nullptr))
            .property("height", &Image::get_height, static_cast<int32_t (Image::*)(int32_t)>(nullptr))
            .property("scaledWidth", &Image::get_scaledWidth, &Image::set_scaledWidth)
            .property("scaledHeight", &Image::get_scaledHeight, &Image::set_scaledHeight);
    return &table;
}

}  // namespace kestrune::graphics
