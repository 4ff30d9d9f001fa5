/*
 * Checks that Image draws the same picture on both of its paths, and how it treats mirroring,
 * tints, clips, shapes and missing sources. An ImageType holds either a bitmap on the left, which
 * leads to the software path with _source, _buffer and render, or an atlas region on the right,
 * which leads to renderAtlas and 14-number tile records. The form is fixed when the ImageType is
 * made, so a later change of Kes::renderMode does not affect it. Mirrored bitmaps are shared
 * between images through the static Image::_flips, keyed by the original bitmap.
 */
#include "kestrune/engine/graphics/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "kestrune/engine/Entity.h"
#include "kestrune/engine/graphics/ImageType.h"
#include "kestrune/engine/graphics/TileType.h"
#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/engine/graphics/atlas/TileAtlas.h"
#include "support/GraphicsFixture.h"

namespace kestrune::graphics {
namespace {

using atlas::Atlas;
using atlas::AtlasData;
using platform::BitmapData;
using platform::Matrix;
using platform::Point;
using platform::Rectangle;

// Wraps the bitmap as the left value directly, so the image takes the software path even though
// the fixture runs in hardware mode. Going through ImageType's own bitmap conversion would give an
// atlas region there.
std::shared_ptr<Image> softwareImage(std::shared_ptr<BitmapData> bd,
                                     std::shared_ptr<Rectangle> clip = nullptr) {
    return std::make_shared<Image>(ImageType::_new(ImageType::Value::Left(std::move(bd))), std::move(clip));
}
// Builds a new atlas for each call, so its tile data holds nothing from another image.
std::shared_ptr<Image> hardwareImage(std::shared_ptr<BitmapData> bd,
                                     std::shared_ptr<Rectangle> clip = nullptr) {
    auto region = Atlas::loadImageAsRegion(AtlasData::create(std::move(bd)));
    return std::make_shared<Image>(ImageType::fromAtlasRegion(region), std::move(clip));
}

class ImageTest : public ::testing::Test, protected testing_support::GraphicsFixture {
protected:
    void SetUp() override { start(RenderMode::HARDWARE, 1280, 960); }
    void TearDown() override { stop(); }
};

// The tile that the hardware path records, divided by the full scale, is the software draw's
// matrix (with the mirror folded in while flipped, since the software buffer is mirrored).
TEST_F(ImageTest, HardwareTileMatrixIsTheSoftwareMatrixTimesTheFullScale) {
    struct Case {
        double angle, scaleX, scaleY, scale, originX, originY;
        bool flipped;
        double fsx, fsy;
    } cases[] = {
        {0, 1, 1, 1, 0, 0, false, 1, 1},
        {0, 1, 1, 1, 0, 0, false, 2, 1.5},
        {0, 2, 0.5, 1, 4, 3, false, 2, 2},
        {0, 1, 1, 3, 10, 5, false, 1.25, 0.75},
        {0, 1, 1, 1, 0, 0, true, 2, 2},
        {0, 2, 3, 1, 4, 3, true, 1.5, 2},
        {30, 1, 1, 1, 0, 0, false, 1, 1},
        {90, 2, 3, 1, 10, 5, false, 2, 2},
        {-45, 1, 2, 0.5, 7, 2, false, 1.5, 0.5},
        {200, 1, 1, 1, 10, 5, false, 2, 3},
        {30, 1, 1, 1, 0, 0, true, 1, 1},
        {30, 1, 1, 1, 3, 4, true, 2, 2},
        {135, 2, 0.5, 1.5, 17, 1, true, 1.5, 2.5},
        {-10, -1, 1, 1, 5, 5, true, 1, 1},
    };
    auto bd = gradient(20, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " scale " << c.scaleX << "x" << c.scaleY
                                        << "*" << c.scale << " origin " << c.originX << "," << c.originY
                                        << " flipped " << c.flipped << " fs " << c.fsx << "," << c.fsy);
        // Gives both images the same settings, so a difference in the results can only come from
        // the drawing path.
        auto set = [&](Image& image) {
            image.angle = c.angle;
            image.scaleX = c.scaleX;
            image.scaleY = c.scaleY;
            image.set_scale(c.scale);
            image.originX = c.originX;
            image.originY = c.originY;
            image.set_flipped(c.flipped);
            image.x = 3;
            image.y = -2;
            image.scrollX = 0.5;
        };
        auto soft = softwareImage(bd);
        set(*soft);
        soft->blend = platform::BlendMode::NORMAL;  // always the matrix draw
        auto target = std::make_shared<BitmapData>(64, 64, true, 0);
        Point point(30, 40), camera(6, 8);
        soft->render(target, point, camera);
        // The software draw leaves its matrix in the shared Kes::matrix. It is copied by value
        // here, before another draw can overwrite it.
        Matrix m = *Kes::matrix;
        // The software buffer is already mirrored, while the hardware tile uses the original
        // picture, so its matrix has to mirror column x to 20 - x. From a * (20 - x) + tx follow
        // the factor -a and the offset 20 * a + tx, and likewise for b and ty; with a = 2 the left
        // edge lands 40 to the right of tx.
        if (c.flipped) m = Matrix(-m.a, -m.b, m.c, m.d, m.a * 20 + m.tx, m.b * 20 + m.ty);

        Kes::screen->fullScaleX = c.fsx;
        Kes::screen->fullScaleY = c.fsy;
        auto hard = hardwareImage(bd);
        set(*hard);
        hard->smooth = false;
        // The drawing calls take their points by reference and may change them, so the second draw
        // gets fresh ones.
        Point point2(30, 40), camera2(6, 8);
        hard->renderAtlas(0, point2, camera2);
        const auto& data = *hard->_region->_parent;
        ASSERT_EQ(data._dataIndex, 14);
        const double* t = data._data.data();
        // Values that feed the screen's x (tx, a, c) carry fsx, and those that feed y (ty, b, d)
        // carry fsy. With scaleX 2, scaleY 0.5 and a full scale of 2, entry 6 is 4 and entry 9 is
        // 1. Mixing up the two factors shows in the cases where they differ.
        EXPECT_NEAR(t[0] / c.fsx, m.tx, 1e-9);
        EXPECT_NEAR(t[1] / c.fsy, m.ty, 1e-9);
        EXPECT_NEAR(t[6] / c.fsx, m.a, 1e-9);
        EXPECT_NEAR(t[7] / c.fsy, m.b, 1e-9);
        EXPECT_NEAR(t[8] / c.fsx, m.c, 1e-9);
        EXPECT_NEAR(t[9] / c.fsy, m.d, 1e-9);
        // Entries 2 to 5 are the source rectangle. It stays the whole unmirrored picture even when
        // flipped, because the mirroring is done by the matrix.
        EXPECT_EQ((std::vector<double>(t + 2, t + 6)), (std::vector<double>{0, 0, 20, 10}));
        // Resets the state that atlases share before the next case builds its own.
        AtlasData::initStatics();
    }
}

TEST_F(ImageTest, UnitImageCopiesItsBufferAtThePoint) {
    auto bd = gradient(32, 16);
    auto image = softwareImage(bd);
    auto target = std::make_shared<BitmapData>(64, 64, true, 0);
    Point point(10, 20), camera(5, 0);
    image->set_scale(2);
    // What counts is the product of the scales, 2 * 0.5 = 1, not each one by itself.
    image->scaleX = image->scaleY = 0.5;  // sx = sy = 1: still the plain copy
    image->render(target, point, camera);
    // The copy starts at x 10 - 5 = 5 and y 20, so its last pixel is (36, 35). The columns on
    // either side, 4 and 37, must stay empty.
    EXPECT_EQ(target->getPixel32(5, 20), bd->getPixel32(0, 0));
    EXPECT_EQ(target->getPixel32(36, 35), bd->getPixel32(31, 15));
    EXPECT_EQ(target->getPixel32(4, 20), 0u);
    EXPECT_EQ(target->getPixel32(37, 20), 0u);
}

// Column j of a flipped clip shows column w - 1 - j of the unflipped clip, also where the clip
// reaches past the picture's edge.
TEST_F(ImageTest, FlippedClipIsTheMirrorOfTheUnflippedClip) {
    auto bd = gradient(20, 10);
    // The last clip spans x 15 to 24 of a picture 20 wide. Its columns 5 to 9 lie past the edge,
    // so after flipping the empty part must be in columns 0 to 4.
    for (Rectangle clip : {Rectangle(3, 2, 8, 5), Rectangle(0, 0, 20, 10), Rectangle(15, 1, 10, 4)}) {
        SCOPED_TRACE(testing::Message()
                     << clip.x << "," << clip.y << " " << clip.width << "x" << clip.height);
        // Each image gets its own copy of the clip, since an Image keeps the rectangle it is given
        // and may fill in its sizes.
        auto plain = softwareImage(bd, clip.clone());
        auto flipped = softwareImage(bd, clip.clone());
        flipped->set_flipped(true);
        const int w = static_cast<int>(clip.width), h = static_cast<int>(clip.height);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(flipped->_buffer->getPixel32(x, y), plain->_buffer->getPixel32(w - 1 - x, y))
                    << x << "," << y;
            }
        }
        // Flipping back must restore the clip at its old place; one row is enough to show a
        // shifted column.
        flipped->set_flipped(false);
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(flipped->_buffer->getPixel32(x, 1), plain->_buffer->getPixel32(x, 1));
    }
}

// Fresh pictures flipped one after another, each dropped again, leave no pile of copies; a copy
// still in use stays.
TEST_F(ImageTest, MirroredCopiesOfPicturesThatAreGoneDoNotPileUp) {
    auto kept = gradient(3, 3);
    auto keptImage = softwareImage(kept);
    keptImage->set_flipped(true);
    // Each image and its picture die at the end of the statement, so nothing but the cache could
    // keep their mirrored copies.
    for (int i = 0; i < 20; ++i) softwareImage(gradient(9, 4))->set_flipped(true);
    // Two entries are allowed: the one in use, and one for the last dropped picture, which may
    // wait for a later flip to be cleared.
    EXPECT_LE(Image::_flips.size(), 2u);
    EXPECT_EQ(Image::_flips.at(kept), keptImage->_source);
}

TEST_F(ImageTest, MirroredCopiesAreExactAndShared) {
    auto bd = gradient(9, 4);
    auto a = softwareImage(bd), b = softwareImage(bd);
    a->set_flipped(true);
    b->set_flipped(true);
    // Both images must point at one copy, not at two equal ones.
    EXPECT_EQ(a->_source, b->_source);
    EXPECT_EQ(Image::_flips.at(bd), a->_source);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 9; ++x) ASSERT_EQ(a->_source->getPixel32(x, y), bd->getPixel32(8 - x, y));
    }
    a->set_flipped(false);
    EXPECT_EQ(a->_source, bd);
    // b still holds the mirrored copy, so flipping a again has to find that same copy.
    a->set_flipped(true);
    EXPECT_EQ(a->_source, b->_source);
}

TEST_F(ImageTest, TintIsBakedIntoTheBuffer) {
    auto bd = std::make_shared<BitmapData>(2, 2, true, 0xFF808080);
    auto image = softwareImage(bd);
    EXPECT_EQ(image->_tint, nullptr);
    // In the starting mode the colour multiplies each channel: red keeps 0x80 * 1, while green and
    // blue become 0.
    image->set_color(0xFF0000);
    ASSERT_NE(image->_tint, nullptr);
    EXPECT_DOUBLE_EQ(image->_tint->redMultiplier, 1);
    EXPECT_DOUBLE_EQ(image->_tint->greenMultiplier, 0);
    EXPECT_DOUBLE_EQ(image->_tint->blueMultiplier, 0);
    EXPECT_EQ(image->_buffer->getPixel32(1, 1), 0xFF800000u);
    image->set_tintMode(Image::TINTING_COLORIZE);
    // Colorize mixes the colour in: the picture keeps 1 - 0.5 of its value, and the colour adds
    // 0.5 of its own, which is 127.5 for full red and 0 for green.
    image->set_tinting(0.5);
    EXPECT_DOUBLE_EQ(image->_tint->redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(image->_tint->redOffset, 127.5);
    EXPECT_DOUBLE_EQ(image->_tint->greenOffset, 0);
    image->set_tinting(0);  // no tint at all with full alpha
    EXPECT_EQ(image->_tint, nullptr);
    EXPECT_EQ(image->_buffer->getPixel32(1, 1), 0xFF808080u);
    image->set_alpha(0.5);
    ASSERT_NE(image->_tint, nullptr);
    // Alpha below 1 needs a tint of its own, even with tinting at 0.
    EXPECT_DOUBLE_EQ(image->_tint->alphaMultiplier, 0.5);
    EXPECT_NEAR(image->_buffer->getPixel32(0, 0) >> 24, 0x80, 1);
}

TEST_F(ImageTest, PropertyRules) {
    auto soft = softwareImage(gradient(7, 5));
    EXPECT_EQ(soft->set_alpha(1.5), 1);
    EXPECT_EQ(soft->set_alpha(-2), 0);
    // Bits above the lower 24 are dropped, so the red part is 0x34 and not 0x12.
    EXPECT_EQ(soft->set_color(0x12345678), 0x345678u);
    EXPECT_DOUBLE_EQ(soft->_red, 0x34 / 255.0);
    soft->centerOrigin();
    // Half of an odd size is rounded down: 7 gives 3 and 5 gives 2.
    EXPECT_EQ(soft->originX, 3);
    EXPECT_EQ(soft->originY, 2);
    soft->originX = soft->originY = 0;
    soft->x = 10;
    // With the origin back at 0, centring shifts the position by the rounded half size: x from 10
    // to 7, y from 0 to -2.
    soft->centerOO();
    EXPECT_EQ(soft->x, 7);
    EXPECT_EQ(soft->y, -2);
    soft->set_scale(2);
    // The width includes the overall scale of 2, so scaleX becomes 28 / (7 * 2) = 2.
    EXPECT_DOUBLE_EQ(soft->set_scaledWidth(28), 2);  // returns scaleX, not the width
    EXPECT_DOUBLE_EQ(soft->get_scaledWidth(), 28);

    auto hard = hardwareImage(gradient(7, 5));
    // On the hardware path the tinting setters hand back their argument but store nothing, so the
    // getters still give 1 and 0.
    EXPECT_EQ(hard->set_tinting(0.5), 0.5);
    EXPECT_EQ(hard->get_tinting(), 1);
    EXPECT_EQ(hard->set_tintMode(1), 1);
    EXPECT_EQ(hard->get_tintMode(), 0);
    EXPECT_EQ(hard->get_width(), 7);
    // A rotated region lies on its side in the atlas, so the image reports width and height
    // exchanged.
    hard->_region->rotated = true;
    EXPECT_EQ(hard->get_width(), 5);
    EXPECT_EQ(hard->get_height(), 7);
}

TEST_F(ImageTest, ClipRectangles) {
    auto bd = gradient(20, 10);
    for (bool hardware : {false, true}) {
        SCOPED_TRACE(hardware);
        // Sizes of zero ask for the picture's own size, here 20 by 10.
        auto clip = std::make_shared<Rectangle>(0, 0, 0, 0);
        auto image = hardware ? hardwareImage(bd, clip) : softwareImage(bd, clip);
        EXPECT_EQ(image->get_clipRect(), clip);  // the caller's rectangle, filled in
        EXPECT_EQ(clip->width, 20);
        EXPECT_EQ(clip->height, 10);
        EXPECT_EQ(image->get_width(), 20);
        // Just the height is zero here, so it alone has to be filled in.
        auto part = std::make_shared<Rectangle>(4, 2, 6, 0);
        auto clipped = hardware ? hardwareImage(bd, part) : softwareImage(bd, part);
        EXPECT_EQ(part->height, 10);
        if (hardware) {
            // In hardware the clip becomes part of the region, whose own rectangle then starts at
            // x 4.
            EXPECT_EQ(clipped->_region->_rect->x, 4);
        }
        EXPECT_THROW(hardware ? hardwareImage(bd, std::make_shared<Rectangle>(0, 0, -3, 4))
                              : softwareImage(bd, std::make_shared<Rectangle>(0, 0, -3, 4)),
                     std::invalid_argument);
    }
}

TEST_F(ImageTest, ShapeFactories) {
    struct Case {
        int32_t w, h;
    } bad[] = {{0, 5}, {5, 0}, {-1, 5}, {5, -2}};
    for (const auto& c : bad) {
        // The try block is used in place of EXPECT_THROW because the message is checked too.
        // ADD_FAILURE, unlike FAIL, lets the remaining sizes run.
        try {
            Image::createRect(c.w, c.h);
            ADD_FAILURE() << c.w << "x" << c.h;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Illegal rect, sizes cannot be 0.");
        }
    }
    for (int32_t r : {0, -4}) {
        try {
            Image::createCircle(r);
            ADD_FAILURE() << r;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Illegal circle, radius cannot be 0.");
        }
    }
    // The pixel checks below read _source and _buffer, which belong to the software path, so the
    // factories must see buffer mode.
    Kes::renderMode = RenderMode::BUFFER;
    auto circle = Image::createCircle(3, 0x00FF00, 0.5);
    EXPECT_EQ(circle->get_width(), 6);
    EXPECT_EQ(circle->get_height(), 6);
    EXPECT_EQ(circle->_source->getPixel32(3, 3), 0xFFFFFFFFu);  // white inside, before the tint
    EXPECT_LT(circle->_source->getPixel32(0, 0) >> 24, 0x20u);  // the corner lies outside the disc
    // Colour and alpha are applied in _buffer: the white centre becomes green at about half of
    // 255.
    EXPECT_NEAR(circle->_buffer->getPixel32(3, 3) >> 24, 0x80, 1);
    EXPECT_EQ(circle->_buffer->getPixel32(3, 3) & 0xFFFFFF, 0x00FF00u);
    auto rect = Image::createRect(4, 2, 0x123456);
    EXPECT_TRUE(rect->blit);
    uint32_t p = rect->_buffer->getPixel32(3, 1);
    EXPECT_EQ(p >> 24, 0xFFu);
    // The colour passes through fractional multipliers when it is baked in, so each channel may be
    // off by one.
    EXPECT_NEAR((p >> 16) & 0xFF, 0x12, 1);
    EXPECT_NEAR((p >> 8) & 0xFF, 0x34, 1);
    EXPECT_NEAR(p & 0xFF, 0x56, 1);
    Kes::renderMode = RenderMode::HARDWARE;
    auto tile = Image::createRect(4, 2, 0x123456);
    EXPECT_FALSE(tile->blit);
    EXPECT_EQ(tile->get_color(), 0x123456u);
}

// Runs in both render modes with one named asset, gfx/a.png; any other name stands for a missing
// file.
class ImageSourceTest : public ::testing::TestWithParam<RenderMode>,
                        protected testing_support::GraphicsFixture {
protected:
    void SetUp() override {
        start(GetParam());
        assets["gfx/a.png"] = gradient(8, 4);
    }
    void TearDown() override { stop(); }
    bool buffer() const { return GetParam() == RenderMode::BUFFER; }
};

TEST_P(ImageSourceTest, NamesAndBitmapsFollowTheRenderMode) {
    ImageType a = "gfx/a.png", b = std::string("gfx/a.png");
    if (buffer()) {
        EXPECT_EQ(a.get_type().left(), Kes::getBitmap("gfx/a.png"));  // the cached bitmap itself
        EXPECT_EQ(a.get_type().left(), b.get_type().left());
    } else {
        // Each conversion makes a region of its own, but both lie on the one sheet that the pool
        // keeps under the asset's name.
        EXPECT_NE(a.get_type().right(), b.get_type().right());
        EXPECT_EQ(a.get_type().right()->_parent, b.get_type().right()->_parent);  // one pooled sheet
        EXPECT_EQ(a.get_type().right()->_parent, AtlasData::getAtlasDataByName("gfx/a.png"));
    }
    auto bd = gradient(3, 3);
    ImageType c = bd, d = bd;
    if (buffer()) {
        EXPECT_EQ(c.get_type().left(), bd);
    } else {
        // Bitmaps have no name, so even the same bitmap used twice gives two sheets, numbered in
        // the order they were made.
        EXPECT_EQ(c.get_type().right()->_parent->toString(), "bitmapData_0");
        EXPECT_EQ(d.get_type().right()->_parent->toString(), "bitmapData_1");
    }
    // Tile atlases give their region 0 in both modes; a tile source keeps the atlas itself.
    auto tiles = std::make_shared<atlas::TileAtlas>(AtlasData::create(gradient(8, 8)));
    // This cuts the sheet into tiles, which is what creates region 0. The atlas used further down
    // skips this step and so throws out_of_range.
    tiles->prepare(4, 4);
    ImageType e = tiles;
    EXPECT_EQ(e.get_type().right(), tiles->getRegion(0));
    TileType f = tiles;
    EXPECT_EQ(f.get_type().right(), tiles);
    EXPECT_THROW(ImageType(std::make_shared<atlas::TileAtlas>(AtlasData::create(gradient(8, 8)))),
                 std::out_of_range);
    // A source keeps its form when the mode changes later.
    Kes::renderMode = buffer() ? RenderMode::HARDWARE : RenderMode::BUFFER;
    // The mode is now the opposite one, and both the source and an image built from it must still
    // follow the mode in which the source was made.
    EXPECT_EQ(a.get_type().isLeft(), buffer());
    EXPECT_EQ(Image(a).blit, buffer());
}

TEST_P(ImageSourceTest, MissingAssetIsReportedByName) {
    // Naming a missing asset does not throw; hasPicture reports it, and the exception comes when
    // an Image is built from it.
    ImageType none = "gfx/none.png";
    EXPECT_EQ(none.get_type().isLeft(), buffer());
    EXPECT_FALSE(none.hasPicture());
    // A failed lookup must not leave an empty entry in the pool under that name.
    EXPECT_EQ(AtlasData::_dataPool.count("gfx/none.png"), 0u);
    try {
        Image image(none);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Image asset not found: \"gfx/none.png\"");
    }
    Image empty;  // no source: nothing to draw on either path
    auto target = std::make_shared<BitmapData>(4, 4, true, 0);
    Point p, cam;
    empty.render(target, p, cam);
    empty.renderAtlas(0, p, cam);
    // Flipping without a source must not look for a bitmap to mirror.
    empty.set_flipped(true);
    EXPECT_EQ(empty.get_width(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, ImageSourceTest,
                         ::testing::Values(RenderMode::BUFFER, RenderMode::HARDWARE), [](const auto& info) {
                             return info.param == RenderMode::BUFFER ? "Buffer" : "Hardware";
                         });

}  // namespace
}  // namespace kestrune::graphics
