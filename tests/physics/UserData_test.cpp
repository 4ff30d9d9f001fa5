/*
 * Checks the store of named values that a body offers through get_userData(). A value comes back
 * only as the type it was stored as, and a wrong type or an absent key gives null or a default
 * instead of a conversion. One test writes through the mutable reference and reads through a const
 * one; the other follows ownership, edits and removal on a Circle.
 */
#include "kestrune/physics/UserData.h"

#include <gtest/gtest.h>

#include "kestrune/physics/Body.h"
#include "kestrune/physics/Circle.h"

namespace physics {
namespace {

// Owner and Stranger are unrelated Object types, so that getObject can both match and miss on the
// concrete type.
struct Owner : platform::Object {
    int id = 7;
};
struct Stranger : platform::Object {};

TEST(UserData, EveryKindOfValueRoundTripsAndMissingKeysReadAsNull) {
    auto owner = std::make_shared<Owner>();
    Body body;
    UserData& data = body.get_userData();
    // The literal 3 is an int, yet it is read back below as a double.
    data.set("type", "planet").set("onGround", true).set("count", 3).set("gravity", Vec2(1, 2));
    // img shares ownership while planet is a bare pointer, valid here because owner outlives the
    // reads.
    data.set("img", std::shared_ptr<platform::Object>(owner)).set("planet", owner.get());

    const UserData& read = body.get_userData();
    EXPECT_EQ(read.getString("type"), "planet");  // text, not the bool a char pointer converts to
    const bool* onGround = read.getIf<bool>("onGround");
    const double* count = read.getIf<double>("count");
    const Vec2* gravity = read.getIf<Vec2>("gravity");
    ASSERT_TRUE(onGround && count && gravity);
    EXPECT_EQ(*onGround, true);
    EXPECT_EQ(*count, 3.0);
    EXPECT_EQ(*gravity, Vec2(1, 2));
    EXPECT_EQ(read.getObject<Owner>("img"), owner.get());
    EXPECT_EQ(read.getObject<Owner>("planet"), owner.get());  // stored as a pointer, not as true
    EXPECT_EQ(read.getIf<bool>("planet"), nullptr);

    EXPECT_TRUE(std::holds_alternative<std::monostate>(read.get("never")));
    EXPECT_FALSE(read.has("never"));
    EXPECT_EQ(read.getString("never", "none"), "none");
    EXPECT_EQ(read.getIf<Vec2>("type"), nullptr);
    EXPECT_EQ(read.getObject<Stranger>("planet"), nullptr);
    EXPECT_EQ(read.getObject<Owner>("type"), nullptr);

    // Null is stored, not erased: get() then answers as for a missing key, and only has() tells
    // the two apart.
    data.set("planet", nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(read.get("planet")));
    EXPECT_TRUE(read.has("planet"));
}

TEST(UserData, StoredVectorChangesInPlaceAndOwnedObjectsStayAlive) {
    Circle shape(5);
    std::weak_ptr<Owner> watch;
    {
        auto image = std::make_shared<Owner>();
        watch = image;
        shape.get_userData().set("img", std::shared_ptr<platform::Object>(image));
        shape.get_userData().set("back", image.get());
    }
    // The local shared_ptr is gone, so only the img entry can keep the object alive; back adds no
    // owner.
    ASSERT_FALSE(watch.expired());
    const Owner* held = shape.get_userData().getObject<Owner>("img");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->id, 7);

    shape.get_userData().set("gravity", Vec2());
    Vec2* gravity = shape.get_userData().getIf<Vec2>("gravity");
    ASSERT_NE(gravity, nullptr);
    gravity->addeq(Vec2(2, 3)).addeq(Vec2(1, 1));
    EXPECT_EQ(*shape.get_userData().getIf<Vec2>("gravity"), Vec2(3, 4));  // changed in place

    // Removing the last owner destroys the object, so back must not be read after this.
    shape.get_userData().remove("img");
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace physics
