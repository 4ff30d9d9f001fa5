/*
 * Checks an Entity alone and inside a Scene: position reads, hitbox setters, moves between layer
 * and type lists, rendering, graphic lists, mask ownership and class names. The fixture builds a
 * Scene for each test and registers the classes before the test body runs. Entities enter and
 * leave that scene through a queue, so its lists are compared only after updateLists, except where
 * a test looks at the queued state itself. Recording graphics and tagged entities turn draw calls
 * and list order into plain values. Kes::camera and Kes::buffer are static and outlive a test, so
 * tests that depend on their values set them first.
 */
#include "kestrune/engine/Entity.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Graphic.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Mask.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Graphiclist.h"
#include "kestrune/platform/geom/Rectangle.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace {

using kestrune::Entity;
using kestrune::Kes;
using kestrune::Scene;
using Strings = std::vector<std::string>;

// Carries a tag so that the order of a scene list can be compared as a list of strings.
class Named : public Entity {
public:
    explicit Named(std::string tag_) : tag(std::move(tag_)) {}
    std::string tag;
};

// Is not passed to the ClassRegistry anywhere in these tests, so className must find a name for it
// without a registration.
class Unregistered : public Entity {};

// Records which render path it was asked to draw on, with what.
class SpyGraphic : public kestrune::Graphic {
public:
    // The target is kept as a bare address and is only compared, not dereferenced, so a record
    // does not keep a bitmap alive. Atlas calls store a null target and software calls store layer
    // 0, as those paths are not given the value.
    struct Call {
        std::string path;
        const platform::BitmapData* target;
        int32_t layer;
        double px, py, cx, cy;
    };
    std::vector<Call> calls;
    // Both points arrive by reference, so their coordinates are copied at once; the record stays
    // valid after the caller's points are gone.
    void render(const std::shared_ptr<platform::BitmapData>& target, platform::Point& point,
                platform::Point& camera) override {
        calls.push_back({"render", target.get(), 0, point.x, point.y, camera.x, camera.y});
    }
    void renderAtlas(int32_t layer, platform::Point& point, platform::Point& camera) override {
        calls.push_back({"atlas", nullptr, layer, point.x, point.y, camera.x, camera.y});
    }
};

// An object with an explicit origin, as a graphic or a mask gives one.
class Framed : public platform::Object {
public:
    // The sizes tell truncation apart from the other conversions: -3.7 becomes -3 when truncated,
    // but -4 when floored or rounded. The origin (2, 5) likewise differs from (-4, -6), which the
    // corner (4, 6) would give.
    double x = 4, y = 6, width = 10.9, height = -3.7, originX = 2, originY = 5;
    // The table is built once, on the first call, and shared by every instance. It holds member
    // pointers, not values, and lives until the program ends, so the returned pointer stays valid.
    const platform::FieldTable* fieldTable() const override {
        static const platform::FieldTable t = platform::FieldTable()
                                                  .member("x", &Framed::x)
                                                  .member("y", &Framed::y)
                                                  .member("width", &Framed::width)
                                                  .member("height", &Framed::height)
                                                  .member("originX", &Framed::originX)
                                                  .member("originY", &Framed::originY);
        return &t;
    }
};

class EntityTest : public ::testing::Test {
protected:
    // Runs before every test, so the same registrations are repeated on the one registry instance.
    // They come before the static initialisers are run.
    void SetUp() override {
        kestrune::registerEngineClasses();
        platform::ClassRegistry::instance().add<Named>("entities.Named");
        platform::ClassRegistry::instance().runStaticInitialisers();
    }

    // Layer and type are set while the entity has no scene, so they are merely stored; updateLists
    // files the entity under them later.
    std::shared_ptr<Named> named(const std::string& tag, int32_t layer = 0, const std::string& type = "") {
        auto e = std::make_shared<Named>(tag);
        e->set_layer(layer);
        e->set_type(type);
        return e;
    }
    // Takes a pointer because entitiesForType answers null for a type without entities, which
    // becomes an empty result here. The cast is unchecked: every entity in the list must be a
    // Named.
    static Strings tags(const kestrune::EntityList* list) {
        Strings out;
        if (list) {
            for (auto& e : *list) out.push_back(static_cast<Named&>(*e).tag);
        }
        return out;
    }
    // The cast is unchecked here too, so the layer may hold nothing but Named entities.
    Strings layerOrder(int32_t layer) {
        std::vector<std::shared_ptr<Entity>> all;
        scene.getLayer(layer, all);
        Strings out;
        for (auto& e : all) out.push_back(static_cast<Named&>(*e).tag);
        return out;
    }

    // Constructed with the fixture, before SetUp, so each test starts with an empty scene of its
    // own.
    Scene scene;
};

// Following the camera, x reads 10 + 100 = 110. The edges derive from that: left 110 - 3 = 107,
// right 107 + 20 = 127, center 107 + 10 = 117. Writes do not subtract the camera, so writing 110
// makes the next read 210.
TEST_F(EntityTest, PositionReadsAddTheCameraOnlyWhenFollowingIt) {
    struct Case {
        bool follow;
        double x, y, left, top, right, bottom, centerX, centerY, afterWritingX;
    };
    // Stored (10, 10), hitbox 20 x 8 with origin (3, 2), camera at (100, 50); then x = 110 is written.
    const Case cases[] = {
        {false, 10, 10, 7, 8, 27, 16, 17, 12, 110},
        {true, 110, 60, 107, 58, 127, 66, 117, 62, 210},
    };
    Kes::camera->setTo(100, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.follow ? "following the camera" : "in the world");
        Entity e(10, 10);
        e.setHitbox(20, 8, 3, 2);
        e.followCamera = c.follow;
        EXPECT_EQ(e.get_x(), c.x);
        EXPECT_EQ(e.get_y(), c.y);
        EXPECT_EQ(e.get_left(), c.left);
        EXPECT_EQ(e.get_top(), c.top);
        EXPECT_EQ(e.get_right(), c.right);
        EXPECT_EQ(e.get_bottom(), c.bottom);
        EXPECT_EQ(e.get_centerX(), c.centerX);
        EXPECT_EQ(e.get_centerY(), c.centerY);
        // The setter returns the value written, not what a read would give: 110 even when get_x
        // then answers 210.
        EXPECT_EQ(e.set_x(110), 110);  // stored exactly as written
        EXPECT_EQ(e.get_x(), c.afterWritingX);
        EXPECT_EQ(*e.getNumber("x"), c.afterWritingX);  // the field table reads by the same rule
    }
}

TEST_F(EntityTest, HitboxFieldsFromTheSetters) {
    Entity e;
    e.setHitbox(7, -7, 1, 2);
    EXPECT_EQ((std::vector<int32_t>{e.width, e.height, e.originX, e.originY}),
              (std::vector<int32_t>{7, -7, 1, 2}));
    // Halves are fractional, while origins are integers; centering the same 7 x -7 box therefore
    // gives 3 and -3.
    EXPECT_EQ(e.get_halfWidth(), 3.5);
    EXPECT_EQ(e.get_halfHeight(), -3.5);
    e.centerOrigin();
    EXPECT_EQ(e.originX, 3);
    EXPECT_EQ(e.originY, -3);  // toward zero, not down
    // Arguments left out reset their fields to 0; the height and the centered origin from before
    // do not survive.
    e.setHitbox(5);
    EXPECT_EQ((std::vector<int32_t>{e.width, e.height, e.originX, e.originY}),
              (std::vector<int32_t>{5, 0, 0, 0}));
    e.setOrigin(-4, 9);
    EXPECT_EQ(e.originX, -4);
    EXPECT_EQ(e.originY, 9);

    // An object given by its corner yields a hitbox placed at that corner.
    e.setHitboxTo(platform::Rectangle(4, 6, 10, 12));
    // The left edge is x - originX, so an origin of -4 puts it 4 to the right of the entity, at
    // the rectangle's own x.
    EXPECT_EQ((std::vector<int32_t>{e.width, e.height, e.originX, e.originY}),
              (std::vector<int32_t>{10, 12, -4, -6}));
    // One with an origin gives it; fractional sizes truncate toward zero.
    e.setHitboxTo(Framed());
    // The object's origin wins over its corner: (2, 5) is taken although x and y are present as
    // well.
    EXPECT_EQ((std::vector<int32_t>{e.width, e.height, e.originX, e.originY}),
              (std::vector<int32_t>{10, -3, 2, 5}));
    // Missing fields count as 0.
    e.setHitboxTo(platform::Point(3, 4));
    // A Point has x and y but no size or origin, so the size is 0 x 0 and the origin comes from
    // the negated corner.
    EXPECT_EQ((std::vector<int32_t>{e.width, e.height, e.originX, e.originY}),
              (std::vector<int32_t>{0, 0, -3, -4}));
}

// The layer list runs from the highest layer to the lowest, and a layer is listed only while it
// holds an entity.
TEST_F(EntityTest, LayerChangesMoveTheEntityBetweenRenderLists) {
    auto a = named("A", 1), b = named("B", 1), c = named("C", 2);
    scene.addList(std::vector<std::shared_ptr<Entity>>{a, b, c});
    scene.updateLists();

    a->set_layer(1);  // unchanged: keeps its place
    EXPECT_EQ(layerOrder(1), (Strings{"A", "B"}));
    a->set_layer(2);
    EXPECT_EQ(layerOrder(1), (Strings{"B"}));
    EXPECT_EQ(layerOrder(2), (Strings{"C", "A"}));  // at the tail of the new layer
    b->set_layer(-5);
    EXPECT_EQ(scene.get_layerList(), (std::vector<int32_t>{2, -5}));  // layer 1 emptied and gone

    // While queued, only the value changes; the addition files it under the new one.
    auto d = named("D", 1);
    scene.add(d);
    // The entity is still waiting to be added, so layer 7 must not show up until updateLists has
    // run.
    d->set_layer(7);
    EXPECT_EQ(scene.get_layerList(), (std::vector<int32_t>{2, -5}));
    scene.updateLists();
    EXPECT_EQ(scene.get_layerList(), (std::vector<int32_t>{7, 2, -5}));
    EXPECT_EQ(layerOrder(7), (Strings{"D"}));

    // After leaving, changes touch no index of the old scene.
    scene.remove(d);
    scene.updateLists();
    d->set_layer(2);
    EXPECT_EQ(layerOrder(2), (Strings{"C", "A"}));
}

// Type lists put the newest entity at the head, the reverse of layers, which append at the tail. A
// and B added in that order therefore read B, A.
TEST_F(EntityTest, TypeChangesMoveTheEntityBetweenTypeLists) {
    auto a = named("A", 0, "enemy"), b = named("B", 0, "enemy"), c = named("C", 0, "wall");
    scene.addList(std::vector<std::shared_ptr<Entity>>{a, b, c});
    scene.updateLists();
    EXPECT_EQ(tags(scene.entitiesForType("enemy")), (Strings{"B", "A"}));

    a->set_type("wall");
    EXPECT_EQ(tags(scene.entitiesForType("enemy")), (Strings{"B"}));
    EXPECT_EQ(tags(scene.entitiesForType("wall")), (Strings{"A", "C"}));  // at the head of the new type
    // An empty type takes the entity out of the type lists but not out of the scene, so a later
    // type files it again. B was the last enemy, and the lookup then gives null rather than an
    // empty list.
    b->set_type("");
    EXPECT_EQ(scene.entitiesForType("enemy"), nullptr);
    EXPECT_EQ(scene.typeCount("enemy"), 0);
    b->set_type("wall");
    EXPECT_EQ(tags(scene.entitiesForType("wall")), (Strings{"B", "A", "C"}));

    auto d = named("D", 0, "enemy");
    scene.add(d);
    d->set_type("ghost");
    EXPECT_EQ(scene.typeCount("ghost"), 0);
    EXPECT_EQ(scene.entitiesForType("enemy"), nullptr);
    scene.updateLists();
    EXPECT_EQ(tags(scene.entitiesForType("ghost")), (Strings{"D"}));
}

// The blit flag picks the path, and relative picks the entity's position or (0, 0). The scene's
// camera is used inside a scene and Kes::camera outside one; the two have different values so that
// a mix-up shows.
TEST_F(EntityTest, RenderHandsTheGraphicThePositionAndACopyOfTheCamera) {
    struct Case {
        const char* name;
        bool blit, relative, inScene, ownTarget;
        std::string path;
        double px, py, cx, cy;
    };
    // Entity at (5, 6) on layer 4; scene camera (30, 40); Kes.camera (-1, -2).
    const Case cases[] = {
        {"hardware path in a scene", false, true, true, false, "atlas", 5, 6, 30, 40},
        {"software path into the screen buffer", true, true, true, false, "render", 5, 6, 30, 40},
        {"software path into its own target", true, true, false, true, "render", 5, 6, -1, -2},
        {"not relative: drawn at (0, 0)", false, false, false, false, "atlas", 0, 0, -1, -2},
    };
    Kes::buffer = std::make_shared<platform::BitmapData>(2, 2);
    Kes::camera->setTo(-1, -2);
    scene.camera->setTo(30, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = std::make_shared<SpyGraphic>();
        g->blit = c.blit;
        g->relative = c.relative;
        auto e = std::make_shared<Entity>(5, 6, g);
        e->set_layer(4);
        if (c.ownTarget) e->renderTarget = std::make_shared<platform::BitmapData>(1, 1);
        if (c.inScene) {
            scene.add(e);
            scene.updateLists();
        }
        e->render();
        ASSERT_EQ(g->calls.size(), 1u);
        const SpyGraphic::Call& call = g->calls[0];
        EXPECT_EQ(call.path, c.path);
        EXPECT_EQ(call.px, c.px);
        EXPECT_EQ(call.py, c.py);
        EXPECT_EQ(call.cx, c.cx);
        EXPECT_EQ(call.cy, c.cy);
        if (c.path == "atlas") {
            EXPECT_EQ(call.layer, 4);
        } else {
            // On the software path the entity's own target takes precedence over the shared screen
            // buffer.
            EXPECT_EQ(call.target, c.ownTarget ? e->renderTarget.get() : Kes::buffer.get());
        }
        // The scene is shared by all cases, so each entity leaves it again before the next case.
        if (c.inScene) {
            scene.remove(e);
            scene.updateLists();
        }
        g->set_visible(false);
        e->render();
        EXPECT_EQ(g->calls.size(), 1u);  // an invisible graphic is not drawn
    }
    EXPECT_EQ(scene.camera->x, 30);  // the graphic got a copy
}

// A graphic that replaces itself (twice) while it draws is still alive when its drawing goes on;
// it goes when the drawing returns, and the entity keeps the last replacement.
TEST_F(EntityTest, AGraphicReplacingItselfWhileDrawingLivesUntilItReturns) {
    class Replacing : public kestrune::Graphic {
    public:
        // A plain pointer, because the entity already owns the graphic; a shared one would make a
        // cycle that keeps both alive.
        Entity* owner = nullptr;
        std::vector<std::shared_ptr<Graphic>> next;
        int drawn = 0;
        void renderAtlas(int32_t, platform::Point&, platform::Point&) override {
            // Each call makes the entity drop the graphic it held, the first of them being this
            // very object while its method is still running.
            for (auto& g : next) owner->set_graphic(g);
            ++drawn;  // after the replacement: its own field, still there
        }
    };
    auto first = std::make_shared<Replacing>();
    auto second = std::make_shared<SpyGraphic>();
    auto third = std::make_shared<SpyGraphic>();
    auto e = std::make_shared<Entity>(0, 0, first);
    first->owner = e.get();
    first->next = {second, third};
    std::weak_ptr<Replacing> watch = first;
    // Leaves the entity as the only owner. Once it lets go, nothing but render itself can keep the
    // drawing graphic alive.
    first.reset();
    e->render();
    EXPECT_TRUE(watch.expired()) << "kept after its drawing returned";
    EXPECT_EQ(e->get_graphic(), third);
    // The drawn graphic also held this one in its next list, so the count falls to 1, the local
    // variable, only if that graphic is gone as well.
    EXPECT_EQ(second.use_count(), 1) << "the replacement in between is not kept";
    e->render();
    // One call after two renders: the replacement is first drawn by the render after the one that
    // installed it.
    EXPECT_EQ(third->calls.size(), 1u);
}

TEST_F(EntityTest, AddGraphicGrowsOneListAndDrawsEveryChild) {
    using kestrune::graphics::Graphiclist;
    auto a = std::make_shared<SpyGraphic>(), b = std::make_shared<SpyGraphic>(),
         c = std::make_shared<SpyGraphic>();
    auto e = std::make_shared<Entity>(5, 6);
    EXPECT_EQ(e->addGraphic(a), a);
    EXPECT_EQ(e->get_graphic(), a);  // the first becomes the graphic itself

    EXPECT_EQ(e->addGraphic(b), b);
    auto list = std::dynamic_pointer_cast<Graphiclist>(e->get_graphic());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->get_children(), (std::vector<std::shared_ptr<kestrune::Graphic>>{a, b}));

    e->addGraphic(c);
    EXPECT_EQ(e->get_graphic(), list);  // the same list grows
    EXPECT_EQ(list->get_children(), (std::vector<std::shared_ptr<kestrune::Graphic>>{a, b, c}));

    // The list hands the entity's position on, so every child is drawn once at (5, 6).
    e->render();
    for (auto* g : {a.get(), b.get(), c.get()}) {
        ASSERT_EQ(g->calls.size(), 1u);
        EXPECT_EQ(g->calls[0].px, 5);
        EXPECT_EQ(g->calls[0].py, 6);
    }
}

// The two graphics differ in blit, and combining them is refused with an exception. The entity
// must come out unchanged, without a half-built list in place of its graphic.
TEST_F(EntityTest, AddGraphicOfTheOtherRenderPathKeepsTheGraphic) {
    auto hardware = std::make_shared<SpyGraphic>();
    auto software = std::make_shared<SpyGraphic>();
    software->blit = true;
    Entity e(0, 0, hardware);
    EXPECT_THROW(e.addGraphic(software), std::invalid_argument);
    EXPECT_EQ(e.get_graphic(), hardware);
}

TEST_F(EntityTest, AMaskHasOneParent) {
    ASSERT_NE(Entity::_EMPTY, nullptr);
    auto m = std::make_shared<kestrune::Mask>();
    EXPECT_EQ(m->get_parent(), nullptr);

    Entity a(0, 0, nullptr, m);
    EXPECT_EQ(a.get_mask(), m);
    EXPECT_EQ(m->get_parent(), &a);
    // The entity's built-in hitbox keeps it as parent even while another mask is set.
    EXPECT_EQ(a.HITBOX->get_parent(), &a);

    Entity b;
    // Setting a mask that belongs to another entity updates both sides: the mask's parent and the
    // former owner's mask.
    b.set_mask(m);  // taken over: a is left with its own hitbox
    EXPECT_EQ(m->get_parent(), &b);
    EXPECT_EQ(a.get_mask(), nullptr);

    auto other = std::make_shared<kestrune::Mask>();
    b.set_mask(other);
    EXPECT_EQ(m->get_parent(), nullptr);
    EXPECT_EQ(other->get_parent(), &b);
    { Entity c(0, 0, nullptr, m); }
    // The parent is a bare pointer, so without this release it would point to the destroyed
    // entity.
    EXPECT_EQ(m->get_parent(), nullptr);  // a mask that outlives its entity lets go of it
}

TEST_F(EntityTest, ClassNameIsTheRegisteredNameOfTheRuntimeClass) {
    EXPECT_EQ(Entity().toString(), "com.kestrune.Entity");
    EXPECT_EQ(Named("x").toString(), "entities.Named");
    EXPECT_EQ(Entity::classNameOf<Named>(), "entities.Named");
    // The exact fallback name is left open; it only has to be non-empty and different from the
    // base class's name.
    EXPECT_FALSE(Unregistered().className().empty());
    EXPECT_NE(Unregistered().className(), Entity().className());
}

}  // namespace
