/*
 * Builds a disc, refusing an unusable radius while the object is still under construction, and
 * computes its area.
 */
#include "kestrune/physics/Circle.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "kestrune/physics/Box2DBridge.h"

namespace physics {

namespace {

double checkedRadius(double radius) {
    // Written as a negation so that a NaN fails too; infinity is caught by the upper limit.
    if (!(radius > 0) || radius > MAX_MAGNITUDE) {
        throw std::invalid_argument("Circle: the radius must be finite and > 0");
    }
    return radius;
}

}  // namespace

Circle::Circle(double radius, Vec2 localCOM, std::shared_ptr<const Material> material)
    : Shape(localCOM, std::move(material)), radius_(checkedRadius(radius)) {}

double Circle::get_area() const { return std::numbers::pi * radius_ * radius_; }

}  // namespace physics
