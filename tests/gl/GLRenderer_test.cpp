/*
 * Renders small stages through the GL renderer in a live GL context and judges the outcome by
 * pixels read back, by the texture cache's counters and by what a view's hook sees. A test fills
 * the fixture's stage with bitmaps or views, calls render() and compares at() with colours worked
 * out by hand. The renderer draws into the framebuffer bound at that moment and at() reads from
 * the bound one, so the binding is state the tests share with the renderer. The teardown then
 * demands that no GL error was reported.
 */
#include "kestrune/platform/gl/GLRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/OpenGLView.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/gl/GLCheck.h"
#include "support/GLContext.h"

using platform::Bitmap;
using platform::BitmapData;
using platform::OpenGLView;
using platform::Sprite;
using platform::Stage;
using platform::gl::TextureCache;

namespace {

constexpr int W = 40;
constexpr int H = 30;
// Red, green and blue differ, so a swapped channel fails the exact comparisons.
constexpr uint32_t STAGE = 0x203040;

std::shared_ptr<BitmapData> solid(int w, int h, uint32_t argb) {
    return std::make_shared<BitmapData>(w, h, true, argb);
}

// Compares red, green and blue one by one and ignores the top byte. The tolerance absorbs rounding
// in blending: 0x80007F and 0x7F0080 differ by 1 in two channels and pass.
bool near(uint32_t a, uint32_t b, int tolerance = 2) {
    for (int shift : {16, 8, 0}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}

class GLRendererTest : public ::testing::Test {
protected:
    GLContext gl{W, H};
    // Declared after the context, so it is built after it and destroyed before it.
    platform::gl::GLRenderer renderer;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(W, H, STAGE);

    void render() { renderer.render(*stage, W, H); }
    // y counts from the top, as on the stage, while GL counts rows from the bottom; H is passed
    // for that conversion.
    uint32_t at(int x, int y) const { return rgb(readPixel(x, y, H)); }
    // Appends above the children already there, so the order of calls is the stacking order.
    std::shared_ptr<Bitmap> addBitmap(std::shared_ptr<BitmapData> data, double x, double y) {
        auto b = std::make_shared<Bitmap>(std::move(data));
        b->x = x;
        b->y = y;
        stage->addChild(b);
        return b;
    }
    void TearDown() override { EXPECT_EQ(platform::gl::reportedErrors(), 0); }
};

TEST_F(GLRendererTest, ClearsTheWholeViewportToTheStageColourWhateverStateWasLeft) {
    // Earlier GL code left a scissor box, a tiny viewport and a colour mask behind.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glViewport(0, 0, 1, 1);
    // With red masked, a clear would leave the stage's red of 0x20 unwritten; the scissor box
    // above would confine it to one corner pixel.
    glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
    render();
    for (auto [x, y] : {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}, {W / 2, H / 2}}) {
        EXPECT_EQ(at(x, y), STAGE) << x << "," << y;
    }
    stage->set_color(0xFF8800);
    render();
    EXPECT_EQ(at(W / 2, H / 2), 0xFF8800u);
}

TEST_F(GLRendererTest, DrawsABitmapAtItsWorldPositionWithItsPixels) {
    auto data = std::make_shared<BitmapData>(3, 2, false, 0xFF000000);
    // Six different colours, so a mirrored or flipped picture cannot match.
    const uint32_t colours[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFF00, 0x00FFFF, 0xFF00FF}};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) data->setPixel(i, j, colours[j][i]);

    struct Case {
        double parentX, parentY, x, y, scaleX, scaleY;
    };
    // Offsets of parent and child add up: the last case lands at 20 - 1 = 19, 20 - 2 = 18. In the
    // second, source pixel (1,1) covers x 4 to 5 and y 6 to 8.
    for (const Case& c : {Case{10, 5, 3, 4, 1, 1}, Case{0, 0, 2, 3, 2, 3}, Case{20, 20, -1, -2, 4, 1}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.parentX + c.x << "," << c.parentY + c.y << " scale "
                                        << c.scaleX << "x" << c.scaleY);
        // The previous case's picture would otherwise still cover pixels that must show the stage.
        stage->removeChildren();
        auto parent = std::make_shared<Sprite>();
        parent->x = c.parentX;
        parent->y = c.parentY;
        stage->addChild(parent);
        auto b = std::make_shared<Bitmap>(data);
        b->x = c.x;
        b->y = c.y;
        b->scaleX = c.scaleX;
        b->scaleY = c.scaleY;
        parent->addChild(b);
        render();

        const int ox = int(c.parentX + c.x), oy = int(c.parentY + c.y);
        const int sx = int(c.scaleX), sy = int(c.scaleY);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < sx; ++k)
                    for (int l = 0; l < sy; ++l) {
                        ASSERT_EQ(at(ox + i * sx + k, oy + j * sy + l), colours[j][i])
                            << "source pixel " << i << "," << j;
                    }
        // The first pixels right of and below the scaled picture: a quad one pixel too large shows
        // here.
        EXPECT_EQ(at(ox + 3 * sx, oy), STAGE);
        EXPECT_EQ(at(ox, oy + 2 * sy), STAGE);
        if (ox > 0) {
            EXPECT_EQ(at(ox - 1, oy), STAGE);
        }
        if (oy > 0) {
            EXPECT_EQ(at(ox, oy - 1), STAGE);
        }
    }
}

TEST_F(GLRendererTest, BlendsStraightAlphaPixelsAndObjectAlphaOverWhatIsBelow) {
    stage->set_color(0x0000FF);
    addBitmap(solid(4, 4, 0x80FF0000), 0, 0);  // half-transparent red pixels

    auto parent = std::make_shared<Sprite>();
    parent->alpha = 0.5;
    stage->addChild(parent);
    auto green = std::make_shared<Bitmap>(solid(4, 4, 0xFF00FF00));
    green->x = 10;
    green->alpha = 0.5;
    parent->addChild(green);
    render();

    // 0x80 is 128 of 255, so red becomes 128 and 127 of the blue remains.
    EXPECT_TRUE(near(at(1, 1), 0x80007F)) << std::hex << at(1, 1);
    // The alphas of parent and child multiply: green is 255 * 0.25 = 64 (0x40) and blue keeps 191
    // (0xBF).
    EXPECT_TRUE(near(at(11, 1), 0x0040BF)) << std::hex << at(11, 1);  // a quarter of green
}

TEST_F(GLRendererTest, UploadsABitmapAgainOnlyWhenItChangesAndForgetsItWhenDisposed) {
    auto data = solid(2, 2, 0xFFFF0000);
    addBitmap(data, 5, 5);
    render();
    render();
    EXPECT_EQ(renderer.textures().uploads(), 1);
    EXPECT_EQ(at(6, 6), 0xFF0000u);

    // Writing a pixel has to make the cached texture stale, or the next frame would still show red
    // at (6, 6).
    data->setPixel32(1, 1, 0xFF00FF00);
    render();
    EXPECT_EQ(renderer.textures().uploads(), 2);
    EXPECT_EQ(at(6, 6), 0x00FF00u);
    EXPECT_EQ(at(5, 5), 0xFF0000u);

    // The bitmap stays on the stage, but without pixels it draws nothing and its cache entry goes.
    data->dispose();
    render();
    EXPECT_EQ(at(5, 5), STAGE);
    EXPECT_EQ(renderer.textures().size(), 0u);
}

TEST_F(GLRendererTest, ReleasesTexturesOfBitmapsThatAreGone) {
    auto b = addBitmap(solid(2, 2, 0xFFFF0000), 0, 0);
    render();
    EXPECT_EQ(renderer.textures().size(), 1u);
    stage->removeChild(b);
    // The stage and this pointer both hold the bitmap, which holds the pixel data; both must let
    // go before the data can die.
    b.reset();
    render();
    EXPECT_EQ(renderer.textures().size(), 0u);
}

// A large picture uploaded once leaves no upload buffer behind; one uploaded every frame keeps
// its buffer rather than asking for it again each frame.
TEST_F(GLRendererTest, KeepsALargeUploadBufferOnlyWhileUploadsUseIt) {
    auto big = solid(1200, 1200, 0xFFFF0000);  // 5.8 MB of upload
    addBitmap(big, 0, 0);
    render();
    EXPECT_GT(renderer.textures().scratchBytes(), TextureCache::KEPT_SCRATCH_BYTES);
    big->setPixel32(0, 0, 0xFF00FF00);
    render();
    EXPECT_GT(renderer.textures().scratchBytes(), TextureCache::KEPT_SCRATCH_BYTES) << "dropped while in use";
    render();  // nothing changed: no upload
    EXPECT_EQ(renderer.textures().scratchBytes(), 0u);
    // The texture outlives the upload buffer, so the picture still draws without a new upload.
    EXPECT_EQ(at(10, 10), 0xFF0000u);
    big->setPixel32(10, 10, 0xFF0000FF);
    render();
    EXPECT_EQ(at(10, 10), 0x0000FFu) << "the buffer comes back when needed";
}

TEST_F(GLRendererTest, DrawsIntoTheFramebufferThatIsBoundWhenItRuns) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    // The window is painted black first, so that a stray draw into it would show in the last two
    // checks.
    glClear(GL_COLOR_BUFFER_BIT);

    Framebuffer target(W, H);
    ASSERT_TRUE(target.complete());
    addBitmap(solid(3, 3, 0xFFFFFFFF), 7, 8);
    target.bind();
    render();

    EXPECT_EQ(at(0, 0), STAGE);
    EXPECT_EQ(at(8, 9), 0xFFFFFFu);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(at(0, 0), 0x000000u) << "the window's framebuffer was drawn into";
    EXPECT_EQ(at(8, 9), 0x000000u);
}

TEST_F(GLRendererTest, CallsAViewsHookBetweenTheChildrenBelowAndAboveIt) {
    addBitmap(solid(20, 10, 0xFFFF0000), 0, 0);  // red below

    auto view = std::make_shared<OpenGLView>();
    std::vector<uint32_t> seen;
    platform::Rectangle given;
    view->render = [&](const platform::Rectangle& r) {
        given = r;
        // Reading inside the hook means that the quads below the view must have been submitted
        // already, not be waiting in a batch.
        seen.push_back(at(2, 2));   // red is there already
        seen.push_back(at(17, 2));  // blue is not there yet
        // Draw green over x 10..19 and leave a mess of state behind.
        glEnable(GL_SCISSOR_TEST);
        // Scissor rows count from the bottom: H - 10 = 20 selects rows 20 to 29, the top ten of
        // the picture.
        glScissor(10, H - 10, 10, 10);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glViewport(0, 0, 2, 2);
        glUseProgram(0);
        glDisable(GL_BLEND);
        GLuint junk = 0;
        glGenBuffers(1, &junk);
        glBindBuffer(GL_ARRAY_BUFFER, junk);
        glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
        glActiveTexture(GL_TEXTURE1);
        // Deleting the bound buffer resets the binding to 0, so the renderer must bind its own
        // again before it draws blue.
        glDeleteBuffers(1, &junk);
    };
    stage->addChild(view);
    auto blue = addBitmap(solid(10, 10, 0x800000FF), 15, 0);  // half-transparent blue above
    render();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], 0xFF0000u);
    EXPECT_EQ(seen[1], 0xFF0000u);
    EXPECT_EQ(given.width, W);
    EXPECT_EQ(given.height, H);
    EXPECT_EQ(at(2, 2), 0xFF0000u);
    EXPECT_EQ(at(12, 2), 0x00FF00u);
    // Blue was blended over the hook's green, with the renderer's blending and viewport back.
    EXPECT_TRUE(near(at(17, 2), 0x007F80)) << std::hex << at(17, 2);
    // Here blue lies over the bare stage: 0x20 and 0x30 are halved to 0x10 and 0x18, and blue is
    // 64 / 2 + 128 = 160 (0xA0).
    EXPECT_TRUE(near(at(22, 8), 0x1018A0)) << std::hex << at(22, 8);
    EXPECT_TRUE(near(at(22, 12), STAGE));
}

TEST_F(GLRendererTest, ObjectsAboveAViewGoWhereItsHookLeftTheFramebuffer) {
    Framebuffer capture(W, H);
    ASSERT_TRUE(capture.complete());
    addBitmap(solid(5, 5, 0xFFFF0000), 0, 0);
    auto view = std::make_shared<OpenGLView>();
    view->render = [](const platform::Rectangle&) {
        // The renderer must not put the earlier framebuffer back after the hook: blue is expected
        // here, in the window.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    stage->addChild(view);
    addBitmap(solid(5, 5, 0xFF0000FF), 10, 0);

    capture.bind();
    render();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(at(12, 2), 0x0000FFu);
    EXPECT_EQ(at(2, 2), 0x000000u);
    capture.bind();
    EXPECT_EQ(at(2, 2), 0xFF0000u);
    EXPECT_EQ(at(12, 2), STAGE);
}

TEST_F(GLRendererTest, DrawsMoreBitmapsThanSixteenBitIndicesReachInOneBatch) {
    auto red = solid(1, 1, 0xFFFF0000);
    // 16384 quads of four vertices use up the 65536 values of a 16-bit index; 16400 quads need
    // 65600. They share one picture, so no change of texture has to split them.
    for (int i = 0; i < 16400; ++i) addBitmap(red, i % 4, 0);
    addBitmap(solid(1, 1, 0xFF00FF00), 30, 20);
    render();
    EXPECT_EQ(at(3, 0), 0xFF0000u);
    EXPECT_EQ(at(30, 20), 0x00FF00u);
    EXPECT_EQ(at(0, 20), STAGE);
}

}  // namespace
