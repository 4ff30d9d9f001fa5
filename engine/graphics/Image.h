#pragma once
// The basic picture graphic: one bitmap (software path) or one texture region (hardware path)
// drawn with position, origin, scale, rotation, horizontal mirroring, colour and alpha. On the
// software path it keeps a buffer holding the clipped source with its tint already applied,
// rebuilt only when the tint or the mirroring changes, and blits that buffer each frame. On the
// hardware path it appends one tile of its region per frame, scaled by the screen's full scale.
// Sources are shared; images of one bitmap share one mirrored copy.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "kestrune/engine/Graphic.h"
#include "kestrune/engine/graphics/ImageType.h"
#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/DisplayObject.h"
#include "kestrune/platform/geom/ColorTransform.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/geom/Rectangle.h"

namespace kestrune::masks {
class Polygon;
}

namespace kestrune::graphics {

namespace atlas {
class AtlasRegion;
}

class Image : public Graphic {
public:
    static constexpr double TINTING_MULTIPLY = 0.0;
    static constexpr double TINTING_COLORIZE = 1.0;

    // A source of no picture (an asset name that names no image) throws. A clip rectangle with
    // a zero width or height takes the source's (written into the caller's rectangle, which
    // becomes the image's clip rectangle itself); a negative size throws.
    explicit Image(ImageType source = nullptr, std::shared_ptr<platform::Rectangle> clipRect = nullptr);

    double angle = 0;  // degrees about the origin, counter-clockwise on screen
    double scaleX = 1;
    double scaleY = 1;
    double originX = 0;  // pivot, in unscaled picture pixels; also subtracted from the position
    double originY = 0;
    std::optional<platform::BlendMode> blend;  // software draw only; none allows the plain copy
    bool smooth = true;                        // hardware tiles only

    // What each hardware frame reads, together after the fields above.
    bool _flipped = false;
    std::shared_ptr<atlas::AtlasRegion> _region;
    double _alpha = 1;
    double _red = 1;
    double _green = 1;
    double _blue = 1;
    double _scale = 1;

    std::shared_ptr<platform::BitmapData> _source;
    std::shared_ptr<platform::Rectangle> _sourceRect;
    std::shared_ptr<platform::BitmapData> _buffer;
    platform::Rectangle _bufferRect;
    std::shared_ptr<platform::Bitmap> _bitmap;
    uint32_t _color = 0xFFFFFF;
    double _tintFactor = 1;
    double _tintMode = TINTING_MULTIPLY;
    const platform::ColorTransform* _tint = nullptr;  // _colorTransform while a tint applies
    std::shared_ptr<platform::ColorTransform> _colorTransform;
    std::shared_ptr<platform::Matrix> _matrix;  // the engine's shared scratch matrix
    std::shared_ptr<platform::BitmapData> _flip;

    // Source bitmap to its mirrored copy, kept for the life of the program while anything holds
    // the source or the copy: an entry that nothing else can reach goes when the next copy is made.
    static std::map<std::shared_ptr<platform::BitmapData>, std::shared_ptr<platform::BitmapData>,
                    std::owner_less<std::shared_ptr<platform::BitmapData>>>
        _flips;
    static void initStatics();
    static void dropUnreachableFlips();

    void render(const std::shared_ptr<platform::BitmapData>& target, platform::Point& point,
                platform::Point& camera) override;
    void renderAtlas(int32_t layer, platform::Point& point, platform::Point& camera) override;

    virtual double get_scale() const { return _scale; }
    virtual double set_scale(double value) { return _scale = value; }
    virtual void init();
    virtual void createBuffer();
    virtual void updateBuffer(bool clearBefore = false);
    virtual void updateColorTransform();
    virtual void clear();
    virtual double get_alpha() const { return _alpha; }
    virtual double set_alpha(double value);
    virtual uint32_t get_color() const { return _color; }
    virtual uint32_t set_color(uint32_t value);
    virtual double get_tinting() const { return _tintFactor; }
    virtual double set_tinting(double value);
    virtual double get_tintMode() const { return _tintMode; }
    virtual double set_tintMode(double value);
    virtual bool get_flipped() const { return _flipped; }
    virtual bool set_flipped(bool value);
    virtual void centerOrigin();
    virtual void centerOO();
    virtual int32_t get_width() const;
    virtual int32_t get_height() const;
    virtual double get_scaledWidth() const { return get_width() * scaleX * get_scale(); }
    // Returns the new scaleX.
    virtual double set_scaledWidth(double value);
    virtual double get_scaledHeight() const { return get_height() * scaleY * get_scale(); }
    virtual double set_scaledHeight(double value);
    virtual const std::shared_ptr<platform::Rectangle>& get_clipRect() const { return _sourceRect; }

    // Images of a filled shape in color and alpha. Sizes must be positive: "Illegal rect, sizes
    // cannot be 0." and "Illegal circle, radius cannot be 0." otherwise.
    static std::shared_ptr<Image> createRect(int32_t width, int32_t height, uint32_t color = 0xFFFFFF,
                                             double alpha = 1);
    static std::shared_ptr<Image> createCircle(int32_t radius, uint32_t color = 0xFFFFFF, double alpha = 1);
    // A picture of a polygon mask drawn unturned, then turned by the polygon's angle about its
    // origin; filled, or outlined thick pixels wide.
    static std::shared_ptr<Image> createPolygon(masks::Polygon& polygon, uint32_t color = 0xFFFFFF,
                                                double alpha = 1, bool fill = true, int32_t thick = 1);

    const platform::FieldTable* fieldTable() const override;

protected:
    // A picture a subclass made itself: its bitmap and, on the hardware path, a region of a sheet
    // of that bitmap. The software set-up (display bitmap, colour transform, buffer) runs on both
    // paths and blit is left true; the subclass chooses the path afterwards.
    struct PreparedSource {
        std::shared_ptr<platform::BitmapData> bitmap;
        std::shared_ptr<atlas::AtlasRegion> region;
    };
    explicit Image(const PreparedSource& prepared);

private:
    // The width the picture is mirrored across on the hardware path.
    double mirrorWidth() const;
};

}  // namespace kestrune::graphics
