/*
 * Resolves collisions between pairs of masks and supplies the fallback box shape. The constructor
 * files the basic pair functions, collide picks one by class name, and the chosen function
 * compares parent boxes or hands over to a list. Positions are read from the parents at each test,
 * so moving an entity needs no call here.
 */
#include "kestrune/engine/Mask.h"

#include <algorithm>
#include <limits>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/masks/Masklist.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace kestrune {

Mask::Mask() : _parent(Entity::_EMPTY.get()) {
    addCheck<&Mask::collideMask>();
    addCheck<&Mask::collideMasklist, masks::Masklist>();
}

Entity* Mask::set_parent(Entity* value) {
    if (!value) {
        _parent = Entity::_EMPTY.get();
        return value;
    }
    _parent = value;
    update();
    return value;
}

const std::string& Mask::className() const {
    if (_class.empty()) _class = platform::ClassRegistry::instance().nameOf(*this);
    return _class;
}

Mask::Check Mask::find(const std::string& key) const {
    for (const auto& [name, check] : _check) {
        if (name == key) return check;
    }
    return nullptr;
}

// Replacing an existing entry lets a subclass constructor, which runs later, override the base's
// pair function.
void Mask::setCheck(std::string key, Check check) {
    for (auto& entry : _check) {
        if (entry.first == key) {
            entry.second = check;
            return;
        }
    }
    _check.emplace_back(std::move(key), check);
}

bool Mask::collide(Mask& mask) {
    if (Check own = find(mask.className())) return own(*this, mask);
    // The arguments are swapped because a check casts its first argument to the class that filed
    // it. Names must match exactly, with no search through base classes; without an entry on
    // either side the masks do not collide.
    if (Check theirs = mask.find(className())) return theirs(mask, *this);
    return false;
}

namespace {
struct Box {
    double left, top, width, height;
};
// The parent's hitbox by the entity position rule (the camera is added while it follows it).
Box boxOf(const Entity* e) {
    if (!e) return {0, 0, 0, 0};
    return {e->get_x() - e->originX, e->get_y() - e->originY, static_cast<double>(e->width),
            static_cast<double>(e->height)};
}
}  // namespace

bool Mask::collideMask(Mask& other) {
    const Box a = boxOf(_parent), b = boxOf(other._parent);
    return a.left + a.width > b.left && a.top + a.height > b.top && a.left < b.left + b.width &&
           a.top < b.top + b.height;
}

void Mask::project(const platform::Point& axis, math::Projection& projection) const {
    const Entity* p = _parent;
    const double ox = p ? p->originX : 0, oy = p ? p->originY : 0;
    const double w = p ? p->width : 0, h = p ? p->height : 0;
    // Width 20 with originX 5 spans -5 to 15 on the x axis.
    projection.setToBox(axis, -ox, -oy, w - ox, h - oy);
}

// Roles swap here, so the list's own collide decides.
bool Mask::collideMasklist(Mask& other) { return other.collide(*this); }

void Mask::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    (void)graphics, (void)scaleX, (void)scaleY;
}

}  // namespace kestrune
