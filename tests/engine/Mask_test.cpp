/*
 * Checks how two masks decide whether they collide: each looks for a pair function registered for
 * the other's class, and plain masks fall back to comparing their parents' boxes. Square logs
 * every pair function that runs, so the tests can tell which side handled a collision as well as
 * its result.
 */
#include "kestrune/engine/Mask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace kestrune {
namespace {

// Shared by every Square and emptied in SetUp; its order is the order of dispatch.
std::vector<std::string> calls;

// Shapes with registered names whose pair functions log who ran which against whom.
class Square : public Mask {
public:
    static constexpr const char* CLASS_NAME = "tests.Square";
    // Files collideSquare in this mask's table under the class Square.
    Square() { addCheck<&Square::collideSquare, Square>(); }
    std::string tag;
    bool collideSquare(Mask& other) {
        // The cast relies on dispatch: this function is entered in the table for squares alone.
        calls.push_back(tag + ".square(" + static_cast<Square&>(other).tag + ")");
        return true;
    }
    bool collideMask(Mask& other) override {
        calls.push_back(tag + ".mask");
        // Logs first, then leaves the answer to the base box comparison.
        return Mask::collideMask(other);
    }
};

class MaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEngineClasses();
        platform::ClassRegistry::instance().add<Square>(Square::CLASS_NAME);
        platform::ClassRegistry::instance().runStaticInitialisers();
        calls.clear();
    }
    void TearDown() override { Kes::initStatics(); }

    static std::shared_ptr<Entity> box(double x, double y, int w, int h) {
        auto e = std::make_shared<Entity>(x, y);
        e->setHitbox(w, h);
        return e;
    }
};

TEST_F(MaskTest, PlainMasksCompareTheParentBoxesStrictly) {
    struct Case {
        double x, y;
        int w, h;
        bool hit;
    } cases[] = {
        {10, 0, 10, 10, false},                       // shares only an edge
        {9, 0, 10, 10, true},                         // overlaps by one pixel
        {0, 10, 10, 10, false},  {4, 4, 0, 0, true},  // a 0 x 0 box strictly inside
        {-10, 0, 10, 10, false},
    };
    auto a = box(0, 0, 10, 10);
    for (const auto& c : cases) {
        auto b = box(c.x, c.y, c.w, c.h);
        // Both directions are checked, since the result must not depend on which mask asks.
        EXPECT_EQ(a->HITBOX->collide(*b->HITBOX), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(b->HITBOX->collide(*a->HITBOX), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(MaskTest, PositionsFollowTheCameraAndParentlessMasksSitAtTheOrigin) {
    auto follower = box(0, 0, 10, 10);
    follower->followCamera = true;
    Kes::camera->setTo(100, 0);
    auto far = box(105, 0, 10, 10);
    // The follower's box moves with the camera to x 100..110 and so overlaps 105..115.
    EXPECT_TRUE(follower->HITBOX->collide(*far->HITBOX));
    Mask orphan;
    EXPECT_EQ(orphan.get_parent(), nullptr);
    auto around = box(-1, -1, 3, 3);
    EXPECT_TRUE(orphan.collide(*around->HITBOX));
    EXPECT_FALSE(orphan.collide(*far->HITBOX));
}

TEST_F(MaskTest, DispatchTriesOwnTableThenTheOther) {
    auto ea = box(0, 0, 10, 10), eb = box(50, 0, 10, 10);
    Square a, b;
    a.tag = "a";
    b.tag = "b";
    // Parents are passed as raw pointers; ea and eb are declared before the masks and therefore
    // outlive them.
    a.set_parent(ea.get());
    b.set_parent(eb.get());
    EXPECT_EQ(a.className(), "tests.Square");
    // The boxes lie 40 apart, so true can only come from collideSquare.
    EXPECT_TRUE(a.collide(b));  // both have the entry: each side runs its own
    EXPECT_TRUE(b.collide(a));
    EXPECT_EQ(calls, (std::vector<std::string>{"a.square(b)", "b.square(a)"}));
    calls.clear();
    Mask plain;
    plain.set_parent(ea.get());
    // plain has no entry for squares, so b's entry for plain masks runs, from either side.
    EXPECT_FALSE(plain.collide(b));
    // Now 5..15 overlaps 0..10, so the same b.mask entry returns true.
    eb->set_x(5);
    EXPECT_TRUE(b.collide(plain));
    EXPECT_EQ(calls, (std::vector<std::string>{"b.mask", "b.mask"}));
}

}  // namespace
}  // namespace kestrune
