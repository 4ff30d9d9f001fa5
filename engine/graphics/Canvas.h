#pragma once
// A drawing surface of any size for the software path: bitmaps, rectangles, repeated textures
// and other graphics are drawn into it, and it is drawn like a picture with scale, rotation,
// blend, tint colour and alpha. No single bitmap exceeds 4000 x 4000 pixels, so the surface is
// split into pieces, row by row, each operation applied to every piece at its offset. Pieces
// exist only in BUFFER render mode; in HARDWARE mode a canvas has none and draws nothing. A
// scaled or tinted canvas keeps a cached copy per piece, redrawn after any change.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kestrune/engine/Graphic.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/DisplayObject.h"
#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/geom/ColorTransform.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/geom/Rectangle.h"

namespace kestrune::graphics {

class Canvas : public Graphic {
public:
    // Negative sizes count as 0.
    Canvas(int32_t width, int32_t height);

    std::optional<platform::BlendMode> blend;
    double angle = 0;
    double scale = 1;
    double scaleX = 1;
    double scaleY = 1;
    std::vector<std::shared_ptr<platform::BitmapData>> _buffers;
    std::vector<std::shared_ptr<platform::BitmapData>> _midBuffers;
    bool _redrawBuffers = false;
    int32_t _width = 0;
    int32_t _height = 0;
    int32_t _maxWidth = 4000;
    int32_t _maxHeight = 4000;
    uint32_t _color = 0xFFFFFF;
    double _alpha = 1;
    const platform::ColorTransform* _tint = nullptr;
    platform::ColorTransform _colorTransform;
    platform::Matrix _matrix;
    double _red = 1;
    double _green = 1;
    double _blue = 1;
    std::shared_ptr<platform::BitmapData> _ref;  // piece number at (column, row); null without pieces
    int32_t _refWidth = 0;
    int32_t _refHeight = 0;
    platform::Rectangle _rect;
    std::shared_ptr<platform::Graphics> _graphics;  // the shared scratch sprite's

    void render(const std::shared_ptr<platform::BitmapData>& target, platform::Point& point,
                platform::Point& camera) override;

    virtual void draw(double x, double y, const platform::BitmapData& source,
                      const platform::Rectangle* rect = nullptr);
    // Replaces the pixels: color with alpha (1 or more: opaque, 0 or less: transparent black).
    virtual void fill(const platform::Rectangle& rect, uint32_t color = 0, double alpha = 1);
    // Blended over the pixels when alpha is below 1, else the same as fill.
    virtual void drawRect(const platform::Rectangle& rect, uint32_t color = 0,
                          std::optional<double> alpha = {});
    // The pattern starts again at each piece's top-left corner.
    virtual void fillTexture(const platform::Rectangle& rect,
                             const std::shared_ptr<platform::BitmapData>& texture);
    // source's software drawing, whatever its path.
    virtual void drawGraphic(int32_t x, int32_t y, Graphic& source);
    virtual uint32_t get_color() const { return _color; }
    virtual uint32_t set_color(uint32_t value);
    virtual double get_alpha() const { return _alpha; }
    virtual double set_alpha(double value);
    // The canvas drawn onto its own pieces, offset by (dx, dy).
    virtual void shift(int32_t dx = 0, int32_t dy = 0);
    virtual int32_t get_width() const { return _width; }
    virtual int32_t get_height() const { return _height; }

    // Width and height of piece k.
    int32_t pieceWidth(int32_t k) const;
    int32_t pieceHeight(int32_t k) const;

private:
    void updateTint();
    // Calls f(piece, ox, oy) for every piece with its offset in the surface.
    template <class F>
    void eachPiece(F&& f);
};

}  // namespace kestrune::graphics
