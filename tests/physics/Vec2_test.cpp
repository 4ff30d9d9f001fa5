/*
 * Pins down vector behaviour at its edges: zero vectors, angles on axes where y grows downward,
 * and the text form. Compile-time checks add that in-place operations chain on an lvalue but are
 * rejected on the position a const body returns.
 */
#include "kestrune/physics/Vec2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kestrune/physics/Body.h"

namespace physics {
namespace {

// In-place operations on a copy would be lost silently; they must not compile.
template <class B>
concept MovesCopyInPlace = requires(const B& b, Vec2 v) {
    b.get_position().addeq(v);
};
template <class V>
concept ChainsInPlace = requires(V& lvalue, Vec2 v) {
    lvalue.addeq(v).muleq(2.0).normalise();
};
static_assert(!MovesCopyInPlace<Body>);
static_assert(ChainsInPlace<Vec2>);

TEST(Vec2, ZeroVectorHasAngleZeroAndNoDirection) {
    // std::atan2(-0.0, -0.0) is -pi, not 0, so the signed zeros are tried as well.
    for (Vec2 zero : {Vec2{0.0, 0.0}, Vec2{-0.0, -0.0}, Vec2{0.0, -0.0}}) {
        EXPECT_EQ(zero.get_angle(), 0.0);
        Vec2 u = zero.unit();
        EXPECT_EQ(u.x, 0.0);
        EXPECT_EQ(u.y, 0.0);
        Vec2 scaled = zero;
        scaled.set_length(5);
        EXPECT_EQ(scaled.get_length(), 0.0);
    }
}

TEST(Vec2, PolarAngleAndPerpFollowScreenAxes) {
    // y points down: angle pi/2 is straight down the screen.
    Vec2 down = Vec2::fromPolar(3, std::numbers::pi / 2);
    EXPECT_NEAR(down.x, 0.0, 1e-12);
    EXPECT_NEAR(down.y, 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(down.get_angle(), std::numbers::pi / 2);
    EXPECT_EQ(Vec2(0, 1).perp(), Vec2(-1, 0));
    EXPECT_DOUBLE_EQ(Vec2(-2, 0).get_angle(), std::numbers::pi);

    // Length 5 becomes 10, which doubles both parts and keeps the direction; set_length returns
    // the new length.
    Vec2 v(3, -4);
    EXPECT_DOUBLE_EQ(v.set_length(10), 10);
    EXPECT_DOUBLE_EQ(v.x, 6);
    EXPECT_DOUBLE_EQ(v.y, -8);
}

TEST(Vec2, TextForm) {
    EXPECT_EQ(Vec2(1.5, -2).toString(), "{ x: 1.5 y: -2 }");
    EXPECT_EQ(Vec2(0.1, 1e21).toString(), "{ x: 0.1 y: 1e+21 }");
}

}  // namespace
}  // namespace physics
