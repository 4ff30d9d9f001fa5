/*
 * Turns recorded drawing commands into pixels with Cairo. Builder replays them into device-space
 * paths with their paints and pens, itemBounds finds the pixels these can touch, and render draws
 * them into a premultiplied layer of that box after clipping. rasterizeVectorLayer returns the
 * layer as a bitmap with its position, while rasterizeGraphics composes it onto a target;
 * vectorBounds stops at the bounds, and fillContains only asks Cairo for a hit. A range of
 * commands is still replayed from the first command, because styles and the pen position carry
 * over.
 */
#include "kestrune/platform/pixels/VectorRaster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "kestrune/platform/pixels/Argb.h"

namespace platform {

namespace {

// Device coordinates beyond this are clamped: Cairo's fixed-point numbers cannot hold them.
constexpr double kFar = 1.0e6;
// Control-point distance of a cubic quarter-circle.
constexpr double kKappa = 0.5522847498307936;

enum class Op : uint8_t { Move, Line, Curve };
// Move and Line use p[0] alone; Curve holds two control points and then the end point. Readers
// must not look at the unused points.
struct PathOp {
    Op op;
    Point p[3];
};
// closeAfter must be in rising order, since tracePath walks it once alongside ops.
struct Path {
    std::vector<PathOp> ops;
    std::vector<size_t> closeAfter;  // indices of ops after which the subpath is closed
    bool empty() const { return ops.empty(); }
};

// Colour parts are straight, not premultiplied, in 0 to 1. When bitmap is set, fillItem ignores
// them.
struct Paint {
    double r, g, b, a;
    std::shared_ptr<BitmapData> bitmap;  // bitmap fill when set
    Matrix bitmapToDevice;
    bool repeat = false, smooth = false;
};
struct FillItem {
    Path path;
    Paint paint;
};
// The path is in device pixels but the width is in pen space, so strokeItem applies the pen matrix
// only after tracing the path.
struct StrokeItem {
    Path path;
    Graphics::LineStyle style;
    Matrix pen;    // linear part that shapes the pen; identity for unscaled lines
    double width;  // in pen space
    // An upper estimate of the reach to each side of the path, used only for bounds.
    double deviceHalfWidth;
};
using Item = std::variant<FillItem, StrokeItem>;

// NaN is handled apart because std::clamp would pass it through.
double clampFar(double v) { return std::isnan(v) ? 0 : std::clamp(v, -kFar, kFar); }
Point clampFar(Point p) { return {clampFar(p.x), clampFar(p.y)}; }

// Replays the commands into device-space fill and stroke items, in drawing order.
class Builder {
public:
    Builder(const Matrix& m) : m_(m) {}

    // Good for one call per Builder, as the items are moved out. Commands before first run with
    // keep_ off: they set styles and move the pen but add no items.
    std::vector<Item> run(const Graphics& g, size_t first, size_t last) {
        const auto& cmds = g.commands();
        last = std::min(last, cmds.size());
        for (size_t i = 0; i < last; ++i) {
            keep_ = i >= first;
            std::visit([this](const auto& c) { apply(c); }, cmds[i]);
        }
        keep_ = true;
        flush();
        return std::move(items_);
    }

private:
    void apply(const Graphics::LineStyle& s) {
        // The gathered path must be closed off before line_ changes, because endStrokeGroup reads
        // the old style from it.
        endStrokeGroup();
        line_ = s;
    }
    void apply(const Graphics::NoLine&) {
        endStrokeGroup();
        line_.reset();
    }
    void apply(const Graphics::SolidFill& f) {
        // A new fill ends the current group: the old fill and its strokes become items before
        // fill_ is replaced.
        flush();
        fill_ = Paint{((f.color >> 16) & 0xFF) / 255.0,
                      ((f.color >> 8) & 0xFF) / 255.0,
                      (f.color & 0xFF) / 255.0,
                      f.alpha,
                      nullptr,
                      Matrix(),
                      false,
                      false};
    }
    void apply(const Graphics::BitmapFill& f) {
        flush();
        Matrix bm = f.matrix;
        // The fill's matrix maps bitmap to local space; with m_ appended it maps bitmap to device
        // pixels.
        bm.concat(m_);
        fill_ = Paint{0, 0, 0, 1, f.bitmap, bm, f.repeat, f.smooth};
    }
    void apply(const Graphics::EndFill&) {
        flush();
        fill_.reset();
    }
    void apply(const Graphics::MoveTo& c) {
        pen_ = Point(c.x, c.y);
        // No Move is recorded yet. startSubpaths adds it at the next segment, so a MoveTo that
        // nothing follows leaves no trace in the bounds.
        fillOpen_ = strokeOpen_ = false;
    }
    void apply(const Graphics::LineTo& c) {
        startSubpaths();
        Point to(c.x, c.y);
        if (fill_) fillPath_.ops.push_back({Op::Line, {device(to)}});
        if (line_) strokePath_.ops.push_back({Op::Line, {strokeDevice(to)}});
        pen_ = to;
    }
    void apply(const Graphics::CurveTo& c) {
        startSubpaths();
        Point ctrl(c.cx, c.cy), to(c.x, c.y);
        // Raises the quadratic curve to the cubic form that Cairo takes, with each control point
        // two thirds of the way to the quadratic one. From 0 through control 30 to 60, the cubic
        // controls are 20 and 40.
        Point c1(pen_.x + (ctrl.x - pen_.x) * 2 / 3, pen_.y + (ctrl.y - pen_.y) * 2 / 3);
        Point c2(to.x + (ctrl.x - to.x) * 2 / 3, to.y + (ctrl.y - to.y) * 2 / 3);
        if (fill_) fillPath_.ops.push_back({Op::Curve, {device(c1), device(c2), device(to)}});
        if (line_)
            strokePath_.ops.push_back({Op::Curve, {strokeDevice(c1), strokeDevice(c2), strokeDevice(to)}});
        pen_ = to;
    }
    void apply(const Graphics::Shape& s) {
        // A shape is a closed subpath of its own, so a line that follows starts a new one from the
        // shape's first point.
        fillOpen_ = strokeOpen_ = false;
        std::vector<PathOp> local = outline(s);
        if (local.empty()) return;
        if (fill_) appendClosed(fillPath_, local, false);
        if (line_) appendClosed(strokePath_, local, true);
        pen_ = local.front().p[0];
    }
    // Tiles end the group, so geometry drawn before them is not carried into a range that begins
    // just after them.
    void apply(const Graphics::Tiles&) { flush(); }

    static std::vector<PathOp> outline(const Graphics::Shape& s) {
        double x = s.x, y = s.y, w = s.width, h = s.height;
        // A negative size is turned round: x = 10 with width -4 becomes x = 6 with width 4.
        if (w < 0) {
            x += w;
            w = -w;
        }
        if (h < 0) {
            y += h;
            h = -h;
        }
        std::vector<PathOp> ops;
        auto move = [&](double px, double py) { ops.push_back({Op::Move, {Point(px, py)}}); };
        auto line = [&](double px, double py) { ops.push_back({Op::Line, {Point(px, py)}}); };
        // Quarter ellipse from (x0, y0) to (x1, y1) bulging toward the corner (cx, cy).
        auto arc = [&](double x0, double y0, double cx, double cy, double x1, double y1) {
            ops.push_back({Op::Curve,
                           {Point(x0 + (cx - x0) * kKappa, y0 + (cy - y0) * kKappa),
                            Point(x1 + (cx - x1) * kKappa, y1 + (cy - y1) * kKappa), Point(x1, y1)}});
        };
        switch (s.kind) {
            case Graphics::ShapeKind::Rect:
                // A rectangle with one zero side is kept, since its outline can still be stroked
                // as a line.
                if (w == 0 && h == 0) return {};
                move(x, y);
                line(x + w, y);
                line(x + w, y + h);
                line(x, y + h);
                break;
            case Graphics::ShapeKind::RoundRect: {
                // The ellipse sizes are diameters, and each radius is capped at half its side: a
                // 100 by 20 rectangle with a 40 by 40 ellipse gets rx = 20 and ry = 10.
                double rx = std::min(std::abs(s.ellipseWidth) / 2, w / 2),
                       ry = std::min(std::abs(s.ellipseHeight) / 2, h / 2);
                if (rx <= 0 || ry <= 0) {
                    move(x, y);
                    line(x + w, y);
                    line(x + w, y + h);
                    line(x, y + h);
                    break;
                }
                move(x + rx, y);
                line(x + w - rx, y);
                arc(x + w - rx, y, x + w, y, x + w, y + ry);
                line(x + w, y + h - ry);
                arc(x + w, y + h - ry, x + w, y + h, x + w - rx, y + h);
                line(x + rx, y + h);
                arc(x + rx, y + h, x, y + h, x, y + h - ry);
                line(x, y + ry);
                arc(x, y + ry, x, y, x + rx, y);
                break;
            }
            case Graphics::ShapeKind::Ellipse: {
                if (w == 0 || h == 0) return {};
                double cx = x + w / 2, cy = y + h / 2;
                move(x + w, cy);
                arc(x + w, cy, x + w, y + h, cx, y + h);
                arc(cx, y + h, x, y + h, x, cy);
                arc(x, cy, x, y, cx, y);
                arc(cx, y, x + w, y, x + w, cy);
                break;
            }
        }
        return ops;
    }

    void appendClosed(Path& path, const std::vector<PathOp>& local, bool stroke) {
        for (const PathOp& op : local) {
            PathOp d{op.op, {}};
            int n = op.op == Op::Curve ? 3 : 1;
            for (int k = 0; k < n; ++k) d.p[k] = stroke ? strokeDevice(op.p[k]) : device(op.p[k]);
            path.ops.push_back(d);
        }
        // The index is taken after the last push, so the close follows the shape's final op. local
        // must not be empty.
        path.closeAfter.push_back(path.ops.size() - 1);
    }

    // Must run before a segment is added and before pen_ moves, as the subpath starts at the old
    // pen. Fill and stroke have separate flags because a line style change restarts the stroke
    // alone, while the fill outline goes on.
    void startSubpaths() {
        if (fill_ && !fillOpen_) {
            fillPath_.ops.push_back({Op::Move, {device(pen_)}});
            fillOpen_ = true;
        }
        if (line_ && !strokeOpen_) {
            strokePath_.ops.push_back({Op::Move, {strokeDevice(pen_)}});
            strokeOpen_ = true;
        }
    }

    Point device(const Point& p) const { return clampFar(m_.transformPoint(p)); }

    // Pen scale and width of the current line style in device pixels.
    Matrix penMatrix() const {
        // Zero thickness is a hairline: an identity pen with the width 1 from penWidth stays one
        // device pixel at any scale.
        if (line_->thickness == 0 || line_->scaleMode == LineScaleMode::NONE) return Matrix();
        return Matrix(m_.a, m_.b, m_.c, m_.d, 0, 0);
    }
    double penWidth() const { return line_->thickness == 0 ? 1 : line_->thickness; }
    double deviceWidth() const {
        Matrix p = penMatrix();
        // The square root of the determinant is the geometric mean of the scales: 2 by 8 counts as
        // 4, so a thickness of 3 gives 12 pixels.
        return penWidth() * std::sqrt(std::abs(p.a * p.d - p.b * p.c));
    }

    // With pixel hinting, line points snap so that the stroke's edges fall on pixel edges.
    Point strokeDevice(const Point& p) const {
        Point d = device(p);
        if (!line_->pixelHinting) return d;
        // An odd width needs a centre at half a pixel: width 3 at 10.5 spans 9 to 12. An even
        // width needs a whole one: width 2 at 10 spans 9 to 11.
        double offset = (static_cast<long>(std::lround(deviceWidth())) % 2 == 1) ? 0.5 : 0.0;
        return {std::floor(d.x) + offset, std::floor(d.y) + offset};
    }

    void endStrokeGroup() {
        if (line_ && !strokePath_.empty()) {
            Matrix pen = penMatrix();
            // This norm is never less than the matrix's greatest stretch, so the half width errs
            // on the large side. For a uniform scale of 2 it is about 2.83.
            double norm = std::sqrt(pen.a * pen.a + pen.b * pen.b + pen.c * pen.c + pen.d * pen.d);
            // Strokes wait here instead of going straight to items_, because the fill they belong
            // to is not finished and must come out below them.
            pendingStrokes_.push_back(
                StrokeItem{std::move(strokePath_), *line_, pen, penWidth(), penWidth() / 2 * norm});
        }
        strokePath_ = Path();
        strokeOpen_ = false;
    }

    // Ends a group: the fill is emitted first and its strokes after it, in the order they were
    // made. With keep_ off the geometry is dropped, but the paths are reset all the same. fill_
    // and line_ stay in force for what follows.
    void flush() {
        endStrokeGroup();
        // Built in place: moving a whole variant in makes GCC's -Wmaybe-uninitialized, under
        // ThreadSanitizer's instrumentation, read the alternative that is not there.
        if (fill_ && !fillPath_.empty() && keep_) {
            items_.emplace_back(std::in_place_type<FillItem>, FillItem{std::move(fillPath_), *fill_});
        }
        if (keep_) {
            for (auto& s : pendingStrokes_) items_.emplace_back(std::in_place_type<StrokeItem>, std::move(s));
        }
        pendingStrokes_.clear();
        fillPath_ = Path();
        fillOpen_ = false;
    }

    Matrix m_;
    bool keep_ = true;
    // The current point in the commands' own coordinates, before m_ is applied.
    Point pen_;
    std::optional<Paint> fill_;
    std::optional<Graphics::LineStyle> line_;
    Path fillPath_, strokePath_;
    bool fillOpen_ = false, strokeOpen_ = false;
    std::vector<StrokeItem> pendingStrokes_;
    std::vector<Item> items_;
};

struct Bounds {
    // Starts inside out, so the first point sets all four sides and a box with no points can be
    // told from a real one.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(const Path& path, double margin) {
        for (const PathOp& op : path.ops) {
            // Control points are counted too: a cubic curve lies within the hull of its four
            // points, so the box holds it without solving for its extremes.
            int n = op.op == Op::Curve ? 3 : 1;
            for (int k = 0; k < n; ++k) {
                x0 = std::min(x0, op.p[k].x - margin);
                x1 = std::max(x1, op.p[k].x + margin);
                y0 = std::min(y0, op.p[k].y - margin);
                y1 = std::max(y1, op.p[k].y + margin);
            }
        }
    }
    PixelRect pixels() const {
        if (!(x0 <= x1 && y0 <= y1)) return {};
        // The upper sides are exclusive: a right edge at 7.2 gives x1 = 9.
        return {static_cast<int32_t>(std::floor(x0)), static_cast<int32_t>(std::floor(y0)),
                static_cast<int32_t>(std::ceil(x1)) + 1, static_cast<int32_t>(std::ceil(y1)) + 1};
    }
};

PixelRect itemBounds(const std::vector<Item>& items) {
    Bounds b;
    for (const Item& item : items) {
        if (auto* f = std::get_if<FillItem>(&item)) {
            b.add(f->path, 1);
        } else {
            const auto& s = std::get<StrokeItem>(item);
            double reach = s.deviceHalfWidth;
            // A miter tip can reach the limit times the half width from its join, and a square
            // cap's corner the half width times the root of 2. Bounds that are too small would cut
            // the stroke off at the layer's edge.
            if (s.style.joints == JointStyle::MITER) reach *= s.style.miterLimit;
            if (s.style.caps == CapsStyle::SQUARE) reach *= std::sqrt(2.0);
            b.add(s.path, reach + 1);
        }
    }
    return b.pixels();
}

// ox and oy are the corner of the layer's box, which becomes the origin of the surface.
void tracePath(cairo_t* cr, const Path& path, double ox, double oy) {
    cairo_new_path(cr);
    size_t nextClose = 0;
    for (size_t i = 0; i < path.ops.size(); ++i) {
        const PathOp& op = path.ops[i];
        switch (op.op) {
            case Op::Move:
                cairo_move_to(cr, op.p[0].x - ox, op.p[0].y - oy);
                break;
            case Op::Line:
                cairo_line_to(cr, op.p[0].x - ox, op.p[0].y - oy);
                break;
            case Op::Curve:
                cairo_curve_to(cr, op.p[0].x - ox, op.p[0].y - oy, op.p[1].x - ox, op.p[1].y - oy,
                               op.p[2].x - ox, op.p[2].y - oy);
                break;
        }
        if (nextClose < path.closeAfter.size() && path.closeAfter[nextClose] == i) {
            cairo_close_path(cr);
            ++nextClose;
        }
    }
}

// A premultiplied Cairo copy of a bitmap, for bitmap fills.
cairo_surface_t* surfaceOf(const BitmapData& bmp, std::vector<uint32_t>& store) {
    int32_t w = bmp.get_width(), h = bmp.get_height();
    // Cairo does not copy this memory, so store must outlive the surface and must not be resized
    // while it exists.
    store.resize(size_t(w) * h);
    const uint32_t* src = bmp.data();
    bool opaque = !bmp.get_transparent();
    for (size_t i = 0; i < store.size(); ++i)
        store[i] = argb::premultiply(opaque ? src[i] | 0xFF000000u : src[i]);
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(store.data()),
                                               CAIRO_FORMAT_ARGB32, w, h, w * 4);
}

void fillItem(cairo_t* cr, const FillItem& f, double ox, double oy) {
    tracePath(cr, f.path, ox, oy);
    // Under the even-odd rule, overlapping subpaths of one fill cut holes: a rectangle inside
    // another leaves a frame.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    const Paint& p = f.paint;
    if (!p.bitmap) {
        cairo_set_source_rgba(cr, p.r, p.g, p.b, p.a);
        cairo_fill(cr);
        return;
    }
    if (p.bitmap->disposed() || p.bitmap->get_width() < 1) return;
    // A Cairo pattern matrix maps from the drawing to the pattern, so the bitmap-to-layer map is
    // built first and then inverted. A singular one is dropped before that.
    Matrix toBitmap = p.bitmapToDevice;
    toBitmap.translate(-ox, -oy);
    double det = toBitmap.a * toBitmap.d - toBitmap.b * toBitmap.c;
    if (det == 0 || !std::isfinite(det)) return;
    toBitmap.invert();
    std::vector<uint32_t> store;
    cairo_surface_t* surface = surfaceOf(*p.bitmap, store);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, toBitmap.a, toBitmap.b, toBitmap.c, toBitmap.d, toBitmap.tx, toBitmap.ty);
    cairo_pattern_set_matrix(pattern, &cm);
    cairo_pattern_set_extend(pattern, p.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, p.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    // Replacing the source makes the context let go of the pattern, and so of the surface, before
    // store is freed at the end of this function.
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
}

void strokeItem(cairo_t* cr, const StrokeItem& s, double ox, double oy) {
    double det = s.pen.a * s.pen.d - s.pen.b * s.pen.c;
    // A matrix without an inverse would put the Cairo context into an error state, and the items
    // after this one would not be drawn.
    if (det == 0 || !std::isfinite(det) || s.style.alpha <= 0) return;
    // Cairo fixes path points with the matrix in force when they are added, but shapes the pen
    // with the one in force at cairo_stroke. Tracing first keeps the points in device pixels while
    // the pen matrix skews only the line's thickness.
    tracePath(cr, s.path, ox, oy);
    cairo_save(cr);
    cairo_matrix_t pen;
    cairo_matrix_init(&pen, s.pen.a, s.pen.b, s.pen.c, s.pen.d, 0, 0);
    cairo_set_matrix(cr, &pen);
    cairo_set_line_width(cr, s.width);
    cairo_set_line_cap(cr, s.style.caps == CapsStyle::NONE     ? CAIRO_LINE_CAP_BUTT
                           : s.style.caps == CapsStyle::SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                               : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, s.style.joints == JointStyle::MITER   ? CAIRO_LINE_JOIN_MITER
                            : s.style.joints == JointStyle::BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                                                  : CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, s.style.miterLimit);
    uint32_t c = s.style.color;
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          s.style.alpha);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Rasterises the items into a premultiplied layer covering box; the buffer is box-sized.
void render(const std::vector<Item>& items, const PixelRect& box, std::vector<uint32_t>& layer) {
    // Clearing matters because callers may pass in a buffer that was used before. box must not be
    // empty.
    layer.assign(size_t(box.width()) * box.height(), 0);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(layer.data()),
                                            CAIRO_FORMAT_ARGB32, box.width(), box.height(), box.width() * 4);
    cairo_t* cr = cairo_create(surface);
    for (const Item& item : items) {
        if (auto* f = std::get_if<FillItem>(&item))
            fillItem(cr, *f, box.x0, box.y0);
        else
            strokeItem(cr, std::get<StrokeItem>(item), box.x0, box.y0);
    }
    cairo_destroy(cr);
    // Pending drawing must reach layer before the callers read it.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

bool usable(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

}  // namespace

PixelRect vectorBounds(const Graphics& g, const Matrix& m, size_t first, size_t last) {
    if (!usable(m)) return {};
    return itemBounds(Builder(m).run(g, first, last));
}

VectorLayer rasterizeVectorLayer(const Graphics& g, const Matrix& m, const PixelRect& limit, size_t first,
                                 size_t last) {
    if (!usable(m)) return {};
    std::vector<Item> items = Builder(m).run(g, first, last);
    PixelRect box = itemBounds(items).intersect(limit);
    if (items.empty() || box.empty()) return {};
    std::vector<uint32_t> layer;
    render(items, box, layer);
    auto out = std::make_shared<BitmapData>(box.width(), box.height(), true, 0);
    uint32_t* px = out->data();
    // The layer is premultiplied, while BitmapData holds straight ARGB.
    for (size_t i = 0; i < layer.size(); ++i) px[i] = argb::unpremultiply(layer[i]);
    out->touch();
    return {out, box.x0, box.y0};
}

void rasterizeGraphics(const Graphics& g, const Matrix& m, BitmapData& target, const Compose& compose,
                       size_t first, size_t last) {
    if (target.disposed() || !usable(m)) return;
    std::vector<Item> items = Builder(m).run(g, first, last);
    PixelRect limit = compose.clip.intersect({0, 0, target.get_width(), target.get_height()});
    PixelRect box = itemBounds(items).intersect(limit);
    if (items.empty() || box.empty()) return;
    // Kept for each thread so that repeated draws reuse its memory; render clears the part it
    // needs.
    thread_local std::vector<uint32_t> layer;
    render(items, box, layer);
    uint32_t* out = target.data();
    int32_t stride = target.get_width();
    bool opaque = !target.get_transparent();
    for (int32_t y = 0; y < box.height(); ++y) {
        const uint32_t* row = layer.data() + size_t(y) * box.width();
        // box has been cut to the target, so the row stays within its pixels.
        uint32_t* dst = out + size_t(box.y0 + y) * stride + box.x0;
        for (int32_t x = 0; x < box.width(); ++x) {
            // Pixels that no item touched are skipped, so blend modes change nothing outside the
            // drawing.
            if (row[x] == 0) continue;
            dst[x] = composePixel(dst[x], argb::unpremultiply(row[x]), compose);
            if (opaque) dst[x] |= 0xFF000000u;
        }
    }
    target.touch();
}

bool fillContains(const Graphics& g, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    // The identity matrix keeps the paths in the graphics' own coordinates, the same space as x
    // and y.
    const std::vector<Item> items = Builder(Matrix()).run(g, 0, kAllCommands);
    // Nothing is drawn on this surface. A context needs one, and cairo_in_fill takes no account of
    // its size.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    // Matches the rule in fillItem, so a point in a hole counts as outside.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    bool inside = false;
    for (const Item& item : items) {
        const auto* f = std::get_if<FillItem>(&item);
        // Strokes do not count, so a point on a line's outer half is not a hit.
        if (!f) continue;
        tracePath(cr, f->path, 0, 0);
        if (cairo_in_fill(cr, x, y)) {
            inside = true;
            break;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return inside;
}

}  // namespace platform
