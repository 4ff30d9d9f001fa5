// Atlases made by a real texture packer (tests/support/PackedAtlases.h). Every sprite drawn
// from the packed sheet as tiles (drawn by the CPU) must give the picture its source bitmap gives
// on the software path, under each transform, in the box of the source's size.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Backdrop.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/engine/graphics/atlas/TextureAtlas.h"
#include "support/AtlasTexts.h"
#include "support/GraphicsFixture.h"
#include "support/PackedAtlases.h"

namespace kestrune::graphics::atlas {
namespace {

using platform::BitmapData;
using platform::Rectangle;

using testing_support::packed::fixturePicture;
using testing_support::packed::fixtureText;
using testing_support::packed::kFlavours;
using testing_support::packed::kSprites;

// Serves the sheet picture and the description of each packer flavour under matching names. It
// starts in BUFFER mode because the expected picture is drawn first, by the software path.
class PackedAtlasTest : public ::testing::Test, protected testing_support::GraphicsFixture {
protected:
    void SetUp() override {
        start(RenderMode::BUFFER);
        for (const char* flavour : kFlavours) {
            assets[std::string(flavour) + ".png"] = fixturePicture(std::string(flavour) + ".png");
            texts[std::string(flavour) + ".xml"] = fixtureText(std::string(flavour) + ".xml");
        }
        TextureAtlas::setTextLoader(testing_support::textsFrom(texts));
    }
    void TearDown() override {
        TextureAtlas::setTextLoader(nullptr);
        stop();
    }

    // Both sides of a comparison go through this one layout, so the two scenes differ only in
    // where their images come from.
    std::shared_ptr<Scene> sceneOf(const std::function<ImageType(const std::string& sprite)>& source) {
        auto scene = std::make_shared<Scene>();
        testing_support::packed::addEverySprite(*scene, source);
        return scene;
    }

    std::map<std::string, std::string> texts;
};

// The source bitmaps are rendered once into Kes::buffer and kept as the expected picture. Then
// each flavour's tiles are drawn into a bitmap of the same 640 x 480 pixels and compared with it
// pixel by pixel.
TEST_F(PackedAtlasTest, EverySpriteDrawsAsItsSourceInItsUntrimmedBox) {
    std::map<std::string, std::shared_ptr<BitmapData>> sources;
    for (const char* sprite : kSprites)
        sources[sprite] = fixturePicture(std::string("sources/") + sprite + ".png");
    auto software = sceneOf([&](const std::string& s) { return ImageType::fromBitmapData(sources[s]); });
    // Starts from full transparency, as the bitmap that receives the tiles does. Any other
    // background would count as a difference wherever no sprite lies.
    Kes::buffer->fillRect(Kes::buffer->get_rect(), 0);
    software->render();
    // Copied because Kes::buffer is a shared drawing target, while this picture is needed for
    // every flavour.
    auto expected = Kes::buffer->clone();
    int covered = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) covered += (expected->getPixel32(x, y) >> 24) != 0;
    }
    // Two empty pictures would also be equal. Counting the pixels whose top byte, the alpha, is
    // not 0 makes sure that there is something to compare.
    ASSERT_GT(covered, 5000);

    // Switched only after the software scene has been built and rendered.
    Kes::renderMode = RenderMode::HARDWARE;
    for (const char* flavour : kFlavours) {
        SCOPED_TRACE(flavour);
        auto atlas = TextureAtlas::loadTexturePacker(std::string(flavour) + ".xml");
        for (const char* sprite : kSprites) {
            SCOPED_TRACE(sprite);
            Image image(ImageType::fromAtlasRegion(atlas->getRegion(sprite)));
            // The image must report the source's size even if the packer trimmed the sprite or
            // turned it on its side.
            EXPECT_EQ(image.get_width(), sources[sprite]->get_width());
            EXPECT_EQ(image.get_height(), sources[sprite]->get_height());
        }
        auto tiles =
            sceneOf([&](const std::string& s) { return ImageType::fromAtlasRegion(atlas->getRegion(s)); });
        tiles->render();
        auto drawn = std::make_shared<BitmapData>(640, 480, true, 0);
        // Draws the tile commands that render() left on the scene's sprite, which gives pixels
        // that can be read back.
        drawn->draw(*tiles->sprite);
        int differing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint32_t want = expected->getPixel32(x, y), got = drawn->getPixel32(x, y);
                if (want == got) continue;
                // Details are printed for the first eight pixels only; the rest are just counted.
                if (differing < 8) {
                    // The cell number assumes a grid of 80 pixels with 8 cells to a row: the pixel
                    // 170, 90 is in cell 90 / 80 * 8 + 170 / 80 = 8 + 2 = 10. std::hex comes after
                    // the coordinates, so those stay decimal and only the colours are in
                    // hexadecimal.
                    ADD_FAILURE() << "cell " << (y / 80 * 8 + x / 80) << " at " << x << "," << y << std::hex
                                  << ": source " << want << ", tiles " << got;
                }
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
        // Removes this flavour's sheets from the static pool before the next one is loaded.
        AtlasData::destroyAll();
    }
}

// A clip selects from the upright, untrimmed picture, as it does from the source bitmap.
TEST_F(PackedAtlasTest, ClippedSpritesShowThePartOfTheirSource) {
    std::vector<std::pair<std::string, Rectangle>> clips;
    for (const char* sprite : kSprites) {
        auto source = fixturePicture(std::string("sources/") + sprite + ".png");
        const int w = source->get_width(), h = source->get_height();
        // One clip drops a border of one pixel and the other takes the middle half. For a source
        // of 20 x 30 they are 1, 1, 18, 28 and 5, 7, 10, 15.
        clips.push_back({sprite, Rectangle(1, 1, w - 2, h - 2)});
        clips.push_back({sprite, Rectangle(w / 4, h / 4, w / 2, h / 2)});
    }
    // Lays the clips out in the same way for either source, eight to a row and 80 pixels apart.
    // Clip 9 lands at x = 10 + 80 = 90 and y = 40 + 80 = 120.
    auto place = [&](Scene& scene, const std::function<ImageType(const std::string&)>& source) {
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const Rectangle& r = clips[i].second;
            // Each image gets its own copy of the rectangle, as the list is used again for every
            // scene.
            auto image = std::make_shared<Image>(source(clips[i].first), r.clone());
            image->smooth = false;
            // The clips were pushed in pairs, so the odd ones are the middle halves, and those are
            // the ones turned.
            if (i % 2) image->angle = 90;
            scene.addGraphic(image, 0, 10 + i % 8 * 80, 40 + i / 8 * 80);
        }
        scene.updateLists();
    };
    Scene software;
    place(software, [](const std::string& s) {
        return ImageType::fromBitmapData(fixturePicture("sources/" + s + ".png"));
    });
    Kes::buffer->fillRect(Kes::buffer->get_rect(), 0);
    software.render();
    auto expected = Kes::buffer->clone();

    // The expected picture is finished by now; from here on the scenes are drawn as tiles.
    Kes::renderMode = RenderMode::HARDWARE;
    for (const char* flavour : kFlavours) {
        SCOPED_TRACE(flavour);
        auto atlas = TextureAtlas::loadTexturePacker(std::string(flavour) + ".xml");
        auto tiles = std::make_shared<Scene>();
        place(*tiles, [&](const std::string& s) { return ImageType::fromAtlasRegion(atlas->getRegion(s)); });
        tiles->render();
        auto drawn = std::make_shared<BitmapData>(640, 480, true, 0);
        drawn->draw(*tiles->sprite);
        int differing = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint32_t want = expected->getPixel32(x, y), got = drawn->getPixel32(x, y);
                if (want == got) continue;
                if (differing < 4)
                    ADD_FAILURE() << x << "," << y << std::hex << ": source " << want << ", tiles " << got;
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
        AtlasData::destroyAll();
    }
}

// A backdrop repeats the upright, untrimmed picture: a rotated or trimmed sprite steps by its
// source's size.
TEST_F(PackedAtlasTest, BackdropsRepeatTheSourcesBox) {
    // For each sprite both pictures are drawn anew, first in software and then from the Starling
    // sheet alone.
    for (const char* sprite : {"post", "wide"}) {
        SCOPED_TRACE(sprite);
        // Needed on each pass, because the one before leaves the mode at HARDWARE.
        Kes::renderMode = RenderMode::BUFFER;
        auto software = std::make_shared<Scene>();
        // Both scenes use this same camera offset, which keeps the pattern from simply starting at
        // the screen's corner. A wrong step between copies would shift the later ones and show up
        // as differing pixels.
        software->camera->setTo(7, 5);
        software->addGraphic(std::make_shared<Backdrop>(
            ImageType::fromBitmapData(fixturePicture(std::string("sources/") + sprite + ".png"))));
        software->updateLists();
        Kes::buffer->fillRect(Kes::buffer->get_rect(), 0);
        software->render();
        auto expected = Kes::buffer->clone();

        Kes::renderMode = RenderMode::HARDWARE;
        auto atlas = TextureAtlas::loadTexturePacker("starling.xml");
        auto tiles = std::make_shared<Scene>();
        tiles->camera->setTo(7, 5);
        tiles->addGraphic(std::make_shared<Backdrop>(ImageType::fromAtlasRegion(atlas->getRegion(sprite))));
        tiles->updateLists();
        tiles->render();
        auto drawn = std::make_shared<BitmapData>(640, 480, true, 0);
        drawn->draw(*tiles->sprite);
        int differing = 0;
        for (int y = 0; y < 480; ++y) {
            // The comparison gives 0 or 1, so the sum is the number of differing pixels.
            for (int x = 0; x < 640; ++x) differing += expected->getPixel32(x, y) != drawn->getPixel32(x, y);
        }
        EXPECT_EQ(differing, 0);
        AtlasData::destroyAll();
    }
}

}  // namespace
}  // namespace kestrune::graphics::atlas
