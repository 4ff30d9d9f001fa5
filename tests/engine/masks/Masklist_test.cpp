#include "kestrune/engine/masks/Masklist.h"

#include <climits>
#include <stdexcept>

#include "kestrune/engine/masks/Circle.h"
#include "kestrune/engine/masks/Grid.h"
#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/engine/masks/Polygon.h"
#include "support/MaskFixture.h"

namespace {

using namespace kestrune::masks;
using kestrune::Mask;

class MasklistTest : public MaskFixture {
protected:
    static std::shared_ptr<Masklist> listOf(std::initializer_list<std::shared_ptr<Mask>> masks) {
        return std::make_shared<Masklist>(masks);
    }
};

TEST_F(MasklistTest, KeepsTheUnionOfItsMembersInTheParentAsTheyChange) {
    auto a = std::make_shared<Hitbox>(10, 10, 0, 0);
    auto b = std::make_shared<Hitbox>(5, 5, 20, 5);
    auto list = listOf({a, b});
    carry(list, 100, 100);
    const auto& e = *entities.back();
    EXPECT_EQ(list->get_x(), 0);
    EXPECT_EQ(list->get_width(), 25);
    EXPECT_EQ(list->get_height(), 10);
    EXPECT_EQ(e.originX, 0);
    EXPECT_EQ(e.width, 25);
    EXPECT_EQ(e.height, 10);
    EXPECT_EQ(a->get_parent(), &e);

    b->set_x(40);  // a member moves: the parent's box follows
    EXPECT_EQ(e.width, 45);
    list->remove(b);  // ... and shrinks back when it leaves
    EXPECT_EQ(e.width, 10);
    EXPECT_EQ(e.height, 10);
    EXPECT_EQ(b->get_parent(), nullptr);
    EXPECT_EQ(b->list, nullptr);

    // A circle counts by its bounding square, a polygon by its bounds.
    list->add(std::make_shared<Circle>(5, -20, 0));  // square -20..-10
    list->add(Polygon::createFromArray({0, 0, 4, 30, 0, 30}));
    EXPECT_EQ(e.originX, 20);
    EXPECT_EQ(e.width, 30);
    EXPECT_EQ(e.height, 30);
    // Something entering the list's box is found through the entity's own tests.
    EXPECT_TRUE(both(*list, box(85, 105, 2, 2)));  // in the circle
    EXPECT_FALSE(both(*list, box(88, 88, 2, 2)));  // in the box, outside every member

    list->removeAll();
    EXPECT_EQ(list->get_x(), INT_MAX);
    EXPECT_EQ(list->get_y(), INT_MAX);
    EXPECT_EQ(list->get_width(), 1);
    EXPECT_EQ(list->get_height(), 1);
    EXPECT_FALSE(both(*list, box(0, 0, 1000, 1000)));
}

TEST_F(MasklistTest, IndexesWrapKeepingTheirSign) {
    auto a = std::make_shared<Hitbox>(), b = std::make_shared<Hitbox>(), c = std::make_shared<Hitbox>();
    auto list = listOf({a, b, c});
    EXPECT_EQ(list->getMask(4), b);
    EXPECT_EQ(list->getMask(-1), nullptr);
    list->removeAt(1);
    ASSERT_EQ(list->get_count(), 2);
    EXPECT_EQ(list->masks(), (std::vector<std::shared_ptr<Mask>>{c, a}));
    EXPECT_EQ(b->list, nullptr);
    list->removeAt(-1);  // removes nothing, reverses
    EXPECT_EQ(list->masks(), (std::vector<std::shared_ptr<Mask>>{a, c}));
    list->remove(b);  // not a member
    EXPECT_EQ(list->get_count(), 2);
    // The list's own element, which the removal replaces; a is held by the test, c only by the list.
    c.reset();
    const auto removed = list->remove(list->masks()[1]);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->list, nullptr);
    EXPECT_EQ(list->masks(), (std::vector<std::shared_ptr<Mask>>{a}));
    Masklist empty;
    empty.removeAt(3);
    EXPECT_EQ(empty.getMask(0), nullptr);
    EXPECT_EQ(empty.get_count(), 0);
}

TEST_F(MasklistTest, RefusesMembersThatWouldBreakIt) {
    auto list = listOf({std::make_shared<Hitbox>(4, 4)});
    try {
        list->add(std::make_shared<Mask>());
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid Cast");
    }
    EXPECT_EQ(list->get_count(), 1);
    list->update();  // still usable
    EXPECT_THROW(list->add(list), std::invalid_argument);
    auto outer = listOf({list});
    EXPECT_THROW(list->add(outer), std::invalid_argument);
    EXPECT_THROW(list->add(nullptr), std::invalid_argument);

    // A member moved to another list leaves the first.
    auto m = list->getMask(0);
    auto other = listOf({});
    other->add(m);
    EXPECT_EQ(list->get_count(), 0);
    EXPECT_EQ(m->list, other.get());
}

TEST_F(MasklistTest, MembersStandWhereTheyWouldStandAlone) {
    // A grid offset inside a list with another member: the parent's origin is the list's box,
    // not the grid's corner, and the grid must still be found at its own place.
    auto grid = std::make_shared<Grid>(32, 32, 16, 16, 10, 10);
    grid->setTileXY(0, 0);  // world 110..126
    auto list = listOf({std::make_shared<Hitbox>(2, 2, -50, -50), grid});
    carry(list, 100, 100);
    EXPECT_TRUE(both(*list, box(112, 112, 2, 2)));
    EXPECT_FALSE(both(*list, box(62, 62, 2, 2)));
    EXPECT_TRUE(both(*list, box(49, 49, 2, 2)));

    // Lists against lists and against single shapes, in either order.
    auto other = listOf({std::make_shared<Circle>(3, -3, -3)});
    auto& o = carry(other, 118, 118);
    EXPECT_TRUE(both(*list, o));
    entities.back()->set_x(140);
    EXPECT_FALSE(both(*list, o));
    EXPECT_TRUE(list->collideMasklist(*listOf({std::make_shared<Hitbox>(4, 4, 110, 110)})));
}

TEST_F(MasklistTest, DrawsEveryMember) {
    auto list = listOf({std::make_shared<Hitbox>(2, 2), std::make_shared<Hitbox>(3, 3, 5, 5)});
    carry(list, 0, 0);
    platform::Graphics g;
    list->debugDraw(g, 1, 1);
    EXPECT_EQ(g.commands().size(), 2u);
}

}  // namespace
