/*
 * Drives tweens through a Tweener with a hand-set Kes::elapsed and checks the events, progress and
 * list membership each step leaves behind. Passing true to addTween starts the tween at once, and
 * updateTweens then advances the listed tweens, newest first. Listeners append to one shared log,
 * which is compared as a joined string so that order and number of events are checked together.
 * Probe gives access to protected state such as the time and the parent pointer. Because the
 * engine's timing values are static, they are reset before and after each test.
 */
#include "kestrune/engine/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Tweener.h"
#include "kestrune/engine/tweens/TweenEvent.h"

namespace {

using kestrune::Kes;
using kestrune::Tween;
using kestrune::Tweener;
using kestrune::TweenType;
using kestrune::tweens::TweenEvent;

// Opens the tween's state to the tests.
struct Probe : Tween {
    using Tween::_finish;
    using Tween::_parent;
    using Tween::_t;
    using Tween::_target;
    using Tween::_time;
    using Tween::Tween;
};

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    // The space is added only once something has been written, so an empty log gives an empty
    // string without stray separators.
    for (const auto& e : v) s += (s.empty() ? "" : " ") + e;
    return s;
}

class TweenTest : public ::testing::Test {
protected:
    // Tests change static values such as elapsed and fixed. Resetting on both sides keeps a test
    // from inheriting them and from passing them on to other fixtures in the same program.
    void SetUp() override { Kes::initStatics(); }
    void TearDown() override { Kes::initStatics(); }

    // Logs "<name>:<event>" for each of the three events, or just the name for "update" when
    // onlyUpdates is set.
    void record(Tween& t, const std::string& name, bool onlyUpdates = false) {
        for (const char* type : {TweenEvent::START, TweenEvent::UPDATE, TweenEvent::FINISH}) {
            // The conversion to std::string makes this a comparison of contents; two plain
            // character pointers would be compared by address.
            if (onlyUpdates && std::string(type) != TweenEvent::UPDATE) continue;
            // The listener writes into the fixture's log through this and stays on the tween
            // across runs, so a second run is logged too and cases must clear the log between
            // them.
            t.addEventListener(type, [this, name, type, onlyUpdates](platform::Event& e) {
                EXPECT_EQ(e.type, type);
                log.push_back(onlyUpdates ? name : name + ":" + type);
            });
        }
    }

    std::shared_ptr<Tweener> owner = std::make_shared<Tweener>();
    std::vector<std::string> log;
};

// One tween type with what is expected after the second step: the joined event log, the time, the
// scale, whether it still runs, and whether the owner still lists it.
struct RunCase {
    TweenType type;
    const char* events;
    double time;
    double scale;
    bool active;
    bool listed;
};

// A 1-second run advanced by 0.75 s twice, so the end overshoots by 0.5 s.
TEST_F(TweenTest, EachTypeEndsItsRunAsItShould) {
    // After two steps the raw time is 1.5. Persist and OneShot clamp it to the duration of 1 and
    // stop, but only OneShot leaves the list. Looping restarts at time 0 with a scale of 1.5 - 1 =
    // 0.5.
    const RunCase cases[] = {
        {TweenType::Persist, "s:start s:update s:update s:finish", 1, 1, false, true},
        // The next run starts before the ended one reports; the overshoot is not carried over,
        // but the progress keeps its fraction.
        {TweenType::Looping, "s:start s:update s:update s:start s:finish", 0, 0.5, true, true},
        {TweenType::OneShot, "s:start s:update s:update s:finish", 1, 1, false, false},
    };
    for (const RunCase& c : cases) {
        // The framework calls SetUp once per test, so each case repeats it by hand to start from
        // fresh statics.
        SetUp();
        log.clear();
        owner = std::make_shared<Tweener>();
        auto t = std::make_shared<Probe>(1.0, c.type);
        record(*t, "s");
        owner->addTween(t, true);
        Kes::elapsed = 0.75;
        owner->updateTweens();
        // At 0.75 of 1 second the end is not yet due. The second step reaches it and also deals
        // with it, which is why the flag must be false again below.
        EXPECT_FALSE(t->_finish);
        owner->updateTweens();
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(joined(log), c.events);
        EXPECT_DOUBLE_EQ(t->_time, c.time);
        EXPECT_DOUBLE_EQ(t->get_scale(), c.scale);
        EXPECT_EQ(t->active, c.active);
        EXPECT_EQ(owner->get_hasTween(), c.listed);
        // The raw parent pointer has to agree with the list: set while listed, null once the tween
        // is taken off.
        EXPECT_EQ(t->_parent, c.listed ? owner.get() : nullptr);
        EXPECT_FALSE(t->_finish);
    }
}

TEST_F(TweenTest, EaseShapesOnlyTheProgressStrictlyInsideTheRun) {
    std::vector<double> eased;
    // The third argument is the completion callback, absent here, and the fourth is the ease,
    // which notes each input it is given.
    auto t = std::make_shared<Probe>(1.0, TweenType::Persist, nullptr, [&](double x) {
        eased.push_back(x);
        return x * x;
    });
    owner->addTween(t, true);
    Kes::elapsed = 0.25;
    std::vector<double> scales;
    for (int i = 0; i < 4; ++i) {
        owner->updateTweens();
        scales.push_back(t->get_scale());
    }
    // Quarter steps give 0.25, 0.5 and 0.75, squared to 0.0625, 0.25 and 0.5625. The fourth step
    // lands on the end, where the scale is 1 without the ease being called. All these values are
    // exact in binary, so plain equality works.
    EXPECT_EQ(scales, (std::vector<double>{0.0625, 0.25, 0.5625, 1}));
    EXPECT_EQ(eased, (std::vector<double>{0.25, 0.5, 0.75}));
    EXPECT_DOUBLE_EQ(t->_time, 1);
    EXPECT_FALSE(t->active);
}

TEST_F(TweenTest, FixedModeCountsFramesWhateverTheElapsedTime) {
    Kes::fixed = true;
    // If elapsed time counted, 100 would end a run of 3 on the first step. In fixed mode each
    // update counts as 1, so two updates give 2/3 and the third ends the run.
    Kes::elapsed = 100;
    auto t = std::make_shared<Probe>(3.0);
    record(*t, "t");
    owner->addTween(t, true);
    owner->updateTweens();
    owner->updateTweens();
    EXPECT_DOUBLE_EQ(t->get_scale(), 2.0 / 3.0);
    EXPECT_TRUE(t->active);
    owner->updateTweens();
    EXPECT_EQ(joined(log), "t:start t:update t:update t:update t:finish");
    EXPECT_DOUBLE_EQ(t->_time, 3);
}

TEST_F(TweenTest, OneShotCallbackRunsOnlyOnceEvenWhenTheTweenRunsAgain) {
    int calls = 0;
    // Declared before it is assigned because the callback refers to it. The callback reads it only
    // when the tween finishes, by which time it is set.
    std::shared_ptr<Probe> t;
    t = std::make_shared<Probe>(1.0, TweenType::OneShot, [&](platform::Event& e) {
        EXPECT_EQ(e.target, t.get());
        ++calls;
    });
    record(*t, "t");
    Kes::elapsed = 1;
    owner->addTween(t, true);
    owner->updateTweens();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(owner->get_hasTween());

    // The listeners added by record log a second finish while the count stays at 1, so it is only
    // the constructor's callback that is dropped after the first run.
    owner->addTween(t, true);
    owner->updateTweens();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(joined(log), "t:start t:update t:finish t:start t:update t:finish");
}

TEST_F(TweenTest, ZeroDurationStartReportsTheEndAtOnceAndStaysListed) {
    auto t = std::make_shared<Probe>(0.0, TweenType::OneShot);
    record(*t, "t");
    owner->addTween(t, true);
    // No updateTweens call is involved: starting inside addTween already reports the finish, with
    // no start or update event before it. Despite being OneShot the tween keeps its parent.
    EXPECT_EQ(joined(log), "t:finish");
    EXPECT_FALSE(t->active);
    EXPECT_EQ(t->_parent, owner.get());
}

TEST_F(TweenTest, OwnershipErrorsChangeNothing) {
    auto other = std::make_shared<Tweener>();
    auto a = std::make_shared<Probe>(1.0);
    auto b = std::make_shared<Probe>(1.0);
    owner->addTween(a, true);
    owner->addTween(b);

    // By default FAIL records the failure and returns from the test rather than throwing, so the
    // catch below cannot swallow it.
    try {
        other->addTween(a);
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot add a Tween object more than once.");
    }
    try {
        // b is listed, but by owner. Removing it through other must throw instead of unlinking it
        // from a list that other does not hold.
        other->removeTween(b);
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Core object does not contain Tween.");
    }
    EXPECT_FALSE(other->get_hasTween());
    EXPECT_EQ(a->_parent, owner.get());
    EXPECT_TRUE(a->active);
    EXPECT_EQ(b->_parent, owner.get());
    // Both removals still work after the failed calls, which shows that owner's list was left
    // intact.
    owner->removeTween(b);
    owner->removeTween(a);
    EXPECT_FALSE(owner->get_hasTween());
}

TEST_F(TweenTest, ClearTweensUnlistsAndStopsEveryTween) {
    // Clearing an empty list is allowed and does nothing.
    owner->clearTweens();
    EXPECT_FALSE(owner->get_hasTween());

    std::vector<std::shared_ptr<Probe>> ts;
    for (int i = 0; i < 3; ++i) ts.push_back(std::make_shared<Probe>(1.0));
    for (auto& t : ts) owner->addTween(t, true);
    owner->clearTweens();
    EXPECT_FALSE(owner->get_hasTween());
    for (auto& t : ts) {
        // The parent must be null for the tween to be listed again, since addTween throws for one
        // that already has an owner.
        EXPECT_EQ(t->_parent, nullptr);
        EXPECT_FALSE(t->active);
    }
    // Unlisted tweens can be listed again, anywhere.
    owner->addTween(ts[1], true);
    EXPECT_TRUE(owner->get_hasTween());
}

TEST_F(TweenTest, PercentIsTimeOverDuration) {
    auto t = std::make_shared<Probe>(2.0);
    t->_time = 0.5;
    EXPECT_DOUBLE_EQ(t->get_percent(), 0.25);
    t->_t = 0.1;
    // The setter returns the resulting time, 0.75 * 2 = 1.5, not the percentage passed in.
    EXPECT_DOUBLE_EQ(t->set_percent(0.75), 1.5);
    EXPECT_DOUBLE_EQ(t->_time, 1.5);
    // Only the time is written; the 0.1 planted above stays.
    EXPECT_DOUBLE_EQ(t->_t, 0.1);
}

// Three long tweens listed A, B, C are walked C, B, A. During C's first update a callback
// changes the list; the walk must still advance exactly the tweens that are in the list, once.
struct WalkCase {
    const char* what;
    // The callback gets all four tweens, although D is created without being listed at first.
    std::function<void(Tweener& owner, Tweener& other, std::vector<std::shared_ptr<Probe>>& abcd)> change;
    const char* firstFrame;
    const char* secondFrame;
};

TEST_F(TweenTest, WalkStaysCorrectWhenCallbacksChangeTheList) {
    // New entries go to the front of the walk. When C relists B, the walk is already past the
    // front, so B is skipped in that frame ("C A") and comes first in the next ("B C A"). D
    // behaves the same way when C lists it.
    const WalkCase cases[] = {
        {"nothing", [](auto&, auto&, auto&) {}, "C B A", "C B A"},
        {"C cancels itself", [](auto&, auto&, auto& t) { t[2]->cancel(); }, "C B A", "B A"},
        {"C removes the next one", [](auto& o, auto&, auto& t) { o.removeTween(t[1]); }, "C A", "C A"},
        {"C cancels the last one", [](auto&, auto&, auto& t) { t[0]->cancel(); }, "C B", "C B"},
        {"C clears the list", [](auto& o, auto&, auto&) { o.clearTweens(); }, "C", ""},
        {"C moves the next one to another owner",
         [](auto& o, auto& other, auto& t) { other.addTween(o.removeTween(t[1]), true); }, "C A", "C A"},
        {"C lists the next one again", [](auto& o, auto&, auto& t) { o.addTween(o.removeTween(t[1]), true); },
         "C A", "B C A"},
        {"C lists a new one", [](auto& o, auto&, auto& t) { o.addTween(t[3], true); }, "C B A", "D C B A"},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        owner = std::make_shared<Tweener>();
        auto other = std::make_shared<Tweener>();
        std::vector<std::shared_ptr<Probe>> t;
        for (const char* name : {"A", "B", "C", "D"}) {
            t.push_back(std::make_shared<Probe>(10.0));
            record(*t.back(), name, true);
        }
        // The other owner's own tween would show up if the walk wandered into its list.
        auto x = std::make_shared<Probe>(10.0);
        record(*x, "X", true);
        other->addTween(x, true);
        for (int i = 0; i < 3; ++i) owner->addTween(t[i], true);
        bool done = false;
        t[2]->addEventListener(TweenEvent::UPDATE, [&](platform::Event&) {
            // The listener stays on C for the second frame, so the flag limits the change to C's
            // first update. It is set before the change runs.
            if (!std::exchange(done, true)) c.change(*owner, *other, t);
        });

        Kes::elapsed = 1;
        // Only owner is updated. A tween moved to the other owner is therefore silent in both
        // frames, even though it was started there.
        owner->updateTweens();
        EXPECT_EQ(joined(log), c.firstFrame);
        log.clear();
        owner->updateTweens();
        EXPECT_EQ(joined(log), c.secondFrame);
    }
}

TEST_F(TweenTest, OneShotFinishingMidWalkLeavesTheRestRunning) {
    auto a = std::make_shared<Probe>(10.0);
    auto b = std::make_shared<Probe>(1.0, TweenType::OneShot);
    auto c = std::make_shared<Probe>(10.0);
    record(*a, "A", true);
    record(*b, "B", true);
    record(*c, "C", true);
    owner->addTween(a, true);
    owner->addTween(b, true);
    owner->addTween(c, true);
    Kes::elapsed = 1;
    // B reaches its 1 second here and leaves the list in the middle of the walk, and A, which
    // comes after it, must still be reached.
    owner->updateTweens();
    EXPECT_EQ(joined(log), "C B A");
    EXPECT_EQ(b->_parent, nullptr);
    log.clear();
    owner->updateTweens();
    EXPECT_EQ(joined(log), "C A");
}

TEST_F(TweenTest, OneShotCancelledOnItsLastStepEndsWithoutFinish) {
    auto a = std::make_shared<Probe>(10.0);
    auto b = std::make_shared<Probe>(1.0, TweenType::OneShot);
    record(*a, "A", true);
    record(*b, "B");
    owner->addTween(a, true);
    owner->addTween(b, true);
    bool cancelled = false;
    b->addEventListener(TweenEvent::UPDATE, [&](platform::Event&) {
        // The cancel comes during the update that also completes the run, so a finish would have
        // been due; the log must not show one.
        if (!std::exchange(cancelled, true)) b->cancel();
    });
    Kes::elapsed = 1;
    owner->updateTweens();
    EXPECT_EQ(joined(log), "B:start B:update A");
    EXPECT_EQ(b->_parent, nullptr);

    // The next run of the same tween starts fresh instead of ending after its first step.
    log.clear();
    // With the duration raised to 3, a step of 1 second must not end the run. An end still pending
    // from the cancelled run would show up as a finish event after this first step.
    b->_target = 3;
    owner->addTween(b, true);
    owner->updateTweens();
    EXPECT_TRUE(b->active);
    EXPECT_EQ(joined(log), "B:start B:update A");
}

TEST_F(TweenTest, TweensOutliveTheirOwnerUnlisted) {
    auto t = std::make_shared<Probe>(1.0);
    {
        auto gone = std::make_shared<Tweener>();
        // The test holds its own reference, so the tween survives the inner scope. The dying owner
        // has to clear the tween's raw parent pointer, or it would dangle.
        gone->addTween(t, true);
    }
    EXPECT_EQ(t->_parent, nullptr);
    EXPECT_FALSE(t->active);
    // Cancelling a tween that has no owner must be harmless, and it can be listed again
    // afterwards.
    t->cancel();
    owner->addTween(t, true);
    EXPECT_EQ(t->_parent, owner.get());
}

}  // namespace
