/*
 * Keeps a shape and its body in step: each setter validates, returns early when nothing changes,
 * stores the value and only then calls shapeChanged.
 */
#include "kestrune/physics/Shape.h"

#include <stdexcept>

#include "kestrune/physics/Body.h"
#include "kestrune/physics/Box2DBridge.h"
#include "kestrune/physics/Circle.h"

namespace physics {

Shape::Shape(Vec2 localCOM, std::shared_ptr<const Material> material)
    : localCOM_(checkedVec("Shape.localCOM", localCOM)),
      material_(material ? std::move(material) : std::make_shared<const Material>()) {}

Vec2 Shape::set_localCOM(Vec2 localCOM) {
    checkedVec("Shape.set_localCOM", localCOM);
    if (localCOM == localCOM_) return localCOM;
    localCOM_ = localCOM;
    if (body_) body_->shapeChanged(*this);
    return localCOM;
}

Vec2 Shape::get_worldCOM() const { return body_ ? body_->localPointToWorld(localCOM_) : localCOM_; }

std::shared_ptr<const Material> Shape::set_material(std::shared_ptr<const Material> material) {
    if (!material) throw std::invalid_argument("Shape.set_material: the material must not be null");
    // Compares pointers, so a different object with equal values still counts as a change.
    if (material == material_) return material;
    material_ = material;
    if (body_) body_->shapeChanged(*this);
    return material;
}

const Circle& Shape::castCircle() const { return static_cast<const Circle&>(*this); }

}  // namespace physics
