#pragma once
// Closest-point queries between the circles of two bodies, in or out of a space, from their
// current positions and rotations.
#include <limits>

#include "kestrune/physics/Vec2.h"

namespace physics {

class Body;
class Shape;

struct ClosestPoints {
    // Signed px between the surfaces of the closest pair of shapes: 0 when they touch, minus the
    // overlap depth when they overlap (one inside the other included). +infinity when a body has
    // no shapes; the points are then (0, 0).
    double distance = std::numeric_limits<double>::infinity();
    // On shape1's and shape2's surfaces, on the line through both centres. Both are the common
    // centre when the centres coincide.
    Vec2 point1;
    Vec2 point2;
    // Unit vector from shape1's centre toward shape2's, whatever the sign of the distance (so it
    // points at the second body even when point2 - point1 does not); (0, 0) when the centres
    // coincide.
    Vec2 normal;
    const Shape* shape1 = nullptr;
    const Shape* shape2 = nullptr;
};

class Geom {
public:
    static ClosestPoints closestPoints(const Body& body1, const Body& body2);

    // closestPoints' distance; writes point1 into out1 and point2 into out2 (left as they were
    // when a body has no shapes).
    static double distanceBody(const Body& body1, const Body& body2, Vec2& out1, Vec2& out2);
};

}  // namespace physics
