/*
 * Links shapes to the body that owns the list and gives range-checked access to them.
 */
#include "kestrune/physics/ShapeList.h"

#include <stdexcept>
#include <string>

#include "kestrune/physics/Body.h"
#include "kestrune/physics/Shape.h"

namespace physics {

void ShapeList::add(std::shared_ptr<Shape> shape) {
    if (!shape) throw std::invalid_argument("ShapeList.add: the shape must not be null");
    if (shape->body_) throw std::invalid_argument("ShapeList.add: the shape already belongs to a body");
    // The back pointer and the list entry are both in place before shapeAdded runs, so the body is
    // told about a shape already linked to it.
    shape->body_ = &owner_;
    shapes_.push_back(shape);
    owner_.shapeAdded(*shape);
}

const std::shared_ptr<Shape>& ShapeList::at(int32_t index) const {
    if (index < 0 || index >= get_length()) {
        throw std::out_of_range("ShapeList.at: index " + std::to_string(index) + " out of range");
    }
    return shapes_[static_cast<size_t>(index)];
}

}  // namespace physics
