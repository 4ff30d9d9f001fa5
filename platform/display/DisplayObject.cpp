/*
 * Places a display list node in space and carries rendering, hit testing, bounds and events
 * through the tree. Matrices are built on demand from the public fields, so changing a field needs
 * no update call. Rendering and hit testing walk downwards, each level joining its local matrix to
 * its parent's world matrix, while concatenatedMatrix() climbs the parent_ links instead. Masks
 * tie two nodes together: mask_ owns the mask and maskedBy_ points back without owning, and the
 * two must change together.
 */
#include "kestrune/platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kestrune/platform/display/DisplayObjectContainer.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/ScratchCopy.h"

namespace platform {

Stage* DisplayObject::get_stage() const { return stage_; }

Matrix DisplayObject::localMatrix() const {
    Matrix m;
    // createBox takes radians, so a rotation of 90 becomes pi / 2.
    m.createBox(scaleX, scaleY, rotation * std::numbers::pi / 180.0, x, y);
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // Goes from the innermost parent outwards, and the order matters. With x 10 inside a parent at
    // x 5 with scaleX 2, the origin lands at 10 * 2 + 5 = 25.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->localMatrix());
    return m;
}

Point DisplayObject::localToGlobal(const Point& p) const { return concatenatedMatrix().transformPoint(p); }

Point DisplayObject::globalToLocal(const Point& p) const {
    Matrix m = concatenatedMatrix();
    m.invert();
    return m.transformPoint(p);
}

double DisplayObject::get_mouseX() const {
    Stage* s = get_stage();
    // Off the stage there is no mouse to ask, so the position reads as 0.
    if (!s) return 0;
    return globalToLocal(Point(s->stageMouseX(), s->stageMouseY())).x;
}

double DisplayObject::get_mouseY() const {
    Stage* s = get_stage();
    if (!s) return 0;
    return globalToLocal(Point(s->stageMouseX(), s->stageMouseY())).y;
}

DisplayObject::~DisplayObject() {
    // The mask may live on through other owners, and its back pointer would dangle. The opposite
    // case cannot arise: while this object masks another, that one holds it alive.
    if (mask_) mask_->maskedBy_ = nullptr;
}

std::shared_ptr<DisplayObject> DisplayObject::set_mask(std::shared_ptr<DisplayObject> value) {
    if (value == mask_) return mask_;
    // A chain of masks that comes back here would draw nothing and own itself.
    for (const DisplayObject* m = value.get(); m; m = m->mask_.get()) {
        if (m == this) {
            value = nullptr;
            break;
        }
    }
    // Must come before the assignment below, which may destroy the old mask.
    if (mask_) mask_->maskedBy_ = nullptr;
    mask_ = std::move(value);
    if (mask_) {
        // The former owner lets go of its reference here, but mask_ already holds one, so the mask
        // survives the move.
        if (mask_->maskedBy_) mask_->maskedBy_->mask_ = nullptr;  // it leaves the object it masked
        mask_->maskedBy_ = this;
    }
    return mask_;
}

Rectangle DisplayObject::maskClip(const Matrix& world) const {
    // An empty rectangle would clip everything away, so callers check mask_ before using the
    // result.
    if (!mask_) return Rectangle();
    // A mask inside this object moves with it; any other mask stays where the list puts it.
    Matrix m = mask_->localMatrix();
    const DisplayObject* p = mask_->parent_;
    while (p && p != this) {
        m.concat(p->localMatrix());
        p = p->parent_;
    }
    // The walk up from the mask reached this object, so m now leads from the mask to this object's
    // space and world completes it. Otherwise the walk ran off the root, and the mask's full chain
    // of parents is used without world.
    if (p == this) {
        m.concat(world);
    } else {
        m = mask_->concatenatedMatrix();
    }
    auto bounds = mask_->contentBounds(m);
    return bounds ? *bounds : Rectangle();
}

namespace {
// The upright box around the four transformed corners. It can be larger than the content: a 10 x
// 10 square turned by 45 degrees gives about 14.14 x 14.14. Taking minimum and maximum keeps the
// size positive under negative scales.
Rectangle transformedBounds(const Rectangle& r, const Matrix& m) {
    const Point corners[4] = {m.transformPoint(Point(r.x, r.y)), m.transformPoint(Point(r.x + r.width, r.y)),
                              m.transformPoint(Point(r.x, r.y + r.height)),
                              m.transformPoint(Point(r.x + r.width, r.y + r.height))};
    double x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Point& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return Rectangle(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

std::optional<Rectangle> DisplayObject::contentBounds(const Matrix& m) const {
    std::optional<Rectangle> out;
    if (auto own = ownBounds()) out = transformedBounds(*own, m);
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(this)) {
        for (const auto& child : c->children()) {
            // Masks are not drawn, so they add no bounds. Invisible children do count, and a
            // child's own mask does not shrink its bounds.
            if (child->maskedBy_) continue;
            Matrix cm = child->localMatrix();
            cm.concat(m);
            auto b = child->contentBounds(cm);
            if (!b) continue;
            if (!out) {
                out = b;
                continue;
            }
            const double x0 = std::min(out->x, b->x), y0 = std::min(out->y, b->y);
            const double x1 = std::max(out->x + out->width, b->x + b->width);
            const double y1 = std::max(out->y + out->height, b->y + b->height);
            out = Rectangle(x0, y0, x1 - x0, y1 - y0);
        }
    }
    // Checked at each level of the recursion, so a child with infinite or NaN bounds is left out
    // by its parent instead of spoiling the union.
    if (out && !(std::isfinite(out->x) && std::isfinite(out->y) && std::isfinite(out->width) &&
                 std::isfinite(out->height)))
        return std::nullopt;
    return out;
}

DisplayObject* DisplayObject::hitTarget(double sx, double sy, const Matrix& parentWorld) {
    if (!visible || maskedBy_) return nullptr;
    Matrix world = localMatrix();
    world.concat(parentWorld);
    // Tested before the children, because the mask cuts them off too.
    if (mask_ && !maskClip(world).contains(sx, sy)) return nullptr;
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(this)) {
        const auto& kids = c->children();
        // Later children are drawn over earlier ones, so the search runs from last to first. This
        // object's own content lies beneath them all and is tested last.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (DisplayObject* hit = (*it)->hitTarget(sx, sy, world)) return hit;
        }
    }
    const double det = world.a * world.d - world.b * world.c;
    if (det == 0 || !std::isfinite(det)) return nullptr;  // squashed flat: covers nothing
    // Inverts in place, so it has to follow the loop that hands world to the children.
    world.invert();
    const Point local = world.transformPoint(Point(sx, sy));
    return hitsOwnContent(local.x, local.y) ? this : nullptr;
}

bool DisplayObject::dispatchEvent(Event& event) {
    // A listener may drop the last other reference to this object, which is still used after the
    // listeners return.
    auto keepAlive = weak_from_this().lock();
    // Parent first. Held strongly: a listener may take an object of the path off the list.
    ScratchCopy<std::shared_ptr<Object>> ancestors;
    std::vector<std::shared_ptr<Object>>& path = ancestors.list();
    // An ancestor not held by a shared_ptr gives a null entry, which the loops skip. For C inside
    // B inside A the path is B, A: capture visits A then B, the target is C, and bubbling visits B
    // then A.
    for (DisplayObject* p = parent_; p; p = p->parent_) path.push_back(p->weak_from_this().lock());
    event.target = this;
    event.eventPhase = Event::Phase::Capturing;
    for (auto it = path.rbegin(); it != path.rend() && !event.propagationStopped(); ++it) {
        if (*it) static_cast<DisplayObject&>(**it).invokeListeners(event);
    }
    if (!event.propagationStopped()) {
        event.eventPhase = Event::Phase::AtTarget;
        invokeListeners(event);
    }
    if (event.bubbles) {
        event.eventPhase = Event::Phase::Bubbling;
        for (auto it = path.begin(); it != path.end() && !event.propagationStopped(); ++it) {
            if (*it) static_cast<DisplayObject&>(**it).invokeListeners(event);
        }
    }
    // False tells the caller that a listener prevented the default action.
    return !event.isDefaultPrevented();
}

void DisplayObject::renderTree(Renderer& r, const RenderState& parent) {
    if (!visible || maskedBy_) return;
    RenderState state;
    state.world = localMatrix();
    state.world.concat(parent.world);
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25.
    state.alpha = parent.alpha * alpha;
    renderMasked(r, state);
}

// Takes state as final: neither this object's transform nor its alpha and visibility are applied
// here.
void DisplayObject::renderMasked(Renderer& r, const RenderState& state) {
    if (!mask_) {
        renderContent(r, state);
        renderChildren(r, state);
        return;
    }
    // The clip stays on the renderer until popClip, so it covers content and children alike, and
    // the two calls must stay paired.
    r.pushClip(maskClip(state.world));
    renderContent(r, state);
    renderChildren(r, state);
    r.popClip();
}

void DisplayObject::setStageRecursive(Stage* stage) { stage_ = stage; }

const FieldTable* DisplayObject::fieldTable() const {
    // Built on the first call and shared by all instances, as it holds member pointers and not
    // values. blendMode, name and the mask are not listed.
    static const FieldTable table = FieldTable()
                                        .member("x", &DisplayObject::x)
                                        .member("y", &DisplayObject::y)
                                        .member("scaleX", &DisplayObject::scaleX)
                                        .member("scaleY", &DisplayObject::scaleY)
                                        .member("rotation", &DisplayObject::rotation)
                                        .member("alpha", &DisplayObject::alpha)
                                        .member("visible", &DisplayObject::visible);
    return &table;
}

}  // namespace platform
