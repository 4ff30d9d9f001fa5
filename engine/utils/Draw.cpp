/*
 * Draws debug shapes, graphics and text by one of two routes, picked at each call from
 * Kes::renderMode. In BUFFER mode thin lines, circles and opaque boxes are written straight into
 * _target, while other shapes are built in _graphics and stamped in by spriteDraw. In HARDWARE
 * mode shapes pile up in _graphics until resetTarget clears it. The state is static and shared:
 * init supplies _graphics, setTarget or resetTarget supplies _target and _camera, and the shape
 * methods return without drawing when one of these that they need is null.
 */
#include "kestrune/engine/utils/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Graphic.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/graphics/Text.h"
#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune::utils {

using platform::BitmapData;
using platform::LineScaleMode;

std::optional<platform::BlendMode> Draw::blend;
std::shared_ptr<BitmapData> Draw::_target;
std::shared_ptr<platform::Point> Draw::_camera;
std::shared_ptr<platform::Graphics> Draw::_graphics;
std::shared_ptr<platform::Rectangle> Draw::_rect;
std::shared_ptr<platform::Matrix> Draw::_matrix;
std::shared_ptr<platform::Sprite> Draw::_sprite;

namespace {

// Clips in 64 bits, so a far-off coordinate is rejected before the narrowing casts could wrap it
// back onto the bitmap.
void plot(BitmapData& target, int64_t x, int64_t y, uint32_t color) {
    if (x < 0 || y < 0 || x >= target.get_width() || y >= target.get_height()) return;
    target.setPixel32(int32_t(x), int32_t(y), color);
}

// The stepping line from (a1, b1) to (a2, b2) along the major axis a (|da| > 0, |db| <= |da|),
// plotted through put(a, b). Steps before the target's extent along a are taken in one jump and
// the walk ends once past it, so any length costs at most that extent. The pixels are the ones
// of the plain walk: a jump of k steps moves b by floor(c + k * ratio) as k single steps would.
template <class Put>
void stepLine(int64_t a1, int64_t b1, int64_t a2, int64_t b2, double ratio, int64_t extent, Put put) {
    const int64_t sa = a1 < a2 ? 1 : -1;
    const int64_t sb = b1 < b2 ? 1 : -1;
    // Starting at one half makes b step at the middle of a run. From (0, 0) to (4, 1) the ratio is
    // 0.25 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1); the end pixel is left to the
    // caller.
    double c = 0.5;
    while (a1 != a2) {
        const int64_t remaining = std::llabs(a2 - a1);
        // Counts the steps still outside the near edge. With extent 100, a walk down from 149 has
        // 50 to skip and lands on 99. The jump is capped at remaining so that a line ending before
        // the target stops at a2.
        const int64_t before = sa > 0 ? -a1 : a1 - (extent - 1);
        if (before > 0) {
            const int64_t k = std::min(before, remaining);
            c += double(k) * ratio;
            const double whole = std::floor(c);
            b1 += sb * int64_t(whole);
            c -= whole;
            a1 += sa * k;
            continue;
        }
        // Only a is checked here, so put has to clip b itself.
        if (sa > 0 ? a1 >= extent : a1 < 0) break;
        put(a1, b1);
        c += ratio;
        a1 += sa;
        if (c >= 1) {
            b1 += sb;
            c -= 1;
        }
    }
}

// HARDWARE shapes are given in logical pixels, as the BUFFER path draws them into the screen
// buffer. They go to window pixels as the hardware tiles do, which the screen's rotation and
// origin do not move: scaled by the full scale, then moved by the screen's offset (the engine
// sprite, which holds the tiles, sits there). Both are read at drawing time, so that a change
// between frames is followed at once.
class ScreenSpaceSprite : public platform::Sprite {
public:
    void renderTree(platform::Renderer& r, const platform::RenderState& parent) override {
        if (!Kes::screen) {
            platform::Sprite::renderTree(r, parent);
            return;
        }
        // This path does not go through the base renderTree, so visibility, alpha and the children
        // have to be handled here.
        if (!visible) return;
        const Screen& screen = *Kes::screen;
        platform::RenderState state;
        // The order matters: the sprite's own matrix, then scale and offset, then the parent. With
        // a full scale of 2, a screen.x of 10 and identity matrices around it, logical x 5 lands
        // on 20.
        state.world = localMatrix();
        state.world.concat(platform::Matrix(screen.fullScaleX, 0, 0, screen.fullScaleY, screen.x, screen.y));
        state.world.concat(parent.world);
        state.alpha = parent.alpha * alpha;
        renderContent(r, state);
        auto kids = children();  // a copy: a render hook may change the list
        for (auto& c : kids) c->renderTree(r, state);
    }
};

}  // namespace

// After this beginShape returns nothing until _graphics and _camera have been set again.
void Draw::initStatics() {
    blend.reset();
    _target.reset();
    _camera.reset();
    _graphics.reset();
    _rect.reset();
    _matrix = std::make_shared<platform::Matrix>();
    _sprite.reset();
}

std::optional<bool> Draw::beginShape() {
    const bool hw = hardware();
    // The target is required only on the software path, since HARDWARE shapes stay in _graphics.
    if (!_graphics || !_camera || (!hw && !_target)) return std::nullopt;
    if (!hw) _graphics->clear();  // the software path draws each shape on its own
    return hw;
}

bool Draw::hardware() { return Kes::renderMode == RenderMode::HARDWARE; }

void Draw::init() {
    if (hardware() && Kes::stage) {
        _sprite = std::make_shared<ScreenSpaceSprite>();
        Kes::stage->addChild(_sprite);
        _graphics = _sprite->get_graphics();
    } else if (Kes::sprite) {
        // This must be the graphics of Kes::sprite, because spriteDraw stamps that sprite into the
        // target.
        _graphics = Kes::sprite->get_graphics();
    }
    _rect = Kes::rect;
}

void Draw::setTarget(std::shared_ptr<BitmapData> target, std::shared_ptr<platform::Point> camera,
                     std::optional<platform::BlendMode> blendMode) {
    _target = std::move(target);
    _camera = camera ? std::move(camera) : Kes::zero;
    blend = blendMode;
}

void Draw::resetTarget() {
    _target = Kes::buffer;
    // The pointer is shared, so a change to that camera point shows in later draws without another
    // reset.
    _camera = Kes::camera;
    blend.reset();
    if (_graphics) _graphics->clear();
    // Text pictures are children of the sprite and not part of its graphics, so clearing the
    // graphics does not remove them.
    if (_sprite) _sprite->removeChildren();
}

void Draw::drawToScreen() {
    // Stamps whatever Kes::sprite holds at the moment and does not clear it afterwards.
    if (_target && Kes::sprite) spriteDraw();
}

void Draw::spriteDraw() {
    // Dereferences _target without a test, so each caller has to check it first.
    _target->draw(*Kes::sprite, nullptr, nullptr, blend.value_or(platform::BlendMode::NORMAL), nullptr,
                  false);
}

// HARDWARE shapes share one graphics that is not cleared between them, so a pen left on would also
// outline the next box from fillBox, which sets no line style.
void Draw::resetPen() { _graphics->lineStyle(); }

platform::Rectangle& Draw::scratchRect() {
    // Before init has run this takes Kes::rect, or a new rectangle if there is none, so the
    // reference has an object behind it. The contents are scratch and callers overwrite them
    // before each use.
    if (!_rect) _rect = Kes::rect ? Kes::rect : std::make_shared<platform::Rectangle>();
    return *_rect;
}

void Draw::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    if (hardware()) {
        linePlus(x1, y1, x2, y2, color, 1, 1);
        return;
    }
    if (!_target || !_camera) return;
    BitmapData& t = *_target;
    // The default colour 0xFFFFFF has an alpha byte of 0; this makes it 0xFFFFFFFF, so lines here
    // are opaque.
    color |= 0xFF000000;
    const int64_t cx = platform::toInt(_camera->x), cy = platform::toInt(_camera->y);
    // The differences are taken in 64 bits because two int32_t values far apart would overflow 32.
    const int64_t ax = int64_t(x1) - cx, bx = int64_t(x2) - cx;
    const int64_t ay = int64_t(y1) - cy, by = int64_t(y2) - cy;
    const double dx = double(std::llabs(bx - ax)), dy = double(std::llabs(by - ay));
    if (dx == 0 && dy == 0) {
        plot(t, ax, ay, color);
        return;
    }
    if (dx == 0 || dy == 0) {
        // Every pixel from one end to the other: only the part on the target is walked.
        const int64_t lo =
            dx == 0 ? std::max<int64_t>(std::min(ay, by), 0) : std::max<int64_t>(std::min(ax, bx), 0);
        const int64_t hi = dx == 0 ? std::min<int64_t>(std::max(ay, by), t.get_height() - 1)
                                   : std::min<int64_t>(std::max(ax, bx), t.get_width() - 1);
        // A horizontal line from -5 to 300 on a target 200 wide walks 0 to 199. A line wholly off
        // either end gives lo > hi and no pixels; the fixed coordinate is clipped by plot.
        for (int64_t i = lo; i <= hi; ++i) {
            if (dx == 0) {
                plot(t, ax, i, color);
            } else {
                plot(t, i, ay, color);
            }
        }
        return;
    }
    // The longer side is the one stepped, which keeps the ratio at or below 1 and leaves no gaps.
    // For dx 3 and dy 6 the walk goes along y with ratio 0.5, so the callback swaps its arguments
    // back.
    if (dx <= dy) {
        stepLine(ay, ax, by, bx, dx / dy, t.get_height(),
                 [&](int64_t a, int64_t b) { plot(t, b, a, color); });
    } else {
        stepLine(ax, ay, bx, by, dy / dx, t.get_width(), [&](int64_t a, int64_t b) { plot(t, a, b, color); });
    }
    // stepLine stops just before its end point, so the last pixel is added here.
    plot(t, bx, by, color);
}

void Draw::linePlus(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, double alpha,
                    double thick) {
    const std::optional<bool> shape = beginShape();
    if (!shape) return;
    const bool hw = *shape;
    // NONE keeps the line's thickness from growing with the scale at which the shape is shown.
    _graphics->lineStyle(thick, color, alpha, false, LineScaleMode::NONE);
    _graphics->moveTo(x1 - _camera->x, y1 - _camera->y);
    _graphics->lineTo(x2 - _camera->x, y2 - _camera->y);
    if (hw) {
        resetPen();
    } else {
        spriteDraw();
    }
}

void Draw::rect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, double alpha) {
    if (!_camera) return;
    fillBox(x - _camera->x, y - _camera->y, width, height, color, alpha);
}

void Draw::fillBox(double left, double top, double width, double height, uint32_t color, double alpha) {
    if (hardware()) {
        if (!_graphics) return;
        _graphics->beginFill(color, alpha);
        _graphics->drawRect(left, top, width, height);
        _graphics->endFill();
        return;
    }
    if (!_target) return;
    // fillRect replaces pixels instead of mixing them, so a translucent box or one with a blend
    // mode has to take the sprite route below.
    if (alpha >= 1 && !blend) {
        platform::Rectangle& r = scratchRect();
        r.setTo(left, top, width, height);
        _target->fillRect(r, 0xFF000000 | (color & 0xFFFFFF));
        return;
    }
    if (!_graphics) return;
    // Drops the previous shape, which spriteDraw would otherwise stamp again along with this box.
    _graphics->clear();
    _graphics->beginFill(color, alpha);
    _graphics->drawRect(left, top, width, height);
    spriteDraw();
}

void Draw::rectPlus(double x, double y, double width, double height, uint32_t color, double alpha, bool fill,
                    double thick) {
    const std::optional<bool> shape = beginShape();
    if (!shape) return;
    const bool hw = *shape;
    color &= 0xFFFFFF;
    if (fill) {
        _graphics->beginFill(color, alpha);
    } else {
        _graphics->lineStyle(thick, color, alpha);
    }
    _graphics->drawRect(x - _camera->x, y - _camera->y, width, height);
    _graphics->endFill();
    if (hw) {
        resetPen();
    } else {
        spriteDraw();
    }
}

void Draw::circle(int32_t x, int32_t y, int32_t radius, uint32_t color) {
    if (hardware()) {
        circlePlus(x, y, radius, color, 1, false, 1);
        return;
    }
    if (!_target || !_camera) return;
    BitmapData& t = *_target;
    color |= 0xFF000000;
    const int64_t px = int64_t(x) - platform::toInt(_camera->x);
    const int64_t py = int64_t(y) - platform::toInt(_camera->y);
    const int64_t r = radius;
    const int64_t w = t.get_width(), h = t.get_height();
    // The radius may be negative, so the bounds test uses its size.
    const int64_t reach = std::llabs(r);
    if (px + reach < 0 || py + reach < 0 || px - reach >= w || py - reach >= h) return;
    // A target lying wholly inside the ring shows none of it; the walk would be as long as r.
    auto inside = [&](int64_t cx, int64_t cy) {
        return std::hypot(double(cx - px), double(cy - py)) < double(r) - 2;
    };
    // A disc is convex, so if all four corners lie inside it the whole target does. The margin of
    // 2 keeps rounded ring pixels from being missed.
    if (inside(0, 0) && inside(w - 1, 0) && inside(0, h - 1) && inside(w - 1, h - 1)) return;

    // The midpoint method: f decides with integers alone whether yy shrinks on the next step. For
    // r = 3 the loop yields the offsets (1, 3) and (2, 2), then stops because xx has reached yy.
    int64_t f = 1 - r, fx = 1, fy = -2 * r, xx = 0, yy = r;
    // The loop starts at xx = 1, so the four axis points are plotted here. With radius 0 they all
    // fall on the centre and the loop does not run.
    plot(t, px, py + r, color);
    plot(t, px, py - r, color);
    plot(t, px + r, py, color);
    plot(t, px - r, py, color);
    while (xx < yy) {
        if (f >= 0) {
            yy -= 1;
            fy += 2;
            f += fy;
        }
        xx += 1;
        fx += 2;
        f += fx;
        // One computed offset serves eight pixels by mirroring across both axes and the diagonals.
        plot(t, px + xx, py + yy, color);
        plot(t, px - xx, py + yy, color);
        plot(t, px + xx, py - yy, color);
        plot(t, px - xx, py - yy, color);
        plot(t, px + yy, py + xx, color);
        plot(t, px - yy, py + xx, color);
        plot(t, px + yy, py - xx, color);
        plot(t, px - yy, py - xx, color);
    }
}

void Draw::circlePlus(int32_t x, int32_t y, double radius, uint32_t color, double alpha, bool fill,
                      int32_t thick) {
    const std::optional<bool> shape = beginShape();
    if (!shape) return;
    const bool hw = *shape;
    color &= 0xFFFFFF;
    if (fill) {
        _graphics->beginFill(color, alpha);
        _graphics->drawCircle(x - _camera->x, y - _camera->y, radius);
        _graphics->endFill();
    } else {
        _graphics->lineStyle(thick, color, alpha);
        _graphics->drawCircle(x - _camera->x, y - _camera->y, radius);
        // Only the outline sets a pen, so only this branch has one to take off.
        if (hw) resetPen();
    }
    if (!hw) spriteDraw();
}

void Draw::hitbox(const Entity& e, bool outline, uint32_t color, double alpha) {
    if (!_camera) return;
    // The box starts at the position less the origin: x 100, originX 8 and camera x 60 give 32.
    const double left = e.get_x() - e.originX - _camera->x;
    const double top = e.get_y() - e.originY - _camera->y;
    const int32_t w = e.width, h = e.height;
    if (outline && !hardware()) {
        if (!_target) return;
        const uint32_t opaque = (color & 0xFFFFFF) | 0xFF000000;
        // Whole pixels keep the four one-pixel bars joined at the corners. They lie inside the
        // box: with l = 10 and w = 16 the right bar is at 25. They are written directly as opaque
        // pixels, so alpha and blend play no part.
        const double l = platform::toInt(left), t = platform::toInt(top);
        for (const platform::Rectangle& bar :
             {platform::Rectangle(l, t, w, 1), platform::Rectangle(l, t + h - 1, w, 1),
              platform::Rectangle(l, t, 1, h), platform::Rectangle(l + w - 1, t, 1, h)}) {
            platform::Rectangle& r = scratchRect();
            r = bar;
            _target->fillRect(r, opaque);
        }
        return;
    }
    fillBox(left, top, w, h, color, alpha);
}

void Draw::curve(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, double thick,
                 uint32_t color, double alpha) {
    const std::optional<bool> shape = beginShape();
    if (!shape) return;
    const bool hw = *shape;
    _graphics->lineStyle(thick, color, alpha);
    _graphics->moveTo(x1 - _camera->x, y1 - _camera->y);
    _graphics->curveTo(x2 - _camera->x, y2 - _camera->y, x3 - _camera->x, y3 - _camera->y);
    if (hw) {
        resetPen();
    } else {
        spriteDraw();
    }
}

void Draw::graphic(Graphic* g, int32_t x, int32_t y, int32_t layer) {
    if (!g || !g->get_visible()) return;
    // Kes::point and Kes::point2 are shared scratch points, overwritten at each call. The camera
    // is copied by value into point2, so a change made to point2 does not reach Kes::camera.
    if (g->relative) {
        Kes::point->setTo(x, y);
    } else {
        Kes::point->setTo(0, 0);
    }
    *Kes::point2 = Kes::camera ? *Kes::camera : platform::Point();
    if (hardware()) {
        g->renderAtlas(layer, *Kes::point, *Kes::point2);
    } else if (_target) {
        g->render(_target, *Kes::point, *Kes::point2);
    }
}

void Draw::entity(const Entity& e, int32_t x, int32_t y, bool addEntityPosition) {
    // Holding the shared pointer keeps the graphic alive until drawing is done.
    std::shared_ptr<Graphic> g = e.get_graphic();
    if (!e.visible || !g) return;
    if (addEntityPosition) {
        // The sum is formed before toInt, so the fraction of the entity's position still counts.
        graphic(g.get(), platform::toInt(x + e.get_x()), platform::toInt(y + e.get_y()));
    } else {
        graphic(g.get(), x, y);
    }
}

void Draw::text(const std::string& text, double x, double y, graphics::TextOptions* options) {
    if (!_camera) return;
    // A target takes precedence even in HARDWARE mode; the sprite is used only when there is none.
    const bool onSprite = !_target && hardware() && _sprite;
    if (!_target && !onSprite) return;
    auto t = std::make_shared<graphics::Text>(text, x, y, 0, 0, options);
    // A text made for the hardware path has an untinted buffer; the colour is put into it here.
    if (!t->blit) {
        t->blit = true;
        t->updateColorTransform();
    }
    if (_target) {
        // The Text already carries x and y, so the point passed with it is zero.
        t->render(_target, *Kes::zero, *_camera);
    } else {
        auto picture = std::make_shared<platform::Bitmap>(t->_buffer);
        // Applies the scroll factor by hand because the picture is placed directly: with x 50, no
        // origin and camera x 30, scrollX 1 gives 20 and scrollX 0 gives 50.
        picture->x = t->x - t->originX - _camera->x * t->scrollX;
        picture->y = t->y - t->originY - _camera->y * t->scrollY;
        _sprite->addChild(picture);
    }
    t->destroy();
}

}  // namespace kestrune::utils
