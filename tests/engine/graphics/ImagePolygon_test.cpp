#include <gtest/gtest.h>

#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/masks/Polygon.h"
#include "support/GraphicsFixture.h"

namespace {

using kestrune::RenderMode;
using kestrune::graphics::Image;
using kestrune::masks::Polygon;

class ImagePolygonTest : public ::testing::Test, protected testing_support::GraphicsFixture {
protected:
    void SetUp() override { start(RenderMode::BUFFER); }
    void TearDown() override { stop(); }
};

// The picture is drawn from the unturned points, placed by the polygon's bounds, and turned by
// the polygon's angle, which the polygon keeps afterwards.
TEST_F(ImagePolygonTest, DrawsTheUnturnedPolygonAndTurnsThePicture) {
    auto triangle = Polygon::createFromArray({10, 10, 30, 10, 10, 40});
    triangle->set_angle(30);
    auto image = Image::createPolygon(*triangle, 0xFF00FF00, 0.5);
    // Turning the points back and forth leaves rounding error, which ceil may round up.
    EXPECT_NEAR(image->get_width(), 20, 1);
    EXPECT_NEAR(image->get_height(), 30, 1);
    EXPECT_EQ(image->_source->getPixel32(2, 2) >> 24, 0xFFu);    // inside, near the right angle
    EXPECT_LT(image->_source->getPixel32(18, 27) >> 24, 0x20u);  // beyond the long edge
    EXPECT_DOUBLE_EQ(image->angle, 30);
    EXPECT_DOUBLE_EQ(triangle->get_angle(), 30);
    EXPECT_EQ(image->get_color(), 0x00FF00u);  // colour beyond 24 bits keeps its low bits
    EXPECT_DOUBLE_EQ(image->get_alpha(), 0.5);
    EXPECT_DOUBLE_EQ(image->originX, image->x - triangle->minX);

    auto outline = Image::createPolygon(*Polygon::createPolygon(4, 10), 0xFFFFFF, 1, false, 2);
    EXPECT_LT(outline->_source->getPixel32(10, 10) >> 24, 0x20u);  // hollow middle
}

}  // namespace
