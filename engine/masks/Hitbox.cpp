/*
 * Tests boxes by strict overlap in world pixels and keeps the parent entity's hitbox fields in
 * step with the mask. A setter goes through change, which hands a new value to the holding list or
 * to update.
 */
#include "kestrune/engine/masks/Hitbox.h"

#include <algorithm>
#include <limits>

#include "kestrune/engine/Kes.h"

namespace kestrune::masks {

Hitbox::Hitbox(int32_t width, int32_t height, int32_t x, int32_t y)
    : _width(width), _height(height), _x(x), _y(y) {
    addCheck<&Hitbox::collideHitbox>();
}

// The stored offset is used rather than get_x(), because Circle overrides that getter and relies
// on left() for its centre. Without a parent the offset alone counts.
double Hitbox::left() const { return (_parent ? _parent->get_x() : 0) + _x; }
double Hitbox::top() const { return (_parent ? _parent->get_y() : 0) + _y; }

bool Hitbox::collideHitbox(Hitbox& other) {
    const double al = left(), at = top(), bl = other.left(), bt = other.top();
    // A box from 0 to 10 misses one starting at 10, since 10 < 10 is false.
    return bl < al + _width && bt < at + _height && al < bl + other._width && at < bt + other._height;
}

bool Hitbox::collideMask(Mask& other) {
    const Entity* p = other.get_parent();
    if (!p) p = Entity::_EMPTY.get();
    double bl = 0, bt = 0, bw = 0, bh = 0;
    if (p) {
        // An entity at x 50 with originX 8 has its box start at 42.
        bl = p->get_x() - p->originX;
        bt = p->get_y() - p->originY;
        bw = p->width;
        bh = p->height;
    }
    const double al = left(), at = top();
    return bl < al + _width && bt < at + _height && al < bl + bw && at < bt + bh;
}

void Hitbox::project(const platform::Point& axis, math::Projection& projection) const {
    // The interval is relative to the parent's position. The far edges are added as doubles, so
    // large offsets and sizes cannot overflow an int32_t.
    projection.setToBox(axis, _x, _y, static_cast<double>(_x) + _width, static_cast<double>(_y) + _height);
}

void Hitbox::update() {
    Entity* p = get_parent();
    if (!p) return;
    p->originX = -_x;
    p->originY = -_y;
    p->width = _width;
    p->height = _height;
    // This comes last so that the list's union replaces the single member's box just written to
    // the parent.
    if (list) list->update();
}

int32_t Hitbox::change(int32_t& field, int32_t value) {
    if (value == field) return value;
    field = value;
    if (list) {
        list->update();
    } else if (get_parent()) {
        update();
    }
    return field;
}

int32_t Hitbox::set_x(int32_t value) { return change(_x, value); }
int32_t Hitbox::set_y(int32_t value) { return change(_y, value); }
int32_t Hitbox::set_width(int32_t value) { return change(_width, value); }
int32_t Hitbox::set_height(int32_t value) { return change(_height, value); }

void Hitbox::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    Entity* p = get_parent();
    // A box is drawn only as one of several members of a list.
    if (!list || list->get_count() <= 1 || !p) return;
    const double cx = Kes::camera ? Kes::camera->x : 0, cy = Kes::camera ? Kes::camera->y : 0;
    graphics.drawRect((p->get_x() - cx + get_x()) * scaleX, (p->get_y() - cy + get_y()) * scaleY,
                      get_width() * scaleX, get_height() * scaleY);
}

}  // namespace kestrune::masks
