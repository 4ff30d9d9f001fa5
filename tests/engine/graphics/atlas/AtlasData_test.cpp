/*
 * Checks how AtlasData gathers tiles as runs of numbers and turns them into Tiles commands on the
 * started scene's sprite. Most tests append tiles with prepareTileMatrix or prepareTile, read the
 * raw arrays while the sheet is still active, then call set_active(nullptr) to flush and read the
 * result through batches(). The active sheet, the pool of named sheets and the started scene are
 * static state shared by all sheets, so the order of activations decides what is drawn and when.
 * SceneBatchTest checks the same flushing when Scene::render drives it.
 */
#include "kestrune/engine/graphics/atlas/AtlasData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/platform/display/Tilesheet.h"
#include "support/GraphicsFixture.h"

namespace kestrune::graphics::atlas {
namespace {

using platform::Graphics;
using platform::Rectangle;
using platform::TileBatch;

// Starts a scene for each test, because a flush draws into the scene last passed to startScene.
class AtlasDataTest : public ::testing::Test, protected testing_support::GraphicsFixture {
protected:
    void SetUp() override {
        start(RenderMode::HARDWARE);
        scene = std::make_shared<Scene>();
        AtlasData::startScene(*scene);
    }
    void TearDown() override {
        scene.reset();
        stop();
    }
    // Creates an opaque white sheet with no name given, so each call makes a separate sheet under
    // a generated name.
    std::shared_ptr<AtlasData> sheet(int32_t w = 64, int32_t h = 32) {
        return AtlasData::create(std::make_shared<platform::BitmapData>(w, h, true, 0xFFFFFFFF));
    }
    // Copies the tile batches out in drawing order and skips commands of other kinds. Nothing is
    // cleared, so batches from earlier flushes into the same scene are still in the result.
    std::vector<TileBatch> batches() const {
        std::vector<TileBatch> out;
        for (const auto& c : scene->sprite->graphics->commands()) {
            if (auto* t = std::get_if<Graphics::Tiles>(&c)) out.push_back(t->batch);
        }
        return out;
    }

    std::shared_ptr<Scene> scene;
};

// A record is x, y, the four numbers of the source rectangle and the four matrix values, then red,
// green and blue if colour is on, then alpha if alpha is on. That gives 10, 10 + 1, 10 + 3 or 10 +
// 3 + 1 = 14 values. In the flags, switching colour off takes 4 from 60 and switching alpha off
// takes 8.
TEST_F(AtlasDataTest, RecordLayoutFollowsTheColourAndAlphaFlags) {
    struct Case {
        bool rgb, alpha;
        int32_t flags, length;
        std::vector<double> tail;  // the values after the 2 x 2 part
    } cases[] = {
        {true, true, 60, 14, {0.25, 0.5, 0.75, 0.4}},
        {false, true, 56, 11, {0.4}},
        {true, false, 52, 13, {0.25, 0.5, 0.75}},
        {false, false, 48, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // A new sheet per case starts from the default flags, but the scene stays the same for all
        // four.
        auto data = sheet();
        data->set_rgb(c.rgb);
        data->set_alpha(c.alpha);
        EXPECT_EQ(data->_renderFlags, c.flags);
        EXPECT_EQ(data->get_rgb(), c.rgb);
        EXPECT_EQ(data->get_alpha(), c.alpha);
        // The 0 after the rectangle leaves no trace in the record; the expected values run from
        // the position straight on to the rectangle.
        data->prepareTileMatrix(Rectangle(1, 2, 3, 4), 0, 10, 20, 1, 0.5, -0.5, 2, 0.25, 0.5, 0.75, 0.4,
                                false);
        // A wrong length must stop the test here, because the comparison below reads c.length
        // values from the array.
        ASSERT_EQ(data->_dataIndex, c.length);
        std::vector<double> expected{10, 20, 1, 2, 3, 4, 1, 0.5, -0.5, 2};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(std::vector<double>(data->_data.begin(), data->_data.begin() + c.length), expected);
        // A tile with smoothing given as false goes to the plain array alone; smooth tiles have
        // their own array and index.
        EXPECT_EQ(data->_smoothDataIndex, 0);
        AtlasData::set_active(nullptr);
        ASSERT_FALSE(batches().empty());
        // Batches of earlier cases are still in the scene, so only the last one belongs to this
        // case.
        EXPECT_EQ(batches().back().tileCount(), 1u);
        EXPECT_EQ(data->_dataIndex, 0);
    }
}

// With scales 2 and 3, the expected matrix is cos * 2, -sin * 3, sin * 2, cos * 3. At 90 degrees
// the cosine comes out near 6.1e-17, so the outer two values are about 1.2e-16 and 1.8e-16, well
// inside the tolerance of 1e-15.
TEST_F(AtlasDataTest, TileMatrixFromScaleAndAngle) {
    auto data = sheet();
    data->prepareTile(Rectangle(0, 0, 8, 8), 5, 6, 0, 2, 3, 90, 1, 1, 1, 1, false);
    EXPECT_NEAR(data->_data[6], 0, 1e-15);
    EXPECT_NE(data->_data[6], 0);  // cos 90 degrees is not exactly 0
    EXPECT_DOUBLE_EQ(data->_data[7], -3);
    EXPECT_DOUBLE_EQ(data->_data[8], 2);
    EXPECT_NEAR(data->_data[9], 0, 1e-15);
    data->prepareTile(Rectangle(0, 0, 8, 8), 5, 6, 0, 2, 3, 0, 1, 1, 1, 1, false);
    // The first tile is still pending, so the second record starts at 14 and its matrix at 14 + 6
    // = 20. A negative zero from the sine term would still compare equal to 0.
    EXPECT_EQ(std::vector<double>(data->_data.begin() + 20, data->_data.begin() + 24),
              (std::vector<double>{2, 0, 0, 3}));
}

// Drawing order across sheets is kept by flushing a sheet as soon as another one becomes active.
// A, B, A therefore gives three batches, not two, and a batch must not change when its sheet's
// array is reused.
TEST_F(AtlasDataTest, SheetsABAFlushInOrderWithTheirOwnCopies) {
    auto a = sheet(), b = sheet();
    a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 100, 0, 1, 0, 0, 1, 1, 1, 1, 1, false);
    a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 110, 0, 1, 0, 0, 1, 1, 1, 1, 1, false);
    EXPECT_TRUE(batches().empty());  // nothing drawn while A stays active
    // Making B active flushes the two pending tiles of A.
    b->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 200, 0, 1, 0, 0, 1, 1, 1, 1, 1, false);
    // A's second period writes over the start of its array again.
    a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 300, 0, 1, 0, 0, 1, 1, 1, 1, 1, false);
    // The last sheet has no successor to push it out, so its tiles need this explicit flush.
    AtlasData::set_active(nullptr);
    auto got = batches();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].texture, a->_tilesheet->get_bitmap());
    EXPECT_EQ(got[1].texture, b->_tilesheet->get_bitmap());
    EXPECT_EQ(got[2].texture, a->_tilesheet->get_bitmap());
    ASSERT_EQ(got[0].tileCount(), 2u);
    EXPECT_EQ(got[0].vertices[0].x, 100);
    // A tile takes four vertices, so index 4 is the first corner of the second tile.
    EXPECT_EQ(got[0].vertices[4].x, 110);
    EXPECT_EQ(got[1].vertices[0].x, 200);
    ASSERT_EQ(got[2].tileCount(), 1u);
    EXPECT_EQ(got[2].vertices[0].x, 300);
}

// Smooth and plain tiles of one sheet are appended in mixed order but drawn as two batches, plain
// first. The counts are 1 * 14 = 14 values in the plain array and 3 * 14 = 42 in the smooth one,
// the third smooth tile coming from the shared default.
TEST_F(AtlasDataTest, PlainBatchBeforeSmoothOneWithEachItsCount) {
    auto a = sheet();
    a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, true);
    a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 2, 0, 1, 0, 0, 1, 1, 1, 1, 1, false);
    a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 3, 0, 1, 0, 0, 1, 1, 1, 1, 1, true);
    Atlas::smooth = true;  // a tile that gives no smoothing takes the shared one
    a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 4, 0, 1, 0, 0, 1, 1, 1, 1, 1);
    EXPECT_EQ(a->_dataIndex, 14);
    EXPECT_EQ(a->_smoothDataIndex, 42);
    AtlasData::set_active(nullptr);
    auto got = batches();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].smooth);
    EXPECT_EQ(got[0].tileCount(), 1u);
    EXPECT_TRUE(got[1].smooth);
    EXPECT_EQ(got[1].tileCount(), 3u);
}

// Activating a sheet that is already active must leave its tiles pending. A flush here would split
// a run of tiles from one sheet into many batches.
TEST_F(AtlasDataTest, ReactivatingTheActiveSheetDoesNotFlush) {
    auto a = sheet();
    a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, false);
    AtlasData::set_active(a.get());
    EXPECT_EQ(a->_dataIndex, 14);
    EXPECT_TRUE(batches().empty());
}

// set_blend replaces the earlier blend bits instead of adding to them: multiply followed by screen
// reads back 0x40000, not 0x60000. A value that is not one of the modes, such as 5, clears the
// bits to 0 and leaves the layout part of the flags at 60.
TEST_F(AtlasDataTest, BlendBitsAcceptOnlyTheFourModes) {
    auto a = sheet();
    EXPECT_EQ(a->set_blend(AtlasData::BLEND_MULTIPLY), 0x20000);
    EXPECT_EQ(a->get_blend(), 0x20000);
    EXPECT_EQ(a->_renderFlags, 60 | 0x20000);
    EXPECT_EQ(a->set_blend(AtlasData::BLEND_SCREEN), 0x40000);
    EXPECT_EQ(a->get_blend(), 0x40000);
    EXPECT_EQ(a->set_blend(5), 0);
    EXPECT_EQ(a->get_blend(), 0);
    EXPECT_EQ(a->_renderFlags, 60);
    a->set_blend(AtlasData::BLEND_ADD);
    a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, false);
    AtlasData::set_active(nullptr);
    EXPECT_EQ(batches().at(0).blend, platform::TileBlend::ADD);
}

// Pending tiles are drawn with the layout and blend they were written for, whichever of the
// three changes next.
TEST_F(AtlasDataTest, ChangingTheLayoutWithPendingTilesFlushesThemFirst) {
    struct Case {
        const char* change;
        std::function<void(AtlasData&)> apply;
    } cases[] = {
        {"colour off", [](AtlasData& a) { a.set_rgb(false); }},
        {"alpha off", [](AtlasData& a) { a.set_alpha(false); }},
        {"blend", [](AtlasData& a) { a.set_blend(AtlasData::BLEND_ADD); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh scene per case lets the test expect exactly one batch.
        scene = std::make_shared<Scene>();
        AtlasData::startScene(*scene);
        auto a = sheet();
        a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 1, 0, 1, 0, 0, 1, 0.5, 0.5, 0.5, 0.25, false);
        c.apply(*a);
        // The setter alone must have caused the flush, as no set_active call has been made since
        // the tile was appended.
        ASSERT_EQ(batches().size(), 1u);
        // Read with the layout it was written in.
        EXPECT_FLOAT_EQ(batches()[0].vertices[0].r, 0.5f);
        // Once colour is off, alpha sits at index 10 of a record, where this tile holds red. A
        // flush after the change would read 0.5 here instead of 0.25.
        EXPECT_FLOAT_EQ(batches()[0].vertices[0].a, 0.25f);
        EXPECT_EQ(batches()[0].blend, platform::TileBlend::NORMAL);
        EXPECT_EQ(a->_dataIndex, 0);
        AtlasData::set_active(nullptr);
    }
}

// Unnamed sheets are numbered from 0, so this test relies on the counter being at its start.
// Lookup by name returns the pooled sheet, and makes one from an image only when the second
// argument asks for it.
TEST_F(AtlasDataTest, NamesPoolAndDuplicates) {
    auto first = sheet(), second = sheet();
    EXPECT_EQ(first->toString(), "bitmapData_0");
    EXPECT_EQ(second->toString(), "bitmapData_1");
    auto bd = std::make_shared<platform::BitmapData>(2, 2);
    auto named = AtlasData::create(bd, std::string("hero"));
    // The catch block checks the message as well as the type, which EXPECT_THROW would not do.
    try {
        AtlasData::create(bd, std::string("hero"));
        FAIL() << "duplicate accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "There should never be a duplicate AtlasData instance!");
    }
    EXPECT_EQ(AtlasData::getAtlasDataByName("hero"), named);

    assets["gfx/a.png"] = gradient(16, 8);
    EXPECT_EQ(AtlasData::getAtlasDataByName("gfx/a.png"), nullptr);  // without create
    auto made = AtlasData::getAtlasDataByName("gfx/a.png", true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width, 16);
    EXPECT_EQ(made->height, 8);
    EXPECT_EQ(AtlasData::getAtlasDataByName("gfx/a.png", true), made);
    EXPECT_EQ(AtlasData::getAtlasDataByName("gfx/none.png", true), nullptr);
    // A failed lookup must not leave an empty entry behind in the pool.
    EXPECT_EQ(AtlasData::_dataPool.count("gfx/none.png"), 0u);
}

TEST_F(AtlasDataTest, DestroyLeavesThePoolAndDropsPendingTiles) {
    assets["gfx/a.png"] = gradient(16, 8);
    auto a = AtlasData::getAtlasDataByName("gfx/a.png", true);
    // Holding the bitmap separately lets the test ask after destroy() whether it was disposed.
    auto cached = Kes::getBitmap("gfx/a.png");
    a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, false);
    a->destroy();
    EXPECT_EQ(AtlasData::active, nullptr);
    EXPECT_TRUE(cached->disposed());
    EXPECT_EQ(AtlasData::_dataPool.count("gfx/a.png"), 0u);
    // If the tile were still waiting, this flush would bring it into the scene.
    AtlasData::set_active(nullptr);
    EXPECT_TRUE(batches().empty());
    // The name is free again.
    EXPECT_NE(AtlasData::getAtlasDataByName("gfx/a.png", true), nullptr);
}

// Without a scene there is nowhere to draw, yet the flush still sets the index back to 0.
// Otherwise the old records would come out with the sheet's next batch.
TEST_F(AtlasDataTest, TilesAppendedWithoutAStartedSceneAreDropped) {
    AtlasData::initStatics();  // no scene started
    auto a = sheet();
    a->prepareTileMatrix(Rectangle(0, 0, 4, 4), 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, false);
    AtlasData::set_active(nullptr);
    EXPECT_EQ(a->_dataIndex, 0);
}

// Runs once per render mode, and builds its scene in the test body because Scene::render is what
// starts and flushes the batches here.
class SceneBatchTest : public ::testing::TestWithParam<RenderMode>,
                       protected testing_support::GraphicsFixture {
protected:
    void SetUp() override { start(GetParam()); }
    void TearDown() override { stop(); }
};

// A region source gives a hardware-path image in either render mode; its tiles reach the
// scene's drawing once per frame and never pile up between frames.
TEST_P(SceneBatchTest, EveryFrameStartsAfreshAndEndsFlushed) {
    auto data = AtlasData::create(gradient(8, 8));
    auto image = std::make_shared<Image>(ImageType::fromAtlasRegion(Atlas::loadImageAsRegion(data)));
    // Must hold in BUFFER mode too; an image that blits would leave no tile commands to count.
    ASSERT_FALSE(image->blit);
    auto scene = std::make_shared<Scene>();
    scene->addGraphic(image, 0, 10, 20);
    scene->addGraphic(std::make_shared<Image>(ImageType::fromAtlasRegion(Atlas::loadImageAsRegion(data))), 0,
                      30, 20);
    scene->updateLists();
    for (int frame = 0; frame < 3; ++frame) {
        scene->render();
        EXPECT_EQ(AtlasData::active, nullptr);
        EXPECT_EQ(data->_dataIndex, 0);
        const auto& commands = scene->sprite->graphics->commands();
        // One command in the second and third frames as well shows that the sprite's drawing is
        // emptied before each frame is drawn.
        ASSERT_EQ(commands.size(), 1u);
        const auto& batch = std::get<Graphics::Tiles>(commands[0]).batch;
        ASSERT_EQ(batch.tileCount(), 2u);
        EXPECT_EQ(batch.vertices[0].x, 10);
        EXPECT_EQ(batch.vertices[4].x, 30);
    }
    // Two tiles of 14 values need 28 places. More would mean that records were appended behind
    // those of an earlier frame.
    EXPECT_LE(data->_data.size(), 28u);
}

INSTANTIATE_TEST_SUITE_P(BothModes, SceneBatchTest,
                         ::testing::Values(RenderMode::BUFFER, RenderMode::HARDWARE), [](const auto& info) {
                             // Googletest puts this text into the test's name, so it must be
                             // unique for each mode and hold no spaces or punctuation.
                             return info.param == RenderMode::BUFFER ? "Buffer" : "Hardware";
                         });

}  // namespace
}  // namespace kestrune::graphics::atlas
