// Debug drawing in a window at full scale 2: the shapes and texts that Draw puts on its own
// sprite in HARDWARE mode land in the window where the BUFFER path's screen bitmap shows them,
// and on the hardware tiles they outline when the screen is turned.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/Text.h"
#include "kestrune/engine/utils/Draw.h"
#include "kestrune/platform/gl/GLCheck.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "support/GLContext.h"
#include "support/HeadlessStage.h"
#include "support/PixelFontAssets.h"

using kestrune::Kes;
using kestrune::RenderMode;
using kestrune::utils::Draw;

namespace {

constexpr int W = 128;  // window pixels; the logical screen is half of it each way
constexpr int H = 96;

constexpr uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, YELLOW = 0xFFFF00, MAGENTA = 0xFF00FF,
                   WHITE = 0xFFFFFF;

class DrawingScene : public kestrune::Scene {
public:
    void render() override {
        kestrune::Scene::render();
        Draw::rect(4, 4, 10, 6, RED);
        Draw::rectPlus(20, 4, 12, 8, GREEN, 1, false, 2);
        Draw::circlePlus(46, 10, 6, BLUE);
        Draw::linePlus(4, 20, 30, 20, YELLOW, 1, 2);
        Draw::curve(36, 22, 48, 40, 60, 22, 2, MAGENTA);
        kestrune::graphics::TextOptions o;
        o.size = 8;
        o.color = WHITE;
        Draw::text("HI", 6, 30, &o);
    }
};

struct Box {
    int left = W, top = H, right = -1, bottom = -1;  // inclusive
};

// An image tile and, drawn over it, the outline of its rectangle.
class OutlinedTileScene : public kestrune::Scene {
public:
    void begin() override { addGraphic(kestrune::graphics::Image::createRect(16, 10, GREEN), 0, 30, 20); }
    void render() override {
        kestrune::Scene::render();
        Draw::rectPlus(30, 20, 16, 10, RED, 1, false, 1);
    }
};

// The window picture after two frames of the scene, as the box of each colour's pure pixels
// (anti-aliased edges are left out).
std::map<uint32_t, Box> drawnBoxes(RenderMode mode, const std::function<void(kestrune::Screen&)>& setUp,
                                   const std::function<std::shared_ptr<kestrune::Scene>()>& makeScene) {
    testing_support::HeadlessStage host(W, H);
    testing_support::PixelFontAssets::install();
    auto engine = kestrune::Engine::create<kestrune::Engine>(0, 0, 60.0, false, mode);
    setUp(*Kes::screen);
    Kes::set_scene(makeScene());
    platform::gl::GLRenderer renderer;
    host.frame(16);
    host.frame(16);
    renderer.render(*host.stage, W, H);

    std::vector<uint8_t> raw(size_t(W) * H * 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::map<uint32_t, Box> boxes;
    for (int row = 0; row < H; ++row) {
        for (int x = 0; x < W; ++x) {
            const uint8_t* p = &raw[(size_t(row) * W + x) * 4];
            const uint32_t c = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            const int y = H - 1 - row;
            Box& b = boxes[c];
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    }
    EXPECT_EQ(platform::gl::reportedErrors(), 0);
    platform::Lib::get_current()->removeChild(engine);
    testing_support::PixelFontAssets::remove();
    return boxes;
}

TEST(DrawFullScale, HardwareShapesAndTextsLandWhereTheBufferPathShowsThem) {
    ASSERT_NE(std::getenv("KESTRUNE_SOURCE"), nullptr);
    GLContext gl{W, H};
    auto scaled = [](kestrune::Screen& s) { s.set_scale(2); };
    auto scene = [] { return std::make_shared<DrawingScene>(); };
    const std::map<uint32_t, Box> buffer = drawnBoxes(RenderMode::BUFFER, scaled, scene);
    const std::map<uint32_t, Box> hardware = drawnBoxes(RenderMode::HARDWARE, scaled, scene);

    // The BUFFER picture is the logical one scaled by 2: the red box spans logical 4..13 x 4..9.
    ASSERT_TRUE(buffer.count(RED));
    EXPECT_EQ(buffer.at(RED).left, 8);
    EXPECT_EQ(buffer.at(RED).top, 8);
    EXPECT_EQ(buffer.at(RED).right, 27);
    EXPECT_EQ(buffer.at(RED).bottom, 19);

    // The paths rasterise edges and pens apart (a pen that does not scale is thinner in HARDWARE
    // mode), so the boxes agree to a window pixel or two; at full scale 1 they were half as far.
    for (uint32_t color : {RED, GREEN, BLUE, YELLOW, MAGENTA, WHITE}) {
        SCOPED_TRACE(testing::Message() << std::hex << color);
        ASSERT_TRUE(buffer.count(color));
        ASSERT_TRUE(hardware.count(color));
        const Box& b = buffer.at(color);
        const Box& h = hardware.at(color);
        EXPECT_NEAR(h.left, b.left, 2);
        EXPECT_NEAR(h.top, b.top, 2);
        EXPECT_NEAR(h.right, b.right, 2);
        EXPECT_NEAR(h.bottom, b.bottom, 2);
    }
}

// Hardware tiles take the screen's full scale and offset but not its rotation: the outline of a
// tile drawn in HARDWARE mode stays on the tile when the screen is turned.
TEST(DrawFullScale, HardwareOutlinesStayOnTheTilesTheyOutlineWhenTheScreenTurns) {
    ASSERT_NE(std::getenv("KESTRUNE_SOURCE"), nullptr);
    GLContext gl{W, H};
    const std::map<uint32_t, Box> boxes = drawnBoxes(
        RenderMode::HARDWARE,
        [](kestrune::Screen& s) {
            s.set_scale(2);
            s.set_originX(8);
            s.set_originY(4);
            s.set_x(6);
            s.set_angle(30);
        },
        [] { return std::make_shared<OutlinedTileScene>(); });
    ASSERT_TRUE(boxes.count(GREEN));
    ASSERT_TRUE(boxes.count(RED));
    // The tile: logical 30..45 x 20..29, at full scale 2 and 6 pixels to the right.
    const Box& tile = boxes.at(GREEN);
    EXPECT_NEAR(tile.left, 66, 1);
    EXPECT_NEAR(tile.top, 40, 1);
    // The outline's pen lies over the tile's edges, so its box is the tile's to two pixels.
    const Box& outline = boxes.at(RED);
    EXPECT_NEAR(outline.left, tile.left, 2);
    EXPECT_NEAR(outline.top, tile.top, 2);
    EXPECT_NEAR(outline.right, tile.right, 2);
    EXPECT_NEAR(outline.bottom, tile.bottom, 2);
}

}  // namespace
