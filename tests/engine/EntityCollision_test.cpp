#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Mask.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/platform/runtime/ClassRegistry.h"
#include "support/SceneFixture.h"

namespace {

using kestrune::Entity;
using kestrune::EntityArray;
using kestrune::Kes;
using kestrune::Scene;
using kestrune::SolidType;
using kestrune::masks::Hitbox;

// Passes through solids on the axes it is told to, and counts the hits it was asked about.
class Ghost : public Entity {
public:
    bool stopX = true, stopY = true;
    int asked = 0;
    bool moveCollideX(const std::shared_ptr<Entity>&) override { return ++asked, stopX; }
    bool moveCollideY(const std::shared_ptr<Entity>&) override { return ++asked, stopY; }
};

class EntityCollisionTest : public testing_support::SceneFixture {
protected:
    template <class T = Entity>
    std::shared_ptr<T> put(double x, double y, int w, int h, const std::string& type = "", int ox = 0,
                           int oy = 0) {
        return place<T>(x, y, w, h, type, ox, oy, 0);
    }
};

TEST_F(EntityCollisionTest, HitboxesMustOverlapStrictly) {
    struct Case {
        double x, y;  // trial position of a 10 x 10 mover against a 10 x 10 solid at (0, 0)
        bool hit;
    } cases[] = {
        {10, 0, false},
        {9.5, 0, true},
        {-10, 0, false},
        {-9.5, 0, true},
        {-10.5, 0, false},
        {0, 10, false},
        {0, -9.99, true},
        {9.99, 9.99, true},
        {10, 10, false},
        {NAN, 0, false},
        {0, NAN, false},
        {INFINITY, 0, false},
        {-INFINITY, -INFINITY, false},
    };
    auto solid = put(0, 0, 10, 10, "solid");
    auto mover = put(100, 100, 10, 10);
    for (const auto& c : cases) {
        EXPECT_EQ(mover->collide("solid", c.x, c.y) == solid, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(mover->collideWith(solid, c.x, c.y) == solid, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(mover->get_x(), 100);
        EXPECT_EQ(mover->get_y(), 100);
    }
    // A 0 x 0 hitbox collides strictly inside, not on the edge.
    auto dot = put(100, 100, 0, 0);
    EXPECT_EQ(dot->collide("solid", 5, 5), solid);
    EXPECT_EQ(dot->collide("solid", 0, 5), nullptr);
}

TEST_F(EntityCollisionTest, RectanglesCountTheirEdgesAndPointsOnlyTheLeftAndTop) {
    struct Case {
        double x, y, w, h;
        bool rect, point;  // collideRect of (x, y, w, h); collidePoint of (x, y)
        bool maskedRect;   // with a box mask, whose own test is strict
    } cases[] = {
        {10, 0, 5, 5, true, false, false},   // touching the right edge
        {-5, -5, 5, 5, true, false, false},  // touching the top left corner
        {0, 0, 1, 1, true, true, true},      // the top left pixel
        {9.99, 9.99, 0, 0, true, true, true},   {0, 10, 1, 1, true, false, false},
        {-3, -3, 3.9, 3.9, true, false, false},  // the scratch size is truncated to 3 x 3
        {10.01, 0, 5, 5, false, false, false},  {-0.01, 3, 0, 0, false, false, false},
        {NAN, 0, 5, 5, false, false, false},    {0, 0, NAN, NAN, false, true, false},
    };
    // The hitbox alone, then a box mask of the same size, which goes through the mask stage
    // and the scratch entity.
    for (bool masked : {false, true}) {
        auto e = put(0, 0, 10, 10);
        if (masked) e->set_mask(std::make_shared<Hitbox>(10, 10));
        Kes::entity.reset();  // no engine made one
        for (const auto& c : cases) {
            EXPECT_EQ(e->collideRect(0, 0, c.x, c.y, c.w, c.h), masked ? c.maskedRect : c.rect)
                << masked << " " << c.x << "," << c.y;
            EXPECT_EQ(e->collidePoint(0, 0, c.x, c.y), c.point) << masked << " " << c.x << "," << c.y;
        }
    }
    // The mask decides once the hitbox passes: a small box at the far corner of a big hitbox.
    auto e = put(0, 0, 10, 10);
    e->set_mask(std::make_shared<Hitbox>(2, 2, 8, 8));
    e->setHitbox(10, 10);
    EXPECT_FALSE(e->collidePoint(0, 0, 1, 1));
    EXPECT_TRUE(e->collidePoint(0, 0, 9, 9));
    EXPECT_FALSE(e->collideRect(0, 0, 0, 0, 3, 3));
    EXPECT_TRUE(e->collideRect(0, 0, 7, 7, 3, 3));
}

TEST_F(EntityCollisionTest, MasksDecideAfterTheBoxTestFromEitherSide) {
    // The entity's hitbox is widened after its mask wrote it: the box test passes, the mask not.
    auto small = put(0, 0, 0, 0, "solid");
    small->set_mask(std::make_shared<Hitbox>(4, 4));
    small->setHitbox(20, 20);
    auto plain = put(100, 0, 5, 5, "plain");
    EXPECT_EQ(plain->collide("solid", 10, 10), nullptr);  // only the other one has a mask
    EXPECT_EQ(plain->collide("solid", 0, 0), small);
    EXPECT_EQ(small->collide("plain", 10, 10), nullptr);  // only this one has a mask
    EXPECT_EQ(small->collide("plain", 3, 3), nullptr);    // mask at (3, 3): 3..7 misses 10..15
    EXPECT_EQ(small->collide("plain", 97, -1), plain);
    auto boxed = put(200, 0, 0, 0, "plain");
    boxed->set_mask(std::make_shared<Hitbox>(4, 4));
    boxed->setHitbox(30, 30);
    EXPECT_EQ(small->collide("plain", 210, 10), nullptr);  // both masks, apart
    EXPECT_EQ(small->collide("plain", 202, 2), boxed);
}

TEST_F(EntityCollisionTest, SearchesSkipThemselvesAndWhatIsNotCollidable) {
    auto a = put(0, 0, 10, 10, "solid");
    auto b = put(0, 0, 10, 10, "solid");
    auto c = put(0, 0, 10, 10, "solid");
    auto other = put(0, 0, 10, 10, "other");
    // The type list holds the newest first: c, b, a.
    EXPECT_EQ(a->collide("solid", 0, 0), c);
    c->collidable = false;
    EXPECT_EQ(a->collide("solid", 0, 0), b);
    EXPECT_EQ(b->collide("solid", 0, 0), a);
    EntityArray into{other};
    a->collideInto("solid", 0, 0, into);
    EXPECT_EQ(into, (EntityArray{other, b}));
    EXPECT_EQ(other->collideTypes(std::vector<std::string>{"none", "solid"}, 0, 0), b);
    into.clear();
    other->collideTypesInto({"solid", "other", "solid"}, 0, 0, into);
    EXPECT_EQ(into, (EntityArray{b, a, b, a}));
    a->collidable = false;
    EXPECT_EQ(a->collide("solid", 0, 0), nullptr);
    EXPECT_EQ(a->collideWith(b, 0, 0), nullptr);
    EXPECT_EQ(b->collide("solid", 0, 0), nullptr);
    EXPECT_EQ(b->collide("missing", 0, 0), nullptr);
    // Out of any scene there is nothing to search, but collideWith still answers.
    auto free = std::make_shared<Entity>();
    free->setHitbox(10, 10);
    EXPECT_EQ(free->collide("solid", 0, 0), nullptr);
    EXPECT_EQ(free->collideTypes("solid", 0, 0), nullptr);
    EXPECT_EQ(free->collideWith(b, 5, 5), b);
}

TEST_F(EntityCollisionTest, CameraFollowersAreTestedWhereTheyAppearAndLeftWhereTheyWere) {
    Kes::camera->setTo(100, 40);
    auto solid = put(105, 40, 10, 10, "solid");
    auto follower = put(0, 0, 10, 10);
    follower->followCamera = true;
    follower->set_mask(std::make_shared<Hitbox>(10, 10));
    EXPECT_EQ(follower->get_x(), 100);
    // The trial position is read like the position, camera included, by the box test and the masks alike.
    EXPECT_EQ(follower->collide("solid", follower->get_x(), follower->get_y()), solid);
    EXPECT_EQ(follower->collide("solid", 0, 0), nullptr);
    EXPECT_EQ(follower->collideWith(solid, 96, 31), solid);
    EXPECT_FALSE(follower->collideRect(0, 0, 105, 40, 1, 1));
    EXPECT_TRUE(follower->collideRect(follower->get_x(), follower->get_y(), 105, 40, 1, 1));
    EXPECT_TRUE(follower->collidePoint(100, 40, 109, 49));
    // The stored position is what it was.
    follower->followCamera = false;
    EXPECT_EQ(follower->get_x(), 0);
    EXPECT_EQ(follower->get_y(), 0);
}

TEST_F(EntityCollisionTest, MovesKeepTheSubPixelRemainder) {
    auto e = put(0, 0, 1, 1);
    std::vector<double> xs;
    for (int i = 0; i < 3; ++i) {
        e->moveBy(0.4, 0);
        xs.push_back(e->get_x());
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 1, 1}));
    EXPECT_NEAR(e->_moveX, 0.2, 1e-12);
    struct Case {
        double d, moved;
    } halves[] = {{2.5, 3}, {-2.5, -2}, {0.5, 1}, {-0.5, 0}, {-0.51, -1}};
    for (const auto& c : halves) {
        auto m = put(0, 0, 1, 1);
        m->moveBy(c.d, c.d);
        EXPECT_EQ(m->get_x(), c.moved) << c.d;
        EXPECT_EQ(m->get_y(), c.moved) << c.d;
        EXPECT_GE(m->_moveX, -0.5);
        EXPECT_LT(m->_moveX, 0.5);
    }
}

TEST_F(EntityCollisionTest, SweepsStopAtTheLastFreePixelAndDropTheRest) {
    // A wall at x 20..30 across y 0..10, and a floor below at y 50.
    put(20, 0, 10, 10, "solid");
    put(-100, 50, 300, 10, "solid");
    struct Case {
        double x, y, dx, dy;
        bool stepwise;
        double endX, endY;
    } cases[] = {
        {8, 0, 5, 0, false, 10, 0},  // lands inside: stops touching the wall
        {8, 0, 5, 0, true, 10, 0},
        {8, 0, 1e9, 0, false, 8 + 1e9, 0},  // the end is free: one jump, over the wall
        {8, 0, 1e9, 0, true, 10, 0},        // pixel by pixel: a huge distance ends at the wall
        {8, 0, 1e300, 0, true, 10, 0},
        {42, 0, -20, 0, false, 30, 0},  // from the right
        {8, 0, 2, 0, false, 10, 0},     // exactly touching is free
        {8, 0, 50, 0, false, 58, 0},    // lands beyond: the whole move in one jump
        {8, 0, 5, 0, false, 10, 0},
        {8.5, 0, 5, 0, false, 9.5, 0},
        {0, 0, 0, 100, true, 0, 40},    // down onto the floor
        {0, 0, 12, 100, true, 10, 40},  // x blocked first, then y
        {0, 0, 12, 45, false, 10, 40},
        {8, 30, 0, 1e9, true, 8, 40},
        {8, 30, NAN, 1e9, true, 8, 40},
        {8, 30, 0, NAN, true, 8, 30},
        {8, 30, INFINITY, -INFINITY, true, 8, 30},
    };
    for (const auto& c : cases) {
        auto e = put(c.x, c.y, 10, 10);
        e->moveBy(c.dx, c.dy, "solid", c.stepwise);
        EXPECT_EQ(e->get_x(), c.endX) << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
        EXPECT_EQ(e->get_y(), c.endY) << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
        EXPECT_TRUE(std::isfinite(e->_moveX) && std::isfinite(e->_moveY));
        scene->remove(e);
        scene->updateLists();
    }
    // The blocked pixels are gone: the next move does not make up for them.
    auto e = put(8, 0, 10, 10);
    e->moveBy(5, 0, "solid");
    e->moveBy(5, 0, "solid");
    EXPECT_EQ(e->get_x(), 10);
    e->moveBy(-3, 0, "solid");
    EXPECT_EQ(e->get_x(), 7);
}

TEST_F(EntityCollisionTest, HooksThatAnswerFalsePassThroughOnTheirAxis) {
    put(20, 0, 10, 10, "solid");
    put(-100, 50, 300, 10, "solid");
    auto ghost = put<Ghost>(8, 30, 10, 10);
    ghost->stopX = false;
    ghost->set_y(0);
    ghost->moveBy(40, 0, "solid", true);
    EXPECT_EQ(ghost->get_x(), 48);
    EXPECT_EQ(ghost->asked, 19);  // once for every position inside the wall, x 11 to 29
    ghost->moveBy(0, 100, "solid", true);
    EXPECT_EQ(ghost->get_y(), 40);
    // Through a huge distance and back, also when the whole pass is stepwise.
    ghost->set_x(8);
    ghost->set_y(0);
    ghost->moveBy(1e12, 0, "solid", true);
    EXPECT_EQ(ghost->get_x(), 8 + 1e12);
    ghost->moveBy(-1e12, 0, "solid", true);
    EXPECT_EQ(ghost->get_x(), 8);
    // Far beyond where a pixel still changes a Float, the sweep ends all the same.
    auto far = put<Ghost>(1e17, 0, 10, 10);
    far->stopX = false;
    put(1e17 + 4, 0, 10, 10, "solid");
    far->moveBy(100, 0, "solid", true);
    EXPECT_GE(far->get_x(), 1e17);
}

TEST_F(EntityCollisionTest, JumpingOverFreePixelsMatchesSteppingEveryPixel) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coord(-40, 40), size(0, 12), origin(-3, 3), delta(-60, 60);
    std::uniform_int_distribution<int> quarter(0, 3);
    for (int round = 0; round < 300; ++round) {
        auto world = std::make_shared<Scene>();
        scene = world;
        for (int i = 0; i < 6; ++i)
            put(coord(rng) + quarter(rng) * 0.25, coord(rng), size(rng), size(rng), "solid");
        auto mover = put<Ghost>(coord(rng) + quarter(rng) * 0.25, coord(rng), size(rng), size(rng), "",
                                origin(rng), origin(rng));
        mover->stopX = quarter(rng) != 0;
        mover->stopY = quarter(rng) != 0;
        const double dx = delta(rng), dy = delta(rng), x0 = mover->get_x(), y0 = mover->get_y();
        mover->moveBy(dx, dy, "solid", true);
        const double gotX = mover->get_x(), gotY = mover->get_y();

        // Pixel by pixel, one search per pixel.
        mover->set_x(x0);
        mover->set_y(y0);
        double x = x0, y = y0;
        for (double left = dx; left != 0;) {
            const double s = left > 0 ? 1 : -1;
            auto e = mover->collideTypes("solid", x + s, y);
            if (e && mover->stopX) break;
            x += s;
            mover->set_x(x);
            left -= s;
        }
        for (double left = dy; left != 0;) {
            const double s = left > 0 ? 1 : -1;
            auto e = mover->collideTypes("solid", x, y + s);
            if (e && mover->stopY) break;
            y += s;
            mover->set_y(y);
            left -= s;
        }
        ASSERT_EQ(gotX, x) << "round " << round;
        ASSERT_EQ(gotY, y) << "round " << round;
    }
}

TEST_F(EntityCollisionTest, TowardsAngleAndClamps) {
    auto e = put(0, 0, 20, 10);
    e->moveTowards(3, 4, 100);
    EXPECT_EQ(e->get_x(), 3);
    EXPECT_EQ(e->get_y(), 4);
    e->moveTowards(3 + 30, 4 + 40, 5);
    EXPECT_EQ(e->get_x(), 6);
    EXPECT_EQ(e->get_y(), 8);
    e->moveTowards(NAN, 0, 5);
    EXPECT_EQ(e->get_x(), 6);
    e->moveTo(-7, 2);
    EXPECT_EQ(e->get_x(), -7);
    EXPECT_EQ(e->get_y(), 2);
    e->moveAtAngle(90, 10);
    EXPECT_EQ(e->get_x(), -7);
    EXPECT_EQ(e->get_y(), -8);
    e->moveAtAngle(180, 10);
    EXPECT_EQ(e->get_x(), -17);

    struct Case {
        double x, margin;
        int originX, width;
        double result;
    } clamps[] = {
        {-5, 0, 0, 20, 0}, {90, 0, 0, 20, 80}, {50, 0, 0, 20, 50},
        {-5, 3, 0, 20, 3}, {95, 3, 5, 20, 82}, {0, 0, 0, 150, -50},  // too wide: the right bound wins
    };
    for (const auto& c : clamps) {
        auto m = put(c.x, c.x, c.width, c.width, "", c.originX, c.originX);
        m->clampHorizontal(0, 100, c.margin);
        m->clampVertical(0, 100, c.margin);
        EXPECT_EQ(m->get_x(), c.result) << c.x;
        EXPECT_EQ(m->get_y(), c.result) << c.x;
    }
}

TEST_F(EntityCollisionTest, Distances) {
    auto a = put(0, 0, 10, 10);
    auto b = put(13, 14, 4, 4);
    EXPECT_DOUBLE_EQ(a->distanceFrom(*b), std::hypot(13, 14));
    EXPECT_DOUBLE_EQ(a->distanceFrom(*b, true), 5);  // from (10, 10) to (13, 14)
    EXPECT_DOUBLE_EQ(a->distanceToPoint(3, 4), 5);
    EXPECT_DOUBLE_EQ(a->distanceToPoint(13, 4, true), 3);
    EXPECT_DOUBLE_EQ(a->distanceToPoint(5, 5, true), 0);
    EXPECT_DOUBLE_EQ(a->distanceToRect(10, 0, 5, 5), 0);
    EXPECT_DOUBLE_EQ(a->distanceToRect(0, -8, 5, 5), 3);
}

}  // namespace

TEST_F(EntityCollisionTest, OnCameraCountsTouchingEdgesAndAsksTheMask) {
    Kes::width = 320;
    Kes::height = 240;
    scene->camera->setTo(100, 50);
    struct Case {
        double x, y;
        bool expected;
    };
    // 10 x 10 boxes around the screen rectangle x 100..420, y 50..290.
    const Case cases[] = {{90, 100, true},  {89, 100, false}, {420, 100, true}, {421, 100, false},
                          {200, 40, true},  {200, 39, false}, {200, 290, true}, {200, 291, false},
                          {200, 100, true}, {90, 40, true},   {89, 39, false}};
    for (const Case& c : cases)
        EXPECT_EQ(put(c.x, c.y, 10, 10)->get_onCamera(), c.expected) << c.x << "," << c.y;

    // The box reaches into the screen, its 2 x 2 mask at its far corner does not.
    auto masked = put(80, 100, 30, 10);
    masked->set_mask(std::make_shared<Hitbox>(2, 2, 0, 0));
    EXPECT_FALSE(masked->get_onCamera());
    masked->set_mask(std::make_shared<Hitbox>(2, 2, 20, 0));  // x 100..102: touches the screen
    EXPECT_TRUE(masked->get_onCamera());

    // Out of any scene, never on camera.
    auto free = std::make_shared<Entity>(200, 100);
    free->setHitbox(10, 10);
    EXPECT_FALSE(free->get_onCamera());
}
