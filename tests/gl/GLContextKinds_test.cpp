// The two kinds of GL context the program runs on: OpenGL ES 2.0, and desktop OpenGL 2.1 where
// the driver offers no ES context. The same scene drawn on each gives the same pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/display/Tilesheet.h"
#include "kestrune/platform/gl/GLCheck.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "support/GLContext.h"

using platform::sdl::GLKind;

namespace {

constexpr int W = 48;
constexpr int H = 32;

// Pictures, a turned and half-transparent copy, and tinted tiles on the stage colour: every
// shader and blend path of an ordinary frame.
struct Scene {
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::Tilesheet> sheet;
};

Scene scene() {
    auto stage = std::make_shared<platform::Stage>(W, H, 0x203040);
    auto pixels = std::make_shared<platform::BitmapData>(8, 8, true, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels->setPixel32(x, y, 0xFF000000u | (32u * x << 16) | (32u * y << 8) | 0x80);
    auto plain = std::make_shared<platform::Bitmap>(pixels);
    plain->x = 2;
    plain->y = 3;
    stage->addChild(plain);
    auto turned = std::make_shared<platform::Bitmap>(pixels);
    turned->x = 24;
    turned->y = 4;
    turned->scaleX = 2;
    turned->rotation = 90;
    turned->alpha = 0.5;
    stage->addChild(turned);
    auto tiles = std::make_shared<platform::Sprite>();
    auto sheet = std::make_shared<platform::Tilesheet>(pixels);
    sheet->addTileRect(platform::Rectangle(0, 0, 8, 8));
    const std::vector<double> data = {30, 16, 0, 1, 0.5, 0.25, 6, 20, 0, 0.25, 1, 1};
    sheet->drawTiles(*tiles->graphics, data, false, platform::Tilesheet::TILE_RGB);
    stage->addChild(tiles);
    return {stage, sheet};
}

// The frame's pixels on a context of the kind, or nothing when the driver offers no such kind.
std::optional<std::vector<uint32_t>> drawOn(GLKind kind, std::string& why) {
    try {
        GLContext gl(W, H, true, {kind});
        EXPECT_EQ(gl.kind(), kind);
        const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        EXPECT_EQ(version.rfind("OpenGL ES", 0) == 0, kind == GLKind::ES2) << version;
        std::vector<uint32_t> out(size_t(W) * H);
        {
            platform::gl::GLRenderer renderer;
            const Scene s = scene();
            renderer.render(*s.stage, W, H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) out[size_t(y) * W + x] = rgb(readPixel(x, y, H));
        }
        EXPECT_EQ(platform::gl::reportedErrors(), 0);
        return out;
    } catch (const std::runtime_error& e) {
        why += std::string(platform::sdl::glKindName(kind)) + ": " + e.what() + "\n";
        return std::nullopt;
    }
}

int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0})
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

TEST(GLContextKinds, EsAndDesktopContextsDrawTheSameScene) {
    std::string why;
    const auto es = drawOn(GLKind::ES2, why);
    const auto desktop = drawOn(GLKind::Desktop21, why);
    ASSERT_TRUE(es || desktop) << why;
    // The scene shows real pictures, not the stage colour alone.
    EXPECT_NE((es ? *es : *desktop)[size_t(5) * W + 5], 0x203040u);
    if (!es || !desktop) {
        // One kind only here (Wine offers no ES context): the program takes that one, and the GL
        // tests' comparisons with the CPU's pictures are made on it.
        GLContext gl(W, H, true);
        EXPECT_EQ(gl.kind(), es ? GLKind::ES2 : GLKind::Desktop21);
        RecordProperty("kinds", "one: " + why);
        return;
    }
    int worst = 0, differing = 0;
    for (size_t i = 0; i < es->size(); ++i) {
        const int d = channelDistance((*es)[i], (*desktop)[i]);
        worst = std::max(worst, d);
        differing += d > 0;
    }
    // Blending may round a half-transparent pixel by one either way; nothing else differs.
    EXPECT_LE(worst, 1);
    EXPECT_LE(differing, W * H / 20) << "of " << W * H;
}

}  // namespace
