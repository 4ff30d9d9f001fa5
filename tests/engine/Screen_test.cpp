/*
 * Checks how a Screen scales, rotates, offsets and shakes the picture, and how it manages its two
 * draw buffers. The fixture builds a stage and an engine, then takes the screen from Kes::screen;
 * each of its tests runs once in buffer mode and once in hardware mode, where there are no
 * bitmaps. Setters change the matrix at once, while a new size waits behind needsResize until a
 * resize. Much of the state is static, so the order of setup and teardown matters.
 */
#include "kestrune/engine/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/platform/app/Lib.h"
#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/runtime/GeneralRandom.h"

namespace kestrune {
namespace {

using platform::Lib;

// A 1280 x 960 window showing a 640 x 480 engine.
class ScreenTest : public ::testing::TestWithParam<RenderMode> {
protected:
    // The stage has to exist and carry the current root before the engine is created, because the
    // scale of 2 comes from comparing the 1280 x 960 stage with the engine's 640 x 480.
    void SetUp() override {
        Kes::initStatics();
        stage = std::make_shared<platform::Stage>(1280, 960, 0x333333);
        Lib::setStage(stage);
        stage->addChild(Lib::get_current());
        engine = Engine::create<Engine>(640, 480, 60, false, GetParam());
        screen = Kes::screen;
    }
    // Clears the static state that the next test would otherwise inherit. The random source
    // matters most: the shake test installs one that refers to its own local variables, which are
    // gone once its body ends.
    void TearDown() override {
        Lib::reset();
        screen.reset();
        engine.reset();
        Kes::initStatics();
        stage.reset();
        platform::Stage::shouldRotateInterface() = nullptr;
        platform::GeneralRandom::setSource({});
        graphics::atlas::Atlas::smooth = false;
    }
    bool buffer() const { return GetParam() == RenderMode::BUFFER; }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<Engine> engine;
    std::shared_ptr<Screen> screen;
};

INSTANTIATE_TEST_SUITE_P(BothModes, ScreenTest, ::testing::Values(RenderMode::BUFFER, RenderMode::HARDWARE),
                         [](const auto& info) {
                             return info.param == RenderMode::BUFFER ? "Buffer" : "Hardware";
                         });

TEST_P(ScreenTest, FullScaleAtTwiceTheLogicalSize) {
    EXPECT_DOUBLE_EQ(screen->scaleX, 2);
    EXPECT_DOUBLE_EQ(screen->scaleY, 2);
    EXPECT_DOUBLE_EQ(screen->fullScaleX, 2);
    EXPECT_DOUBLE_EQ(screen->fullScaleY, 2);
    EXPECT_EQ(Kes::width, 640);
    EXPECT_EQ(Kes::height, 480);
    EXPECT_EQ(screen->width, 640);
    EXPECT_EQ(screen->height, 480);
    EXPECT_FALSE(screen->needsResize);
    EXPECT_EQ(screen->_matrix->a, 2);
    EXPECT_EQ(screen->_matrix->d, 2);
    if (buffer()) {
        ASSERT_EQ(screen->_bitmap.size(), 2u);
        // The buffers keep the logical size and are not doubled; the enlargement comes from the
        // transform when they are shown.
        for (auto& b : screen->_bitmap) {
            EXPECT_EQ(b->bitmapData->get_width(), 640);
            EXPECT_EQ(b->bitmapData->get_height(), 480);
            EXPECT_TRUE(b->bitmapData->get_transparent());
            EXPECT_EQ(b->get_parent(), screen->_sprite.get());
        }
        EXPECT_TRUE(screen->_bitmap[0]->visible);
        EXPECT_FALSE(screen->_bitmap[1]->visible);
        EXPECT_EQ(Kes::buffer, screen->_bitmap[0]->bitmapData);
        EXPECT_EQ(screen->_sprite->get_parent(), engine.get());
    } else {
        EXPECT_TRUE(screen->_bitmap.empty());
        EXPECT_EQ(Kes::buffer, nullptr);
        EXPECT_EQ(screen->_sprite->get_parent(), nullptr);
    }
}

TEST_P(ScreenTest, ScaleSettersActOnlyOnChange) {
    screen->set_scale(1.5);
    screen->needsResize = false;
    // The full scale is the product of both factors: 4 * 1.5 = 6. The flag was cleared by hand
    // just before, so only this setter can have raised it.
    EXPECT_EQ(screen->set_scaleX(4), 4);
    EXPECT_DOUBLE_EQ(screen->fullScaleX, 6);
    EXPECT_TRUE(screen->needsResize);
    screen->needsResize = false;
    screen->set_scaleX(4);
    EXPECT_FALSE(screen->needsResize);

    EXPECT_EQ(screen->set_angle(90), 90);
    // The angle is kept in radians with its sign turned, and the getter converts it back to the
    // degrees that were set.
    EXPECT_DOUBLE_EQ(screen->_angle, -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(screen->get_angle(), 90);
}

TEST_P(ScreenTest, TransformScalesAndRotatesAboutTheOrigin) {
    struct Case {
        double scale;
        int32_t ox, oy, x, y;
        double angle;
        platform::Matrix want;
    };
    // The engine gives a full scale of 2; scale multiplies it.
    const Case cases[] = {
        {1, 10, 20, 5, 0, 0, {2, 0, 0, 2, 5, 0}},
        {0.5, 0, 0, 0, 0, 90, {0, -1, 1, 0, 0, 0}},       // logical (1, 0) shows up at (0, -1)
        {0.5, 10, 20, 0, 0, 90, {0, -1, 1, 0, -10, 30}},  // the origin stays in place
        {0.5, 10, 20, 3, 4, 90, {0, -1, 1, 0, -7, 34}},
    };
    for (const auto& c : cases) {
        // The screen carries over from row to row, so each row has to set every value the matrix
        // depends on.
        screen->set_scale(c.scale);
        screen->set_originX(c.ox);
        screen->set_originY(c.oy);
        screen->set_x(c.x);
        screen->set_y(c.y);
        screen->set_angle(c.angle);
        const platform::Matrix& m = *screen->_matrix;
        // The sine and cosine of a right angle are not exact in floating point, hence the
        // tolerance.
        EXPECT_NEAR(m.a, c.want.a, 1e-12);
        EXPECT_NEAR(m.b, c.want.b, 1e-12);
        EXPECT_NEAR(m.c, c.want.c, 1e-12);
        EXPECT_NEAR(m.d, c.want.d, 1e-12);
        EXPECT_NEAR(m.tx, c.want.tx, 1e-12);
        EXPECT_NEAR(m.ty, c.want.ty, 1e-12);
        EXPECT_EQ(engine->x, c.x);  // the offset also moves the engine sprite
        EXPECT_EQ(engine->y, c.y);
    }
}

TEST_P(ScreenTest, MouseInLogicalPixels) {
    struct Case {
        double scale;
        int32_t x, y;
        double angle;
        double mouseX, mouseY;
        int32_t wantX, wantY;
    };
    // The matrix is undone and the result truncated: 101 / 2 = 50.5 gives 50, and in the second
    // row (111 - 10) / 2 gives the same. At 90 degrees logical x is -mouseY / 2 = 10.3 and logical
    // y is mouseX / 2 = -0.2, which gives 10 and 0.
    const Case cases[] = {
        {1, 0, 0, 0, 101, 41, 50, 20},
        {1, 10, 6, 0, 111, 47, 50, 20},  // the offset is taken off once, as the picture moves once
        {1, 0, 0, 0, -3, 0, -1, 0},      // truncated toward zero
        {1, 0, 0, 90, -0.4, -20.6, 10, 0},
        {0.5, 0, 0, 0, 101, 41, 101, 41},
    };
    for (const auto& c : cases) {
        screen->set_scale(c.scale);
        screen->set_x(c.x);
        screen->set_y(c.y);
        screen->set_angle(c.angle);
        stage->setMousePosition(c.mouseX, c.mouseY);
        EXPECT_EQ(screen->get_mouseX(), c.wantX) << "mouse " << c.mouseX << ", " << c.mouseY;
        EXPECT_EQ(screen->get_mouseY(), c.wantY) << "mouse " << c.mouseX << ", " << c.mouseY;
    }
}

TEST_P(ScreenTest, DoubleBufferSwapsEachFrame) {
    if (!buffer()) {
        // Hardware mode has no buffers to exchange, so swap, redraw and resize must leave a
        // foreign Kes::buffer in place. Resize still takes over the new width and clears its flag.
        auto sentinel = std::make_shared<platform::BitmapData>(1, 1);
        Kes::buffer = sentinel;
        screen->swap();
        screen->redraw();
        screen->needsResize = true;
        Kes::width = 320;
        screen->resize();
        EXPECT_EQ(Kes::buffer, sentinel);
        EXPECT_EQ(screen->width, 320);
        EXPECT_FALSE(screen->needsResize);
        return;
    }
    auto& bm = screen->_bitmap;
    for (int frame = 1; frame <= 3; ++frame) {
        // This paints the buffer on show, which is drawn to again two renders later. The red from
        // frame 1 therefore sits in the buffer that frame 2 must clear.
        Kes::buffer->fillRect(Kes::buffer->get_rect(), 0xFFFF0000);  // leftovers of an older frame
        engine->render();
        // Buffer 0 is current at the start and render swaps before drawing, so frames 1, 2 and 3
        // use buffers 1, 0 and 1.
        int32_t drawn = frame % 2;
        EXPECT_EQ(screen->_current, drawn) << "frame " << frame;
        EXPECT_EQ(Kes::buffer, bm[drawn]->bitmapData);
        EXPECT_TRUE(bm[drawn]->visible);
        EXPECT_FALSE(bm[1 - drawn]->visible);
        // Cleared to the stage colour as it is, alpha 0.
        EXPECT_EQ(Kes::buffer->getPixel32(639, 479), 0x00333333u) << "frame " << frame;
    }
}

class RecordingRenderer : public platform::Renderer {
public:
    struct Drawn {
        // Borrowed pointer, used only to compare identity while the screen still holds the bitmap.
        platform::Bitmap* bitmap;
        platform::Matrix world;
    };
    std::vector<Drawn> bitmaps;
    void drawBitmap(platform::Bitmap& b, const platform::RenderState& s) override {
        bitmaps.push_back({&b, s.world});
    }
};

TEST_P(ScreenTest, BufferIsShownScaledAndOffsetOnce) {
    screen->set_x(7);
    screen->set_y(3);
    engine->render();
    RecordingRenderer r;
    stage->renderTree(r, platform::RenderState{});
    if (!buffer()) {
        EXPECT_TRUE(r.bitmaps.empty());
        return;
    }
    ASSERT_EQ(r.bitmaps.size(), 1u);
    EXPECT_EQ(r.bitmaps[0].bitmap, screen->_bitmap[screen->_current].get());
    // Both the engine sprite and _matrix carry the offset, so applying the two together would give
    // 14 and 6. Only one bitmap is recorded because the other is invisible.
    EXPECT_EQ(r.bitmaps[0].world, platform::Matrix(2, 0, 0, 2, 7, 3));
}

TEST_P(ScreenTest, CaptureCopiesTheLastFrame) {
    if (!buffer()) {
        try {
            screen->capture();
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Screen.capture only supported with buffer rendering");
        }
        return;
    }
    engine->render();
    // The pixel is set after render, as render clears the buffer it draws to. Changing it again
    // after the capture shows that the image owns a copy.
    Kes::buffer->setPixel32(5, 6, 0xFF00FF00);
    auto shot = screen->capture();
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->blit);
    EXPECT_NE(shot->_source, Kes::buffer);
    Kes::buffer->setPixel32(5, 6, 0xFF0000FF);
    EXPECT_EQ(shot->_source->getPixel32(5, 6), 0xFF00FF00u);
    EXPECT_EQ(shot->_buffer->getPixel32(5, 6), 0xFF00FF00u);
    EXPECT_EQ(shot->get_width(), 640);
    EXPECT_EQ(shot->get_height(), 480);
}

TEST_P(ScreenTest, ShakeMovesWithinTheMagnitudeAndRestores) {
    screen->shake(3, 0.5);
    screen->shake(5, 0.2);  // shorter: keeps the time left, takes the magnitude
    EXPECT_EQ(screen->_shakeMagnitude, 5);
    EXPECT_DOUBLE_EQ(screen->_shakeTime, 0.5);
    // Ends the first shake, and the update settles the position, so the resting place set next is
    // not mixed with a leftover displacement.
    screen->shakeStop();
    screen->update();

    screen->set_x(20);
    screen->set_y(10);
    // Magnitude 3 allows the 7 offsets from -3 to 3, so each draw is reduced to 0..6 and lowered
    // by 3, x before y. The first pair 0, 6 gives -3 and +3, hence 17 and 13. Offsets count from
    // the resting place (20, 10), not from the last position.
    std::vector<uint32_t> draws{0, 6, 13, 2, 4, 11};  // below(7): 0, 6, 6, 2, 4, 4
    size_t next = 0;
    platform::GeneralRandom::setSource([&] { return draws[next++ % draws.size()]; });
    Kes::elapsed = 0.1;
    screen->shake(3, 0.25);
    screen->update();
    EXPECT_EQ(screen->x, 17);
    EXPECT_EQ(screen->y, 13);
    EXPECT_EQ(engine->x, 17);
    screen->update();
    EXPECT_EQ(screen->x, 23);
    EXPECT_EQ(screen->y, 9);
    screen->update();
    EXPECT_EQ(screen->x, 21);
    EXPECT_EQ(screen->y, 11);
    // Three steps of 0.1 use up 0.25 and the time stops at 0, yet this update still displaced the
    // screen. The next one restores it without drawing a number, so six draws remain the total.
    EXPECT_EQ(screen->_shakeTime, 0);
    screen->update();
    EXPECT_EQ(screen->x, 20);
    EXPECT_EQ(screen->y, 10);
    EXPECT_EQ(engine->x, 20);
    EXPECT_EQ(next, 6u);

    screen->shake(-4, 1);  // no amplitude: nothing moves
    screen->update();
    EXPECT_EQ(screen->x, 20);
    EXPECT_EQ(screen->y, 10);
}

TEST_P(ScreenTest, SmoothingSurvivesResize) {
    EXPECT_FALSE(screen->get_smoothing());
    EXPECT_TRUE(screen->set_smoothing(true));
    EXPECT_TRUE(screen->get_smoothing());
    Kes::resize(1280, 960);
    EXPECT_TRUE(screen->get_smoothing());
    // Buffer mode keeps smoothing on each bitmap, so a resize has to carry it over. Hardware mode
    // has no bitmaps and uses the shared atlas flag instead.
    if (buffer()) {
        for (auto& b : screen->_bitmap) EXPECT_TRUE(b->smoothing);
        EXPECT_FALSE(graphics::atlas::Atlas::smooth);
    } else {
        EXPECT_TRUE(graphics::atlas::Atlas::smooth);
    }
}

TEST_P(ScreenTest, ScaleBeyondTheWindowKeepsDrawableBuffers) {
    screen->set_scale(5000);
    engine->render();  // resizes: the logical size becomes 0 x 0
    EXPECT_EQ(Kes::width, 0);
    EXPECT_EQ(screen->width, 0);
    if (buffer()) {
        ASSERT_EQ(screen->_bitmap.size(), 2u);
        // The logical size may fall to 0, but a buffer keeps at least one pixel so that there is
        // still something to draw on.
        EXPECT_EQ(Kes::buffer->get_width(), 1);
    }
}

TEST(ScreenWithoutResize, BufferModeBeforeTheFirstResize) {
    Kes::initStatics();
    // No engine sets the mode here, so it is chosen by hand; the closing initStatics resets the
    // shared state for later tests.
    Kes::renderMode = RenderMode::BUFFER;
    Screen s;
    EXPECT_TRUE(s._matrix->isIdentity());
    EXPECT_FALSE(s.needsResize);
    EXPECT_FALSE(s.get_smoothing());
    // There is no bitmap yet to hold the setting, so the screen has to remember it by itself.
    s.set_smoothing(true);
    EXPECT_TRUE(s.get_smoothing());
    EXPECT_EQ(s.capture(), nullptr);
    // With no buffers these calls must do nothing; a swap that still flipped the index would leave
    // _current at 1.
    s.swap();
    s.redraw();
    s.refresh();
    EXPECT_EQ(s._current, 0);
    Kes::initStatics();
}

}  // namespace
}  // namespace kestrune
