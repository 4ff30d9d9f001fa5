/*
 * Passes updates, destruction and drawing on to the children in list order, through one walk that
 * lets them change the list meanwhile. The three drawing methods share walk, which applies the
 * list's position and scroll factors once and then prepares _point and _camera for each visible
 * child. Adding and removing keep _count equal to the number of entries and adjust active to the
 * children.
 */
#include "kestrune/engine/graphics/Graphiclist.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kestrune::graphics {

Graphiclist::Graphiclist(const std::vector<std::shared_ptr<Graphic>>& graphic) {
    for (const auto& g : graphic) add(g);
}

// A child's update, destroy or drawing may add or remove children, which replaces the array
// being walked. The walk goes over the children as they stand when it begins, each held while it
// runs; one removed before its turn is skipped, and one added meanwhile waits for the next walk.
template <class F>
void Graphiclist::eachChild(F&& visit) {
    const std::vector<std::shared_ptr<Graphic>> children = _graphics;
    for (size_t i = 0; i < children.size(); ++i) {
        const std::shared_ptr<Graphic>& g = children[i];
        // The child's old slot is tried first, which is enough while the list is unchanged; the
        // full search runs only after a change.
        const bool held = (i < _graphics.size() && _graphics[i] == g) ||
                          std::find(_graphics.begin(), _graphics.end(), g) != _graphics.end();
        if (held) visit(*g);
    }
}

void Graphiclist::update() {
    eachChild([](Graphic& g) {
        if (g.active) g.update();
    });
}

void Graphiclist::destroy() {
    eachChild([](Graphic& g) { g.destroy(); });
}

template <class F>
void Graphiclist::walk(platform::Point& point, platform::Point& camera, F&& draw) {
    point.x += x;
    point.y += y;
    camera.x *= scrollX;
    camera.y *= scrollY;
    eachChild([&](Graphic& g) {
        if (!g.get_visible()) return;
        // A child that is not relative ignores the list's position, but still gets the camera with
        // the list's scroll factors applied.
        if (g.relative) {
            _point.setTo(point.x, point.y);
        } else {
            _point.setTo(0, 0);
        }
        // Both scratch values are filled again for each child, since a child's drawing may change
        // them, as a nested list does.
        _camera.setTo(camera.x, camera.y);
        draw(g);
    });
}

void Graphiclist::render(const std::shared_ptr<platform::BitmapData>& target, platform::Point& point,
                         platform::Point& camera) {
    walk(point, camera, [&](Graphic& g) { g.render(target, _point, _camera); });
}

void Graphiclist::renderAtlas(int32_t layer, platform::Point& point, platform::Point& camera) {
    walk(point, camera, [&](Graphic& g) { g.renderAtlas(layer, _point, _camera); });
}

void Graphiclist::renderList(const std::function<void(Graphic&)>& renderFunc, platform::Point& point,
                             platform::Point& camera) {
    // renderFunc is given only the child; the position and camera prepared for it are in _point
    // and _camera.
    walk(point, camera, [&](Graphic& g) { renderFunc(g); });
}

// The recursion ends as long as children come in through add, which refuses a list that would
// close a circle.
bool Graphiclist::holds(const Graphic& graphic) const {
    if (&graphic == this) return true;
    for (const auto& g : _graphics) {
        if (g.get() == &graphic) return true;
        if (auto* list = dynamic_cast<const Graphiclist*>(g.get()); list && list->holds(graphic)) return true;
    }
    return false;
}

std::shared_ptr<Graphic> Graphiclist::add(std::shared_ptr<Graphic> graphic) {
    if (!graphic) return graphic;
    if (auto* list = dynamic_cast<const Graphiclist*>(graphic.get()); list && list->holds(*this)) {
        throw std::invalid_argument("Can't add a graphic list to itself.");
    }
    // The path is chosen again whenever the count is back at 0, so an emptied list can take
    // children of the other path.
    if (_count == 0) {
        blit = graphic->blit;
    } else if (graphic->blit != blit) {
        throw std::invalid_argument("Can't add graphic objects with different render methods.");
    }
    _graphics.push_back(graphic);
    ++_count;
    // An inactive child does not switch off a list that is already active.
    if (!active) active = graphic->active;
    return graphic;
}

std::shared_ptr<Graphic> Graphiclist::remove(std::shared_ptr<Graphic> graphic) {
    if (std::find(_graphics.begin(), _graphics.end(), graphic) == _graphics.end()) return graphic;
    // The remaining children are gathered in order in _temp and swapped in, while _count drops
    // once per occurrence of the removed child.
    _temp.clear();
    for (const auto& g : _graphics) {
        if (g == graphic) {
            --_count;
        } else {
            _temp.push_back(g);
        }
    }
    std::swap(_graphics, _temp);
    _temp.clear();
    updateCheck();
    return graphic;
}

void Graphiclist::removeAt(int32_t index) {
    if (_graphics.empty()) return;
    int32_t n = static_cast<int32_t>(_graphics.size());
    // With 3 children, 4 removes the one at 1. An index of -1 stays negative and removes nothing,
    // but -3 gives 0 and removes the first.
    int32_t position = index % n;
    if (position >= 0) remove(_graphics[static_cast<size_t>(position)]);
    updateCheck();
}

void Graphiclist::removeAll() {
    _graphics.clear();
    _temp.clear();
    _count = 0;
    active = false;
}

void Graphiclist::updateCheck() {
    active = std::any_of(_graphics.begin(), _graphics.end(), [](const auto& g) { return g->active; });
}

}  // namespace kestrune::graphics
