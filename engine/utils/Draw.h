#pragma once
// Immediate debug drawing in world coordinates (the current camera is subtracted). BUFFER mode
// writes pixels into the target bitmap, or builds a vector shape in Kes::sprite and draws it
// into the target at once. HARDWARE mode adds shapes (and text pictures) to a sprite of its own
// on top of the stage, where they stay until the next resetTarget. The target, camera and the
// graphics are shared, not owned; the HARDWARE sprite is owned and held by the stage.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/geom/Rectangle.h"

namespace kestrune {
class Entity;
class Graphic;
}  // namespace kestrune

namespace kestrune::graphics {
struct TextOptions;
}

namespace kestrune::utils {

class Draw {
public:
    static std::optional<platform::BlendMode> blend;       // of BUFFER sprite draws; none is normal
    static std::shared_ptr<platform::BitmapData> _target;  // null: BUFFER drawing does nothing
    static std::shared_ptr<platform::Point> _camera;
    static std::shared_ptr<platform::Graphics> _graphics;
    static std::shared_ptr<platform::Rectangle> _rect;
    static std::shared_ptr<platform::Matrix> _matrix;
    static std::shared_ptr<platform::Sprite> _sprite;  // HARDWARE mode's own sprite, once init ran

    static void initStatics();

    // HARDWARE: a new sprite on top of the stage holds the shapes; BUFFER: Kes::sprite does.
    // A later change of render mode keeps the choice.
    static void init();
    // No camera draws relative to (0, 0).
    static void setTarget(std::shared_ptr<platform::BitmapData> target,
                          std::shared_ptr<platform::Point> camera = nullptr,
                          std::optional<platform::BlendMode> blend = std::nullopt);
    // Back to Kes::buffer and Kes::camera, and last frame's HARDWARE shapes and texts removed.
    static void resetTarget();
    static void drawToScreen();

    static void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color = 0xFFFFFF);
    static void linePlus(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color = 0xFF000000,
                         double alpha = 1, double thick = 1);
    static void rect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color = 0xFFFFFF,
                     double alpha = 1);
    static void rectPlus(double x, double y, double width, double height, uint32_t color = 0xFFFFFF,
                         double alpha = 1, bool fill = true, double thick = 1);
    static void circle(int32_t x, int32_t y, int32_t radius, uint32_t color = 0xFFFFFF);
    static void circlePlus(int32_t x, int32_t y, double radius, uint32_t color = 0xFFFFFF, double alpha = 1,
                           bool fill = true, int32_t thick = 1);
    // HARDWARE boxes are always filled.
    static void hitbox(const Entity& e, bool outline = true, uint32_t color = 0xFFFFFF, double alpha = 1);
    // (x2, y2) is the control point of the quadratic curve.
    static void curve(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                      double thick = 1, uint32_t color = 0, double alpha = 1);
    // The render mode chooses the graphic's path; the camera is Kes::camera.
    static void graphic(Graphic* g, int32_t x = 0, int32_t y = 0, int32_t layer = 0);
    static void entity(const Entity& e, int32_t x = 0, int32_t y = 0, bool addEntityPosition = false);
    // Into the target when there is one; otherwise, in HARDWARE mode, a picture on Draw's sprite.
    static void text(const std::string& text, double x = 0, double y = 0,
                     graphics::TextOptions* options = nullptr);

private:
    static bool hardware();
    // Whether a shape goes to Draw's own sprite (true, HARDWARE) or into the target bitmap;
    // nothing when there is nowhere to draw. On the software path the pen's graphics is cleared.
    static std::optional<bool> beginShape();
    // Draws Kes::sprite into the target.
    static void spriteDraw();
    // No line for the shapes that follow.
    static void resetPen();
    // A filled box in target pixels: tiles of the stage sprite in HARDWARE mode, else the target
    // (filled directly when opaque and unblended).
    static void fillBox(double left, double top, double width, double height, uint32_t color, double alpha);
    // Kes::rect as init found it.
    static platform::Rectangle& scratchRect();
};

}  // namespace kestrune::utils
