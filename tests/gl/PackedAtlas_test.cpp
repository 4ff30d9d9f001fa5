// The sprites of atlases that a real texture packer made (tests/support/PackedAtlases.h), drawn
// as GL tiles in HARDWARE mode, land in the window where their source pictures land when drawn
// by the software path, pixel for pixel: rotated and trimmed ones too.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/atlas/TextureAtlas.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/gl/GLCheck.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "support/AtlasTexts.h"
#include "support/GLContext.h"
#include "support/HeadlessStage.h"
#include "support/PackedAtlases.h"

namespace {

using kestrune::Kes;
using kestrune::RenderMode;
using kestrune::graphics::ImageType;
using kestrune::graphics::atlas::TextureAtlas;
using namespace testing_support::packed;

// The window divides into cells of 80 pixels, 8 across and 6 down, which the failure message below
// numbers.
constexpr int W = 640, H = 480;
constexpr uint32_t STAGE = 0x333333;

TEST(PackedAtlasGL, EverySpriteLandsWhereItsSourceDoes) {
    GLContext gl{W, H};
    std::map<std::string, std::string> texts;
    std::map<std::string, std::shared_ptr<platform::BitmapData>> pictures;
    // Texts and pictures are read once and stored under their file names, the ids under which the
    // loaders below look them up.
    for (const char* flavour : kFlavours) {
        texts[std::string(flavour) + ".xml"] = fixtureText(std::string(flavour) + ".xml");
        pictures[std::string(flavour) + ".png"] = fixturePicture(std::string(flavour) + ".png");
    }
    std::map<std::string, std::shared_ptr<platform::BitmapData>> sources;
    for (const char* sprite : kSprites)
        sources[sprite] = fixturePicture(std::string("sources/") + sprite + ".png");

    for (const char* flavour : kFlavours) {
        SCOPED_TRACE(flavour);
        testing_support::HeadlessStage host(W, H);
        auto engine = kestrune::Engine::create<kestrune::Engine>(0, 0, 60.0, false, RenderMode::HARDWARE);
        // Hands out a clone, so nothing the engine does to its bitmap reaches the stored picture;
        // an unknown id gives null. The lambda refers to a local map, so the loader must be taken
        // out before this function returns.
        Kes::setBitmapLoader([&](const std::string& id) -> std::shared_ptr<platform::BitmapData> {
            auto it = pictures.find(id);
            return it == pictures.end() ? nullptr : it->second->clone();
        });
        TextureAtlas::setTextLoader(testing_support::textsFrom(texts));

        // What the software path draws of the sources, over the stage's colour.
        Kes::renderMode = RenderMode::BUFFER;
        // Filled with the opaque colour 0xFF333333, so pixels that no sprite covers can be
        // compared as well.
        auto expected = std::make_shared<platform::BitmapData>(W, H, false, 0xFF000000 | STAGE);
        forEverySprite([&](const std::string& s) { return ImageType::fromBitmapData(sources[s]); },
                       [&](const auto& image, double x, double y) {
                           platform::Point point(x, y), camera(0, 0);
                           image->render(expected, point, camera);
                       });
        // The mode goes back before the atlas and its images are made, so the software path serves
        // for the expected picture alone.
        Kes::renderMode = RenderMode::HARDWARE;

        auto atlas = TextureAtlas::loadTexturePacker(std::string(flavour) + ".xml");
        auto scene = std::make_shared<kestrune::Scene>();
        addEverySprite(*scene,
                       [&](const std::string& s) { return ImageType::fromAtlasRegion(atlas->getRegion(s)); });
        Kes::set_scene(scene);
        platform::gl::GLRenderer renderer;
        // The frames run ahead of the renderer, which draws the display list as the engine leaves
        // it.
        host.frame(16);
        host.frame(16);
        renderer.render(*host.stage, W, H);
        std::vector<uint8_t> raw(size_t(W) * H * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());

        int differing = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // GL returns the bottom row first, so the picture's row y is row H - 1 - y of raw.
                // For x = 2, y = 479 the offset is (0 * 640 + 2) * 4 = 8.
                const uint8_t* p = &raw[(size_t(H - 1 - y) * W + x) * 4];
                const uint32_t got = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                // The alpha byte is dropped, since got is put together from red, green and blue
                // alone.
                const uint32_t want = expected->getPixel32(x, y) & 0xFFFFFF;
                if (got == want) continue;
                // Prints the first eight differences and goes on counting the rest, so a misplaced
                // sprite does not flood the log.
                if (differing < 8) {
                    // The integer divisions come first: x 170, y 90 gives 90 / 80 * 8 + 170 / 80 =
                    // 8 + 2, cell 10.
                    ADD_FAILURE() << "cell " << (y / 80 * 8 + x / 80) << " at " << x << "," << y << std::hex
                                  << ": source " << want << ", GL " << got;
                }
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(platform::gl::reportedErrors(), 0);
        // The loaders refer to this test's local maps and are removed before the next flavour sets
        // its own.
        TextureAtlas::setTextLoader(nullptr);
        Kes::setBitmapLoader(nullptr);
        // Takes this flavour's engine off the display list, so it does not stay there beside the
        // next one.
        platform::Lib::get_current()->removeChild(engine);
    }
}

}  // namespace
