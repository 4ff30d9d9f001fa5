// Masked subtrees drawn by the GL renderer, read back and compared with the same stage drawn on
// the CPU: both clip to the mask's area, nested masks to the overlap of both, and what follows a
// masked subtree is drawn whole again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/Stage.h"
#include "kestrune/platform/gl/GLCheck.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "support/GLContext.h"

using platform::BitmapData;
using platform::Sprite;

namespace {

constexpr int W = 64;
constexpr int H = 48;
constexpr uint32_t STAGE = 0x203040;

std::shared_ptr<Sprite> filled(double x, double y, double w, double h, uint32_t color) {
    auto s = std::make_shared<Sprite>();
    s->graphics->beginFill(color, 1);
    s->graphics->drawRect(0, 0, w, h);
    s->x = x;
    s->y = y;
    return s;
}

TEST(GLRendererMask, MaskedSubtreesMatchTheSoftwarePath) {
    GLContext gl{W, H};
    platform::gl::GLRenderer renderer;
    auto stage = std::make_shared<platform::Stage>(W, H, STAGE);

    // A panel with a child and a bitmap that reach past its mask, the mask moved and scaled.
    auto panel = filled(4, 4, 40, 30, 0xC04020);
    auto child = filled(20, 10, 40, 40, 0x20C040);
    auto bitmap = std::make_shared<platform::Bitmap>(std::make_shared<BitmapData>(30, 6, true, 0xFF4060E0));
    bitmap->x = -10;
    bitmap->y = 2;
    auto mask = filled(2, 1, 15, 20, 0);
    mask->scaleX = 2;  // panel space x 2..32, y 1..21
    panel->addChild(child);
    panel->addChild(bitmap);
    panel->addChild(mask);
    panel->set_mask(mask);
    // Inside the child a second masked sprite: drawn only where both masks meet.
    auto inner = filled(-20, 0, 60, 40, 0xE0E020);
    auto innerMask = filled(5, 5, 20, 20, 0);
    child->addChild(inner);
    child->addChild(innerMask);
    inner->set_mask(innerMask);
    stage->addChild(panel);
    // Drawn after the masked panel: not clipped.
    stage->addChild(filled(40, 36, 20, 10, 0xFFFFFF));

    renderer.render(*stage, W, H);
    std::vector<uint8_t> raw(size_t(W) * H * 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    BitmapData cpu(W, H, false, 0xFF000000 | STAGE);
    cpu.draw(*stage);

    int mismatches = 0;
    std::string first;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const uint8_t* p = &raw[(size_t(H - 1 - y) * W + x) * 4];
            const uint32_t g = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            const uint32_t c = cpu.getPixel(x, y);
            int d = 0;
            for (int shift : {16, 8, 0})
                d = std::max(d, std::abs(int((g >> shift) & 0xFF) - int((c >> shift) & 0xFF)));
            if (d <= 1) continue;
            if (mismatches++ == 0) {
                char text[80];
                std::snprintf(text, sizeof text, "at %d,%d gl %06x cpu %06x", x, y, g, c);
                first = text;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << first;

    // The picture is the clipped one, not merely the same on both paths.
    struct Probe {
        int x, y;
        uint32_t color;
    };
    const Probe probes[] = {
        {6, 4, STAGE},       // panel, above the mask
        {5, 20, STAGE},      // panel, left of it
        {30, 6, 0xC04020},   // panel, inside
        {35, 10, 0xC04020},  // panel, right end of the mask
        {36, 10, STAGE},     // past it
        {3, 8, STAGE},       // the bitmap left of the panel's mask
        {8, 8, 0x4060E0},    // the bitmap inside it
        {26, 16, 0x20C040},  // the child
        {30, 25, STAGE},     // the child below the mask
        {27, 22, 0x20C040},  // inner hidden outside its own mask
        {30, 22, 0xE0E020},  // inner: inside both masks
        {45, 22, STAGE},     // inner: inside its own mask, outside the panel's
        {50, 40, 0xFFFFFF},  // after the masked panel
    };
    for (const Probe& pr : probes) {
        EXPECT_EQ(rgb(readPixel(pr.x, pr.y, H)), pr.color) << pr.x << "," << pr.y;
        EXPECT_EQ(cpu.getPixel(pr.x, pr.y), pr.color) << pr.x << "," << pr.y;
    }
    EXPECT_EQ(platform::gl::reportedErrors(), 0);
}

}  // namespace
