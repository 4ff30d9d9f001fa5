#include "kestrune/engine/tweens/misc/Alarm.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Tweener.h"
#include "kestrune/engine/tweens/TweenEvent.h"

namespace {

using kestrune::Kes;
using kestrune::Tweener;
using kestrune::TweenType;
using kestrune::tweens::TweenEvent;
using kestrune::tweens::misc::Alarm;

class AlarmTest : public ::testing::Test {
protected:
    void SetUp() override { Kes::initStatics(); }
    void TearDown() override { Kes::initStatics(); }
};

TEST_F(AlarmTest, CountsFramesInFixedMode) {
    // In fixed mode an update counts as one whole step and Kes::elapsed is ignored. With 0.5 per
    // update the alarm would need six updates, not three.
    Kes::fixed = true;
    Kes::elapsed = 0.5;
    int rings = 0;
    auto owner = std::make_shared<Tweener>();
    auto a = std::make_shared<Alarm>(3, [&](platform::Event&) { ++rings; });
    owner->addTween(a, true);
    std::vector<double> elapsed, remaining;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rings, 0);
        owner->updateTweens();
        elapsed.push_back(a->get_elapsed());
        remaining.push_back(a->get_remaining());
    }
    EXPECT_EQ(rings, 1);
    EXPECT_EQ(elapsed, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(remaining, (std::vector<double>{2, 1, 0}));
    EXPECT_EQ(a->get_duration(), 3);
}

TEST_F(AlarmTest, ResetToZeroRingsAtOnce) {
    int rings = 0;
    auto a = std::make_shared<Alarm>(2, [&](platform::Event&) { ++rings; });
    // No tweener is involved: a duration of zero is already over, so the ring happens inside reset
    // itself.
    a->reset(0);
    EXPECT_EQ(rings, 1);
    EXPECT_FALSE(a->active);
    EXPECT_EQ(a->get_duration(), 0);
}

TEST_F(AlarmTest, KesAlarmIsAStartedOneShotOnTheGlobalTweenerUnlessTold) {
    Kes::elapsed = 1;
    int rings = 0;
    auto a = Kes::alarm(2, [&](platform::Event&) { ++rings; });
    EXPECT_TRUE(a->active);
    EXPECT_TRUE(Kes::tweener->get_hasTween());
    // The second update rings and removes the one-shot; the third shows that it does not ring
    // again.
    for (int i = 0; i < 3; ++i) Kes::tweener->updateTweens();
    EXPECT_EQ(rings, 1);
    EXPECT_FALSE(Kes::tweener->get_hasTween());

    auto mine = std::make_shared<Tweener>();
    auto looping = Kes::alarm(
        1, [&](platform::Event&) { ++rings; }, TweenType::Looping, mine);
    EXPECT_FALSE(Kes::tweener->get_hasTween());
    // Duration 1 with elapsed 1 rings on each update, so two updates bring the count from 1 to 3.
    mine->updateTweens();
    mine->updateTweens();
    EXPECT_EQ(rings, 3);
    EXPECT_TRUE(looping->active);
}

}  // namespace
