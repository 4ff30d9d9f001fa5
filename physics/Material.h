#pragma once
// The surface and mass properties of a shape. Immutable once made, so one material can be shared
// by many shapes (std::shared_ptr<const Material>) without their fixtures going stale.
#include <memory>

namespace physics {

class Material {
public:
    // Every value must be finite, the frictions and elasticity >= 0 and the density > 0;
    // otherwise std::invalid_argument.
    explicit Material(double elasticity = 0.0, double dynamicFriction = 1.0, double staticFriction = 2.0,
                      double density = 1.0, double rollingFriction = 0.001);

    static std::shared_ptr<const Material> steel();  // 0.2, 0.57, 0.74, 7.8, 0.001

    double get_elasticity() const { return elasticity_; }
    double get_dynamicFriction() const { return dynamicFriction_; }
    // Kept for the record: Box2D has one friction coefficient (the dynamic one is used) and no
    // rolling friction.
    double get_staticFriction() const { return staticFriction_; }
    double get_density() const { return density_; }  // mass per px^2
    double get_rollingFriction() const { return rollingFriction_; }

private:
    double elasticity_;
    double dynamicFriction_;
    double staticFriction_;
    double density_;
    double rollingFriction_;
};

}  // namespace physics
