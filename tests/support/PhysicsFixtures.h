/*
 * Builds a body that already carries one circle, with a material that varies only in density.
 */
#pragma once
// Small builders shared by the physics tests.
#include <memory>

#include "kestrune/physics/Body.h"
#include "kestrune/physics/Circle.h"
#include "kestrune/physics/Material.h"

namespace physics::testing {

// Each call makes a new material, so two discs never share one, even at equal density.
inline std::shared_ptr<const Material> densityOf(double density) {
    return std::make_shared<const Material>(0.0, 1.0, 2.0, density, 0.001);
}

inline std::shared_ptr<Body> disc(BodyType type, Vec2 position, double radius, double density = 1.0) {
    auto body = std::make_shared<Body>(type, position);
    body->get_shapes().add(std::make_shared<Circle>(radius, Vec2{}, densityOf(density)));
    return body;
}

}  // namespace physics::testing
