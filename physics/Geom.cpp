/*
 * Finds the closest pair of discs of two bodies by comparing every disc of one with every disc of
 * the other, at their current world places. distanceBody is the same search, handing out only the
 * distance and the two points.
 */
#include "kestrune/physics/Geom.h"

#include <cmath>

#include "kestrune/physics/Body.h"
#include "kestrune/physics/Circle.h"

namespace physics {

ClosestPoints Geom::closestPoints(const Body& body1, const Body& body2) {
    ClosestPoints best;
    for (const auto& s1 : body1.get_shapes()) {
        Vec2 c1 = s1->get_worldCOM();
        double r1 = s1->castCircle().get_radius();
        for (const auto& s2 : body2.get_shapes()) {
            Vec2 c2 = s2->get_worldCOM();
            double r2 = s2->castCircle().get_radius();
            Vec2 delta = c2.sub(c1);
            double length = delta.get_length();
            // Negative when the discs overlap: centres 5 apart with radii 4 and 3 give -2.
            double distance = length - r1 - r2;
            // The first pair is always taken; on a tie the earlier pair stays.
            if (best.shape1 && !(distance < best.distance)) continue;
            best.distance = distance;
            best.shape1 = s1.get();
            best.shape2 = s2.get();
            if (length > 0) {
                best.normal = delta.mul(1.0 / length);
                best.point1 = c1.add(best.normal.mul(r1));
                best.point2 = c2.sub(best.normal.mul(r2));
            } else {
                // Concentric discs have no direction between them, and dividing by the length
                // would give NaN.
                best.normal = {};
                best.point1 = c1;
                best.point2 = c2;
            }
        }
    }
    return best;
}

double Geom::distanceBody(const Body& body1, const Body& body2, Vec2& out1, Vec2& out2) {
    ClosestPoints closest = closestPoints(body1, body2);
    // If either body has no shapes, out1 and out2 keep what the caller put there.
    if (closest.shape1) {
        out1 = closest.point1;
        out2 = closest.point2;
    }
    return closest.distance;
}

}  // namespace physics
