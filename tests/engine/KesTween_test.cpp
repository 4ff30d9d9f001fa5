// Kes::tween, the shortcut that makes, fills and starts a MultiVarTween.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Tweener.h"
#include "kestrune/engine/tweens/TweenOptions.h"
#include "kestrune/engine/tweens/misc/MultiVarTween.h"
#include "kestrune/engine/utils/Ease.h"
#include "support/TweenFixtures.h"

namespace {

using kestrune::Kes;
using kestrune::Tweener;
using kestrune::TweenType;
using kestrune::tweens::TweenOptions;
using tweentest::Body;
using tweentest::Mover;

// Each test gets a fresh Body and a record that asks for x = 8. The tweens are driven by hand: a
// test sets Kes::elapsed and calls updateTweens on the tweener that is expected to hold the tween.
class KesTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Kes::initStatics();
        to.set("x", 8.0);
    }
    void TearDown() override { Kes::initStatics(); }

    std::shared_ptr<Body> body = std::make_shared<Body>();
    platform::Record to;
};

TEST_F(KesTweenTest, DefaultsToAOneShotOnTheGlobalTweener) {
    // With 0.5 elapsed per update, a duration of 1 takes exactly two updates: x goes from 0 to 4
    // and then to 8.
    Kes::elapsed = 0.5;
    auto t = Kes::tween(body, &to, 1);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->active);
    Kes::tweener->updateTweens();
    EXPECT_EQ(body->x, 4);
    Kes::tweener->updateTweens();
    EXPECT_EQ(body->x, 8);
    EXPECT_FALSE(Kes::tweener->get_hasTween());
}

TEST_F(KesTweenTest, ATweenerObjectOwnsItsTweensUnlessOptionsNameAnOwner) {
    auto mover = std::make_shared<Mover>();
    // A Mover is itself a tweener, so with no owner in the options the tween is listed there and
    // not on Kes::tweener.
    Kes::tween(mover, &to, 1);
    EXPECT_TRUE(mover->get_hasTween());
    EXPECT_FALSE(Kes::tweener->get_hasTween());

    auto other = std::make_shared<Tweener>();
    TweenOptions options;
    options.tweener = other;
    Kes::tween(body, &to, 1, &options);
    EXPECT_TRUE(other->get_hasTween());
    EXPECT_FALSE(Kes::tweener->get_hasTween());

    // Its own tween does not keep the object alive.
    std::weak_ptr<Mover> watch = mover;
    // This drops the test's only strong reference; a tween in the mover's own list that held it
    // strongly would form a cycle and leak it.
    mover.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(KesTweenTest, OptionsGiveTypeCallbackAndEase) {
    int done = 0;
    TweenOptions options;
    options.type = TweenType::Persist;
    options.complete = [&](platform::Event&) { ++done; };
    options.ease = &kestrune::utils::Ease::quadIn;
    Kes::elapsed = 0.5;
    auto t = Kes::tween(body, &to, 1, &options);
    Kes::tweener->updateTweens();
    // quadIn squares the progress: halfway gives 0.5 * 0.5 = 0.25, and 0.25 * 8 = 2.
    EXPECT_EQ(body->x, 2);
    Kes::tweener->updateTweens();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Kes::tweener->get_hasTween());  // a Persist tween stays listed
    EXPECT_FALSE(t->active);
}

TEST_F(KesTweenTest, ADelayWaitsOnTheGlobalTweenerThenTweensWithTheOtherOptions) {
    auto owner = std::make_shared<Tweener>();
    int done = 0;
    TweenOptions options;
    options.delay = 1;
    options.tweener = owner;
    options.complete = [&](platform::Event&) { ++done; };
    // No tween exists until the delay has passed, so there is nothing to return yet; callers must
    // expect null here.
    EXPECT_EQ(Kes::tween(body, &to, 1, &options), nullptr);
    // The call clears the delay in the caller's own options object, so options used again need it
    // set again.
    EXPECT_FALSE(options.delay.has_value());
    EXPECT_TRUE(Kes::tweener->get_hasTween());
    EXPECT_FALSE(owner->get_hasTween());

    // Two updates of 0.5 use up the delay of 1.
    Kes::elapsed = 0.5;
    Kes::tweener->updateTweens();
    EXPECT_FALSE(owner->get_hasTween());
    Kes::tweener->updateTweens();  // the delay is over: the tween starts, unmoved yet
    EXPECT_FALSE(Kes::tweener->get_hasTween());
    ASSERT_TRUE(owner->get_hasTween());
    EXPECT_TRUE(body->writes.empty());
    owner->updateTweens();
    owner->updateTweens();
    EXPECT_EQ(body->writes, (std::vector<std::string>{"x=4", "x=8"}));
    EXPECT_EQ(done, 1);
}

TEST_F(KesTweenTest, ZeroDurationEndsAtOnceWithOneCallback) {
    int done = 0;
    double xAtFinish = 0;
    TweenOptions options;
    options.complete = [&](platform::Event&) {
        ++done;
        // Captured inside the callback to show that the final value is written before complete
        // runs.
        xAtFinish = body->x;
    };
    // A duration of 0 finishes inside this call, before any update, and the later updateTweens
    // must not fire the callback again.
    auto t = Kes::tween(body, &to, 0, &options);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(xAtFinish, 8);
    EXPECT_FALSE(t->active);
    EXPECT_FALSE(Kes::tweener->get_hasTween());
    Kes::tweener->updateTweens();
    EXPECT_EQ(done, 1);
}

TEST_F(KesTweenTest, ABadValuesRecordListsNothing) {
    // Both failures leave the tweener empty, so a caller that catches the exception has no
    // half-made tween to remove.
    EXPECT_THROW(Kes::tween(body, nullptr, 1), std::runtime_error);
    platform::Record bad;
    bad.set("label", 1.0);
    EXPECT_THROW(Kes::tween(body, &bad, 1), std::runtime_error);
    EXPECT_FALSE(Kes::tweener->get_hasTween());
}

}  // namespace
