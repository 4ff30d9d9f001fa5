/*
 * Builds a material by running each constructor argument through one range check, so an object
 * comes into being only if all five values pass.
 */
#include "kestrune/physics/Material.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "kestrune/physics/Units.h"

namespace physics {

namespace {

// Hands v back unchanged, which lets the check sit in the initialiser list.
double checked(const char* name, double v, bool positive) {
    // An elasticity of 0 passes but a density of 0 does not; 2e9 is refused although finite, being
    // above MAX_MAGNITUDE (1e9).
    bool ok = std::isfinite(v) && std::fabs(v) <= MAX_MAGNITUDE && (positive ? v > 0 : v >= 0);
    if (!ok) {
        throw std::invalid_argument(std::string("Material: ") + name +
                                    (positive ? " must be finite and > 0" : " must be finite and >= 0"));
    }
    return v;
}

}  // namespace

Material::Material(double elasticity, double dynamicFriction, double staticFriction, double density,
                   double rollingFriction)
    : elasticity_(checked("elasticity", elasticity, false)),
      dynamicFriction_(checked("dynamicFriction", dynamicFriction, false)),
      staticFriction_(checked("staticFriction", staticFriction, false)),
      density_(checked("density", density, true)),
      rollingFriction_(checked("rollingFriction", rollingFriction, false)) {}

std::shared_ptr<const Material> Material::steel() {
    return std::make_shared<const Material>(0.2, 0.57, 0.74, 7.8, 0.001);
}

}  // namespace physics
