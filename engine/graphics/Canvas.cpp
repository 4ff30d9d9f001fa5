/*
 * Presents a grid of bitmaps, stored row by row, as one surface. Drawing calls go through
 * eachPiece, which supplies the offset that turns surface coordinates into piece coordinates, and
 * then set _redrawBuffers so that cached copies are redrawn. render walks the same grid through
 * _ref and picks one of three ways for a piece: a plain copy, a copy by way of a scaled or tinted
 * cache, or a matrix draw when there is rotation or a blend mode.
 */
#include "kestrune/engine/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kestrune/engine/Kes.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune::graphics {

using platform::Rectangle;

// Kes::sprite and the render mode must be set up before the first canvas is made, since both are
// read here.
Canvas::Canvas(int32_t width, int32_t height) {
    _graphics = Kes::sprite->get_graphics();
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    if (Kes::renderMode != RenderMode::BUFFER) return;
    // Rounded up so that a partial piece counts: a width of 9000 gives 3 columns of 4000, 4000 and
    // 1000. A width or height of 0 gives no columns or no rows, and then neither _ref nor a piece
    // is created.
    _refWidth = platform::toInt(std::ceil(_width / static_cast<double>(_maxWidth)));
    _refHeight = platform::toInt(std::ceil(_height / static_cast<double>(_maxHeight)));
    if (_refWidth > 0 && _refHeight > 0) _ref = Kes::createBitmap(_refWidth, _refHeight);
    int32_t k = 0;
    for (int32_t r = 0; r < _refHeight; ++r) {
        for (int32_t c = 0; c < _refWidth; ++c) {
            // The pixel's colour value is the piece's index in _buffers, which render reads back.
            _ref->setPixel(c, r, static_cast<uint32_t>(k));
            _buffers.push_back(Kes::createBitmap(pieceWidth(k), pieceHeight(k), true, 0));
            ++k;
        }
    }
    blit = true;
}

// Only the last column can be narrower. A width of 8000 leaves a rest of 0, which stands for a
// full last piece of 4000. _refWidth must not be 0 here, so this is for canvases that have pieces.
int32_t Canvas::pieceWidth(int32_t k) const {
    if (k % _refWidth != _refWidth - 1) return _maxWidth;
    int32_t rest = _width % _maxWidth;
    return rest == 0 ? _maxWidth : rest;
}

int32_t Canvas::pieceHeight(int32_t k) const {
    if (k / _refWidth != _refHeight - 1) return _maxHeight;
    int32_t rest = _height % _maxHeight;
    return rest == 0 ? _maxHeight : rest;
}

// Relies on _buffers being in row order. The offset grows by one full piece until it reaches the
// surface width, then starts the next row: at 9000 wide it takes 0, 4000 and 8000, and 12000 ends
// the row.
template <class F>
void Canvas::eachPiece(F&& f) {
    double ox = 0, oy = 0;
    for (auto& piece : _buffers) {
        f(*piece, ox, oy);
        ox += _maxWidth;
        if (ox >= _width) {
            ox = 0;
            oy += _maxHeight;
        }
    }
}

void Canvas::draw(double x, double y, const platform::BitmapData& source, const Rectangle* rect) {
    const Rectangle whole = source.get_rect();
    const Rectangle& from = rect ? *rect : whole;
    eachPiece([&](platform::BitmapData& piece, double ox, double oy) {
        piece.copyPixels(source, from, platform::Point(x - ox, y - oy), true);
    });
    _redrawBuffers = true;
}

void Canvas::fill(const Rectangle& rect, uint32_t color, double alpha) {
    uint32_t value;
    if (alpha >= 1) {
        value = color | 0xFF000000u;
    } else if (alpha <= 0) {
        value = 0;
    } else {
        // The alpha goes into the top byte: 0.2 becomes 51, or 0x33.
        value = (static_cast<uint32_t>(platform::toInt(alpha * 255)) << 24) | (color & 0xFFFFFF);
    }
    eachPiece([&](platform::BitmapData& piece, double ox, double oy) {
        piece.fillRect(Rectangle(rect.x - ox, rect.y - oy, rect.width, rect.height), value);
    });
    _redrawBuffers = true;
}

void Canvas::drawRect(const Rectangle& rect, uint32_t color, std::optional<double> alpha) {
    if (!alpha || *alpha >= 1) {
        fill(rect, color | 0xFF000000u, 1);
        return;
    }
    eachPiece([&](platform::BitmapData& piece, double ox, double oy) {
        // The scratch graphics are shared and keep what was drawn before, so they are cleared and
        // the rectangle is drawn anew at each piece's own offset.
        _graphics->clear();
        _graphics->beginFill(color, *alpha);
        _graphics->drawRect(rect.x - ox, rect.y - oy, rect.width, rect.height);
        piece.draw(*Kes::sprite);
    });
    _graphics->endFill();
    _redrawBuffers = true;
}

void Canvas::fillTexture(const Rectangle& rect, const std::shared_ptr<platform::BitmapData>& texture) {
    eachPiece([&](platform::BitmapData& piece, double ox, double oy) {
        _graphics->clear();
        // With no matrix the pattern is anchored at the scratch sprite's origin, which falls on
        // the piece's corner, and not at the corner of rect.
        _graphics->beginBitmapFill(texture, nullptr, true, false);
        _graphics->drawRect(rect.x - ox, rect.y - oy, rect.width, rect.height);
        piece.draw(*Kes::sprite);
    });
    _graphics->endFill();
    _redrawBuffers = true;
}

void Canvas::drawGraphic(int32_t x, int32_t y, Graphic& source) {
    eachPiece([&](platform::BitmapData& piece, double ox, double oy) {
        // The piece is borrowed for the call: a non-owning handle to it.
        std::shared_ptr<platform::BitmapData> target(std::shared_ptr<platform::BitmapData>(), &piece);
        // Set again for every piece, because the source's render may change the point it is given,
        // as a graphic list does.
        _point.setTo(x - ox, y - oy);
        source.render(target, _point, *Kes::zero);
    });
    _redrawBuffers = true;
}

void Canvas::shift(int32_t dx, int32_t dy) { drawGraphic(dx, dy, *this); }

uint32_t Canvas::set_color(uint32_t value) {
    // The upper byte is dropped before the comparison, so two values that differ only there count
    // as the same colour.
    value &= 0xFFFFFF;
    if (value == _color) return _color;
    _color = value;
    _red = ((value >> 16) & 0xFF) / 255.0;
    _green = ((value >> 8) & 0xFF) / 255.0;
    _blue = (value & 0xFF) / 255.0;
    updateTint();
    return _color;
}

double Canvas::set_alpha(double value) {
    value = value < 0 ? 0 : (value > 1 ? 1 : value);
    if (value == _alpha) return _alpha;
    _alpha = value;
    updateTint();
    return _alpha;
}

// render takes a null _tint as leave to copy pieces directly, so white at full alpha clears the
// pointer instead of keeping a transform without effect. Otherwise it points at this canvas's own
// _colorTransform.
void Canvas::updateTint() {
    if (_alpha == 1 && _color == 0xFFFFFF) {
        _tint = nullptr;
    } else {
        _colorTransform = platform::ColorTransform(_red, _green, _blue, _alpha);
        _tint = &_colorTransform;
    }
    _redrawBuffers = true;
}

void Canvas::render(const std::shared_ptr<platform::BitmapData>& target, platform::Point& point,
                    platform::Point& camera) {
    const double sx = scale * scaleX, sy = scale * scaleY;
    _point.x = point.x + x - camera.x * scrollX;
    _point.y = point.y + y - camera.y * scrollY;
    _rect.setTo(0, 0, _maxWidth * sx, _maxHeight * sy);
    const double x0 = _point.x;
    if (!target) return;
    const platform::BlendMode mode = blend.value_or(platform::BlendMode::NORMAL);
    target->lock();
    for (int32_t r = 0; r < _refHeight; ++r) {
        for (int32_t c = 0; c < _refWidth; ++c) {
            uint32_t k = _ref->getPixel(c, r);
            platform::BitmapData* piece = k < _buffers.size() ? _buffers[k].get() : nullptr;
            if (piece && angle == 0 && !blend) {
                if (sx == 1 && sy == 1 && !_tint) {
                    // _rect was set for a full piece; the last column or row may be smaller.
                    _rect.width = piece->get_width();
                    _rect.height = piece->get_height();
                    target->copyPixels(*piece, _rect, _point, true);
                } else {
                    int32_t w = platform::toInt(piece->get_width() * sx);
                    int32_t h = platform::toInt(piece->get_height() * sy);
                    // A scale that leaves no pixel (or turns the picture over) has no cached copy.
                    if (w > 0 && h > 0) {
                        if (_midBuffers.size() <= k) _midBuffers.resize(k + 1);
                        auto& mid = _midBuffers[k];
                        // The flag covers all pieces and is cleared only after the loops. Each
                        // piece works on its own copy of it, so a new cache bitmap for one piece
                        // does not force a redraw of the next.
                        bool redraw = _redrawBuffers;
                        if (!mid || mid->get_width() != w || mid->get_height() != h) {
                            if (mid) mid->dispose();
                            mid = Kes::createBitmap(w, h, true);
                            redraw = true;
                        } else if (redraw) {
                            mid->fillRect(mid->get_rect(), 0);
                        }
                        if (redraw) {
                            _matrix.setTo(sx, 0, 0, sy, 0, 0);
                            mid->draw(*piece, &_matrix, _tint, mode, nullptr, false);
                        }
                        target->copyPixels(*mid, _rect, _point, true);
                    }
                }
            } else if (piece) {
                // The order matters: scale, then rotate, then move. Moving before the rotation
                // would swing the drawing position around the target's origin.
                _matrix.setTo(sx, 0, 0, sy, 0, 0);
                if (angle != 0) _matrix.rotate(angle * (std::numbers::pi / -180));
                _matrix.tx += _point.x;
                _matrix.ty += _point.y;
                target->draw(*piece, &_matrix, _tint, mode, nullptr, false);
            }
            _point.x += _maxWidth * sx;
        }
        _point.x = x0;
        _point.y += _maxHeight * sy;
    }
    target->unlock();
    _redrawBuffers = false;
}

}  // namespace kestrune::graphics
