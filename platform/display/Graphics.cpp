/*
 * Records drawing calls as commands and computes their bounding box without rasterising. Edits
 * pass through add() or clear(), which both raise version_. Values are checked or clamped on
 * entry. Tile vertex buffers circulate: appendTiles moves one into a command, clear() empties it
 * into spareTiles_, and takeTileVertices hands it out again.
 */
#include "kestrune/platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// NaN fails the comparison and so becomes 0.
double clampAlpha(double a) { return a > 0 ? std::min(a, 1.0) : 0.0; }
bool finite(std::initializer_list<double> vs) {
    return std::all_of(vs.begin(), vs.end(), [](double v) { return std::isfinite(v); });
}
}  // namespace

void Graphics::add(Command c) {
    commands_.push_back(std::move(c));
    ++version_;
}

void Graphics::clear() {
    // Last batch first, so that the next frame's first batch gets this frame's first one's room.
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
        if (auto* tiles = std::get_if<Tiles>(&*it)) {
            // Clearing a vector keeps its capacity, and the move hands that on. Batches A, B leave
            // the spares as B, A, and A is taken first.
            tiles->batch.vertices.clear();
            spareTiles_.push_back(std::move(tiles->batch.vertices));
        }
    }
    commands_.clear();
    ++version_;
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool pixelHinting,
                         LineScaleMode scaleMode, CapsStyle caps, JointStyle joints, double miterLimit) {
    if (std::isnan(thickness)) {
        add(NoLine{});
        return;
    }
    // A negative thickness becomes 0, an infinite one 255. A miter limit that is not finite falls
    // back to 3, the declared default.
    add(LineStyle{std::clamp(thickness, 0.0, 255.0), color & 0xFFFFFF, clampAlpha(alpha), pixelHinting,
                  scaleMode, caps, joints,
                  std::isfinite(miterLimit) ? std::clamp(miterLimit, 1.0, 255.0) : 3.0});
}

void Graphics::beginFill(uint32_t color, double alpha) {
    add(SolidFill{color & 0xFFFFFF, clampAlpha(alpha)});
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix, bool repeat,
                               bool smooth) {
    // A null bitmap ends the current fill, so no BitmapFill is recorded without a bitmap.
    if (!bitmap) {
        add(EndFill{});
        return;
    }
    add(BitmapFill{std::move(bitmap), matrix ? *matrix : Matrix(), repeat, smooth});
}

void Graphics::endFill() { add(EndFill{}); }

// Commands with coordinates that are not finite are dropped: they cannot be drawn.
void Graphics::moveTo(double x, double y) {
    if (finite({x, y})) add(MoveTo{x, y});
}

void Graphics::lineTo(double x, double y) {
    if (finite({x, y})) add(LineTo{x, y});
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    if (finite({cx, cy, x, y})) add(CurveTo{cx, cy, x, y});
}

void Graphics::drawRect(double x, double y, double w, double h) {
    if (finite({x, y, w, h})) add(Shape{ShapeKind::Rect, x, y, w, h});
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    // Resolved before the finite test, which would otherwise drop calls that leave eh at its NaN
    // default.
    if (std::isnan(eh)) eh = ew;
    if (finite({x, y, w, h, ew, eh})) add(Shape{ShapeKind::RoundRect, x, y, w, h, ew, eh});
}

void Graphics::drawCircle(double x, double y, double r) {
    // Stored as the enclosing box: centre 10, 10 and radius 5 give x 5, y 5 and sides of 10.
    if (finite({x, y, r}) && r > 0) add(Shape{ShapeKind::Ellipse, x - r, y - r, 2 * r, 2 * r});
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    if (finite({x, y, w, h})) add(Shape{ShapeKind::Ellipse, x, y, w, h});
}

std::optional<Rectangle> Graphics::bounds() const {
    // Starts inverted so that the first point sets all four sides; with no point it stays inverted
    // and the test at the end returns nothing.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto add = [&](double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    for (const Command& c : commands_) {
        if (auto* s = std::get_if<Shape>(&c)) {
            // Adding both corners keeps the box ordered for negative sizes: x 10 with width -4
            // spans 6 to 10.
            add(s->x, s->y);
            add(s->x + s->width, s->y + s->height);
        } else if (auto* m = std::get_if<MoveTo>(&c)) {
            add(m->x, m->y);
        } else if (auto* l = std::get_if<LineTo>(&c)) {
            add(l->x, l->y);
        } else if (auto* q = std::get_if<CurveTo>(&c)) {
            // The curve lies in the hull of its start, control and end points, so the box can be
            // looser than the curve.
            add(q->cx, q->cy);
            add(q->x, q->y);
        }
    }
    if (!(x0 <= x1 && y0 <= y1)) return std::nullopt;
    return Rectangle(x0, y0, x1 - x0, y1 - y0);
}

void Graphics::appendTiles(TileBatch batch) {
    if (batch.vertices.empty() || !batch.texture) {
        // A rejected batch still gives its buffer back; version_ stays as it is, since the drawing
        // did not change.
        batch.vertices.clear();
        spareTiles_.push_back(std::move(batch.vertices));
        return;
    }
    add(Tiles{std::move(batch)});
}

std::vector<TileVertex> Graphics::takeTileVertices() {
    if (spareTiles_.empty()) return {};
    std::vector<TileVertex> v = std::move(spareTiles_.back());
    spareTiles_.pop_back();
    return v;
}

}  // namespace platform
