#include "kestrune/engine/masks/Pixelmask.h"

#include <cmath>
#include <stdexcept>

#include "kestrune/engine/masks/Circle.h"
#include "kestrune/engine/masks/Grid.h"
#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/engine/masks/Masklist.h"
#include "kestrune/engine/masks/Polygon.h"
#include "kestrune/engine/masks/SlopedGrid.h"
#include "support/MaskFixture.h"

namespace {

using namespace kestrune::masks;
using platform::BitmapData;

class PixelmaskMaskTest : public MaskFixture {
protected:
    // With no transparent pixel in either bitmap, a collision comes down to whether the two
    // rectangles overlap, which keeps the expected answers easy to work out.
    static std::shared_ptr<BitmapData> opaque(int w, int h) {
        return std::make_shared<BitmapData>(w, h, true, 0xFF000000);
    }
};

TEST_F(PixelmaskMaskTest, OpaquePixelsOnOpaquePixelsCollide) {
    auto& a = carry(std::make_shared<Pixelmask>(opaque(4, 4)), 10, 10);
    // Sharing an edge is a miss: at dx = 4 the second square starts where the first one ends. An
    // overlap of half a pixel is a hit, as at dx = 3.5, and a NaN position misses.
    struct Case {
        double dx, dy;
        bool hit;
    } cases[] = {{4, 0, false},   {3, 0, true},     {-3.5, 2, true},
                 {-4, -4, false}, {3.5, 3.5, true}, {NAN, 0, false}};
    for (const auto& c : cases) {
        auto& b = carry(std::make_shared<Pixelmask>(opaque(4, 4)), 10 + c.dx, 10 + c.dy);
        EXPECT_EQ(both(a, b), c.hit) << c.dx << "," << c.dy;
    }
    // Overlapping only where one of them is transparent; then one pixel of alpha 1.
    auto holed = std::make_shared<BitmapData>(4, 4, true, 0);
    holed->setPixel32(3, 3, 0xFF000000);  // at (15, 15), beyond the other
    auto& h = carry(std::make_shared<Pixelmask>(holed), 12, 12);
    EXPECT_FALSE(both(a, h));
    // Pixel (1, 1) of the mask at (12, 12) lies at (13, 13), the last pixel of the other square.
    // The mask shares the bitmap, so the change counts without another set_data, and the lowest
    // non-zero alpha is enough.
    holed->setPixel32(1, 1, 0x01000000);
    EXPECT_TRUE(both(a, h));
}

// One opaque pixel at (3, 3) of an otherwise clear 8 x 8 bitmap at (0, 0): every other shape
// that covers the clear pixels only misses; one that reaches the opaque pixel hits.
TEST_F(PixelmaskMaskTest, TestsItsPixelsAgainstEveryOtherShape) {
    auto bmp = std::make_shared<BitmapData>(8, 8, true, 0);
    bmp->setPixel32(3, 3, 0xFF000000);
    auto& pm = carry(std::make_shared<Pixelmask>(bmp), 0, 0);

    // Cells are 2 x 2, so cell (1, 1) spans 2 to 4 both ways and holds the pixel, while cell (2,
    // 1) starts at x = 4, just where the pixel ends.
    auto grid = [](int column, int row) {
        auto g = std::make_shared<Grid>(32, 32, 2, 2);
        g->setTileXY(column, row);
        return g;
    };
    // One tile covers the whole bitmap, with its line running along x + y = 8. The pixel's far
    // corner (4, 4) lies on that line, so the pixel is wholly on the top-left side.
    auto sloped = [](TileType t) {
        auto g = std::make_shared<SlopedGrid>(8, 8, 8, 8);
        g->setTile(0, 0, t);
        return g;
    };
    struct Case {
        const char* name;
        std::shared_ptr<kestrune::Mask> mask;
        bool hit;
    } cases[] = {
        {"hitbox on the pixel", std::make_shared<Hitbox>(2, 2, 2, 2), true},
        {"hitbox touching it", std::make_shared<Hitbox>(3, 8, 0, 0), false},
        {"hitbox on clear pixels", std::make_shared<Hitbox>(8, 3, 0, 0), false},
        {"grid cell on the pixel", grid(1, 1), true},
        {"grid cell beside it", grid(2, 1), false},
        {"circle over its edge", std::make_shared<Circle>(2, 3, 1), true},  // centre (5, 3), 1 px from it
        {"circle reaching the pixel's edge", std::make_shared<Circle>(1, 4, 2), true},
        {"circle short of it", std::make_shared<Circle>(1, 6, 2), false},
        {"polygon over it", Polygon::createFromArray({0, 0, 8, 0, 0, 8}), true},
        {"polygon beside it", Polygon::createFromArray({5, 0, 8, 0, 8, 8}), false},
        {"slope solid over it", sloped(TileType::TopLeft), true},
        {"slope solid below it", sloped(TileType::BottomRight), false},  // solid below y = 8 - x
    };
    for (auto& c : cases) {
        auto& other = carry(c.mask, 0, 0);
        EXPECT_EQ(both(pm, other), c.hit) << c.name;
    }
    // A plain entity box, and a list holding a shape.
    EXPECT_TRUE(both(pm, box(3.5, 3.5, 1, 1)));
    // This box begins at x = 4, the pixel's right edge, and touching is a miss here too.
    EXPECT_FALSE(both(pm, box(4, 3, 1, 1)));
    auto list = std::make_shared<Masklist>(
        std::initializer_list<std::shared_ptr<kestrune::Mask>>{std::make_shared<Hitbox>(1, 1, 3, 3)});
    EXPECT_TRUE(both(pm, carry(list, 0, 0)));
}

TEST_F(PixelmaskMaskTest, SourcesAndNewBitmaps) {
    try {
        Pixelmask p(std::string("no/such/picture.png"));
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid Pixelmask source image.");
    }
    EXPECT_THROW(Pixelmask(std::shared_ptr<BitmapData>()), std::runtime_error);
    // Putting a bitmap in the cache under this name lets the string constructor find it without a
    // picture on disk.
    kestrune::Kes::overwriteBitmapCache("test/pixels.png", opaque(3, 5));
    auto& p = carry(std::make_shared<Pixelmask>(std::string("test/pixels.png"), 1, 2), 0, 0);
    EXPECT_EQ(entities.back()->width, 3);
    EXPECT_EQ(entities.back()->height, 5);
    // New data must resize the entity at once, not just the mask.
    p.set_data(opaque(9, 7));
    EXPECT_EQ(entities.back()->width, 9);
    EXPECT_EQ(entities.back()->height, 7);
    // A null bitmap raises another exception type here than in the constructor, and
    // std::invalid_argument is not a std::runtime_error. The mask keeps its earlier bitmap, hence
    // the width of 9 below.
    EXPECT_THROW(p.set_data(nullptr), std::invalid_argument);
    EXPECT_EQ(p.get_width(), 9);
}

}  // namespace
