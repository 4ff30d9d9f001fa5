/*
 * Groups box-based masks and answers a collision by asking the members in turn until one hits.
 * Adding or removing a member changes the array and the member's list pointer together, then calls
 * update, which rebuilds the union box and passes it to the parent through Hitbox::update. _temp
 * is scratch space for the removals and is left empty after each one.
 */
#include "kestrune/engine/masks/Masklist.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "kestrune/engine/masks/Polygon.h"
#include "kestrune/platform/runtime/Float.h"

namespace kestrune::masks {

Masklist::Masklist(std::initializer_list<std::shared_ptr<Mask>> masks) {
    for (const auto& m : masks) add(m);
}

Masklist::~Masklist() {
    // Members are shared and may outlive the list, so their pointers back to it must be cleared.
    for (const auto& m : _masks) m->list = nullptr;
}

std::shared_ptr<Mask> Masklist::add(std::shared_ptr<Mask> mask) {
    if (!mask) throw std::invalid_argument("A Masklist holds masks, not null.");
    if (!dynamic_cast<Hitbox*>(mask.get())) throw std::runtime_error("Invalid Cast");
    // Walks outwards from this list through the lists that hold it; meeting the new mask on the
    // way means that adding it would close a loop.
    for (const Mask* l = this; l; l = l->list) {
        if (l == mask.get()) throw std::invalid_argument("A Masklist cannot hold itself.");
    }
    if (mask->list == this) return mask;
    // Leaving the old list takes the mask's parent away and shrinks that list's bounds. The
    // by-value pointer keeps the mask alive meanwhile.
    if (auto* old = dynamic_cast<Masklist*>(mask->list)) old->remove(mask);
    mask->list = nullptr;
    _masks.push_back(mask);
    ++_count;
    // Set before the parent, so that a Hitbox::update of the member from here on ends in this
    // list's update and the parent gets the union.
    mask->list = this;
    mask->set_parent(get_parent());
    update();
    return mask;
}

// The bounds are recomputed once the member has left the array, so that neither the list's box
// nor the parent's hitbox keeps covering it.
std::shared_ptr<Mask> Masklist::remove(std::shared_ptr<Mask> mask) {
    if (!mask || mask->list != this) return mask;
    _temp.clear();
    for (const auto& m : _masks) {
        if (m == mask) {
            m->list = nullptr;
            m->set_parent(nullptr);
            --_count;
        } else {
            _temp.push_back(m);
        }
    }
    std::swap(_masks, _temp);
    _temp.clear();
    update();
    return mask;
}

void Masklist::removeAt(int32_t index) {
    const int32_t n = static_cast<int32_t>(_masks.size());
    if (n == 0) return;
    // fmod keeps the sign of index. With members A, B, C, index 4 picks B and leaves C, A; index
    // -1 matches none, so all three stay, reversed.
    const int32_t at = platform::toInt(std::fmod(static_cast<double>(index), n));
    _temp.clear();
    for (int32_t i = n - 1; i >= 0; --i) {
        if (i == at) {
            _masks[i]->list = nullptr;
            --_count;
        } else {
            _temp.push_back(_masks[i]);
        }
    }
    std::swap(_masks, _temp);
    _temp.clear();
    update();
}

void Masklist::removeAll() {
    // Members keep their parent here, unlike in remove.
    for (const auto& m : _masks) m->list = nullptr;
    _count = 0;
    _masks.clear();
    _temp.clear();
    update();
}

std::shared_ptr<Mask> Masklist::getMask(int32_t index) const {
    const int32_t n = static_cast<int32_t>(_masks.size());
    if (n == 0) return nullptr;
    const int32_t at = index % n;
    return at < 0 ? nullptr : _masks[at];
}

Entity* Masklist::set_parent(Entity* value) {
    for (const auto& m : _masks) m->set_parent(value);
    return Mask::set_parent(value);
}

bool Masklist::collide(Mask& mask) {
    for (const auto& m : _masks) {
        if (m->collide(mask)) return true;
    }
    return false;
}

bool Masklist::collideMasklist(Mask& other) {
    const auto* list = dynamic_cast<Masklist*>(&other);
    // The other mask is no list, so it is asked to test itself against this one.
    if (!list) return other.collide(*this);
    for (const auto& a : _masks) {
        for (const auto& b : list->_masks) {
            if (a->collide(*b)) return true;
        }
    }
    return false;
}

void Masklist::debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) {
    for (const auto& m : _masks) m->debugDraw(graphics, scaleX, scaleY);
}

void Masklist::update() {
    // The limits start reversed, so the first member replaces them all. Working in 64 bits keeps
    // offset plus size from overflowing.
    int64_t minX = std::numeric_limits<int32_t>::max(), minY = minX;
    int64_t maxX = std::numeric_limits<int32_t>::min(), maxY = maxX;
    for (const auto& m : _masks) {
        // A Polygon is measured by its own bounds fields; the other members by offset and size.
        // Members spanning -5 to 5 and 0 to 10 give x = -5 and width 15.
        if (const auto* p = dynamic_cast<const Polygon*>(m.get())) {
            minX = std::min<int64_t>(minX, p->minX);
            minY = std::min<int64_t>(minY, p->minY);
            maxX = std::max<int64_t>(maxX, p->maxX);
            maxY = std::max<int64_t>(maxY, p->maxY);
            continue;
        }
        const auto* h = dynamic_cast<const Hitbox*>(m.get());
        if (!h) throw std::runtime_error("Invalid Cast");
        minX = std::min<int64_t>(minX, h->get_x());
        minY = std::min<int64_t>(minY, h->get_y());
        maxX = std::max<int64_t>(maxX, static_cast<int64_t>(h->get_x()) + h->get_width());
        maxY = std::max<int64_t>(maxY, static_cast<int64_t>(h->get_y()) + h->get_height());
    }
    // 32-bit two's-complement differences: an empty list is 1 x 1 at (2147483647, 2147483647).
    const auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
    _x = wrap(minX);
    _y = wrap(minY);
    _width = wrap(maxX - minX);
    _height = wrap(maxY - minY);
    // Writes the union to the parent, then updates the list holding this one, if any. Without a
    // parent it returns at once, but the fields above are already current.
    Hitbox::update();
}

}  // namespace kestrune::masks
