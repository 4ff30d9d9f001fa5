#include "kestrune/engine/math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "kestrune/engine/math/Projection.h"

namespace {

using kestrune::math::Projection;
using kestrune::math::Vector;
using platform::Point;

TEST(VectorTest, OperationsAndWhichOnesWorkInPlace) {
    EXPECT_DOUBLE_EQ(Vector::cross(Point(1, 2), Point(3, 4)), -5);
    EXPECT_DOUBLE_EQ(Vector::dot(Point(1, 2), Point(3, 4)), 11);

    Point v(3, 4);
    Vector::normalize(v, 10);
    EXPECT_DOUBLE_EQ(v.x, 6);
    EXPECT_DOUBLE_EQ(v.y, 8);
    Point zero;
    Vector::normalize(zero, 10);
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);

    Point p(1, 2);
    Point copy = Vector::fromPoint(p);
    copy.x = 7;
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(&Vector::toPoint(p), &p);

    Vector::invert(p);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, -2);
    Point turned = Vector::rotate(Point(1, 0), std::numbers::pi / 2);
    EXPECT_NEAR(turned.x, 0, 1e-15);
    EXPECT_NEAR(turned.y, 1, 1e-15);
    EXPECT_DOUBLE_EQ(Vector::get_angle(Point(0, -1)), -std::numbers::pi / 2);
    Point unit = Vector::get_unit(Point(0, 0));
    EXPECT_TRUE(std::isnan(unit.x) && std::isnan(unit.y));
    Point q = Vector::scalar_divide(Vector::sub(Vector::add(Point(1, 1), Point(3, 5)), Point(2, 2)), 2);
    EXPECT_DOUBLE_EQ(q.x, 1);
    EXPECT_DOUBLE_EQ(q.y, 2);
}

TEST(VectorTest, RotationKeepsTheLengthAndNormalizeGivesTheSize) {
    // A fixed seed makes each run use the same vectors.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-1000, 1000), angle(-10, 10), size(-50, 50);
    for (int i = 0; i < 200; ++i) {
        Point v(coord(rng), coord(rng));
        const double len = Vector::get_length(v);
        EXPECT_NEAR(Vector::get_length(Vector::rotate(v, angle(rng))), len, 1e-9 * len);
        const double s = size(rng);
        Vector::normalize(v, s);
        // A negative size reverses the vector, so its length is the absolute value. Adding 1 to
        // the tolerance keeps it from vanishing when the size is near zero.
        EXPECT_NEAR(Vector::get_length(v), std::fabs(s), 1e-9 * (1 + std::fabs(s)));
    }
}

TEST(ProjectionTest, TouchingIntervalsOverlap) {
    auto interval = [](double min, double max) {
        Projection p;
        p.min = min;
        p.max = max;
        return p;
    };
    struct Case {
        double a0, a1, b0, b1;
        bool overlaps;
        // In these cases the value is b.max - a.min, unless a ends later than b, when it is a.max
        // - b.min. So [0, 2] with [2, 5] gives 5 and [0, 4] with [2, 3] gives 2.
        double overlap;  // a.getOverlap(b)
    } cases[] = {
        {0, 2, 2, 5, true, 5}, {0, 2, 2.5, 5, false, 5}, {0, 4, 2, 3, true, 2},
        {2, 3, 0, 4, true, 2}, {-3, -1, -1, 0, true, 3},
    };
    for (const auto& c : cases) {
        Projection a = interval(c.a0, c.a1), b = interval(c.b0, c.b1);
        EXPECT_EQ(a.overlaps(b), c.overlaps);
        EXPECT_EQ(b.overlaps(a), c.overlaps);
        EXPECT_DOUBLE_EQ(a.getOverlap(b), c.overlap);
    }
    EXPECT_EQ(Projection().toString(), "[ 0, 0 ]");
    EXPECT_EQ(interval(-1.5, 2).toString(), "[ -1.5, 2 ]");
}

}  // namespace
