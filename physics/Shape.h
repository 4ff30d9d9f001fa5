#pragma once
// A solid part of a body, placed at `localCOM` in the body's frame. A shape belongs to at most
// one body (set when it is added to the body's shapes, for good) and shares its material.
// Circles are the only shapes, so only Circle can derive from this.
#include <memory>

#include "kestrune/physics/Material.h"
#include "kestrune/physics/UserData.h"
#include "kestrune/physics/Vec2.h"

namespace physics {

class Body;
class Circle;

class Shape {
public:
    virtual ~Shape() = default;
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    Body* get_body() const { return body_; }  // nullptr until added to a body

    Vec2 get_localCOM() const { return localCOM_; }
    Vec2 set_localCOM(Vec2 localCOM);  // px in body coordinates; must be finite
    // The centre in world coordinates after the body's position and rotation; the local centre
    // while the shape has no body.
    Vec2 get_worldCOM() const;

    const std::shared_ptr<const Material>& get_material() const { return material_; }
    std::shared_ptr<const Material> set_material(std::shared_ptr<const Material> material);  // not null

    virtual double get_area() const = 0;  // px^2
    double get_mass() const { return get_area() * material_->get_density(); }

    bool isCircle() const { return true; }
    const Circle& castCircle() const;

    UserData& get_userData() { return userData_; }
    const UserData& get_userData() const { return userData_; }

private:
    friend class Circle;
    friend class ShapeList;
    Shape(Vec2 localCOM, std::shared_ptr<const Material> material);

    Body* body_ = nullptr;
    Vec2 localCOM_;
    std::shared_ptr<const Material> material_;
    UserData userData_;
};

}  // namespace physics
