#pragma once
// One touching contact between two shapes of two bodies, copied out of the last step. The
// pointers borrow from the space: a body leaving it takes its arbiters with it, on both sides.
#include <vector>

#include "kestrune/physics/Vec2.h"

namespace physics {

class Body;
class Shape;

class Arbiter {
public:
    Arbiter(Body* body1, Body* body2, Shape* shape1, Shape* shape2, Vec2 normal, Vec2 contactPoint)
        : body1_(body1),
          body2_(body2),
          shape1_(shape1),
          shape2_(shape2),
          normal_(normal),
          point_(contactPoint) {}

    // Only contacts between solid shapes are kept, so every arbiter is a collision arbiter.
    bool isCollisionArbiter() const { return true; }

    Body* get_body1() const { return body1_; }
    Body* get_body2() const { return body2_; }
    Shape* get_shape1() const { return shape1_; }
    Shape* get_shape2() const { return shape2_; }
    Vec2 get_normal() const { return normal_; }       // unit, from shape1 toward shape2
    Vec2 get_contactPoint() const { return point_; }  // world px

private:
    Body* body1_;
    Body* body2_;
    Shape* shape1_;
    Shape* shape2_;
    Vec2 normal_;
    Vec2 point_;
};

using ArbiterList = std::vector<Arbiter>;

}  // namespace physics
