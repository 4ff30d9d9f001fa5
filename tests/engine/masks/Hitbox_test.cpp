#include "kestrune/engine/masks/Hitbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <variant>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/math/Projection.h"
#include "kestrune/platform/display/Graphics.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace {

using kestrune::Entity;
using kestrune::Kes;
using kestrune::Mask;
using kestrune::masks::Hitbox;

// Stands in for a list of masks: counts its updates and reports a member count.
class FakeList : public Mask {
public:
    int updates = 0;
    int32_t members = 2;
    void update() override { ++updates; }
    int32_t get_count() const override { return members; }
};

class HitboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        kestrune::registerEngineClasses();
        platform::ClassRegistry::instance().runStaticInitialisers();
    }
    void TearDown() override { Kes::initStatics(); }

    // An entity at (x, y) carrying a w x h box at offset (ox, oy).
    static std::shared_ptr<Entity> boxed(double x, double y, int w, int h, int ox = 0, int oy = 0) {
        auto e = std::make_shared<Entity>(x, y);
        e->set_mask(std::make_shared<Hitbox>(w, h, ox, oy));
        return e;
    }
};

TEST_F(HitboxTest, BoxesOverlapStrictlyAtFractionalAndNegativePositions) {
    struct Case {
        double x, y;
        int w, h, ox, oy;
        bool hit;
    } cases[] = {
        {10, 0, 10, 10, 0, 0, false},   // right edge on the other's left edge
        {9, 0, 10, 10, 0, 0, true},     // one pixel of overlap
        {9.5, 0, 10, 10, 0, 0, true},   // half a pixel
        {0, -10, 10, 10, 0, 0, false},  // bottom edge on the other's top edge
        {-10, 0, 10, 10, 0, 0, false}, {-10.5, 0, 10, 10, 0, 0, false},
        {-9.5, 0, 10, 10, 0, 0, true},  // a truncated position would make this touch only
        {5, 5, 0, 0, 0, 0, true},       // a 0 x 0 box strictly inside
        {10, 5, 0, 0, 0, 0, false},     // ... and on the edge
        {20, 0, 10, 10, -11, 0, true},  // offset back over the other box
        {NAN, 0, 10, 10, 0, 0, false}, {INFINITY, 0, 10, 10, 0, 0, false},
    };
    auto a = boxed(0, 0, 10, 10);
    for (const auto& c : cases) {
        auto b = boxed(c.x, c.y, c.w, c.h, c.ox, c.oy);
        EXPECT_EQ(a->get_mask()->collide(*b->get_mask()), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(b->get_mask()->collide(*a->get_mask()), c.hit) << c.x << "," << c.y;
        // Against the other's plain hitbox, which the box wrote into the entity.
        EXPECT_EQ(a->get_mask()->collide(*b->HITBOX), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(b->HITBOX->collide(*a->get_mask()), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(HitboxTest, GivingItToAnEntityWritesTheBoxIntoTheHitbox) {
    auto e = boxed(100, 50, 20, 10, -5, -3);
    EXPECT_EQ(e->originX, 5);
    EXPECT_EQ(e->originY, 3);
    EXPECT_EQ(e->width, 20);
    EXPECT_EQ(e->height, 10);
    // The box spans x 95..115 and y 47..57.
    auto probe = std::make_shared<Entity>();
    auto at = [&](double x, double y, int w, int h) {
        probe->set_x(x);
        probe->set_y(y);
        probe->setHitbox(w, h);
        return e->get_mask()->collide(*probe->HITBOX);
    };
    EXPECT_TRUE(at(94, 46, 2, 2));
    EXPECT_FALSE(at(93, 46, 2, 2));
    EXPECT_TRUE(at(114, 56, 2, 2));
    EXPECT_FALSE(at(115, 56, 2, 2));
    EXPECT_FALSE(at(100, 57, 2, 2));

    // A box that only exists, with no parent, leaves entities alone and sits at the origin.
    Hitbox loose(4, 4, 2, 2);
    EXPECT_EQ(loose.get_parent(), nullptr);
    EXPECT_FALSE(loose.collide(*e->get_mask()));
    probe->set_x(3);
    probe->set_y(3);
    probe->setHitbox(1, 1);
    EXPECT_TRUE(loose.collide(*probe->HITBOX));
}

TEST_F(HitboxTest, SettersUpdateTheParentOrTheirListOnlyOnChange) {
    auto e = boxed(0, 0, 8, 8, 1, 1);
    auto box = std::static_pointer_cast<Hitbox>(e->get_mask());
    e->setHitbox(99, 99, 99, 99);  // a mark that a spurious update would overwrite
    box->set_x(1);
    box->set_width(8);
    EXPECT_EQ(e->width, 99);
    box->set_width(12);
    EXPECT_EQ(e->width, 12);
    EXPECT_EQ(e->originX, -1);

    FakeList list;
    box->list = &list;
    e->setHitbox(99, 99, 99, 99);
    box->set_height(3);
    box->set_y(-4);
    EXPECT_EQ(list.updates, 2);
    EXPECT_EQ(e->height, 99);  // the list keeps the parent's bounds, not the member
    EXPECT_EQ(box->get_height(), 3);
    // Its own update still tells the list after writing the parent.
    box->update();
    EXPECT_EQ(e->originY, 4);
    EXPECT_EQ(list.updates, 3);
    box->list = nullptr;
}

TEST_F(HitboxTest, DrawsItsOutlineOnlyAsOneOfSeveralListMembers) {
    auto e = boxed(30, 20, 10, 6, 2, -1);
    auto& box = *e->get_mask();
    Kes::camera->setTo(10, 5);
    platform::Graphics g;
    box.debugDraw(g, 2, 3);
    EXPECT_TRUE(g.empty());
    FakeList list;
    list.members = 1;
    box.list = &list;
    box.debugDraw(g, 2, 3);
    EXPECT_TRUE(g.empty());
    list.members = 2;
    box.debugDraw(g, 2, 3);
    ASSERT_EQ(g.commands().size(), 1u);
    const auto& rect = std::get<platform::Graphics::Shape>(g.commands()[0]);
    EXPECT_DOUBLE_EQ(rect.x, (30 - 10 + 2) * 2.0);
    EXPECT_DOUBLE_EQ(rect.y, (20 - 5 - 1) * 3.0);
    EXPECT_DOUBLE_EQ(rect.width, 20);
    EXPECT_DOUBLE_EQ(rect.height, 18);
    box.list = nullptr;
}

TEST_F(HitboxTest, ProjectsItsCornersRelativeToTheParent) {
    struct Case {
        double ax, ay, min, max;
    } cases[] = {{1, 0, -5, 15}, {0, 1, -3, 7}, {1, 1, -8, 22}, {-1, 0, -15, 5}, {1, -1, -12, 18}};
    auto e = boxed(500, 500, 20, 10, -5, -3);
    kestrune::math::Projection p;
    for (const auto& c : cases) {
        e->get_mask()->project(platform::Point(c.ax, c.ay), p);
        EXPECT_DOUBLE_EQ(p.min, c.min) << c.ax << "," << c.ay;
        EXPECT_DOUBLE_EQ(p.max, c.max) << c.ax << "," << c.ay;
        // The plain hitbox, which the box wrote, projects the same interval.
        kestrune::math::Projection q;
        e->HITBOX->project(platform::Point(c.ax, c.ay), q);
        EXPECT_DOUBLE_EQ(q.min, c.min);
        EXPECT_DOUBLE_EQ(q.max, c.max);
    }
}

TEST_F(HitboxTest, FollowsTheCameraLikeItsParent) {
    auto follower = boxed(0, 0, 10, 10);
    follower->followCamera = true;
    Kes::camera->setTo(-50, 0);
    auto there = boxed(-45, 0, 10, 10);
    auto here = boxed(5, 0, 10, 10);
    EXPECT_TRUE(follower->get_mask()->collide(*there->get_mask()));
    EXPECT_FALSE(follower->get_mask()->collide(*here->get_mask()));
}

}  // namespace
