/*
 * Implements a positioned game object that draws its graphic, keeps its scene's lists in step with
 * its layer, type and name, tests overlaps and moves in whole pixels. Overlap tests compare boxes
 * first and go on to masks only when the boxes meet, with the entity placed at the trial position
 * for that time. The movement methods all end in moveBy, which collects fractions and either
 * writes the position or hands the whole pixels to sweep. Sweep uses the same overlap tests and
 * lets the collision callbacks decide whether to stop. Scratch points and a scratch entity are
 * shared through Kes, so their contents last only for the current call.
 */
#include "kestrune/engine/Entity.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "kestrune/engine/Graphic.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Mask.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Graphiclist.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune {

// Stays null until initStatics is run. Creating the entity right here would run its constructor
// during static initialisation, when the Kes statics it reads, defined in another source file,
// might not be constructed yet.
std::shared_ptr<Entity> Entity::_EMPTY;

void Entity::initStatics() { _EMPTY = std::make_shared<Entity>(); }

Entity::Entity(double x, double y, std::shared_ptr<Graphic> graphic, std::shared_ptr<Mask> mask)
    : storedX_(x), storedY_(y) {
    HITBOX = std::make_shared<Mask>();
    // These are Kes's shared points, not private ones. Render fills both before each use, and
    // another entity's render may overwrite them.
    _point = Kes::point;
    _camera = Kes::point2;
    // No shared pointer owns the object during construction, so the setters used here depend on
    // the entity not being in a scene yet; then they only store the value.
    set_layer(0);
    if (graphic) set_graphic(std::move(graphic));
    if (mask) set_mask(std::move(mask));
    HITBOX->set_parent(this);
}

// Parents are cleared only where they still point here, so a mask that now belongs to another
// entity keeps its new parent. The recycle loop takes the next link out of an entity before
// releasing it, and stops at the first one somebody else still holds; that owner releases the
// rest.
Entity::~Entity() {
    // Masks are shared: one that outlives its entity must not point back at it.
    if (_mask && _mask->get_parent() == this) _mask->set_parent(nullptr);
    if (HITBOX && HITBOX->get_parent() == this) HITBOX->set_parent(nullptr);
    // A long recycled chain would otherwise be released by one nested destructor per entity.
    std::shared_ptr<Entity> next = std::move(_recycleNext);
    while (next && next.use_count() == 1) next = std::move(next->_recycleNext);
}

// Reading adds the camera while the entity follows it, but set_x stores its argument as given.
// With 10 stored and the camera at 100 this returns 110; writing that 110 back makes the next read
// 210.
double Entity::get_x() const { return followCamera && Kes::camera ? storedX_ + Kes::camera->x : storedX_; }
double Entity::set_x(double value) { return storedX_ = value; }
double Entity::get_y() const { return followCamera && Kes::camera ? storedY_ + Kes::camera->y : storedY_; }
double Entity::set_y(double value) { return storedY_ = value; }

void Entity::render() {
    std::shared_ptr<Graphic> g = _graphic;  // the graphic may replace itself while drawing
    if (!g || !g->get_visible()) return;
    if (g->relative) {
        _point->setTo(get_x(), get_y());
    } else {
        _point->setTo(0, 0);
    }
    // An entity in a scene uses the scene's camera even when that is null, in which case the
    // offset is 0,0. The global camera serves only entities without a scene.
    const platform::Point* camera = _scene ? _scene->camera.get() : Kes::camera.get();
    if (camera) {
        // The values are copied, so the graphic is handed the scratch point and not the camera
        // object itself.
        _camera->copyFrom(*camera);
    } else {
        _camera->setTo(0, 0);
    }
    // Blitting graphics draw into the entity's own target or, without one, into the common buffer.
    // The others are given the layer instead of a target.
    if (g->blit) {
        g->render(renderTarget ? renderTarget : Kes::buffer, *_point, *_camera);
    } else {
        g->renderAtlas(_layer, *_point, *_camera);
    }
}

int32_t Entity::set_layer(int32_t value) {
    if (value == _layer) return _layer;
    if (!_scene) return _layer = value;
    // Holding a shared pointer keeps the entity alive even if the scene's list had the last
    // reference. The layer is written between the two calls so that the scene removes the entity
    // under the old layer and adds it under the new one.
    auto self = sharedAs<Entity>();
    _scene->removeRender(self);
    _layer = value;
    _scene->addRender(self);
    return _layer;
}

const std::string& Entity::set_type(const std::string& value) {
    if (value == _type) return _type;
    if (!_scene) return _type = value;
    auto self = sharedAs<Entity>();
    // An empty type is not listed in the scene. Going from empty to "wall" therefore only adds,
    // and going from "wall" to empty only removes.
    if (!_type.empty()) _scene->removeType(self);
    _type = value;
    if (!_type.empty()) _scene->addType(self);
    return _type;
}

const std::string& Entity::set_name(const std::string& value) {
    if (value == _name) return _name;
    if (!_scene) return _name = value;
    auto self = sharedAs<Entity>();
    if (!_name.empty()) _scene->unregisterName(self);
    _name = value;
    if (!_name.empty()) _scene->registerName(self);
    return _name;
}

std::shared_ptr<Graphic> Entity::set_graphic(std::shared_ptr<Graphic> value) {
    if (value != _graphic) _graphic = std::move(value);
    return _graphic;
}

// The first graphic is stored as it is, an existing list is extended, and a single graphic is
// wrapped with the new one in a list, the old one first. The return value is the graphic passed
// in, not the list.
std::shared_ptr<Graphic> Entity::addGraphic(std::shared_ptr<Graphic> g) {
    if (!_graphic) {
        set_graphic(g);
    } else if (auto list = std::dynamic_pointer_cast<graphics::Graphiclist>(_graphic)) {
        list->add(g);
    } else {
        // The list is built first: a child it refuses leaves the old graphic in place.
        set_graphic(
            std::make_shared<graphics::Graphiclist>(std::vector<std::shared_ptr<Graphic>>{_graphic, g}));
    }
    return g;
}

std::shared_ptr<Mask> Entity::set_mask(std::shared_ptr<Mask> value) {
    if (value == _mask) return _mask;
    if (_mask) _mask->set_parent(nullptr);
    _mask = std::move(value);
    if (_mask) {
        // A mask has one parent: taking it from another entity leaves that one with its hitbox.
        Entity* previous = _mask->get_parent();
        // The previous parent has to be read before set_parent overwrites it. Without the reset,
        // two entities would test with one mask that knows only the newer parent.
        if (previous && previous != this && previous->_mask == _mask) previous->_mask.reset();
        _mask->set_parent(this);
    }
    return _mask;
}

void Entity::setHitbox(int32_t w, int32_t h, int32_t ox, int32_t oy) {
    width = w;
    height = h;
    originX = ox;
    originY = oy;
}

// A field without a numeric value counts as 0. The origin fields are used only when both exist;
// otherwise the origin is the negated x and y, so an x of -8 gives originX 8, which puts the box's
// left edge 8 to the left of the entity.
void Entity::setHitboxTo(const platform::Object& o) {
    auto number = [&](const char* field) { return platform::toInt(o.getNumber(field).value_or(0)); };
    width = number("width");
    height = number("height");
    if (o.fieldKind("originX") != platform::FieldKind::Missing &&
        o.fieldKind("originY") != platform::FieldKind::Missing) {
        originX = number("originX");
        originY = number("originY");
    } else {
        originX = platform::toInt(-o.getNumber("x").value_or(0));
        originY = platform::toInt(-o.getNumber("y").value_or(0));
    }
}

void Entity::setOrigin(int32_t x, int32_t y) {
    originX = x;
    originY = y;
}

void Entity::centerOrigin() {
    originX = width / 2;  // integer division truncates toward zero: -7 gives -3
    originY = height / 2;
}

// Division by 2.0 keeps the half: a width of 7 puts the graphic at 3.5, where centerOrigin would
// give 3.
void Entity::centerGraphicInRect() {
    if (!_graphic) return;
    _graphic->x = width / 2.0;
    _graphic->y = height / 2.0;
}

const std::string& Entity::className() const {
    // The name is looked up once and cached, whichever name that is. The type is the dynamic one,
    // so a call from a base constructor would fix the base class's name for good.
    if (_class.empty()) _class = classNameOf(std::type_index(typeid(*this)));
    return _class;
}

std::string Entity::classNameOf(std::type_index type) {
    const platform::ClassInfo* info = platform::ClassRegistry::instance().find(type);
    return info ? info->name : std::string(type.name());
}

const platform::FieldTable* Entity::fieldTable() const {
    // Built once on top of a copy of Tweener's table. Writing "layer" by name goes through
    // set_layer and so updates the scene, while "_layer" reaches the bare field.
    static const platform::FieldTable table = platform::FieldTable(Tweener::fieldTable())
                                                  .property("x", &Entity::get_x, &Entity::set_x)
                                                  .property("y", &Entity::get_y, &Entity::set_y)
                                                  .member("width", &Entity::width)
                                                  .member("height", &Entity::height)
                                                  .member("originX", &Entity::originX)
                                                  .member("originY", &Entity::originY)
                                                  .property("layer", &Entity::get_layer, &Entity::set_layer)
                                                  .member("visible", &Entity::visible)
                                                  .member("collidable", &Entity::collidable)
                                                  .member("followCamera", &Entity::followCamera)
                                                  .member("active", &Entity::active)
                                                  .text("_class", &Entity::className)
                                                  .text("_type", &Entity::_type)
                                                  .member("_layer", &Entity::_layer)
                                                  .text("_name", &Entity::_name)
                                                  .member("_x", &Entity::_x)
                                                  .member("_y", &Entity::_y)
                                                  .member("_moveX", &Entity::_moveX)
                                                  .member("_moveY", &Entity::_moveY);
    return &table;
}

// Puts an entity at a trial position for the length of one test and puts it back on every
// path. The trial coordinates are read like the position (camera included while the entity
// follows the camera), so that is taken off before storing: the masks then see the entity at
// exactly the place that the box pre-test used.
class TrialPlacement {
public:
    // With the camera at 100 and a trial x of 115, a following entity stores 15, so get_x gives
    // 115 during the test. The raw position from before the trial is also left in _x and _y, which
    // the destructor does not reset.
    TrialPlacement(Entity& e, double x, double y) : e_(e), savedX_(e.storedX_), savedY_(e.storedY_) {
        e._x = savedX_;
        e._y = savedY_;
        if (e.followCamera && Kes::camera) {
            x -= Kes::camera->x;
            y -= Kes::camera->y;
        }
        e.storedX_ = x;
        e.storedY_ = y;
    }
    ~TrialPlacement() {
        e_.storedX_ = savedX_;
        e_.storedY_ = savedY_;
    }
    TrialPlacement(const TrialPlacement&) = delete;
    TrialPlacement& operator=(const TrialPlacement&) = delete;

private:
    Entity& e_;
    double savedX_, savedY_;
};

namespace {

// The scratch entity that stands for a rectangle or a point in mask tests.
Entity& scratchEntity() {
    // Created at first use and then reused. It still holds the values of the last test, so callers
    // set position and size before each one.
    if (!Kes::entity) Kes::entity = std::make_shared<Entity>();
    return *Kes::entity;
}

}  // namespace

// The comparisons are strict, so touching edges do not overlap: a box from 0 to 10 misses one that
// starts at 10. This entity is taken at the trial position, the other where it stands.
bool Entity::boxOverlaps(double x, double y, const Entity& e) const {
    const double left = x - originX, top = y - originY;
    const double eLeft = e.get_x() - e.originX, eTop = e.get_y() - e.originY;
    return left + width > eLeft && top + height > eTop && left < eLeft + e.width && top < eTop + e.height;
}

// Call it only after boxOverlaps has succeeded: with no mask on either side it returns true on the
// strength of that test. An entity without a mask is represented by its HITBOX.
bool Entity::masksCollide(Entity& e) {
    if (_mask) return _mask->collide(e._mask ? *e._mask : *e.HITBOX);
    if (!e._mask) return true;
    return e._mask->collide(*HITBOX);
}

// Returns the first hit in the scene's list order, which need not be the nearest one.
std::shared_ptr<Entity> Entity::collide(const std::string& type, double x, double y) {
    if (!_scene || !collidable) return nullptr;
    const EntityList* list = _scene->entitiesForType(type);
    if (!list) return nullptr;
    TrialPlacement trial(*this, x, y);
    for (const auto& e : *list) {
        if (!e->collidable || e.get() == this) continue;
        if (boxOverlaps(x, y, *e) && masksCollide(*e)) return e;
    }
    return nullptr;
}

// Hits are appended and the array is not cleared, so a caller who wants only this test's hits
// empties it first.
void Entity::collideInto(const std::string& type, double x, double y, EntityArray& into) {
    if (!_scene || !collidable) return;
    const EntityList* list = _scene->entitiesForType(type);
    if (!list) return;
    TrialPlacement trial(*this, x, y);
    for (const auto& e : *list) {
        if (!e->collidable || e.get() == this) continue;
        if (boxOverlaps(x, y, *e) && masksCollide(*e)) into.push_back(e);
    }
}

// With several types, the order of the types decides: a hit of an earlier type is returned without
// looking at the later ones.
std::shared_ptr<Entity> Entity::collideTypes(const SolidType& types, double x, double y) {
    if (!_scene) return nullptr;
    const SolidType::Value& value = types.get_type();
    if (value.isLeft()) return collide(value.left(), x, y);
    for (const auto& type : value.right()) {
        if (auto e = collide(type, x, y)) return e;
    }
    return nullptr;
}

void Entity::collideTypesInto(const std::vector<std::string>& types, double x, double y, EntityArray& into) {
    if (!_scene) return;
    for (const auto& type : types) collideInto(type, x, y, into);
}

std::shared_ptr<Entity> Entity::collideWith(const std::shared_ptr<Entity>& e, double x, double y) {
    if (!e) return nullptr;
    TrialPlacement trial(*this, x, y);
    if (collidable && e->collidable && boxOverlaps(x, y, *e) && masksCollide(*e)) return e;
    return nullptr;
}

// Here touching edges count, unlike in boxOverlaps: a box ending at 10 meets a rectangle starting
// at 10. That is final only without a mask; otherwise the mask decides against the scratch
// entity's box. The collidable flag is not consulted.
bool Entity::collideRect(double x, double y, double rx, double ry, double rw, double rh) {
    const double left = x - originX, top = y - originY;
    if (!(left + width >= rx && top + height >= ry && left <= rx + rw && top <= ry + rh)) return false;
    if (!_mask) return true;
    TrialPlacement trial(*this, x, y);
    Entity& r = scratchEntity();
    r.set_x(rx);
    r.set_y(ry);
    r.width = platform::toInt(rw);
    r.height = platform::toInt(rh);
    return _mask->collide(*r.HITBOX);
}

bool Entity::get_onCamera() {
    if (!_scene) return false;
    const double camX = _scene->camera ? _scene->camera->x : 0, camY = _scene->camera ? _scene->camera->y : 0;
    return collideRect(get_x(), get_y(), camX, camY, Kes::width, Kes::height);
}

// The left and top edges belong to the box, the right and bottom ones do not: a box at 0 of width
// 10 holds 0 but not 10. For a mask the point becomes a box of 1 by 1.
bool Entity::collidePoint(double x, double y, double px, double py) {
    const double left = x - originX, top = y - originY;
    if (!(px >= left && py >= top && px < left + width && py < top + height)) return false;
    if (!_mask) return true;
    TrialPlacement trial(*this, x, y);
    Entity& p = scratchEntity();
    p.set_x(px);
    p.set_y(py);
    p.width = 1;
    p.height = 1;
    return _mask->collide(*p.HITBOX);
}

double Entity::distanceFrom(const Entity& e, bool hitboxes) const {
    if (!hitboxes) return Kes::distance(get_x(), get_y(), e.get_x(), e.get_y());
    return Kes::distanceRects(get_x() - originX, get_y() - originY, width, height, e.get_x() - e.originX,
                              e.get_y() - e.originY, e.width, e.height);
}

double Entity::distanceToPoint(double px, double py, bool hitbox) const {
    if (!hitbox) return Kes::distance(get_x(), get_y(), px, py);
    return Kes::distanceRectPoint(px, py, get_x() - originX, get_y() - originY, width, height);
}

double Entity::distanceToRect(double rx, double ry, double rw, double rh) const {
    return Kes::distanceRects(rx, ry, rw, rh, get_x() - originX, get_y() - originY, width, height);
}

void Entity::moveBy(double dx, double dy, const std::optional<SolidType>& solid, bool stepwise) {
    // A non-finite delta would poison the remainders for good and never end a sweep.
    if (!std::isfinite(dx)) dx = 0;
    if (!std::isfinite(dy)) dy = 0;
    _moveX += dx;
    _moveY += dy;
    // The remainder carries fractions over to later calls. Two moves of 0.4 give first 0 pixels
    // with 0.4 kept, then 0.8 rounds to 1 pixel and leaves -0.2.
    const double mx = std::floor(_moveX + 0.5), my = std::floor(_moveY + 0.5);
    _moveX -= mx;
    _moveY -= my;
    if (!solid) {
        set_x(get_x() + mx);
        set_y(get_y() + my);
        return;
    }
    if (mx != 0) {
        // Without stepwise only the destination is tested, so a long move can pass over a thin
        // solid; the sweep runs just when the destination is blocked. Horizontal movement is
        // finished first, and the vertical test then uses the new x.
        if (collidable && (stepwise || collideTypes(*solid, get_x() + mx, get_y()))) {
            sweep(true, mx, *solid);
        } else {
            set_x(get_x() + mx);
        }
    }
    if (my != 0) {
        if (collidable && (stepwise || collideTypes(*solid, get_x(), get_y() + my))) {
            sweep(false, my, *solid);
        } else {
            set_y(get_y() + my);
        }
    }
}

void Entity::sweep(bool horizontal, double pixels, const SolidType& solid) {
    const double s = pixels > 0 ? 1 : -1;
    // Jumping over pixels where nothing can be hit gives the result of single steps only while
    // a write stores what was read, that is unless a moved camera is added at every step.
    const bool canJump = !followCamera || !Kes::camera || (Kes::camera->x == 0 && Kes::camera->y == 0);
    while (pixels != 0) {
        const double at = horizontal ? get_x() : get_y();
        if (canJump) {
            // Jump at most the remaining distance. A run below 1 means the next pixel may hit
            // something, and the single step below tests it with masks as well.
            const double run = std::min(clearRun(horizontal, s, solid), std::fabs(pixels));
            if (run >= 1) {
                horizontal ? set_x(at + s * run) : set_y(at + s * run);
                pixels -= s * run;
                continue;
            }
        }
        auto e = horizontal ? collideTypes(solid, at + s, get_y()) : collideTypes(solid, get_x(), at + s);
        // The callback decides: true ends the sweep in front of the obstacle, false lets the
        // entity enter it, and the next pixel is tested again.
        if (e && (horizontal ? moveCollideX(e) : moveCollideY(e))) return;
        horizontal ? set_x(at + s) : set_y(at + s);
        pixels -= s;
        // Where one pixel no longer changes the position (beyond 2^53) no step makes progress.
        if ((horizontal ? get_x() : get_y()) == at) return;
    }
}

// Counts the whole steps that can be taken before any box overlap; infinity means nothing lies
// ahead. Boxes are enough, since masks are compared only where boxes overlap. A mover from 0 to 10
// and a solid from 15 to 20 give first 5 and k 6, so the run is 5 and ends with the edges
// touching.
double Entity::clearRun(bool horizontal, double sign, const SolidType& solid) const {
    double run = std::numeric_limits<double>::infinity();
    if (!_scene) return run;
    const double x = get_x() - originX, y = get_y() - originY;
    const double lo = horizontal ? x : y, hi = lo + (horizontal ? width : height);
    const double across = horizontal ? y : x, acrossEnd = across + (horizontal ? height : width);
    auto scan = [&](const std::string& type) {
        const EntityList* list = _scene->entitiesForType(type);
        if (!list) return;
        for (const auto& e : *list) {
            if (!e->collidable || e.get() == this) continue;
            const double ex = e->get_x() - e->originX, ey = e->get_y() - e->originY;
            const double eLo = horizontal ? ex : ey, eHi = eLo + (horizontal ? e->width : e->height);
            const double eAcross = horizontal ? ey : ex,
                         eAcrossEnd = eAcross + (horizontal ? e->height : e->width);
            if (!(across < eAcrossEnd && eAcross < acrossEnd)) continue;  // never overlaps on this line
            // After k steps the boxes overlap while first < k < last.
            const double first = sign > 0 ? eLo - hi : lo - eHi;
            const double last = sign > 0 ? eHi - lo : hi - eLo;
            // At least one step is considered, so boxes that already overlap and still would after
            // it give a run of 0.
            const double k = std::max(1.0, std::floor(first) + 1);
            if (!(k < last)) continue;  // behind, or no whole step lands inside it
            run = std::min(run, k - 1);
        }
    };
    const SolidType::Value& value = solid.get_type();
    if (value.isLeft()) {
        scan(value.left());
    } else {
        for (const auto& type : value.right()) scan(type);
    }
    return run;
}

void Entity::moveTo(double tx, double ty, const std::optional<SolidType>& solid, bool stepwise) {
    // The distance goes through moveBy's rounding: from 0 to a target of 10.3, with no remainder,
    // the entity moves 10 and keeps 0.3.
    moveBy(tx - get_x(), ty - get_y(), solid, stepwise);
}

void Entity::moveTowards(double tx, double ty, double amount, const std::optional<SolidType>& solid,
                         bool stepwise) {
    platform::Point step(tx - get_x(), ty - get_y());
    // The step is shortened only when the target is farther than amount, so it does not overshoot,
    // and a zero distance is never normalised. An offset of 3,4 with amount 2.5 compares 25 with
    // 6.25 and becomes 1.5,2.
    if (step.x * step.x + step.y * step.y > amount * amount) step.normalize(amount);
    moveBy(step.x, step.y, solid, stepwise);
}

void Entity::moveAtAngle(double angle, double amount, const std::optional<SolidType>& solid, bool stepwise) {
    // Degrees become radians with the sign turned, so that 90 points up on a y axis that grows
    // downwards: an amount of 5 gives a dy of -5.
    const double a = angle * std::numbers::pi / -180;
    moveBy(std::cos(a) * amount, std::sin(a) * amount, solid, stepwise);
}

// It is the box that is kept inside, not the position. With left 0, margin 10 and originX 5, an x
// of 3 becomes 15, which puts the box's left edge at 10.
void Entity::clampHorizontal(double left, double right, double margin) {
    if (get_x() - originX < left + margin) set_x(left + originX + margin);
    if (get_x() - originX + width > right - margin) set_x(right - width + originX - margin);
}

void Entity::clampVertical(double top, double bottom, double margin) {
    if (get_y() - originY < top + margin) set_y(top + originY + margin);
    // Tested after the top edge and on the updated y, so the bottom wins when the box does not
    // fit: a height of 30 between 0 and 20, without origin or margin, ends at y -10.
    if (get_y() - originY + height > bottom - margin) set_y(bottom - height + originY - margin);
}

}  // namespace kestrune
