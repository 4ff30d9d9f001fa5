// One scene drawn on both render paths: blitted into the screen buffer, and as tile batches
// drawn into a bitmap by the CPU tile drawing. The pictures agree (nearest sampling both ways).
// Positions stay on whole pixels: a fractional one is floored by the software copy and
// truncated by the backdrop's tile grid, which can shift the backdrop by one pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Backdrop.h"
#include "kestrune/engine/graphics/Graphiclist.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "support/GraphicsFixture.h"

namespace kestrune::graphics {
namespace {

using platform::BitmapData;

class RenderPathsTest : public ::testing::Test, protected testing_support::GraphicsFixture {
protected:
    void SetUp() override { start(RenderMode::BUFFER); }
    void TearDown() override { stop(); }

    // The same scene from sources made by `source` (a bitmap or a region of one).
    std::shared_ptr<Scene> buildScene(
        const std::function<ImageType(const std::shared_ptr<BitmapData>&)>& source) {
        auto scene = std::make_shared<Scene>();
        scene->camera->setTo(12, 8);
        auto back = std::make_shared<Backdrop>(source(bg));
        back->scrollX = back->scrollY = 0.5;
        scene->addGraphic(back, 10);

        auto plain = std::make_shared<Image>(source(sprite));
        scene->addGraphic(plain, 0, 40, 30);
        auto turned = std::make_shared<Image>(source(sprite));
        turned->angle = 90;
        turned->originX = 5;
        turned->originY = 3;
        turned->scaleX = 2;
        scene->addGraphic(turned, 0, 120, 60);
        auto flippedScaled = std::make_shared<Image>(source(sprite));
        flippedScaled->set_flipped(true);
        flippedScaled->scaleX = 3;
        flippedScaled->scaleY = 2;
        flippedScaled->originX = 4;
        scene->addGraphic(flippedScaled, 0, 60, 120);
        auto flippedTurned = std::make_shared<Image>(source(sprite));
        flippedTurned->set_flipped(true);
        flippedTurned->angle = -90;
        flippedTurned->originX = 2;
        flippedTurned->originY = 1;
        scene->addGraphic(flippedTurned, 0, 150, 150);
        auto faded = std::make_shared<Image>(source(sprite));
        faded->set_alpha(0.5);
        faded->set_color(0xFF0000);
        auto list = std::make_shared<Graphiclist>(std::vector<std::shared_ptr<Graphic>>{faded});
        list->x = 5;
        scene->addGraphic(list, 0, 180, 30);
        for (auto* img : {plain.get(), turned.get(), flippedScaled.get(), flippedTurned.get(), faded.get()}) {
            img->smooth = false;
        }
        scene->updateLists();
        return scene;
    }

    std::shared_ptr<BitmapData> bg = gradient(37, 23);
    std::shared_ptr<BitmapData> sprite = gradient(16, 9);
};

TEST_F(RenderPathsTest, BufferAndTilesGiveTheSamePicture) {
    auto software =
        buildScene([](const std::shared_ptr<BitmapData>& bd) { return ImageType::fromBitmapData(bd); });
    Kes::buffer->fillRect(Kes::buffer->get_rect(), 0);
    software->render();
    auto bufferPicture = Kes::buffer->clone();

    Kes::renderMode = RenderMode::HARDWARE;
    auto hardware =
        buildScene([](const std::shared_ptr<BitmapData>& bd) { return ImageType::fromBitmapData(bd); });
    hardware->render();
    auto tilePicture = std::make_shared<BitmapData>(640, 480, true, 0);
    tilePicture->draw(*hardware->sprite);

    int differing = 0, covered = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            uint32_t a = bufferPicture->getPixel32(x, y), b = tilePicture->getPixel32(x, y);
            if (a >> 24) ++covered;
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) {
                    if (differing < 10)
                        ADD_FAILURE() << x << "," << y << std::hex << " buffer " << a << " tiles " << b;
                    ++differing;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(covered, 640 * 480);  // the backdrop covers the screen
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace kestrune::graphics
