#pragma once
// A sprite's retained drawing: a list of vector commands (lines, fills, shapes, curves) and tile
// batches, replayed in order whenever the sprite is drawn. version() changes with every edit so
// that a renderer can keep a rasterised picture until the commands change. Bitmap fills and tile
// batches share their bitmaps.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/TileBatch.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/Object.h"

namespace platform {

enum class LineScaleMode { NORMAL, NONE, VERTICAL, HORIZONTAL };
enum class CapsStyle { NONE, ROUND, SQUARE };
enum class JointStyle { MITER, ROUND, BEVEL };

class Graphics : public Object {
public:
    struct LineStyle {
        double thickness;  // pixels, 0..255; 0 is a one-pixel hairline at any scale
        uint32_t color;    // 0xRRGGBB
        double alpha;
        bool pixelHinting;
        LineScaleMode scaleMode;
        CapsStyle caps;
        JointStyle joints;
        double miterLimit;
    };
    struct NoLine {};
    struct SolidFill {
        uint32_t color;  // 0xRRGGBB
        double alpha;
    };
    struct BitmapFill {
        std::shared_ptr<BitmapData> bitmap;
        Matrix matrix;  // bitmap space to shape space
        bool repeat;
        bool smooth;
    };
    struct EndFill {};
    struct MoveTo {
        double x, y;
    };
    struct LineTo {
        double x, y;
    };
    struct CurveTo {
        double cx, cy, x, y;
    };  // quadratic, control point first
    enum class ShapeKind { Rect, RoundRect, Ellipse };
    struct Shape {
        ShapeKind kind;
        double x, y, width, height;
        double ellipseWidth = 0, ellipseHeight = 0;  // corner ellipse of a RoundRect
    };
    struct Tiles {
        TileBatch batch;
    };

    using Command = std::variant<LineStyle, NoLine, SolidFill, BitmapFill, EndFill, MoveTo, LineTo, CurveTo,
                                 Shape, Tiles>;

    static constexpr double kNoThickness = std::numeric_limits<double>::quiet_NaN();

    // Removes every command, tiles included; no line and no fill afterwards.
    void clear();
    // A thickness of NaN (the default) means no line. Colours keep their low 24 bits; alpha is
    // clamped to 0..1.
    void lineStyle(double thickness = kNoThickness, uint32_t color = 0, double alpha = 1,
                   bool pixelHinting = false, LineScaleMode scaleMode = LineScaleMode::NORMAL,
                   CapsStyle caps = CapsStyle::ROUND, JointStyle joints = JointStyle::ROUND,
                   double miterLimit = 3);
    void beginFill(uint32_t color = 0, double alpha = 1);
    // matrix null: the bitmap's pixels map one to one onto shape space.
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix = nullptr,
                         bool repeat = true, bool smooth = false);
    // A fill left open is still drawn.
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    // ellipseHeight NaN (the default) takes ellipseWidth.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = kNoThickness);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    // Used by Tilesheet::drawTiles; an empty batch is not recorded.
    void appendTiles(TileBatch batch);
    // An empty vertex list for the next tile batch, holding the room of a batch that clear()
    // dropped, so that a drawing rebuilt every frame reuses its memory.
    std::vector<TileVertex> takeTileVertices();

    const std::vector<Command>& commands() const { return commands_; }
    // The box around every shape and path point of the commands (line widths and tiles not
    // included), or nothing when there is none.
    std::optional<Rectangle> bounds() const;
    uint64_t version() const { return version_; }
    bool empty() const { return commands_.empty(); }
    static bool isTiles(const Command& c) { return std::holds_alternative<Tiles>(c); }

private:
    void add(Command c);

    std::vector<Command> commands_;
    uint64_t version_ = 1;
    std::vector<std::vector<TileVertex>> spareTiles_;  // the next one to hand out is last
};

}  // namespace platform
