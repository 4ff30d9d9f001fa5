/*
 * Checks the two loading displays: NMEPreloader, whose bar is scaled by the loaded share, and
 * kestrune::Preloader, whose logo tiles are redrawn on each frame. The tests call the handlers
 * themselves and read the display objects' fields, so no frame loop is needed. The fixture
 * registers the embedded resources before a test builds a preloader.
 */
#include "kestrune/app/Preloader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <variant>

#include "kestrune/app/AssetSetup.h"
#include "kestrune/platform/display/Graphics.h"

namespace {

class PreloaderTest : public ::testing::Test {
protected:
    void SetUp() override { registerEmbeddedResources(); }
};

// A plain TEST, because barColor is static and needs no preloader object.
TEST(NMEPreloaderBar, ColourFollowsTheBackgroundLuminosity) {
    EXPECT_EQ(NMEPreloader::barColor(0x333333), 0xFFFFFFu);
    EXPECT_EQ(NMEPreloader::barColor(0xC0C0C0), 0x000000u);
}

TEST_F(PreloaderTest, ProgressScalesTheBarAndStopsAtFull) {
    NMEPreloader bar;
    EXPECT_DOUBLE_EQ(bar.outline->x, 30);
    EXPECT_DOUBLE_EQ(bar.outline->y, 235.5);
    bar.onUpdate(50, 200);
    EXPECT_DOUBLE_EQ(bar.progress->scaleX, 0.25);
    // 300 of 200 would be 1.5; the scale is held at 1.
    bar.onUpdate(300, 200);
    EXPECT_DOUBLE_EQ(bar.progress->scaleX, 1);
}

// A total of zero or less counts as full whatever was loaded, which also avoids a division by
// zero. With a positive total, a negative amount is raised to 0.
TEST_F(PreloaderTest, ProgressWithNothingOrLessToLoadIsFullAndNeverNegative) {
    struct Case {
        int32_t loaded, total;
        double scale;
    } cases[] = {{0, 0, 1}, {5, 0, 1}, {0, -10, 1}, {-50, 200, 0}, {-1, -1, 1}, {INT32_MIN, INT32_MAX, 0}};
    NMEPreloader bar;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loaded << " of " << c.total);
        // No case expects 0.5, so a call that left the scale alone would be noticed.
        bar.progress->scaleX = 0.5;
        bar.onUpdate(c.loaded, c.total);
        EXPECT_EQ(bar.progress->scaleX, c.scale);
    }
}

TEST_F(PreloaderTest, LoadedDispatchesComplete) {
    auto bar = std::make_shared<NMEPreloader>();
    bar->onLoaded();  // nobody listens: nothing happens
    int completes = 0;
    bar->addEventListener(platform::Event::COMPLETE, [&](platform::Event&) { ++completes; });
    bar->onLoaded();
    EXPECT_EQ(completes, 1);
}

TEST_F(PreloaderTest, LogoTilesTurnAndPulse) {
    auto p = std::make_shared<kestrune::Preloader>();
    EXPECT_EQ(p->tiles->get_tileCount(), 5);
    EXPECT_EQ(p->tiles->get_bitmap()->get_width(), 274);
    EXPECT_EQ(p->tiles->get_bitmap()->get_height(), 362);
    EXPECT_DOUBLE_EQ(p->outline->x, 190);
    EXPECT_DOUBLE_EQ(p->outline->y, 70);
    EXPECT_DOUBLE_EQ(p->progress->x, 320);
    EXPECT_DOUBLE_EQ(p->progress->y, 130);
    EXPECT_EQ(p->getChildIndex(p->outline.get()), 1);  // the track went in behind

    // The constructor drew the first frame.
    EXPECT_DOUBLE_EQ(p->tileData[9], 21);
    EXPECT_DOUBLE_EQ(p->tileData[14], 41);
    EXPECT_NEAR(p->tileData[18], 1.002, 1e-12);
    size_t batches = 0;
    for (auto& c : p->outline->graphics->commands()) batches += platform::Graphics::isTiles(c);
    EXPECT_EQ(batches, 1u);

    for (int i = 0; i < 10; ++i) p->onEnterFrame(nullptr);
    // Ten steps of 0.002 on top of 1.002. The tenth call also turns the direction, so the
    // increment is already negative.
    EXPECT_NEAR(p->tileData[18], 1.022, 1e-12);
    EXPECT_DOUBLE_EQ(p->scaleIncrement, -0.002);
    // Falls until the first value below 1, then turns again.
    int frames = 0;
    // The way down takes about a dozen frames; the limit of 100 keeps the test from hanging if the
    // turn never comes.
    while (p->scaleIncrement < 0 && frames < 100) {
        p->onEnterFrame(nullptr);
        ++frames;
    }
    EXPECT_LT(p->tileData[18], 1);
    EXPECT_DOUBLE_EQ(p->scaleIncrement, 0.002);
    batches = 0;
    for (auto& c : p->outline->graphics->commands()) batches += platform::Graphics::isTiles(c);
    EXPECT_EQ(batches, 1u);  // cleared before each draw
}

}  // namespace
