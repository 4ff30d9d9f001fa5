/*
 * Checks Draw in both render modes by comparing exact pixels or recorded graphics commands. In
 * BUFFER mode a test aims Draw at a small blank bitmap, draws, and reads the result back as a set
 * of inked coordinates; lines, rings and opaque boxes reach the bitmap directly, while the other
 * shapes pass through the shared Kes::sprite. In HARDWARE mode shapes gather on Draw's own sprite,
 * so the tests read its command list or render it into a bitmap. Draw's target, camera and sprite
 * are static state that outlives a test, which is why the fixture resets them at the start of each
 * one.
 */
#include "kestrune/engine/utils/Draw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "kestrune/engine/Entity.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/ImageType.h"
#include "kestrune/engine/graphics/Text.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/platform/display/Bitmap.h"
#include "support/GraphicsFixture.h"
#include "support/PixelFontAssets.h"

namespace kestrune::utils {
namespace {

using platform::BitmapData;
using platform::Graphics;
using Pixels = std::set<std::pair<int, int>>;

// A pixel counts as soon as any of its four channels is set, so opaque black (0xFF000000) is ink
// and only a wholly zero pixel is blank. Returning a set makes comparisons independent of drawing
// order, and a pixel written twice appears once.
Pixels inked(const BitmapData& b) {
    Pixels out;
    for (int y = 0; y < b.get_height(); ++y) {
        for (int x = 0; x < b.get_width(); ++x) {
            if (b.getPixel32(x, y) != 0) out.insert({x, y});
        }
    }
    return out;
}

// One letter per command: Line style, No line, Fill, End fill, Move, line To, Curve, Shape.
std::string kinds(const Graphics& g) {
    std::string out;
    for (const Graphics::Command& c : g.commands()) {
        out += std::visit(
            [](const auto& v) -> char {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, Graphics::LineStyle>) return 'L';
                if constexpr (std::is_same_v<T, Graphics::NoLine>) return 'N';
                if constexpr (std::is_same_v<T, Graphics::SolidFill>) return 'F';
                if constexpr (std::is_same_v<T, Graphics::EndFill>) return 'E';
                if constexpr (std::is_same_v<T, Graphics::MoveTo>) return 'M';
                if constexpr (std::is_same_v<T, Graphics::LineTo>) return 'T';
                if constexpr (std::is_same_v<T, Graphics::CurveTo>) return 'C';
                if constexpr (std::is_same_v<T, Graphics::Shape>) return 'S';
                // Reached by a command type without a letter above, so a new kind shows up as a
                // failed string comparison instead of being skipped.
                return '?';
            },
            c);
    }
    return out;
}

// A 2x2 image filled with one ARGB colour: small enough that its whole footprint can be listed as
// four coordinates.
std::shared_ptr<graphics::Image> dot(uint32_t argb) {
    return std::make_shared<graphics::Image>(
        graphics::ImageType::fromBitmapData(std::make_shared<BitmapData>(2, 2, true, argb)));
}

class DrawTest : public testing_support::PixelFontTest {
protected:
    // HardwareDrawTest overrides this to pass the other mode; the rest of the fixture is shared.
    void SetUp() override { begin(RenderMode::BUFFER); }
    void begin(RenderMode mode) {
        PixelFontTest::begin(mode);
        Kes::camera->setTo(0, 0);
        // Comes last because resetTarget takes up the engine's current buffer and camera, which
        // the calls above have just set up.
        Draw::resetTarget();
    }
    // Swaps in a new transparent bitmap, so earlier pixels are gone after each call. The command
    // list of Kes::sprite is not touched; a test that inspects it has to clear it itself.
    void aim(int w = 16, int h = 12, double cx = 0, double cy = 0) {
        target = std::make_shared<BitmapData>(w, h, true, 0);
        Draw::setTarget(target, std::make_shared<platform::Point>(cx, cy));
    }
    std::shared_ptr<BitmapData> target;
};

// Each row lists the exact pixels. For (0,0) to (4,2) the minor axis gains 2/4 per step from a
// start of 0.5, so y rises after x = 0 and again after x = 2, giving rows 0,1,1,2,2. Walking the
// same line from (4,2) back gives 2,1,1,0,0 from right to left, so swapping the ends changes the
// pixels. A line whose ends coincide still gives one pixel.
TEST_F(DrawTest, PixelLinesStepAlongTheLongerAxis) {
    struct Case {
        int x1, y1, x2, y2;
        double cx, cy;
        Pixels expected;
    } cases[] = {
        {0, 0, 3, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {0, 0, 4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {4, 2, 0, 0, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {1, 0, 2, 3, 0, 0, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}},
        {5, 5, 5, 5, 0, 0, {{5, 5}}},
        {3, 4, 3, 1, 2, 1, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {1, 0, 3, 0, 1.7, -0.5, {{0, 0}, {1, 0}, {2, 0}}},  // the camera is truncated
        {-3, -3, 3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {-40, 2, 40, 2, 0, 0, {}},  // filled below: the whole row
    };
    // Index 8 is the last row of the table, so a row added ahead of it means changing this index
    // too. The line runs from x = -40 to 40, and all 16 columns of the target must be inked.
    for (int x = 0; x < 16; ++x) cases[8].expected.insert({x, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        aim(16, 12, c.cx, c.cy);
        Draw::line(c.x1, c.y1, c.x2, c.y2, 0x123456);
        EXPECT_EQ(inked(*target), c.expected);
        // The colour is passed without an alpha byte, yet the pixels must come out fully opaque.
        for (const auto& [x, y] : c.expected) EXPECT_EQ(target->getPixel32(x, y), 0xFF123456u);
    }
}

// Lines reaching far past the target give the pixels of the plain step-by-step walk.
TEST_F(DrawTest, LongLinesMatchThePlainWalk) {
    // Reference walk that visits every step, on or off the bitmap, and relies on setPixel32
    // ignoring coordinates outside it. The error term starts at 0.5 and the minor axis moves when
    // it reaches 1. Equal lengths take the y branch; with both lengths zero neither loop runs, so
    // nothing is divided by zero and only the final pixel is set.
    auto walk = [](int x1, int y1, int x2, int y2, BitmapData& b) {
        const double dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
        const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
        double c = 0.5;
        if (dx <= dy) {
            for (; y1 != y2; y1 += sy) {
                b.setPixel32(x1, y1, 0xFFFFFFFF);
                c += dx / dy;
                if (c >= 1) x1 += sx, c -= 1;
            }
        } else {
            for (; x1 != x2; x1 += sx) {
                b.setPixel32(x1, y1, 0xFFFFFFFF);
                c += dy / dx;
                if (c >= 1) y1 += sy, c -= 1;
            }
        }
        // Both loops stop before the end point, so it is drawn here.
        b.setPixel32(x2, y2, 0xFFFFFFFF);
    };
    // Lines both steep and flat, in differing directions, with thousands of steps before or after
    // the target. The fourth passes above it: at x = 0 the error sum is 0.5 + 3001 * 27 / 3041,
    // about 27.1, so y has gone from 20 to -7 and both pixel sets are empty.
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {{-5000, -2503, 5000, 2497},
                 {7000, 3, -9000, 9},
                 {3, -6000, 9, 6000},
                 {-3001, 20, 40, -7},
                 {30, 30, -20000, -19991}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        aim(32, 24);
        Draw::line(c.x1, c.y1, c.x2, c.y2);
        BitmapData expected(32, 24, true, 0);
        walk(c.x1, c.y1, c.x2, c.y2, expected);
        // Only positions are compared; the colours of the two bitmaps may differ.
        EXPECT_EQ(inked(*target), inked(expected));
    }
    aim(32, 24);
    // The x distance is 4,000,000,000, beyond a 32-bit int, and the reference walk would need that
    // many steps. The result is therefore checked against the line y = x / 2 instead, allowing one
    // row of deviation.
    Draw::line(-2000000000, -1000000000, 2000000000, 1000000000);
    Pixels crossing = inked(*target);
    EXPECT_FALSE(crossing.empty());
    for (const auto& [x, y] : crossing) EXPECT_LE(std::abs(2 * y - x), 2) << x << "," << y;
}

// Radius 0 must give the centre pixel alone. With the camera at (1, 1) a centre of (6, 6) lands on
// (5, 5), and radius 2 gives twelve pixels: the corner offsets such as (2, 2) are left out.
TEST_F(DrawTest, PixelCirclesAreMidpointRings) {
    aim(16, 12);
    Draw::circle(5, 5, 0, 0xFF0000);
    EXPECT_EQ(inked(*target), (Pixels{{5, 5}}));
    EXPECT_EQ(target->getPixel32(5, 5), 0xFFFF0000u);

    aim(16, 12, 1, 1);
    Draw::circle(6, 6, 2);
    Pixels ring;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 2},
                                                        {0, -2},
                                                        {2, 0},
                                                        {-2, 0},
                                                        {1, 2},
                                                        {-1, 2},
                                                        {1, -2},
                                                        {-1, -2},
                                                        {2, 1},
                                                        {-2, 1},
                                                        {2, -1},
                                                        {-2, -1}}) {
        ring.insert({5 + x, 5 + y});
    }
    EXPECT_EQ(inked(*target), ring);

    // Rings around the target, or far from it, leave it untouched.
    aim(16, 12);
    // The target lies wholly inside this ring, and the square of its radius does not fit a 32-bit
    // int. The next ring ends at x = -50, left of the target.
    Draw::circle(8, 6, 1000000000);
    Draw::circle(-100, 6, 50);
    EXPECT_TRUE(inked(*target).empty());
    // The centre is far below the target, but the top of the ring is at (8, 6), so some pixels
    // must show. The bitmap was blank up to here, so they come from this call.
    Draw::circle(8, 6 + 1000, 1000);
    EXPECT_FALSE(inked(*target).empty());
}

// Covers which path a box takes. Alpha 1 writes the bitmap and leaves the sprite's command list
// alone; alpha 0.5 goes through the sprite.
TEST_F(DrawTest, OpaqueBoxesAreFilledDirectlyOthersGoThroughTheSprite) {
    aim(16, 12, 1, 1);
    Kes::sprite->get_graphics()->clear();
    // The 0x80 in the top byte of the colour is ignored: opacity comes from the last argument, so
    // the pixels read 0xFF112233. The camera shifts the box to columns 2 to 5 and rows 2 to 3.
    Draw::rect(3, 3, 4, 2, 0x80112233, 1);
    Pixels box;
    for (int y = 2; y < 4; ++y) {
        for (int x = 2; x < 6; ++x) box.insert({x, y});
    }
    EXPECT_EQ(inked(*target), box);
    EXPECT_EQ(target->getPixel32(2, 2), 0xFF112233u);
    EXPECT_TRUE(Kes::sprite->get_graphics()->empty());

    aim(16, 12);
    Draw::rect(2, 2, 4, 2, 0xFFFFFF, 0.5);
    EXPECT_EQ(kinds(*Kes::sprite->get_graphics()), "FS");
    // Half of 255 is 127.5; the tolerance accepts rounding either way.
    EXPECT_NEAR(double(target->getPixel32(3, 3) >> 24), 127.5, 1.5);

    auto e = std::make_shared<Entity>(3, 2);
    // The origin (1, 1) is subtracted from the position (3, 2), so the box starts at (2, 1) and
    // covers columns 2 to 11 and rows 1 to 6.
    e->setHitbox(10, 6, 1, 1);
    aim(16, 12);
    Draw::hitbox(*e, true, 0x00FF00, 0.25);
    Pixels frame;
    // The corners are inserted by both loops; the set keeps one of each.
    for (int x = 2; x < 12; ++x) frame.insert({x, 1}), frame.insert({x, 6});
    for (int y = 1; y < 7; ++y) frame.insert({2, y}), frame.insert({11, y});
    EXPECT_EQ(inked(*target), frame);
    EXPECT_EQ(target->getPixel32(2, 1), 0xFF00FF00u);  // alpha plays no part in the outline

    aim(16, 12);
    Draw::hitbox(*e, false, 0x00FF00, 1);
    // The filled form covers the full 10 by 6 area.
    EXPECT_EQ(inked(*target).size(), 60u);
}

// The command list must hold just the latest shape, since a leftover one would be drawn again with
// the next. In this mode no pen reset follows a line, unlike in HARDWARE mode.
TEST_F(DrawTest, VectorShapesAreDrawnOneAtATimeThroughTheSharedSprite) {
    aim(32, 24, 2, 2);
    Draw::circlePlus(12, 12, 5, 0xFF0000FF, 1, true);
    EXPECT_EQ(target->getPixel32(10, 10), 0xFF0000FFu);
    Draw::linePlus(2, 20, 30, 20, 0xFF000000, 1, 2);
    EXPECT_EQ(kinds(*Kes::sprite->get_graphics()), "LMT");  // the circle was cleared away
    // The line at y = 20 lands on row 18 after the camera shift, below the circle, which ends near
    // row 15. The colour has to be black, while the alpha only has to exceed a quarter, leaving
    // room for edge smoothing.
    EXPECT_EQ(target->getPixel32(10, 18) & 0xFFFFFF, 0u);
    EXPECT_GT(target->getPixel32(10, 18) >> 24, 0x40u);
    Draw::curve(2, 2, 16, 30, 30, 2, 1, 0x00FF00);
    Draw::rectPlus(20, 3, 6, 6, 0xFFFF00, 1, false, 1);
    EXPECT_EQ(kinds(*Kes::sprite->get_graphics()), "LSE");
    // The box's left edge is at 20 - 2 = 18, so this pixel is part of the outline.
    EXPECT_NE(target->getPixel32(18, 4), 0u);
}

// Position comes from the arguments minus Kes::camera: (4, 3) minus (1, 0) puts the image at (3,
// 3). With relative off the arguments are dropped, but the camera still counts.
TEST_F(DrawTest, GraphicsUseTheSceneCameraAndTheirOwnRelativeFlag) {
    aim(16, 12, 5, 5);  // Draw's own camera does not move graphics
    Kes::camera->setTo(1, 0);
    auto image = dot(0xFFFF0000);
    Draw::graphic(image.get(), 4, 3);
    EXPECT_EQ(inked(*target), (Pixels{{3, 3}, {4, 3}, {3, 4}, {4, 4}}));

    aim(16, 12);
    image->relative = false;
    Draw::graphic(image.get(), 4, 3);
    EXPECT_EQ(inked(*target), (Pixels{{0, 0}, {0, 1}}));  // drawn at (-1, 0): one column shows

    aim(16, 12);
    image->relative = true;
    image->set_visible(false);
    Draw::graphic(image.get(), 4, 3);
    auto e = std::make_shared<Entity>(2, 2, image);
    // The final true adds the entity's own position: x is 2 + 1 - 1 = 2 and y is 2 + 1 - 0 = 3,
    // the corner expected once the image is visible again.
    Draw::entity(*e, 1, 1, true);
    EXPECT_TRUE(inked(*target).empty());

    image->set_visible(true);
    Draw::entity(*e, 1, 1, true);
    EXPECT_EQ(inked(*target), (Pixels{{2, 3}, {3, 3}, {2, 4}, {3, 4}}));
}

// A target set without a camera uses Kes::zero. The scene camera at (4, 4) makes this visible: had
// it been applied, the pixel at (1, 1) would have fallen outside the bitmap.
TEST_F(DrawTest, TargetsAndCamerasAreSetAndReset) {
    Kes::camera->setTo(4, 4);
    target = std::make_shared<BitmapData>(8, 8, true, 0);
    Draw::setTarget(target);
    EXPECT_EQ(Draw::_camera, Kes::zero);
    Draw::line(1, 1, 1, 1);
    EXPECT_EQ(inked(*target), (Pixels{{1, 1}}));

    Draw::resetTarget();
    EXPECT_EQ(Draw::_camera, Kes::camera);
    EXPECT_EQ(Draw::_target, Kes::buffer);
    EXPECT_FALSE(Draw::blend.has_value());

    // Without a target nothing is drawn and nothing fails.
    Draw::setTarget(nullptr);
    // Cleared first, so the final check proves that none of the calls below recorded a shape.
    Kes::sprite->get_graphics()->clear();
    auto e = std::make_shared<Entity>(3, 2);
    e->setHitbox(4, 4);
    Draw::line(0, 0, 5, 5);
    Draw::linePlus(0, 0, 5, 5);
    Draw::rect(0, 0, 5, 5, 0xFFFFFF, 0.5);
    Draw::rectPlus(0, 0, 5, 5);
    Draw::circle(3, 3, 2);
    Draw::circlePlus(3, 3, 2);
    Draw::hitbox(*e);
    Draw::curve(0, 0, 1, 1, 2, 0);
    // The temporary image lives until the end of this statement, so the raw pointer stays valid
    // during the call.
    Draw::graphic(dot(0xFFFFFFFF).get());
    Draw::text("x");
    Draw::drawToScreen();
    EXPECT_TRUE(Kes::sprite->get_graphics()->empty());
}

TEST_F(DrawTest, TextIsDrawnIntoTheTargetInItsColour) {
    aim(40, 30, 2, 1);
    graphics::TextOptions o;
    o.size = 8;
    o.color = 0x00FF00;
    Draw::text("H", 10, 5, &o);
    EXPECT_EQ(o.leading, 0);  // the caller's record is filled in
    // The H's top-left ink pixel: gutter 2, one row below the line top.
    EXPECT_EQ(target->getPixel32(10 + 2 - 2, 5 + 3 - 1), 0xFF00FF00u);
    // The next pixel to the right is already the gap between the H's uprights.
    EXPECT_EQ(target->getPixel32(11 + 2 - 2, 5 + 3 - 1), 0u);
}

// Runs the same fixture with HARDWARE rendering, where resetTarget leaves Draw without a target
// bitmap.
class HardwareDrawTest : public DrawTest {
protected:
    void SetUp() override { begin(RenderMode::HARDWARE); }
};

TEST_F(HardwareDrawTest, ShapesGoToTheOwnSpriteOnTopOfTheStageWithTheirPenReset) {
    ASSERT_TRUE(Draw::_sprite);
    // The last child is displayed above its siblings.
    EXPECT_EQ(Kes::stage->getChildAt(Kes::stage->get_numChildren() - 1), Draw::_sprite);
    EXPECT_EQ(Draw::_graphics, Draw::_sprite->get_graphics());
    Kes::camera->setTo(10, 20);
    Draw::resetTarget();
    auto e = std::make_shared<Entity>(3, 2);
    e->setHitbox(4, 4);

    // The lambdas capture nothing, so they convert to plain function pointers, and calling Draw
    // inside them keeps its default arguments usable. Every row that sets a line style (L) has to
    // end with N, or the pen would carry over to the next shape.
    struct Case {
        const char* name;
        void (*draw)(const Entity&);
        const char* commands;
    } cases[] = {
        {"line", [](const Entity&) { Draw::line(1, 2, 3, 4); }, "LMTN"},
        {"linePlus", [](const Entity&) { Draw::linePlus(1, 2, 3, 4, 0xFF000000, 0.5, 2); }, "LMTN"},
        {"rect", [](const Entity&) { Draw::rect(1, 2, 3, 4); }, "FSE"},
        {"rectPlus", [](const Entity&) { Draw::rectPlus(1, 2, 3, 4); }, "FSEN"},
        {"rectPlus outline", [](const Entity&) { Draw::rectPlus(1, 2, 3, 4, 0xFFFFFF, 1, false); }, "LSEN"},
        {"circle", [](const Entity&) { Draw::circle(1, 2, 3); }, "LSN"},
        {"circlePlus", [](const Entity&) { Draw::circlePlus(1, 2, 3); }, "FSE"},
        {"hitbox outline", [](const Entity& h) { Draw::hitbox(h, true); }, "FSE"},
        {"curve", [](const Entity&) { Draw::curve(1, 2, 3, 4, 5, 6); }, "LMCN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the command list, so each row sees the commands of its own call alone.
        Draw::resetTarget();
        c.draw(*e);
        EXPECT_EQ(kinds(*Draw::_graphics), c.commands);
    }

    Draw::resetTarget();
    Draw::linePlus(1, 2, 3, 4, 0xFF000000, 0.5, 2);
    Draw::hitbox(*e);
    // Read after both calls, because adding commands may move the stored ones. The line fills
    // entries 0 to 3 (LMTN) and the hitbox 4 to 6 (FSE), which puts its shape at index 5.
    const auto& cmds = Draw::_graphics->commands();
    const auto& pen = std::get<Graphics::LineStyle>(cmds[0]);
    EXPECT_EQ(pen.thickness, 2);
    EXPECT_EQ(pen.color, 0u);
    EXPECT_EQ(pen.alpha, 0.5);
    EXPECT_EQ(pen.scaleMode, platform::LineScaleMode::NONE);
    // Camera (10, 20) is taken off at record time: 1 - 10 = -9 and 2 - 20 = -18.
    EXPECT_EQ(std::get<Graphics::MoveTo>(cmds[1]).x, -9);
    EXPECT_EQ(std::get<Graphics::MoveTo>(cmds[1]).y, -18);
    const auto& box = std::get<Graphics::Shape>(cmds[5]);
    EXPECT_EQ(box.x, 3 - 10);
    EXPECT_EQ(box.y, 2 - 20);
    EXPECT_EQ(box.width, 4);
}

// Without the pen reset the red box would get the line's black stroke, which straddles its edges.
// The loop therefore checks the top row and left column for pure red, and the last check looks
// just below the box.
TEST_F(HardwareDrawTest, AFillAfterALineHasNoOutline) {
    Draw::linePlus(0, 0, 20, 0, 0xFF000000, 1, 1);
    Draw::rect(4, 4, 8, 8, 0xFF0000, 1);
    BitmapData picture(20, 20, true, 0);
    picture.draw(*Draw::_sprite);
    for (int i = 4; i < 12; ++i) {
        EXPECT_EQ(picture.getPixel32(i, 4), 0xFFFF0000u) << i;
        EXPECT_EQ(picture.getPixel32(4, i), 0xFFFF0000u) << i;
    }
    EXPECT_EQ(picture.getPixel32(4, 12), 0u);
}

TEST_F(HardwareDrawTest, TextShowsOnTheSpriteTintedAndLeavesNoSheetBehind) {
    Kes::camera->setTo(3, 2);
    Draw::resetTarget();
    ASSERT_FALSE(Draw::_target);
    // Taken before any text is drawn, so a sheet left in the pool by either call changes the
    // count.
    const size_t pooled = graphics::atlas::AtlasData::_dataPool.size();
    graphics::TextOptions o;
    o.size = 8;
    o.color = 0xFF8000;
    Draw::text("H", 10, 5, &o);
    Draw::text("", 0, 0);
    EXPECT_EQ(graphics::atlas::AtlasData::_dataPool.size(), pooled);
    // The empty text adds a child as well.
    ASSERT_EQ(Draw::_sprite->get_numChildren(), 2);
    auto picture = std::dynamic_pointer_cast<platform::Bitmap>(Draw::_sprite->getChildAt(0));
    ASSERT_TRUE(picture && picture->bitmapData);
    // Each text is a bitmap placed at its position minus the camera: 10 - 3 = 7 and 5 - 2 = 3. The
    // glyph's offset (2, 3) stays inside the bitmap.
    EXPECT_EQ(picture->x, 7);
    EXPECT_EQ(picture->y, 3);
    EXPECT_EQ(picture->bitmapData->getPixel32(2, 3), 0xFFFF8000u);

    // Into a target the text goes as in BUFFER mode, still in its colour.
    auto into = std::make_shared<BitmapData>(30, 20, true, 0);
    Draw::setTarget(into);
    Draw::text("H", 10, 5, &o);
    // No camera was given with this target, so the scene camera is not applied and the ink is at
    // 10 + 2, 5 + 3.
    EXPECT_EQ(into->getPixel32(12, 8), 0xFFFF8000u);
    EXPECT_EQ(graphics::atlas::AtlasData::_dataPool.size(), pooled);

    Draw::resetTarget();
    // resetTarget is what removes the text children and the recorded shapes; without it they would
    // pile up from frame to frame.
    EXPECT_EQ(Draw::_sprite->get_numChildren(), 0);
    EXPECT_TRUE(Draw::_graphics->empty());
}

}  // namespace
}  // namespace kestrune::utils
