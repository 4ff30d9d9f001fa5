#include "kestrune/engine/tweens/misc/MultiVarTween.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Tweener.h"
#include "kestrune/engine/tweens/TweenEvent.h"
#include "support/TweenFixtures.h"

namespace {

using kestrune::Kes;
using kestrune::Tweener;
using kestrune::TweenType;
using kestrune::tweens::TweenEvent;
using kestrune::tweens::misc::MultiVarTween;
using tweentest::Body;

// Makes the recorded names, start values and distances public so the tests can look at them, and
// takes over the base constructors.
struct Probe : MultiVarTween {
    using MultiVarTween::_range;
    using MultiVarTween::_start;
    using MultiVarTween::_vars;
    using MultiVarTween::MultiVarTween;
};

class MultiVarTweenTest : public ::testing::Test {
protected:
    void SetUp() override { Kes::initStatics(); }
    void TearDown() override { Kes::initStatics(); }

    // The tween moves only while this tweener is updated, so the tests that need steps add it
    // first. The body has no other lasting owner here, which the last test depends on.
    std::shared_ptr<Tweener> owner = std::make_shared<Tweener>();
    std::shared_ptr<Body> body = std::make_shared<Body>();
    std::shared_ptr<Probe> t = std::make_shared<Probe>();
};

TEST_F(MultiVarTweenTest, MovesEachFieldToItsTargetWritingTheLastRecordedFirst) {
    body->x = 10;
    std::vector<double> seenByUpdate;
    int finishes = 0;
    t->addEventListener(TweenEvent::UPDATE, [&](platform::Event&) { seenByUpdate.push_back(body->x); });
    t->addEventListener(TweenEvent::FINISH, [&](platform::Event&) { ++finishes; });
    platform::Record to;
    to.set("x", 30.0).set("y", -4);
    owner->addTween(t);
    t->tween(body, &to, 2);
    EXPECT_TRUE(t->active);

    // Steps of 0.5 over a duration of 2 make four quarters: x goes from 10 to 30 by 5 and y from 0
    // to -4 by 1. The fields are written in reverse order of recording, so y comes before x.
    Kes::elapsed = 0.5;
    for (int i = 0; i < 3; ++i) owner->updateTweens();
    EXPECT_EQ(finishes, 0);
    owner->updateTweens();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(body->writes,
              (std::vector<std::string>{"y=-1", "x=15", "y=-2", "x=20", "y=-3", "x=25", "y=-4", "x=30"}));
    // "update" listeners run before the step's writes.
    EXPECT_EQ(seenByUpdate, (std::vector<double>{10, 15, 20, 25}));
}

TEST_F(MultiVarTweenTest, TweenAgainForgetsTheEarlierFields) {
    platform::Record first, second;
    first.set("x", 8.0);
    second.set("y", 5.0);
    owner->addTween(t);
    t->tween(body, &first, 1);
    // The second call has to clear the recorded lists, or x would still be moved along with y.
    t->tween(body, &second, 1);
    Kes::elapsed = 0.5;
    owner->updateTweens();
    EXPECT_EQ(body->writes, (std::vector<std::string>{"y=2.5"}));
    EXPECT_EQ(t->_vars, (std::vector<std::string>{"y"}));
}

TEST_F(MultiVarTweenTest, FieldsTheObjectLacksOrCannotWriteAreReadButNotWritten) {
    platform::Record to;
    to.set("z", 4.0).set("speed", 9.0).set("x", 2.0);
    owner->addTween(t);
    t->tween(body, &to, 1);
    // Entries match the order of the record. A field the object lacks starts at 0, so z has
    // distance 4; speed reads as 7 and has distance 9 - 7 = 2.
    EXPECT_EQ(t->_start, (std::vector<double>{0, 7, 0}));
    EXPECT_EQ(t->_range, (std::vector<double>{4, 2, 2}));
    Kes::elapsed = 1;
    owner->updateTweens();
    EXPECT_EQ(body->writes, (std::vector<std::string>{"x=2"}));
}

struct BadCase {
    const char* what;
    bool noRecord;
    std::vector<std::pair<std::string, platform::RecordValue>> fields;
    const char* message;
    // How many fields are already in the list when the bad one throws.
    size_t recordedBefore;
};

TEST_F(MultiVarTweenTest, RejectsWhatIsNotANumberAndStartsNothing) {
    // The table keeps a bare pointer into this string, so the string has to outlive the table.
    const std::string container =
        "Unsupported MultiVar properties container - use Object containing key/value pairs.";
    const BadCase cases[] = {
        {"no record", true, {}, container.c_str(), 0},
        {"field without a number", false, {{"label", 1.0}}, "The property \"label\" is not numeric.", 0},
        {"field holding NaN", false, {{"bad", 1.0}}, "The property \"bad\" is not numeric.", 0},
        {"target given as text", false, {{"x", std::string("far")}}, "The property \"x\" is not numeric.", 0},
        {"good field before a bad one",
         false,
         {{"x", 3.0}, {"label", 1.0}},
         "The property \"label\" is not numeric.",
         1},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new tween, since fields recorded by an earlier case would spoil the
        // count below.
        t = std::make_shared<Probe>();
        int starts = 0;
        t->addEventListener(TweenEvent::START, [&](platform::Event&) { ++starts; });
        platform::Record to;
        for (const auto& [name, value] : c.fields) to.set(name, value);
        try {
            t->tween(body, c.noRecord ? nullptr : &to, 1);
            ADD_FAILURE() << "no throw";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Fields ahead of the bad one stay recorded after the throw, but the tween is neither
        // started nor active.
        EXPECT_EQ(t->_vars.size(), c.recordedBefore);
        EXPECT_FALSE(t->active);
        EXPECT_EQ(starts, 0);
    }
}

TEST_F(MultiVarTweenTest, ZeroDurationWritesTheTargetsBeforeReportingTheEnd) {
    body->x = 10;
    double xAtFinish = 0;
    // The constructor's listener hears the finish. It reads x to prove that the final values are
    // already written by then, unlike update listeners, which see the values from before the step.
    t = std::make_shared<Probe>([&](platform::Event&) { xAtFinish = body->x; });
    platform::Record to;
    to.set("x", 30.0);
    // No tweener is needed: with no time to spend, the whole tween runs inside this call.
    t->tween(body, &to, 0);
    EXPECT_EQ(xAtFinish, 30);
    EXPECT_EQ(t->get_scale(), 1);
    EXPECT_FALSE(t->active);
}

TEST_F(MultiVarTweenTest, AnObjectThatIsGoneIsNotWritten) {
    platform::Record to;
    to.set("x", 30.0);
    owner->addTween(t);
    t->tween(body, &to, 2);
    std::weak_ptr<Body> watch = body;
    // The tween must not keep its target alive, so dropping the fixture's pointer is enough to
    // destroy the body.
    body.reset();
    EXPECT_TRUE(watch.expired());
    Kes::elapsed = 1;
    // Two updates of 1 use up the duration of 2. The tween still runs to its end and stops, with
    // nothing left to write to.
    owner->updateTweens();
    owner->updateTweens();
    EXPECT_FALSE(t->active);
}

}  // namespace
