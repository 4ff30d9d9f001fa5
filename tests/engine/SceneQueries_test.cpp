#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/platform/geom/Point.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "support/SceneFixture.h"

namespace {

using kestrune::Entity;
using kestrune::EntityArray;
using kestrune::Kes;
using kestrune::Scene;
using kestrune::masks::Hitbox;

class Crate : public Entity {};
class BigCrate : public Crate {};

class SceneQueriesTest : public testing_support::SceneFixture {
protected:
    template <class T = Entity>
    std::shared_ptr<T> put(double x, double y, int w, int h, const std::string& type = "t", int layer = 0) {
        return place<T>(x, y, w, h, type, 0, 0, layer);
    }
};

TEST_F(SceneQueriesTest, RectAndPointSearchesHonourCollidableAndLayers) {
    auto back = put(0, 0, 10, 10, "t", 3);
    auto front = put(5, 5, 10, 10, "t", 1);
    auto level = put(5, 5, 10, 10, "t", 1);  // same layer, registered later: head of the list
    auto off = put(0, 0, 100, 100, "t", -5);
    off->collidable = false;

    EXPECT_EQ(scene->collidePoint("t", 7, 7), level);
    scene->remove(level);
    scene->updateLists();
    EXPECT_EQ(scene->collidePoint("t", 7, 7), front);
    EXPECT_EQ(scene->collidePoint("t", 2, 2), back);
    EXPECT_EQ(scene->collidePoint("t", 10, 2), nullptr);  // the right edge is outside
    EXPECT_EQ(scene->collidePoint("t", 50, 50), nullptr);
    EXPECT_EQ(scene->collidePoint("none", 2, 2), nullptr);
    EntityArray into{off};
    scene->collidePointInto("t", 7, 7, into);
    EXPECT_EQ(into, (EntityArray{off, front, back}));

    EXPECT_EQ(scene->collideRect("t", 15, 15, 5, 5), front);  // touching its corner counts
    EXPECT_EQ(scene->collideRect("t", -5, -5, 4, 4), nullptr);
    EXPECT_EQ(scene->collideRect("t", NAN, 0, 5, 5), nullptr);
    into.clear();
    scene->collideRectInto("t", 0, 0, 6, 6, into);
    EXPECT_EQ(into, (EntityArray{front, back}));
}

TEST_F(SceneQueriesTest, SearchesReadPositionsByTheCameraRuleAndConsultMasks) {
    Kes::camera->setTo(100, 0);
    scene->camera = Kes::camera;
    auto hud = put(0, 0, 10, 10);
    hud->followCamera = true;
    hud->set_mask(std::make_shared<Hitbox>(4, 4, 6, 6));  // only the box 106..110
    EXPECT_EQ(scene->collidePoint("t", 3, 3), nullptr);
    EXPECT_EQ(scene->collidePoint("t", 103, 103 - 100), nullptr);  // in the hitbox, not in the box
    EXPECT_EQ(scene->collidePoint("t", 107, 7), hud);
    EXPECT_EQ(scene->collideRect("t", 105, 5, 2, 2), hud);
    EXPECT_EQ(scene->collideRect("t", 100, 0, 3, 3), nullptr);
    EXPECT_EQ(hud->get_x(), 100);
    EntityArray near;
    scene->collideCircleInto("t", 100, 0, 1, near);
    EXPECT_EQ(near, (EntityArray{hud}));
}

TEST_F(SceneQueriesTest, LinesMeetTheFirstEntityAlongThem) {
    // The obstacle spans x 6..9 on row 0; a second one further on.
    auto near = put(6, 0, 4, 1);
    auto far = put(20, 0, 4, 1);
    struct Case {
        int x1, y1, x2, y2, step;
        std::shared_ptr<Entity> hit;
        double endX, endY;
        std::shared_ptr<Entity> hitWithoutEnd;
    } cases[] = {
        {0, 0, 10, 0, 1, near, 5, 0, near},
        {0, 0, 10, 0, 4, near, 5, 0, near},  // tests 0, 4, 8, then walks again from 4
        {0, 0, 10, 0, 0, near, 5, 0, near},  // a step below 1 is 1
        {0, 0, 30, 0, 7, near, 5, 0, near},
        {30, 0, 0, 0, 1, far, 24, 0, far},  // from the other side the far one comes first
        {30, 0, 0, 0, 3, far, 24, 0, far},
        {0, 0, 4, 0, 1, nullptr, 4, 0, nullptr},
        {0, 0, 6, 0, 1, nullptr, 6, 0, nullptr},  // covers only the end point: not tested with step 1
        {0, 0, 6, 0, 2, nullptr, 6, 0, near},     // met at the end, then missed by the precise walk
        {7, 0, 7, 0, 1, near, 7, 0, near},        // a line that is one point
        {0, -3, 12, 3, 1, near, 5, -0.5, near},   // x-driven: y steps by 1/2, not by a whole 0
        {4, -4, 10, 8, 1, near, 5.5, -1, near},   // y-driven: x steps by 1/2
        {4, -4, 10, 8, 4, near, 5.5, -1, near},   // met at y 0, then walked again from the start
    };
    for (const auto& c : cases) {
        platform::Point end(-99, -99);
        auto hit = scene->collideLine("t", c.x1, c.y1, c.x2, c.y2, c.step, &end);
        EXPECT_EQ(hit, c.hit) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " step " << c.step;
        EXPECT_NEAR(end.x, c.endX, 1e-9) << c.x1 << "," << c.y1 << " to " << c.x2 << " step " << c.step;
        EXPECT_NEAR(end.y, c.endY, 1e-9) << c.x1 << "," << c.y1 << " to " << c.x2 << " step " << c.step;
        EXPECT_EQ(scene->collideLine("t", c.x1, c.y1, c.x2, c.y2, c.step), c.hitWithoutEnd)
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " step " << c.step;
    }
    // Without an end point, a line shorter than its step tests its start.
    EXPECT_EQ(scene->collideLine("t", 7, 0, 9, 0, 5), near);
    EXPECT_EQ(scene->collideLine("t", 4, 0, 7, 0, 5), nullptr);
    // A type with no entities meets nothing, however long the line.
    platform::Point end;
    EXPECT_EQ(scene->collideLine("none", INT32_MIN, 0, INT32_MAX, 0, 1, &end), nullptr);
    EXPECT_EQ(end.x, INT32_MAX);
}

TEST_F(SceneQueriesTest, CirclesTakeEveryEntityStrictlyInside) {
    put(10, 0, 1, 1);  // exactly on the circle
    auto in = put(6, 7.9, 1, 1);
    in->collidable = false;
    put(-8, -8, 100, 100);  // its hitbox covers the centre but its position is outside
    EntityArray into;
    scene->collideCircleInto("t", 0, 0, 10, into);
    EXPECT_EQ(into, (EntityArray{in}));
    scene->collideCircleInto("t", 0, 0, NAN, into);
    scene->collideCircleInto("none", 0, 0, 100, into);
    EXPECT_EQ(into.size(), 1u);
}

TEST_F(SceneQueriesTest, NearestSearchesAndTheirTies) {
    auto a = put(0, 0, 10, 10);
    auto b = put(30, 0, 10, 10);
    auto c = put<Crate>(-30, 0, 10, 10);  // as near as b to the middle; registered later
    EXPECT_EQ(scene->nearestToRect("t", 14, 20, 2, 2), a);
    EXPECT_EQ(scene->nearestToPoint("t", 5, 0), a);
    // 10 from a's box and from b's: b, registered later, is nearer the head of the list.
    EXPECT_EQ(scene->nearestToPoint("t", 20, 0, true), b);
    EXPECT_EQ(scene->nearestToPoint("t", 25, 100, true), b);
    // Equal distances: the head of the type list (the newest) wins.
    auto probe = put(0, 50, 0, 0, "probe");
    EXPECT_EQ(scene->nearestToPoint("t", 0, 0), a);
    scene->remove(a);
    scene->updateLists();
    EXPECT_EQ(scene->nearestToPoint("t", 0, 0), c);
    EXPECT_EQ(scene->nearestToEntity("t", *probe), c);
    // e itself is a candidate; without hitboxes the distance runs from its hitbox corner.
    auto self = put(100, 100, 10, 10, "t");
    self->setOrigin(5, 5);
    EXPECT_EQ(scene->nearestToEntity("t", *self), self);
    EXPECT_EQ(scene->nearestToEntity("t", *self, true), self);
    // The class restriction applies only without hitboxes.
    EXPECT_EQ(scene->nearestToClass<Crate>("t", *self), c);
    EXPECT_EQ(scene->nearestToClass<BigCrate>("t", *self), nullptr);
    EXPECT_EQ(scene->nearestToClass<BigCrate>("t", *self, true), self);
    EXPECT_EQ(scene->nearestToRect("none", 0, 0, 1, 1), nullptr);
    EXPECT_EQ(scene->nearestToPoint("t", NAN, 0), nullptr);
}

TEST_F(SceneQueriesTest, SquaredDistancesBetweenRectanglesAndPoints) {
    struct Case {
        double x, y, w, h, rects, point;  // against (0, 0, 10, 10); point = (x, y) to it
    } cases[] = {
        {2, 2, 3, 3, 0, 0},     {10, 0, 5, 5, 0, 0},  // touching the right edge
        {0, 10, 5, 5, 0, 0},                          // touching the bottom edge
        {13, 2, 1, 1, 9, 9},                          // right
        {-5, 2, 2, 2, 9, 25},                         // left
        {2, -6, 2, 2, 16, 36},                        // above
        {2, 14, 1, 1, 16, 16},                        // below
        {13, 14, 1, 1, 25, 25},                       // below right
        {-4, -5, 1, 1, 25, 41},                       // above left
        {13, -6, 2, 2, 25, 45},                       // above right
        {-5, 14, 2, 2, 25, 41},                       // below left
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Scene::squareRects(c.x, c.y, c.w, c.h, 0, 0, 10, 10), c.rects) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(Scene::squareRects(0, 0, 10, 10, c.x, c.y, c.w, c.h), c.rects) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(Scene::squarePointRect(c.x, c.y, 0, 0, 10, 10), c.point) << c.x << "," << c.y;
    }
}

TEST_F(SceneQueriesTest, ViewsOfTheIndexes) {
    EXPECT_EQ(scene->get_first(), nullptr);
    EXPECT_EQ(scene->get_nearest(), nullptr);
    EXPECT_EQ(scene->get_farthest(), nullptr);
    EXPECT_EQ(scene->get_layerNearest(), 0);
    EXPECT_EQ(scene->get_layerFarthest(), 0);
    EXPECT_EQ(scene->layerFirst(4), nullptr);
    EXPECT_EQ(scene->classFirst<Crate>(), nullptr);

    auto a = put(0, 0, 1, 1, "t", 5);
    auto b = put<BigCrate>(0, 0, 1, 1, "u", 5);
    auto c = put<Crate>(0, 0, 1, 1, "t", -2);
    auto d = put(0, 0, 1, 1, "", -2);
    EXPECT_EQ(scene->get_first(), a);
    EXPECT_EQ(scene->get_nearest(), a);   // head of the highest layer: drawn first, beneath all
    EXPECT_EQ(scene->get_farthest(), d);  // tail of the lowest layer: drawn last, over all
    EXPECT_EQ(scene->get_layerNearest(), 5);
    EXPECT_EQ(scene->get_layerFarthest(), -2);
    EXPECT_EQ(scene->layerFirst(5), a);
    EXPECT_EQ(scene->layerLast(5), b);
    EXPECT_EQ(scene->get_uniqueTypes(), 2);
    EXPECT_EQ(scene->classFirst<Crate>(), b);
    EXPECT_EQ(scene->classFirst<BigCrate>(), b);
    std::vector<std::shared_ptr<Crate>> crates;
    scene->getClass<Crate>(crates);
    EXPECT_EQ(crates, (std::vector<std::shared_ptr<Crate>>{b, c}));
    EntityArray into{d};
    scene->getType("t", into);
    scene->getType("none", into);
    EXPECT_EQ(into, (EntityArray{d, c, a}));

    const auto* live = scene->entitiesForType("t");
    ASSERT_NE(live, nullptr);
    b->set_type("t");
    EXPECT_EQ(live->size(), 3u);
    EXPECT_EQ(scene->get_uniqueTypes(), 1);
}

}  // namespace
