#pragma once
// A disc shape. Without a material it gets a fresh default one (Material()).
#include <memory>

#include "kestrune/physics/Shape.h"

namespace physics {

class Circle : public Shape {
public:
    // The radius (px) must be finite and > 0, the centre finite; otherwise std::invalid_argument.
    explicit Circle(double radius, Vec2 localCOM = {}, std::shared_ptr<const Material> material = nullptr);

    double get_radius() const { return radius_; }
    double get_area() const override;

private:
    double radius_;
};

}  // namespace physics
