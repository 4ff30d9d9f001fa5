/*
 * Checks how a Scene takes in, keeps and lets go of its entities. Calls such as add, remove and
 * recycle only queue work, and updateLists carries it out, so most tests queue, call updateLists
 * and then look at the update, layer, type, class and name lists. Probe entities write their
 * hooks, updates and renders into the fixture's shared log; a test empties it after its
 * preparation and compares the exact order that follows. Player counts its constructor runs, which
 * tells a reused entity from a newly built one.
 */
#include "kestrune/engine/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "kestrune/engine/EngineClasses.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Graphic.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/tweens/misc/Alarm.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace {

using kestrune::Entity;
using kestrune::EntityList;
using kestrune::Scene;
using Log = std::vector<std::string>;

// Logs its hooks, updates and renders under a tag; optional actions run inside the hooks.
class Probe : public Entity {
public:
    // The log is borrowed, not owned: it has to stay alive for as long as a hook, update or render
    // of this probe can run.
    Probe(std::string tag_, Log* log_) : tag(std::move(tag_)), log(log_) {}
    std::string tag;
    Log* log;
    std::function<void()> onAdded;
    std::function<void()> onRemoved;

    void added() override {
        // The entry is written before the action runs, so whatever the action sets off is logged
        // after it.
        log->push_back("added:" + tag);
        if (onAdded) onAdded();
    }
    void removed() override {
        log->push_back("removed:" + tag);
        if (onRemoved) onRemoved();
    }
    void update() override { log->push_back("update:" + tag); }
    void render() override { log->push_back("render:" + tag); }
};

// A class the scene creates and recycles; counts its constructor runs.
class Player : public Entity {
public:
    Player() { ++constructed; }
    // Shared by all Players and not lowered when one is destroyed, so it reads as the number built
    // since SetUp.
    static inline int constructed = 0;
};

class CountingGraphic : public kestrune::Graphic {
public:
    int updates = 0;
    void update() override { ++updates; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        kestrune::registerEngineClasses();
        auto& reg = platform::ClassRegistry::instance();
        // Player gets a factory and Probe does not, so creation through the class info can build
        // the one and has to fail for the other.
        reg.add<Player>("entities.Player").create = [] { return std::make_shared<Player>(); };
        reg.add<Probe>("tests.Probe");
        reg.runStaticInitialisers();
        // The counter is static and outlives a single test, so it has to start again from zero
        // here.
        Player::constructed = 0;
    }

    // Layer and type are set while the probe is outside any scene, so they are in place when its
    // addition is carried out. The probe is not queued; that is left to the caller.
    std::shared_ptr<Probe> probe(const std::string& tag, int32_t layer = 0, const std::string& type = "") {
        auto p = std::make_shared<Probe>(tag, &log);
        p->set_layer(layer);
        p->set_type(type);
        return p;
    }

    // A null list reads as an empty one, so a lookup that finds no list can be compared like any
    // other. The cast is unchecked: the list may hold nothing but probes, and a Player in it would
    // be undefined behaviour.
    static std::vector<std::string> tags(const EntityList* list) {
        std::vector<std::string> out;
        if (!list) return out;
        for (auto& e : *list) out.push_back(static_cast<Probe&>(*e).tag);
        return out;
    }
    static std::vector<std::string> tags(const std::vector<std::shared_ptr<Entity>>& list) {
        std::vector<std::string> out;
        for (auto& e : list) out.push_back(static_cast<Probe&>(*e).tag);
        return out;
    }
    std::vector<std::string> updateOrder(const Scene& s) {
        std::vector<std::shared_ptr<Entity>> all;
        s.getAll(all);
        return tags(all);
    }
    std::vector<std::string> layerOrder(const Scene& s, int32_t layer) {
        std::vector<std::shared_ptr<Entity>> all;
        s.getLayer(layer, all);
        return tags(all);
    }

    Scene scene;
    Log log;
};

using Strings = std::vector<std::string>;

// Both hooks run while the entity is wholly in the scene: added after every list took it,
// removed before any list lets it go.
TEST_F(SceneTest, HooksSeeTheEntityFullyRegistered) {
    auto a = probe("A", 3, "t");
    a->set_name("n");
    Strings seen;
    // Builds one character per kind of registration: scene pointer, update list, layer, type and
    // name. A dash shows which one lacked the entity at that moment; "SUL-N" would mean that only
    // the type count was off.
    auto look = [&] {
        std::string out;
        out += a->get_scene() == &scene ? "S" : "-";
        out += updateOrder(scene) == Strings{"A"} ? "U" : "-";
        out += layerOrder(scene, 3) == Strings{"A"} ? "L" : "-";
        out += scene.typeCount("t") == 1 ? "T" : "-";
        out += scene.getInstance("n") == a ? "N" : "-";
        seen.push_back(out);
    };
    a->onAdded = look;
    a->onRemoved = look;
    scene.add(a);
    scene.updateLists();
    scene.remove(a);
    scene.updateLists();
    EXPECT_EQ(seen, (Strings{"SULTN", "SULTN"}));
    // Called by hand this time, after the removal is complete, to show that no registration stays
    // behind.
    look();
    EXPECT_EQ(seen.back(), "-----");
}

TEST_F(SceneTest, QueuedRequestsResolveInOneUpdate) {
    enum class Start { Free, InScene, InOtherScene };
    struct Case {
        const char* name;
        Start start;
        const char* ops;  // a: add, r: remove, applied in order before one updateLists
        // Hook entries expected from the last updateLists alone, as the log is emptied once the
        // starting state is set up.
        Strings hooks;
        bool inScene;
    };
    // Requests pair off one by one; the last one does not simply win. In "aar" two additions are
    // queued, the removal cancels one and the other still brings the entity in. For an entity
    // outside the scene "ra" also pairs off and runs no hook, but for a member it is a real
    // departure followed by a return.
    const Case cases[] = {
        {"add then remove cancels the addition", Start::Free, "ar", {}, false},
        {"remove then add cancels it too", Start::Free, "ra", {}, false},
        {"add twice adds once", Start::Free, "aa", {"added:A"}, true},
        {"add, add, remove cancels only the first", Start::Free, "aar", {"added:A"}, true},
        {"remove and add again runs both hooks", Start::InScene, "ra", {"removed:A", "added:A"}, true},
        {"remove leaves", Start::InScene, "r", {"removed:A"}, false},
        {"add of an entity already in is dropped", Start::InScene, "a", {}, true},
        {"add of an entity in another scene is dropped", Start::InOtherScene, "a", {}, false},
        {"remove of an entity in another scene is dropped", Start::InOtherScene, "r", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s, other;
        auto a = probe("A");
        if (c.start == Start::InScene) s.add(a);
        if (c.start == Start::InOtherScene) other.add(a);
        // Both scenes are settled before the operations are queued, so the entity truly belongs to
        // its starting scene and the additions made above cannot pair off with them.
        s.updateLists();
        other.updateLists();
        log.clear();
        for (const char* op = c.ops; *op; ++op) {
            if (*op == 'a') s.add(a);
            if (*op == 'r') s.remove(a);
        }
        s.updateLists();
        EXPECT_EQ(log, c.hooks);
        EXPECT_EQ(a->get_scene() == &s, c.inScene);
        EXPECT_EQ(s.get_count(), c.inScene ? 1 : 0);
        EXPECT_EQ(s.layerCount(0), c.inScene ? 1 : 0);
        // A dropped request must leave the owning scene alone too, not just the lists of this one.
        if (c.start == Start::InOtherScene) {
            EXPECT_EQ(a->get_scene(), &other);
        }
    }
}

TEST_F(SceneTest, RemovedAndAddedAgainGoesToTheEndsOfItsLists) {
    auto a = probe("A", 0, "t"), b = probe("B", 0, "t"), c = probe("C", 0, "t");
    scene.addList(std::vector<std::shared_ptr<Entity>>{a, b, c});
    scene.updateLists();
    EXPECT_EQ(tags(scene.entitiesForType("t")), (Strings{"C", "B", "A"}));  // newest first
    // A is a member, so this pair is not cancelled: A leaves and joins again as the newest. The
    // update and layer lists append it, turning A, B, C into B, C, A. The type list puts newcomers
    // first, turning C, B, A into A, C, B.
    scene.remove(a);
    scene.add(a);
    scene.updateLists();
    EXPECT_EQ(updateOrder(scene), (Strings{"B", "C", "A"}));
    EXPECT_EQ(layerOrder(scene, 0), (Strings{"B", "C", "A"}));
    EXPECT_EQ(tags(scene.entitiesForType("t")), (Strings{"A", "C", "B"}));
}

TEST_F(SceneTest, HooksThatQueueMoreAreServedInTheSameWalk) {
    auto a = probe("A"), b = probe("B"), c = probe("C"), d = probe("D");
    scene.add(c);
    scene.add(d);
    scene.updateLists();
    log.clear();

    // added of A adds B (same walk) and removes D (next call); removed of C recycles C.
    a->onAdded = [&] {
        scene.add(b);
        scene.remove(d);
    };
    scene.add(a);
    scene.remove(c);
    // The action is stored inside C itself, so it holds a weak pointer; a shared one would make C
    // own itself and never be freed.
    c->onRemoved = [&, weak = std::weak_ptr<Probe>(c)] { scene.recycle(weak.lock()); };
    scene.updateLists();
    // Removals are walked before additions. C leaves first, and the recycling its hook asks for is
    // finished within this call. Then A comes in and its hook appends B, which the running walk
    // over the additions still reaches. The removal of D is queued when the removals are already
    // done, so it waits.
    EXPECT_EQ(log, (Strings{"removed:C", "added:A", "added:B"}));
    EXPECT_EQ(updateOrder(scene), (Strings{"D", "A", "B"}));
    EXPECT_EQ(scene.recycledHead(c->className()), c);

    log.clear();
    scene.updateLists();
    EXPECT_EQ(log, (Strings{"removed:D"}));
}

TEST_F(SceneTest, UpdateListsWithoutAdditionsKeepsThemQueued) {
    auto a = probe("A"), b = probe("B"), c = probe("C");
    scene.add(a);
    scene.add(b);
    scene.updateLists();
    log.clear();
    scene.add(c);
    scene.remove(a);
    scene.recycle(b);
    // Passing false carries out the removal and the recycling but holds the additions back. The
    // count is therefore 0: A and B have left, and C is still only queued until the next full
    // call.
    scene.updateLists(false);
    EXPECT_EQ(log, (Strings{"removed:A", "removed:B"}));
    EXPECT_EQ(scene.get_count(), 0);
    EXPECT_EQ(scene.recycledHead(b->className()), b);
    scene.updateLists();
    EXPECT_EQ(updateOrder(scene), (Strings{"C"}));
}

TEST_F(SceneTest, RemoveAllLeavesQueuedAdditionsQueued) {
    auto a = probe("A"), b = probe("B");
    scene.add(a);
    scene.updateLists();
    scene.add(b);
    // Only members are affected. A is queued for removal, while B, which has not joined yet, keeps
    // its place among the additions.
    scene.removeAll();
    scene.updateLists();
    EXPECT_EQ(updateOrder(scene), (Strings{"B"}));
}

TEST_F(SceneTest, LayersAreDrawnFromTheHighestNumberAndDisappearWhenEmpty) {
    auto a = probe("A", 0), b = probe("B", 5), c = probe("C", -3), d = probe("D", 5);
    scene.addList(std::vector<std::shared_ptr<Entity>>{a, b, c, d});
    scene.updateLists();
    EXPECT_EQ(scene.get_layerList(), (std::vector<int32_t>{5, 0, -3}));
    log.clear();
    scene.render();
    // B and D share layer 5 and are drawn in the order in which they were added.
    EXPECT_EQ(log, (Strings{"render:B", "render:D", "render:A", "render:C"}));

    scene.showLayer(5, false);
    d->visible = false;
    log.clear();
    scene.render();
    EXPECT_EQ(log, (Strings{"render:A", "render:C"}));
    EXPECT_EQ(scene.layerCount(5), 2);  // hidden, still counted

    scene.remove(a);
    scene.remove(b);
    scene.remove(d);
    scene.updateLists();
    EXPECT_EQ(scene.get_layerList(), (std::vector<int32_t>{-3}));
    EXPECT_FALSE(scene.layerVisible(5));  // the flag outlives the layer
    // Layer 5 comes into being again for B but stays hidden, because its flag was kept, so render
    // logs C alone. Whoever reuses a layer number has to show it again.
    scene.add(b);
    scene.updateLists();
    log.clear();
    scene.render();
    EXPECT_EQ(log, (Strings{"render:C"}));
}

TEST_F(SceneTest, LayerNumbersFarApartStaySorted) {
    // Values from both ends of the range catch an ordering that compares by subtraction, since
    // INT_MAX - INT_MIN does not fit in 32 bits.
    std::vector<int32_t> layers = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
    std::vector<int32_t> descending(layers.rbegin(), layers.rend());
    // next_permutation runs from ascending order to the last arrangement, so the walk has to begin
    // sorted. Seven numbers have 5040 orders, 720 for each leading number; stopping at 2000 lets
    // three different numbers be added first.
    std::sort(layers.begin(), layers.end());
    int orders = 0;
    do {
        Scene s;
        for (int32_t layer : layers) s.add(probe(std::to_string(layer), layer));
        s.add(probe("again", layers[0]));  // a layer already in use is not listed twice
        s.updateLists();
        ASSERT_EQ(s.get_layerList(), descending);
        ++orders;
    } while (std::next_permutation(layers.begin(), layers.end()) && orders < 2000);
}

TEST_F(SceneTest, ReorderingWithinALayer) {
    auto a = probe("A"), b = probe("B"), c = probe("C"), outsider = probe("X");
    scene.addList(std::vector<std::shared_ptr<Entity>>{a, b, c});
    scene.updateLists();
    EXPECT_EQ(layerOrder(scene, 0), (Strings{"A", "B", "C"}));

    // The front is the start of the layer's list and the back is its end, and render walks from
    // front to back. A, B, C becomes C, A, B here, and sending A to the back then gives C, B, A.
    EXPECT_TRUE(scene.bringToFront(c));
    EXPECT_EQ(layerOrder(scene, 0), (Strings{"C", "A", "B"}));
    EXPECT_TRUE(scene.isAtFront(c));
    EXPECT_TRUE(scene.sendToBack(a));
    EXPECT_EQ(layerOrder(scene, 0), (Strings{"C", "B", "A"}));
    EXPECT_TRUE(scene.isAtBack(a));
    // One step forward gives B, C, A and one step backward restores C, B, A, so the order checked
    // next depends on both moves.
    EXPECT_TRUE(scene.bringForward(b));
    EXPECT_TRUE(scene.sendBackward(b));
    EXPECT_EQ(layerOrder(scene, 0), (Strings{"C", "B", "A"}));

    log.clear();
    scene.render();
    EXPECT_EQ(log, (Strings{"render:C", "render:B", "render:A"}));
    EXPECT_EQ(updateOrder(scene), (Strings{"A", "B", "C"}));  // update order is untouched

    // An entity outside the scene has no place in a layer, and each of the four calls must report
    // that with false. They can share one loop because their signatures are the same.
    for (auto op : {&Scene::bringToFront, &Scene::sendToBack, &Scene::bringForward, &Scene::sendBackward}) {
        EXPECT_FALSE((scene.*op)(outsider));
    }
}

TEST_F(SceneTest, ClassCountsFollowMembership) {
    auto p1 = std::make_shared<Player>(), p2 = std::make_shared<Player>();
    scene.add(p1);
    scene.add(p2);
    scene.updateLists();
    // Counts are looked up by the registered class name. A class whose last member has left and a
    // name that was never registered both read 0.
    EXPECT_EQ(scene.classCount("entities.Player"), 2);
    scene.remove(p1);
    scene.updateLists();
    EXPECT_EQ(scene.classCount("entities.Player"), 1);
    scene.remove(p2);
    scene.updateLists();
    EXPECT_EQ(scene.classCount("entities.Player"), 0);
    EXPECT_EQ(scene.classCount("entities.Nobody"), 0);
}

TEST_F(SceneTest, NamesKeepTheLastRegisteredAndGoWithEitherBearer) {
    auto a = probe("A"), b = probe("B");
    a->set_name("boss");
    b->set_name("boss");
    scene.add(a);
    scene.add(b);
    scene.updateLists();
    EXPECT_EQ(scene.getInstance("boss"), b);
    scene.remove(a);  // leaves while the name maps to B: the entry goes anyway
    scene.updateLists();
    EXPECT_EQ(scene.getInstance("boss"), nullptr);

    // Renaming a member takes effect in the name lookup at once, with no updateLists in between.
    b->set_name("chief");
    EXPECT_EQ(scene.getInstance("chief"), b);
    a->set_name("boss");
    scene.add(a);
    scene.updateLists();
    // B takes the name over while A is also in the scene, and its former name must stop resolving;
    // otherwise "chief" would still lead to B.
    b->set_name("boss");
    EXPECT_EQ(scene.getInstance("boss"), b);
    EXPECT_EQ(scene.getInstance("chief"), nullptr);
}

TEST_F(SceneTest, RecycledEntitiesComeBackLastInFirstOutWithoutTheirConstructor) {
    auto first = scene.create<Player>();
    auto second = scene.create<Player>();
    first->set_type("enemy");
    first->set_name("p1");
    scene.updateLists();
    ASSERT_EQ(Player::constructed, 2);
    EXPECT_EQ(scene.classCount("entities.Player"), 2);

    // A marker value: finding it again after reuse shows that recycling and creating reset
    // nothing, so a caller has to set up a reused entity itself.
    first->set_x(42);
    scene.recycle(first);
    // Recycled entities of a class form a stack. First goes on, then second, so second comes off
    // first.
    scene.recycle(second);
    scene.updateLists();
    EXPECT_EQ(first->get_scene(), nullptr);
    EXPECT_EQ(scene.get_count(), 0);
    EXPECT_EQ(scene.typeCount("enemy"), 0);
    EXPECT_EQ(scene.get_layers(), 0);
    EXPECT_EQ(scene.getInstance("p1"), nullptr);

    EXPECT_EQ(scene.create<Player>(), second);
    // With false the entity is taken off the chain but not queued for the scene; the caller would
    // have to add it.
    auto again = scene.create<Player>(false);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->get_x(), 42);  // comes back as it was
    EXPECT_EQ(Player::constructed, 2);
    // Both recycled Players have been handed out by now, so this call has to build a third.
    auto fresh = scene.create<Player>();
    EXPECT_NE(fresh, first);
    EXPECT_EQ(Player::constructed, 3);
    scene.updateLists();
    EXPECT_EQ(scene.get_count(), 2);  // second and fresh were queued, first was not
    EXPECT_EQ(first->get_scene(), nullptr);
}

TEST_F(SceneTest, CreateByRegisteredClass) {
    const platform::ClassInfo* cls = platform::ClassRegistry::instance().find("entities.Player");
    ASSERT_NE(cls, nullptr);
    auto made = scene.create(*cls);
    ASSERT_NE(std::dynamic_pointer_cast<Player>(made), nullptr);
    scene.updateLists();
    scene.recycle(made);
    scene.updateLists();
    EXPECT_EQ(scene.create(*cls, false), made);
    // No Probe has been recycled in this scene either, so there is nothing to reuse and nothing to
    // build with.
    EXPECT_EQ(scene.create(*platform::ClassRegistry::instance().find("tests.Probe")), nullptr);  // no factory
}

TEST_F(SceneTest, RecyclingTwiceChainsOnce) {
    auto p = scene.create<Player>();
    scene.updateLists();
    scene.recycle(p);
    scene.recycle(p);
    scene.updateLists();
    scene.recycle(p);  // already chained, and the tail of its chain
    scene.updateLists();
    EXPECT_EQ(p->get_scene(), nullptr);
    EXPECT_EQ(scene.create<Player>(false), p);
    EXPECT_NE(scene.create<Player>(false), p);  // a looped chain would hand p out again
    // One run for p and one for the Player built once the chain had run dry.
    EXPECT_EQ(Player::constructed, 2);
}

TEST_F(SceneTest, RecyclingFromAnAddedHookIsNotLost) {
    auto p = std::make_shared<Probe>("A", &log);
    std::weak_ptr<Probe> weak = p;
    // The entity is already a member when this runs, but the walk over the additions is still
    // under way. The request is kept for the next updateLists, so p stays through the first call
    // and leaves in the second.
    p->onAdded = [&] { scene.recycle(weak.lock()); };
    scene.add(p);
    scene.updateLists();
    EXPECT_EQ(p->get_scene(), &scene);
    scene.updateLists();
    EXPECT_EQ(p->get_scene(), nullptr);
    EXPECT_EQ(log, (Strings{"added:A", "removed:A"}));
    // The tag and log arguments would matter only for a newly built Probe; p is reused and no
    // constructor runs on it.
    EXPECT_EQ(scene.create<Probe>(false, "B", &log), p);
}

TEST_F(SceneTest, ClearingRecycledChainsEmptiedOrNot) {
    auto p1 = scene.create<Player>(), p2 = scene.create<Player>();
    auto q = std::make_shared<Probe>("Q", &log);
    scene.add(q);
    scene.updateLists();
    scene.recycle(p1);
    scene.recycle(p2);
    scene.recycle(q);
    scene.updateLists();
    EXPECT_EQ(scene.create<Probe>(false, "new", &log), q);  // Probe's chain is now empty

    scene.clearRecycledAll();
    // Clearing must cope with a chain that was used and then drained, and with one that the call
    // above has already dealt with.
    scene.clearRecycled<Probe>();
    EXPECT_EQ(scene.recycledHead("entities.Player"), nullptr);
    // The test still holds p2, so a new Player cannot have its address and the comparison is
    // reliable.
    EXPECT_NE(scene.create<Player>(false), p2);

    // Entities let go of can be recycled again.
    scene.add(p1);
    scene.updateLists();
    // In the old chain p1 lay behind p2. It can come back only if clearing also undid its state as
    // a chained entity; otherwise this request would be passed over as a repeat.
    scene.recycle(p1);
    scene.updateLists();
    EXPECT_EQ(scene.create<Player>(false), p1);
}

TEST_F(SceneTest, UpdateRunsActiveEntitiesAndEveryActiveGraphic) {
    auto a = probe("A"), b = probe("B");
    auto g = std::make_shared<CountingGraphic>();
    g->active = true;
    b->set_graphic(g);
    b->active = false;
    scene.add(a);
    scene.add(b);
    // The graphic gets an entity of its own on layer 3, which joins through the queue like any
    // other and is inactive from the start.
    auto still = scene.addGraphic(std::make_shared<CountingGraphic>(), 3, 1, 2);
    scene.updateLists();
    log.clear();
    scene.update();
    EXPECT_EQ(log, (Strings{"update:A"}));
    EXPECT_EQ(g->updates, 1);
    EXPECT_FALSE(still->active);
    EXPECT_EQ(still->get_layer(), 3);
    EXPECT_EQ(static_cast<CountingGraphic&>(*still->get_graphic()).updates, 0);  // inactive graphic
}

class FixedMouseScreen : public kestrune::Screen {
public:
    int32_t get_mouseX() const override { return 50; }
    int32_t get_mouseY() const override { return -7; }
};

TEST_F(SceneTest, MouseInWorldPixels) {
    // The scene reads the mouse through the shared Kes::screen, so the stub has to be put there.
    kestrune::Kes::screen = std::make_shared<FixedMouseScreen>();
    scene.camera->setTo(10.75, -0.5);
    // 50 + 10.75 = 60.75 loses its fraction. The negative case below separates truncation from
    // rounding down, which would give -8.
    EXPECT_EQ(scene.get_mouseX(), 60);
    EXPECT_EQ(scene.get_mouseY(), -7);  // -7.5 truncates toward zero
}

}  // namespace

namespace {

using kestrune::tweens::misc::Alarm;

TEST_F(SceneTest, OnlyActiveEntitiesAdvanceTheirTweensButEveryActiveGraphicUpdates) {
    auto on = probe("on"), off = probe("off");
    off->active = false;
    auto g = std::make_shared<CountingGraphic>();
    g->active = true;
    off->set_graphic(g);
    // Both alarms are added in the same way, so the active flag of their entities is the only
    // cause of a difference.
    auto aOn = std::make_shared<Alarm>(10.0), aOff = std::make_shared<Alarm>(10.0);
    on->addTween(aOn, true);
    off->addTween(aOff, true);
    scene.add(on);
    scene.add(off);
    scene.updateLists();
    // Tweens advance by this shared value, so it has to be set before update. It is far short of
    // the alarms' 10, so neither one finishes.
    kestrune::Kes::elapsed = 0.5;
    log.clear();
    scene.update();
    EXPECT_DOUBLE_EQ(aOn->get_elapsed(), 0.5);
    EXPECT_DOUBLE_EQ(aOff->get_elapsed(), 0);
    EXPECT_EQ(log, (Log{"update:on"}));
    EXPECT_EQ(g->updates, 1);  // the graphic of an inactive entity still updates
}

TEST_F(SceneTest, RemovingAnAutoClearEntityDropsItsTweens) {
    auto keep = probe("keep"), clear = probe("clear");
    // Both entities carry a tween and leave in the same call. Leaving alone keeps it; only this
    // flag makes the removal drop it.
    clear->autoClear = true;
    keep->addTween(std::make_shared<Alarm>(1.0), true);
    clear->addTween(std::make_shared<Alarm>(1.0), true);
    scene.add(keep);
    scene.add(clear);
    scene.updateLists();
    scene.remove(keep);
    scene.remove(clear);
    scene.updateLists();
    EXPECT_TRUE(keep->get_hasTween());
    EXPECT_FALSE(clear->get_hasTween());
}

}  // namespace
