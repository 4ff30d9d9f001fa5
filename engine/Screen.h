#pragma once
// The engine's display surface: the transform from logical to window pixels (full scale, origin,
// rotation, offset), the shake, and the mouse in logical pixels. In BUFFER mode it owns the two
// screen bitmaps that are drawn into and shown in turn, and puts its sprite on the engine sprite.
// It borrows the engine (Kes::engine) and the stage (Kes::stage).
#include <cstdint>
#include <memory>
#include <vector>

#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/runtime/Object.h"

namespace kestrune {

namespace graphics {
class Image;
}

class Screen : public platform::Object {
public:
    Screen();

    // Offset of the picture and origin of scaling and rotation are set through their setters.
    int32_t x = 0;  // window pixels
    int32_t y = 0;
    int32_t originX = 0;  // logical pixels
    int32_t originY = 0;
    double scaleX = 1;
    double scaleY = 1;
    double scale = 1;
    double fullScaleX = 1;  // scaleX * scale
    double fullScaleY = 1;
    // Set when a scale changes; the engine's next render step resizes.
    bool needsResize = false;
    // The logical size, from the last resize.
    int32_t width = 0;
    int32_t height = 0;

    virtual void init();
    virtual void disposeBitmap(const std::shared_ptr<platform::Bitmap>& bitmap);
    virtual void resize();
    virtual void swap();
    // The platform has no filters yet: the list is kept on the sprite and not drawn.
    virtual void addFilter(std::vector<std::shared_ptr<platform::Object>> filter);
    virtual void refresh();
    virtual void redraw();
    virtual void updateTransformation();
    virtual void update();
    virtual uint32_t get_color() const;
    virtual uint32_t set_color(uint32_t value);
    virtual int32_t set_x(int32_t value);
    virtual int32_t set_y(int32_t value);
    virtual int32_t set_originX(int32_t value);
    virtual int32_t set_originY(int32_t value);
    virtual double set_scaleX(double value);
    virtual double set_scaleY(double value);
    virtual double set_scale(double value);
    // Degrees, counter-clockwise on screen.
    virtual double get_angle() const;
    virtual double set_angle(double value);
    virtual bool get_smoothing() const;
    virtual bool set_smoothing(bool value);
    virtual int32_t get_mouseX() const;
    virtual int32_t get_mouseY() const;
    // An image of a copy of the last frame drawn (BUFFER mode; null before the first resize).
    // Throws in HARDWARE mode.
    virtual std::shared_ptr<graphics::Image> capture() const;
    virtual void shake(int32_t magnitude, double duration);
    virtual void shakeStop();

    int32_t get_x() const { return x; }
    int32_t get_y() const { return y; }
    int32_t get_originX() const { return originX; }
    int32_t get_originY() const { return originY; }
    double get_scaleX() const { return scaleX; }
    double get_scaleY() const { return scaleY; }
    double get_scale() const { return scale; }

    const platform::FieldTable* fieldTable() const override;

    // Carries the transform and, in BUFFER mode, the screen bitmaps.
    std::shared_ptr<platform::Sprite> _sprite;
    std::vector<std::shared_ptr<platform::Bitmap>> _bitmap;
    int32_t _current = 0;  // the back buffer, drawn into this frame
    std::shared_ptr<platform::Matrix> _matrix;
    double _angle = 0;            // radians
    double _shakeTime = 0;        // seconds
    int32_t _shakeMagnitude = 0;  // pixels
    int32_t _shakeX = 0;
    int32_t _shakeY = 0;
    // Kept here so that it holds before the first resize and across resizes.
    bool _smoothing = false;

private:
    platform::Point localMouse() const;
};

}  // namespace kestrune
