#include "kestrune/engine/graphics/Graphiclist.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrune/engine/Graphic.h"

namespace kestrune::graphics {
namespace {

using platform::Point;

// Records the point and camera each drawing call receives.
class Probe : public Graphic {
public:
    explicit Probe(bool blit_ = true, bool active_ = false) {
        blit = blit_;
        active = active_;
    }
    struct Call {
        double px, py, cx, cy;
    };
    std::vector<Call> calls;
    void render(const std::shared_ptr<platform::BitmapData>&, Point& p, Point& c) override {
        calls.push_back({p.x, p.y, c.x, c.y});
    }
    void renderAtlas(int32_t, Point& p, Point& c) override { calls.push_back({p.x, p.y, c.x, c.y}); }
};

TEST(GraphiclistTest, ChildrenGetTheListOffsetAndTheScrolledCamera) {
    for (bool hardware : {false, true}) {
        SCOPED_TRACE(hardware);
        auto rel = std::make_shared<Probe>(!hardware), fixed = std::make_shared<Probe>(!hardware),
             hidden = std::make_shared<Probe>(!hardware);
        fixed->relative = false;
        hidden->set_visible(false);
        Graphiclist list({rel, fixed, hidden});
        list.x = 10;
        list.y = 5;
        list.scrollX = list.scrollY = 0.5;
        Point point(100, 100), camera(40, 20);
        if (hardware) {
            list.renderAtlas(0, point, camera);
        } else {
            list.render(nullptr, point, camera);
        }
        ASSERT_EQ(rel->calls.size(), 1u);
        EXPECT_EQ(rel->calls[0].px, 110);
        EXPECT_EQ(rel->calls[0].py, 105);
        EXPECT_EQ(rel->calls[0].cx, 20);
        EXPECT_EQ(rel->calls[0].cy, 10);
        ASSERT_EQ(fixed->calls.size(), 1u);
        EXPECT_EQ(fixed->calls[0].px, 0);
        EXPECT_EQ(fixed->calls[0].py, 0);
        EXPECT_TRUE(hidden->calls.empty());
        // The caller's scratch points are changed in place, and nothing of the fixed child's leaks.
        EXPECT_EQ(point.x, 110);
        EXPECT_EQ(point.y, 105);
        EXPECT_EQ(camera.x, 20);
        EXPECT_EQ(camera.y, 10);
    }
}

TEST(GraphiclistTest, NestedListsAddOffsetsAndMultiplyScroll) {
    auto leaf = std::make_shared<Probe>();
    auto inner = std::make_shared<Graphiclist>(std::vector<std::shared_ptr<Graphic>>{leaf});
    inner->x = 1;
    inner->scrollX = 0.5;
    Graphiclist outer({inner});
    outer.x = 10;
    outer.scrollX = 0.5;
    Point point(100, 0), camera(40, 0);
    outer.render(nullptr, point, camera);
    ASSERT_EQ(leaf->calls.size(), 1u);
    EXPECT_EQ(leaf->calls[0].px, 111);
    EXPECT_EQ(leaf->calls[0].cx, 10);
}

TEST(GraphiclistTest, PathsMustAgreeAndCyclesAreRefused) {
    auto hard = std::make_shared<Probe>(false);
    Graphiclist list({hard});
    EXPECT_FALSE(list.blit);
    try {
        list.add(std::make_shared<Probe>(true));
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Can't add graphic objects with different render methods.");
    }
    EXPECT_EQ(list.get_count(), 1);
    EXPECT_EQ(list.add(nullptr), nullptr);
    auto self = std::make_shared<Graphiclist>();
    EXPECT_THROW(self->add(self), std::invalid_argument);
    auto outer = std::make_shared<Graphiclist>(std::vector<std::shared_ptr<Graphic>>{self});
    EXPECT_THROW(self->add(outer), std::invalid_argument);
    list.removeAll();
    list.add(std::make_shared<Probe>(true));  // an emptied list takes the next child's path
    EXPECT_TRUE(list.blit);
}

TEST(GraphiclistTest, RemovalAndActivity) {
    auto a = std::make_shared<Probe>(true, false), b = std::make_shared<Probe>(true, true),
         c = std::make_shared<Probe>(true, false);
    Graphiclist list({a, a});
    EXPECT_FALSE(list.active);
    list.add(b);
    list.add(c);
    EXPECT_TRUE(list.active);
    list.remove(a);  // both occurrences
    EXPECT_EQ(list.get_count(), 2);
    EXPECT_EQ(list.get_children(), (std::vector<std::shared_ptr<Graphic>>{b, c}));
    list.removeAt(-1);  // names nothing
    EXPECT_EQ(list.get_count(), 2);
    list.removeAt(5);  // 5 mod 2 = 1
    EXPECT_EQ(list.get_children(), (std::vector<std::shared_ptr<Graphic>>{b}));
    list.remove(b);
    EXPECT_FALSE(list.active);
    EXPECT_EQ(list.get_count(), 0);
    list.removeAt(3);  // empty: nothing
}

TEST(GraphiclistTest, RemoveAtWrapsOverThreeChildren) {
    auto a = std::make_shared<Probe>(), b = std::make_shared<Probe>(), c = std::make_shared<Probe>();
    Graphiclist list({a, b, c});
    list.removeAt(5);
    EXPECT_EQ(list.get_children(), (std::vector<std::shared_ptr<Graphic>>{a, b}));
}

// A child that runs a hook whenever the list visits it (update, destroy or drawing).
class Meddler : public Graphic {
public:
    explicit Meddler(std::vector<std::string>& log_, std::string name_) : log(log_), name(std::move(name_)) {
        active = true;
    }
    std::vector<std::string>& log;
    std::string name;
    std::function<void()> hook;
    void visit() {
        log.push_back(name);
        if (hook) hook();
    }
    void update() override { visit(); }
    void destroy() override { visit(); }
    void render(const std::shared_ptr<platform::BitmapData>&, Point&, Point&) override { visit(); }
};

// Children that change the list from inside the walk: the walk goes over the children as they
// stood when it began, skips one removed before its turn and leaves one added for the next walk.
// The removed children are held by nothing but the list.
TEST(GraphiclistTest, ChildrenMayChangeTheListWhileItWalksThem) {
    const std::function<void(Graphiclist&)> walks[] = {
        [](Graphiclist& l) { l.update(); },
        [](Graphiclist& l) { l.destroy(); },
        [](Graphiclist& l) {
            Point p, c;
            l.render(nullptr, p, c);
        },
    };
    for (size_t w = 0; w < std::size(walks); ++w) {
        SCOPED_TRACE(w);
        std::vector<std::string> log;
        Graphiclist list;
        auto make = [&](const char* name) {
            auto m = std::make_shared<Meddler>(log, name);
            list.add(m);
            return std::weak_ptr<Meddler>(m);
        };
        auto a = make("a"), b = make("b"), c = make("c"), d = make("d"), e = make("e");
        // A child the list still holds (the test fails rather than reading a gone one).
        auto at = [](const std::weak_ptr<Meddler>& w) -> Meddler& {
            auto held = w.lock();
            if (!held) throw std::logic_error("the child is gone");
            return *held;
        };
        at(a).hook = [&] { list.remove(c.lock()); };  // a later child
        at(b).hook = [&] { list.remove(b.lock()); };  // itself
        at(d).hook = [&] {
            list.add(std::make_shared<Meddler>(log, "f"));
            at(d).hook = nullptr;
        };
        walks[w](list);
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d", "e"}));
        EXPECT_TRUE(b.expired());
        EXPECT_TRUE(c.expired());
        log.clear();
        at(a).hook = nullptr;
        walks[w](list);
        EXPECT_EQ(log, (std::vector<std::string>{"a", "d", "e", "f"}));
        EXPECT_EQ(list.get_count(), 4);
        // A child's destroy may empty the list.
        at(a).hook = [&] { list.removeAll(); };
        log.clear();
        walks[w](list);
        EXPECT_EQ(log, (std::vector<std::string>{"a"}));
        EXPECT_TRUE(a.expired());
    }
}

// remove may be handed the list's own element, which the removal replaces.
TEST(GraphiclistTest, RemovingByTheListsOwnElement) {
    Graphiclist list({std::make_shared<Probe>(), std::make_shared<Probe>()});
    const auto second = list.get_children()[1];
    const auto removed = list.remove(list.get_children()[0]);
    ASSERT_NE(removed, nullptr);
    EXPECT_NE(removed, second);
    EXPECT_EQ(list.get_children(), (std::vector<std::shared_ptr<Graphic>>{second}));
}

}  // namespace
}  // namespace kestrune::graphics
