// A crowded BUFFER-mode scene: hundreds of overlapping translucent images, plain, tinted,
// rotated, scaled, mirrored and blended, some hanging off the screen's edges, drawn into the
// screen buffer. The picture is pinned by a hash of its pixels, taken from the plain per-pixel
// drawing, so faster drawing must give exactly the same bytes; it is also drawn twice to show
// that a frame does not depend on the one before.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Image.h"
#include "support/GraphicsFixture.h"

namespace kestrune::graphics {
namespace {

using platform::BitmapData;
using platform::BlendMode;

class BufferBlitsTest : public ::testing::Test, protected testing_support::GraphicsFixture {
protected:
    void SetUp() override { start(RenderMode::BUFFER); }
    void TearDown() override { stop(); }

    // A picture with every kind of alpha: clear corners, soft edges and an opaque middle.
    static std::shared_ptr<BitmapData> picture(int32_t w, int32_t h, uint32_t seed) {
        auto bd = std::make_shared<BitmapData>(w, h, true, 0);
        std::mt19937 rng(seed);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                int32_t edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
                uint32_t a = edge == 0   ? 0
                             : edge == 1 ? 0x60 + rng() % 0x60
                             : edge == 2 ? 0xC0 + rng() % 0x40
                                         : 0xFF;
                bd->setPixel32(x, y, a << 24 | (rng() & 0xFFFFFF));
            }
        }
        return bd;
    }

    std::shared_ptr<Scene> crowd() {
        auto scene = std::make_shared<Scene>();
        std::mt19937 rng(7);
        auto sources = {picture(32, 32, 1), picture(17, 9, 2), picture(5, 40, 3)};
        const BlendMode blends[] = {BlendMode::ADD,    BlendMode::MULTIPLY,   BlendMode::SCREEN,
                                    BlendMode::NORMAL, BlendMode::DIFFERENCE, BlendMode::ERASE};
        int i = 0;
        for (int round = 0; round < 120; ++round) {
            for (const auto& src : sources) {
                auto img = std::make_shared<Image>(ImageType::fromBitmapData(src));
                switch (i++ % 6) {
                    case 0:
                        break;  // the plain merging copy
                    case 1:
                        img->set_color(rng() & 0xFFFFFF);
                        img->set_alpha(0.2 + (rng() % 80) / 100.0);
                        break;
                    case 2:
                        img->angle = double(rng() % 360) + 0.25;
                        img->originX = 8;
                        img->originY = 4;
                        break;
                    case 3:
                        img->scaleX = 0.5 + (rng() % 30) / 10.0;
                        img->scaleY = 0.7 + (rng() % 20) / 10.0;
                        img->set_flipped(true);
                        break;
                    case 4:
                        img->blend = blends[rng() % 6];
                        img->set_tintMode(Image::TINTING_COLORIZE);
                        img->set_tinting(0.5);
                        img->set_color(rng() & 0xFFFFFF);
                        break;
                    case 5:
                        img->blend = blends[rng() % 6];
                        img->angle = double(rng() % 90) - 45;
                        img->set_scale(1.5);
                        img->set_alpha(0.6);
                        break;
                }
                double x = double(int(rng() % 700) - 30) + (rng() % 4) * 0.25;
                double y = double(int(rng() % 540) - 30);
                scene->addGraphic(img, 0, x, y);
            }
        }
        scene->updateLists();
        return scene;
    }

    static uint64_t hash(const BitmapData& bd) {
        uint64_t h = 1469598103934665603ull;
        for (int32_t y = 0; y < bd.get_height(); ++y) {
            for (int32_t x = 0; x < bd.get_width(); ++x) {
                h = (h ^ bd.getPixel32(x, y)) * 1099511628211ull;
            }
        }
        return h;
    }

    uint64_t drawFrame(Scene& scene) {
        Kes::buffer->fillRect(Kes::buffer->get_rect(), 0x333333);  // as the screen's refresh does
        scene.render();
        return hash(*Kes::buffer);
    }
};

TEST_F(BufferBlitsTest, CrowdedSceneKeepsItsExactPixels) {
    auto scene = crowd();
    const uint64_t first = drawFrame(*scene);
    EXPECT_EQ(first, 0xb1fef805b782c61full) << std::hex << first;
    EXPECT_EQ(drawFrame(*scene), first);
}

}  // namespace
}  // namespace kestrune::graphics
