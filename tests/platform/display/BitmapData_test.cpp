#include "kestrune/platform/display/BitmapData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "kestrune/platform/display/Bitmap.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/geom/ColorTransform.h"
#include "kestrune/platform/geom/Matrix.h"
#include "support/PixelFixtures.h"

using fixtures::near;
using fixtures::pattern;
using fixtures::patternPixel;
using platform::Bitmap;
using platform::BitmapData;
using platform::BlendMode;
using platform::ColorTransform;
using platform::Matrix;
using platform::Point;
using platform::Rectangle;

namespace {

std::shared_ptr<BitmapData> solid(int w, int h, uint32_t argb, bool transparent = true) {
    return std::make_shared<BitmapData>(w, h, transparent, argb);
}

// The merge flag chooses between compositing src over dst and replacing dst outright, alpha
// included.
struct MergeCase {
    uint32_t dst, src;
    bool merge;
    uint32_t expected;
};

TEST(BitmapDataCopy, AlphaMergeIsSourceOverInStraightColour) {
    // In the two halves case the alpha is 128 + 128 * 127 / 255, about 192. The source then weighs
    // 128 / 192, or two thirds, which gives blue 0xAA and red 0x55.
    const MergeCase cases[] = {
        {0xFF0000FF, 0xFF00FF00, true, 0xFF00FF00},   // opaque source replaces
        {0xFF0000FF, 0x0000FF00, true, 0xFF0000FF},   // transparent source leaves it
        {0xFF0000FF, 0x80FF0000, true, 0xFF80007F},   // half red over blue
        {0x00000000, 0x80FF0000, true, 0x80FF0000},   // over nothing the colour stays straight
        {0x80FF0000, 0x800000FF, true, 0xC05500AA},   // two halves
        {0xFF0000FF, 0x80FF0000, false, 0x80FF0000},  // without merging, alpha is replaced too
    };
    for (const MergeCase& c : cases) {
        auto dst = solid(3, 3, c.dst);
        auto src = solid(1, 1, c.src);
        dst->copyPixels(*src, src->get_rect(), Point(1, 1), c.merge);
        EXPECT_TRUE(near(dst->getPixel32(1, 1), c.expected, 1))
            << fixtures::hex(c.src) << " on " << fixtures::hex(c.dst);
        // The source is one pixel placed at (1, 1), so the corner must keep its old colour.
        EXPECT_EQ(dst->getPixel32(0, 0), c.dst);
        // draw with no matrix composites exactly as the merging copy does
        if (c.merge) {
            auto viaDraw = solid(3, 3, c.dst);
            // The arguments are a, b, c, d, tx, ty, so this is a plain shift by (1, 1).
            Matrix at(1, 0, 0, 1, 1, 1);
            viaDraw->draw(*src, &at);
            // Exact equality is asked for here, since both routes have to round in the same way.
            EXPECT_EQ(viaDraw->getPixel32(1, 1), dst->getPixel32(1, 1));
        }
    }
}

TEST(BitmapDataDraw, IntegerTranslationEqualsMergingCopy) {
    auto src = pattern(5, 4);
    // A translucent and a fully transparent pixel make the comparison depend on blending and not
    // just on position.
    src->setPixel32(1, 1, 0x80FF00FF);
    src->setPixel32(2, 3, 0x00000000);
    // Covers overlaps cut at each side as well as sources lying wholly outside, such as (-5, 0),
    // where the five columns end at the left edge.
    const int offsets[][2] = {{0, 0}, {2, 1}, {-3, 0}, {0, -2}, {4, 3}, {-5, 0}, {6, 6}, {-2, -3}};
    for (auto [dx, dy] : offsets) {
        auto a = solid(6, 5, 0xFF204060);
        auto b = solid(6, 5, 0xFF204060);
        a->copyPixels(*src, src->get_rect(), Point(dx, dy), true);
        Matrix m(1, 0, 0, 1, dx, dy);
        b->draw(*src, &m);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(b->getPixel32(x, y), a->getPixel32(x, y)) << dx << "," << dy;
    }
}

TEST(BitmapDataDraw, MirrorIsAnExactColumnReversal) {
    for (int w = 1; w <= 6; ++w) {
        auto src = pattern(w, 3);
        auto out = solid(w, 3, 0);
        // Maps x to w - x. The centre of column 0 goes from 0.5 to w - 0.5, which is the centre of
        // column w - 1, so no column is lost or doubled.
        Matrix mirror(-1, 0, 0, 1, w, 0);
        out->draw(*src, &mirror);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(out->getPixel32(x, y), patternPixel(w - 1 - x, y)) << "w=" << w;
        // and back again
        auto back = solid(w, 3, 0);
        // A second mirror must restore the source exactly, which would expose any drift by one
        // column.
        back->draw(*out, &mirror);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(back->getPixel32(x, y), patternPixel(x, y));
    }
    auto src = pattern(4, 5);
    auto out = solid(4, 5, 0);
    // The same rule for rows: y goes to 5 - y, so row 0 lands on row 4.
    Matrix flipY(1, 0, 0, -1, 0, 5);
    out->draw(*src, &flipY);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(out->getPixel32(x, y), patternPixel(x, 4 - y));
}

TEST(BitmapDataDraw, QuarterTurnLandsOnWholePixels) {
    // cos(pi / 2) is not exactly 0; the pixel-centre rule must still hit every texel once.
    auto src = pattern(3, 2);
    auto out = solid(2, 3, 0);
    Matrix m;
    m.rotate(std::numbers::pi / 2);
    // The turn takes (x, y) to (-y, x), which lies left of the bitmap; moving by the source height
    // of 2 brings it back. Source pixel (0, 0) ends at (1, 0).
    m.translate(2, 0);
    out->draw(*src, &m);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) ASSERT_EQ(out->getPixel32(x, y), patternPixel(y, 1 - x)) << x << "," << y;
}

TEST(BitmapDataDraw, ScaleSamplesNearestUnlessSmoothed) {
    auto src = solid(2, 1, 0xFF000000);
    src->setPixel32(1, 0, 0xFFFFFFFF);
    // The factor is 4, so each of the two texels covers four target pixels.
    Matrix twice(4, 0, 0, 1, 0, 0);
    auto nearest = solid(8, 1, 0);
    nearest->draw(*src, &twice);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(nearest->getPixel32(x, 0), x < 4 ? 0xFF000000u : 0xFFFFFFFFu) << x;

    auto smooth = solid(8, 1, 0);
    smooth->draw(*src, &twice, nullptr, BlendMode::NORMAL, nullptr, true);
    EXPECT_EQ(smooth->getPixel32(0, 0), 0xFF000000u);  // the edges clamp to the edge texels
    EXPECT_EQ(smooth->getPixel32(7, 0), 0xFFFFFFFFu);
    // Smoothing may repeat a grey but must not go back down from the black texel to the white one.
    uint32_t prev = 0;
    for (int x = 0; x < 8; ++x) {
        uint32_t grey = smooth->getPixel(x, 0) & 0xFF;
        EXPECT_GE(grey, prev);
        prev = grey;
    }
    // The centre of pixel 3 maps to 3.5 / 4 = 0.875, which is 0.375 past the first texel's centre
    // at 0.5. That gives 0.375 * 255, about 96 or 0x60.
    EXPECT_TRUE(near(smooth->getPixel32(3, 0), 0xFF606060, 1));  // 3/8 of the way
}

// Clipping at every edge, for the copy, the matrix draw and the clip rectangle.
struct ClipCase {
    int dx, dy;      // where the 4 x 3 source lands on the 5 x 4 target
    Rectangle clip;  // clip of the draw (target pixels)
};

TEST(BitmapDataDraw, ClipsAtEveryEdge) {
    const Rectangle all(-100, -100, 1000, 1000);
    // The first seven entries move the source over or past the target's edges, and the rest narrow
    // the clip, down to rectangles with no area. With offset (1, 0) and clip (3, 2, 9, 9), just
    // pixels (3, 2) and (4, 2) are drawn.
    const ClipCase cases[] = {
        {-2, 0, all},
        {3, 0, all},
        {0, -2, all},
        {0, 3, all},
        {-5, 0, all},
        {0, 4, all},
        {-1, -1, all},
        {0, 0, Rectangle(0, 0, 2, 4)},
        {0, 0, Rectangle(2, 0, 3, 4)},
        {0, 0, Rectangle(0, 0, 5, 1)},
        {0, 0, Rectangle(0, 1, 5, 3)},
        {1, 1, Rectangle(-3, -3, 5, 5)},
        {1, 0, Rectangle(3, 2, 9, 9)},
        {1, 1, Rectangle(2, 1, 0, 0)},
        {1, 1, Rectangle(2, 2, 0, 3)},
    };
    auto src = pattern(4, 3);
    for (const ClipCase& c : cases) {
        for (bool rotated : {false, true}) {
            auto out = solid(5, 4, 0xFF111111);
            Matrix m(1, 0, 0, 1, c.dx, c.dy);
            if (rotated) {  // a full turn: takes the general sampling path, same pixels
                m = Matrix();
                m.rotate(2 * std::numbers::pi);
                m.translate(c.dx, c.dy);
            }
            out->draw(*src, &m, nullptr, BlendMode::NORMAL, &c.clip);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 5; ++x) {
                    int sx = x - c.dx, sy = y - c.dy;
                    // A pixel counts as covered if its source position exists and its centre lies
                    // inside the clip.
                    bool covered =
                        sx >= 0 && sy >= 0 && sx < 4 && sy < 3 && c.clip.contains(x + 0.5, y + 0.5);
                    uint32_t expected = covered ? patternPixel(sx, sy) : 0xFF111111u;
                    ASSERT_EQ(out->getPixel32(x, y), expected) << "at " << x << "," << y << " offset " << c.dx
                                                               << "," << c.dy << " rotated " << rotated;
                }
            }
        }
    }
}

TEST(BitmapDataDraw, DrawingIntoItselfReadsTheOldPixels) {
    auto b = pattern(4, 1);
    Matrix right(1, 0, 0, 1, 1, 0);
    // Copying from left to right in place would spread the first pixel along the whole row,
    // because each write would overwrite the next read.
    b->draw(*b, &right);
    // The shifted source does not cover column 0, so its old pixel stays.
    EXPECT_EQ(b->getPixel32(0, 0), patternPixel(0, 0));
    for (int x = 1; x < 4; ++x) EXPECT_EQ(b->getPixel32(x, 0), patternPixel(x - 1, 0));
    auto m = pattern(4, 1);
    Matrix mirror(-1, 0, 0, 1, 4, 0);
    // Mirroring in place would reread the first half after it had been overwritten, giving a
    // symmetric row.
    m->draw(*m, &mirror);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(m->getPixel32(x, 0), patternPixel(3 - x, 0));
}

TEST(BitmapDataDraw, UnusableInputDrawsNothing) {
    auto src = pattern(3, 3);
    // These are a matrix that cannot be inverted, one with NaN, one with infinity, a scale that is
    // finite but huge, and a shift far outside the target.
    const Matrix matrices[] = {Matrix(0, 0, 0, 0, 1, 1), Matrix(1, 0, 0, 1, NAN, 0),
                               Matrix(INFINITY, 0, 0, 1, 0, 0), Matrix(1e300, 0, 0, 1e300, 0, 0),
                               Matrix(1, 0, 0, 1, 1e12, -1e12)};
    for (const Matrix& m : matrices) {
        auto out = solid(4, 4, 0xFF111111);
        out->draw(*src, &m);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) ASSERT_EQ(out->getPixel32(x, y), 0xFF111111u);
    }
    auto disposed = pattern(2, 2);
    // A disposed source must count as having no pixels, so the target stays as it was.
    disposed->dispose();
    auto out = solid(2, 2, 0xFF111111);
    out->draw(*disposed);
    EXPECT_EQ(out->getPixel32(0, 0), 0xFF111111u);
    out->dispose();
    out->draw(*src);  // no crash on a disposed target
}

TEST(BitmapDataColorTransform, AppliesPerChannelWithinTheRectangle) {
    auto b = solid(2, 2, 0xFF804020);
    b->setPixel32(0, 1, 0x40FFFFFF);
    // The arguments are four multipliers followed by four offsets, both in the order red, green,
    // blue, alpha. For 0xFF804020, red is 128 * 0.5 + 10 = 74 (0x4A), blue is 0 + 20 (0x14) and
    // alpha is 255 - 128 = 127 (0x7F).
    ColorTransform ct(0.5, 1, 0, 1, 10, 0, 20, -128);
    b->colorTransform(Rectangle(0, 0, 1, 5), ct);  // left column only, clipped to the bitmap
    EXPECT_EQ(b->getPixel32(0, 0), 0x7F4A4014u);
    EXPECT_EQ(b->getPixel32(0, 1), 0x0089FF14u);  // alpha 64 - 128 clamps to 0, red 137.5 truncates
    EXPECT_EQ(b->getPixel32(1, 0), 0xFF804020u);
    EXPECT_EQ(b->getPixel32(1, 1), 0xFF804020u);

    // An opaque bitmap stays opaque.
    auto opaque = solid(1, 1, 0xFF804020, false);
    // An alpha multiplier of 0 would clear the pixel if the bitmap had an alpha channel.
    opaque->colorTransform(opaque->get_rect(), ColorTransform(1, 1, 1, 0));
    EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF804020u);

    // In a draw, the transform changes the source pixel before it is blended.
    auto dst = solid(1, 1, 0xFF0000FF);
    auto red = solid(1, 1, 0xFFFF0000);
    // Halves the red pixel's alpha before blending, so red and the blue beneath it each contribute
    // about half.
    ColorTransform half(1, 1, 1, 0.5);
    dst->draw(*red, nullptr, &half);
    EXPECT_TRUE(near(dst->getPixel32(0, 0), 0xFF7F0080, 1));
}

struct BlendCase {
    BlendMode mode;
    uint32_t dst, src, expected;
};

TEST(BitmapDataDraw, BlendModes) {
    const uint32_t d = 0xFF804020, s = 0xFF40C0FF;
    // For d and s, MULTIPLY gives red 128 * 64 / 255 = 32 (0x20), and SUBTRACT takes the source
    // from the target, 0x80 - 0x40, with the other channels stopping at 0. INVERT ignores the
    // source colour and gives 255 minus the target. ALPHA and ERASE keep the target's colour and
    // scale its alpha by the source alpha or by its remainder.
    const BlendCase cases[] = {
        {BlendMode::NORMAL, d, s, s},
        {BlendMode::LAYER, d, s, s},
        {BlendMode::ADD, d, s, 0xFFC0FFFF},
        {BlendMode::MULTIPLY, d, s, 0xFF203020},
        {BlendMode::SCREEN, d, s, 0xFFA0D0FF},
        {BlendMode::SUBTRACT, d, s, 0xFF400000},
        {BlendMode::DIFFERENCE, d, s, 0xFF4080DF},
        {BlendMode::LIGHTEN, d, s, 0xFF80C0FF},
        {BlendMode::DARKEN, d, s, 0xFF404020},
        {BlendMode::INVERT, d, s, 0xFF7FBFDF},
        {BlendMode::ALPHA, d, 0x80FFFFFF, 0x80804020},
        {BlendMode::ERASE, d, 0x80FFFFFF, 0x7F804020},
        {BlendMode::ERASE, d, 0xFF000000, 0x00000000},
        // translucent sources mix by their alpha, as the GL blend functions do over opaque pixels
        {BlendMode::MULTIPLY, 0xFFFFFFFF, 0x80000000, 0xFF7F7F7F},
        {BlendMode::SCREEN, 0xFF000000, 0x80FFFFFF, 0xFF808080},
        {BlendMode::ADD, 0xFF404040, 0x80808080, 0xFF808080},
        // a translucent source that saturates: 0xC0 + 0x80 * 0.5 = 0x100, capped
        {BlendMode::ADD, 0xFFC0C0C0, 0x80FFFF00, 0xFFFFFFC0},
    };
    for (const BlendCase& c : cases) {
        auto dst = solid(1, 1, c.dst);
        auto src = solid(1, 1, c.src);
        dst->draw(*src, nullptr, nullptr, c.mode);
        EXPECT_TRUE(near(dst->getPixel32(0, 0), c.expected, 1)) << "mode " << int(c.mode);
    }
}

// HARDLIGHT and OVERLAY against their textbook formulas, written out here: hard light multiplies
// where the source is dark and screens where it is light; overlay is the same with the roles of
// source and destination exchanged. Every pair of channel values on both sides of one half,
// from an opaque and a translucent source onto an opaque destination.
TEST(BitmapDataDraw, HardLightAndOverlayFollowTheirFormulas) {
    auto hardLight = [](double b, double s) { return s <= 0.5 ? 2 * b * s : 1 - 2 * (1 - b) * (1 - s); };
    const uint32_t levels[] = {0x00, 0x30, 0x70, 0x80, 0x90, 0xC8, 0xFF};
    const int n = static_cast<int>(std::size(levels));
    for (const BlendMode mode : {BlendMode::HARDLIGHT, BlendMode::OVERLAY}) {
        for (const uint32_t alpha : {0xFFu, 0x80u}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " alpha " << alpha);
            auto dst = solid(n * n, 1, 0);
            auto src = solid(n * n, 1, 0);
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    // The destination's level in red and the source's in red, the other way
                    // round in blue: each pixel holds both orders of one pair.
                    dst->setPixel32(i * n + j, 0, 0xFF000000u | levels[i] << 16 | levels[j]);
                    src->setPixel32(i * n + j, 0, alpha << 24 | levels[j] << 16 | levels[i]);
                }
            }
            dst->draw(*src, nullptr, nullptr, mode);
            const double as = alpha / 255.0;
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    auto expect = [&](uint32_t b8, uint32_t s8) {
                        const double b = b8 / 255.0, s = s8 / 255.0;
                        const double mixed = mode == BlendMode::HARDLIGHT ? hardLight(b, s) : hardLight(s, b);
                        return static_cast<uint32_t>(std::lround(255 * ((1 - as) * b + as * mixed)));
                    };
                    // Green is 0 on both sides and stays 0.
                    const uint32_t want =
                        0xFF000000u | expect(levels[i], levels[j]) << 16 | expect(levels[j], levels[i]);
                    EXPECT_TRUE(near(dst->getPixel32(i * n + j, 0), want, 1))
                        << std::hex << levels[i] << " under " << levels[j] << ": "
                        << dst->getPixel32(i * n + j, 0) << " for " << want;
                }
            }
        }
    }
}

TEST(BitmapDataDraw, DisplayObjectDrawsWithoutItsOwnTransform) {
    auto root = std::make_shared<platform::Sprite>();
    // The values would move the drawing off the target and make it invisible if they were applied.
    root->x = 100;  // ignored: the matrix of the draw stands for the root's placement
    root->alpha = 0;
    auto child = std::make_shared<Bitmap>(solid(2, 1, 0xFFFF0000));
    child->x = 2;
    child->alpha = 0.5;
    root->addChild(child);
    // Would paint pixel 1 green if the visible flag were ignored.
    auto hidden = std::make_shared<Bitmap>(solid(1, 1, 0xFF00FF00));
    hidden->visible = false;
    root->addChild(hidden);

    auto out = solid(8, 1, 0);
    Matrix m(1, 0, 0, 1, 1, 0);
    out->draw(*root, &m);
    for (int x = 0; x < 8; ++x) {
        // The child's x of 2 plus the matrix shift of 1 places its two pixels at 3 and 4, and its
        // alpha of 0.5 turns 0xFF into 0x80.
        uint32_t expected = (x == 3 || x == 4) ? 0x80FF0000u : 0u;
        EXPECT_TRUE(near(out->getPixel32(x, 0), expected, 1)) << x;
    }
    // A Bitmap drawn as the root takes the matrix only.
    auto single = solid(4, 1, 0);
    // Neither this position nor the alpha of 0.5 set earlier may count now that the child is the
    // root: pixel 1 is red at full alpha.
    child->x = 50;
    single->draw(*child, &m);
    EXPECT_EQ(single->getPixel32(1, 0), 0xFFFF0000u);
    EXPECT_EQ(single->getPixel32(3, 0), 0u);
}

TEST(BitmapDataFill, RectanglesOutsideTheBitmapChangeNothing) {
    // Left, right, above, below and past a corner. The first ends at -20 + 13 = -7, so both of its
    // x edges are negative and clamping has to leave an empty width.
    const Rectangle outside[] = {
        {-20, 2, 13, 4}, {40, 2, 5, 4}, {2, -9, 4, 5}, {2, 30, 4, 5}, {-5, -5, 3, 3}};
    for (const Rectangle& r : outside) {
        auto b = solid(16, 16, 0xFF123456);
        b->fillRect(r, 0xFFFFFFFF);
        // Scans the entire buffer because an unclipped write would land in another row: x = -20 in
        // row 2 is index 32 - 20 = 12, which lies in row 0.
        for (int i = 0; i < 16 * 16; ++i) ASSERT_EQ(b->data()[i], 0xFF123456u) << r.x << "," << r.y;
    }
}

}  // namespace
