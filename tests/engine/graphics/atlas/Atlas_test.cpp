/*
 * Checks which rectangles atlas regions stand for and which tile records they write when drawn.
 * TileAtlas cuts a sheet by a grid, TextureAtlas takes regions by name or from an XML description,
 * and AtlasRegion::clip selects inside a region already cut. Regions of one sheet share its
 * AtlasData, so the drawing tests read the records directly from the sheet's _data array. Images
 * come from the assets map and descriptions from the texts map, and a test fills in what it needs
 * before loading.
 */
#include "kestrune/engine/graphics/atlas/Atlas.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/engine/graphics/atlas/TextureAtlas.h"
#include "kestrune/engine/graphics/atlas/TileAtlas.h"
#include "support/AtlasTexts.h"
#include "support/GraphicsFixture.h"

namespace kestrune::graphics::atlas {
namespace {

using platform::Rectangle;

class AtlasTest : public ::testing::Test, protected testing_support::GraphicsFixture {
protected:
    void SetUp() override {
        start(RenderMode::HARDWARE);
        assets["gfx/sheet.png"] = gradient(64, 32);
        // The map is still empty at this point and the tests add to it later, so the loader has to
        // look at the fixture's own map rather than at a copy.
        TextureAtlas::setTextLoader(testing_support::textsFrom(texts));
    }
    void TearDown() override {
        // Takes the loader out while the map it reads from still exists.
        TextureAtlas::setTextLoader(nullptr);
        stop();
    }
    static Rectangle rectOf(const AtlasRegion& r) { return *r._rect; }

    std::map<std::string, std::string> texts;
};

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

// The 64 x 32 sheet gives 4 columns and 2 rows of 16 x 16. Region 5 is column 5 % 4 = 1 in row 5 /
// 4 = 1, so it starts at 16, 16.
TEST_F(AtlasTest, TileAtlasCutsRowByRowAndIgnoresMarginsInTheCounts) {
    TileAtlas plain("gfx/sheet.png");
    plain.prepare(16, 16);
    ASSERT_EQ(plain._regions.size(), 8u);
    expectRect(rectOf(*plain.getRegion(5)), 16, 16, 16, 16);
    expectRect(rectOf(*plain.getRegion(3)), 48, 0, 16, 16);
    // Cutting again at this size would give 32 regions; a prepared atlas ignores the second call.
    plain.prepare(8, 8);  // keeps the first cutting
    EXPECT_EQ(plain._regions.size(), 8u);
    // A negative number gives null, while a number past the end throws.
    EXPECT_EQ(plain.getRegion(-1), nullptr);
    try {
        (void)plain.getRegion(8);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Atlas doesn't have a region number \"8\"");
    }

    // The lookup succeeds without the create argument because the first atlas has already put the
    // sheet into the pool.
    TileAtlas margins(AtlasData::getAtlasDataByName("gfx/sheet.png"));
    margins.prepare(16, 16, 2, 2);
    ASSERT_EQ(margins._regions.size(), 8u);
    // Tiles step by 16 + 2 = 18, so column 3 starts at 54 and row 1 at 18. The number of columns
    // still comes from 64 / 16, without the margin.
    expectRect(rectOf(*margins.getRegion(3)), 54, 0, 16, 16);
    expectRect(rectOf(*margins.getRegion(4)), 0, 18, 16, 16);

    // A size of zero or below is refused before any cutting; the column count divides by it.
    TileAtlas bad("gfx/sheet.png");
    EXPECT_THROW(bad.prepare(0, 16), std::invalid_argument);
    EXPECT_THROW(bad.prepare(16, -1), std::invalid_argument);
}

// A clip is given relative to the region, so the region's corner is added to it, and its size is
// limited to what is left of the region. For 90, 40, 30, 30 in a region of 100 x 50 at 10, 20, the
// corner becomes 100, 60 and the size 100 - 90 = 10 by 50 - 40 = 10. A clip starting past the
// right edge gets width 0, not a negative one.
TEST_F(AtlasTest, ClipSelectsInsideTheRegionAndCutsWhatReachesPast) {
    auto sheet = AtlasData::getAtlasDataByName("gfx/sheet.png", true);
    AtlasRegion region(sheet, std::make_shared<Rectangle>(10, 20, 100, 50));
    struct Case {
        Rectangle clip;
        Rectangle expected;
    } cases[] = {
        {{90, 40, 30, 30}, {100, 60, 10, 10}},
        {{120, 0, 10, 10}, {130, 20, 0, 10}},
        {{0, 0, 0, 0}, {10, 20, 0, 0}},
        {{-5, -5, 10, 10}, {5, 15, 10, 10}},  // positions are not clamped
    };
    for (const auto& c : cases) {
        auto clipped = region.clip(c.clip);
        EXPECT_FALSE(clipped->rotated);
        EXPECT_EQ(clipped->_parent, sheet);
        expectRect(*clipped->_rect, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
    // A region made from a whole sheet covers the full image.
    auto whole = Atlas::loadImageAsRegion(sheet);
    expectRect(*whole->_rect, 0, 0, 64, 32);
    EXPECT_EQ(whole->toString(), "[AtlasRegion (x=0, y=0, w=64, h=32)]");
}

// A rotated region is stored lying on its side, so drawing has to turn it back and shift it. The
// stored rectangle is 16 wide, which makes the upright picture 16 high, hence the 16 added to y.
// Both ways of drawing must arrive at the same placement.
TEST_F(AtlasTest, RotatedRegionsTurnTheirTiles) {
    auto sheet = AtlasData::getAtlasDataByName("gfx/sheet.png", true);
    AtlasRegion region(sheet, std::make_shared<Rectangle>(0, 0, 16, 8));
    region.rotated = true;
    region.draw(5, 6, 0);
    region.drawMatrix(7, 8, 1, 0, 0, 1, 0);
    // Taken after both draws, since appending a tile may move the array and leave an earlier
    // pointer dangling.
    const double* d = sheet->_data.data();
    // draw at angle 0 gives the matrix of 90 degrees, about the stored rectangle's top-left,
    // which is the upright picture's bottom-left: the rectangle's width below the draw point
    EXPECT_EQ(d[0], 5);
    EXPECT_EQ(d[1], 6 + 16);
    EXPECT_NEAR(d[6], 0, 1e-15);
    EXPECT_DOUBLE_EQ(d[7], -1);
    EXPECT_DOUBLE_EQ(d[8], 1);
    EXPECT_NEAR(d[9], 0, 1e-15);
    // drawMatrix of the identity: turned by -90 degrees, moved down the same way
    EXPECT_EQ(d[14], 7);
    EXPECT_EQ(d[15], 8 + 16);
    // Unlike the check on draw, this pins the tiny remainder of the cosine of 90 degrees itself,
    // to within 1e-18.
    EXPECT_NEAR(d[20], 6.1e-17, 1e-18);
    EXPECT_DOUBLE_EQ(d[21], -1);
    EXPECT_DOUBLE_EQ(d[22], 1);
    EXPECT_NEAR(d[23], 6.1e-17, 1e-18);
    EXPECT_EQ(region.get_width(), 16);  // the size is the sheet's rectangle, unturned
}

// Destroying one region destroys the sheet it shares with others. Later draws through the
// destroyed region, or through a region that never had a sheet, must do nothing rather than fail.
TEST_F(AtlasTest, DestroyedRegionsAndRegionsOfNoImageDrawNothing) {
    auto sheet = AtlasData::getAtlasDataByName("gfx/sheet.png", true);
    auto a = Atlas::loadImageAsRegion(sheet);
    auto b = Atlas::loadImageAsRegion(sheet);
    a->destroy();
    EXPECT_EQ(AtlasData::getAtlasDataByName("gfx/sheet.png"), nullptr);
    a->draw(0, 0, 0);  // no sheet any more
    auto none = Atlas::loadImageAsRegion(nullptr);
    none->draw(0, 0, 0);
    none->drawMatrix(0, 0, 1, 0, 0, 1, 0);
    // An atlas whose image cannot be found can still be built; it reports width 0 and accepts
    // destroy().
    Atlas empty(AtlasDataType("gfx/none.png"));
    EXPECT_EQ(empty.get_width(), 0);
    empty.destroy();
    EXPECT_EQ(sheet->_dataIndex, 0);
    EXPECT_EQ(b->_parent, sheet);  // the other region keeps its (destroyed) sheet
}

TEST_F(AtlasTest, DefinedRegionsByName) {
    TextureAtlas atlas("gfx/sheet.png");
    Rectangle r(1, 2, 3, 4);
    auto first = atlas.defineRegion("a", r);
    r.x = 50;  // the atlas keeps its own copy
    EXPECT_EQ(atlas.getRegion("a")->_rect->x, 1);
    // Defining a name a second time replaces the region under that name instead of failing.
    auto second = atlas.defineRegion("a", Rectangle(9, 9, 9, 9));
    EXPECT_EQ(atlas.getRegion("a"), second);
    try {
        (void)atlas.getRegion("b");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Region has not been defined yet \"b\".");
    }
}

// Only direct children of the root become regions, whatever their tag is called. The short
// attributes n, w and h win over name, width and height, and rotation needs exactly "y", so "Y"
// and "yes" leave a region upright.
TEST_F(AtlasTest, DescriptionReadsRegionsInDocumentOrder) {
    texts["gfx/sheet.xml"] = R"(<?xml version="1.0"?>
<!-- packed -->
<TextureAtlas imagePath="gfx/sheet.png">
  <sprite n="first" x="4" y="8" w="16" h="12" r="y"/>
  <SubTexture name="second" x="20" y="0"/>
  <any n="wins" x="1" y="2" w="5" width="50" h="6" height="60" r="Y"/>
  <any name="long" x="3" width="7" height="9" r="yes"><nested n="ignored" x="1"/></any>
  <any n="odd" x="12.5" y="abc" w="-3" h="2"/>
  text is ignored
</TextureAtlas>)";
    auto atlas = TextureAtlas::loadTexturePacker("gfx/sheet.xml");
    // The sheet named by imagePath has to be in the pool by now, since this lookup does not create
    // it.
    ASSERT_EQ(atlas->_data, AtlasData::getAtlasDataByName("gfx/sheet.png"));
    EXPECT_EQ(atlas->_regions.size(), 5u);
    // A missing size is carried over from the element before, but a missing position is 0: "long"
    // has no y and gets 0, not the 2 of "wins". Numbers are cut to whole ones, 12.5 to 12, text
    // that is no number gives 0, and a negative width is kept.
    struct Case {
        const char* name;
        Rectangle rect;
        bool rotated;
    } cases[] = {
        {"first", {4, 8, 16, 12}, true},
        {"second", {20, 0, 16, 12}, false},  // the size of the element
                                             // before
        {"wins", {1, 2, 5, 6}, false},
        {"long", {3, 0, 7, 9}, false},
        {"odd", {12, 0, -3, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto region = atlas->getRegion(c.name);
        expectRect(*region->_rect, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        EXPECT_EQ(region->rotated, c.rotated);
    }
    EXPECT_THROW(static_cast<void>(atlas->getRegion("ignored")), std::out_of_range);
}

// What packers write beyond the description's own attributes: the trim in either flavour, the
// Starling flavour's rotation, and the upright w and h of a rotated sprite with a pivot.
TEST_F(AtlasTest, PackerAttributesMeanWhatThePackerMeans) {
    // "packed" and "plain" differ in the pivot: with pX and pY, w and h are upright, so the 7 x 22
    // sprite lies in the sheet as 22 x 7. Without a pivot the size is taken as written. The
    // Starling form already gives the sheet's size, and writes its offsets negated, so frameX of
    // -2 becomes a trim x of 2.
    texts["packed.xml"] = R"(<TextureAtlas imagePath="gfx/sheet.png">
  <sprite n="packed" x="1" y="2" w="7" h="22" pX="0.5" pY="0.5" oX="2" oY="5" oW="12" oH="31" r="y"/>
  <sprite n="plain" x="1" y="2" w="7" h="22" r="y"/>
  <sprite n="pivot only" x="1" y="2" w="7" h="22" pX="0.5" pY="0.5"/>
  <SubTexture name="starling" x="3" y="4" width="22" height="7" rotated="true" frameX="-2" frameY="-5"
      frameWidth="12" frameHeight="31"/>
  <SubTexture name="untrimmed" x="3" y="4" width="9" height="8" rotated="false" frameX="-0" frameY="-0"
      frameWidth="0" frameHeight="0"/>
</TextureAtlas>)";
    auto atlas = TextureAtlas::loadTexturePacker("packed.xml");
    struct Case {
        const char* name;
        Rectangle rect;
        bool rotated;
        // Empty when the description gives no trim, which includes a frame width and height of 0.
        std::optional<AtlasRegion::Trim> trim;
    } cases[] = {
        {"packed", {1, 2, 22, 7}, true, AtlasRegion::Trim{2, 5, 12, 31}},
        {"plain", {1, 2, 7, 22}, true, std::nullopt},
        {"pivot only", {1, 2, 7, 22}, false, std::nullopt},
        {"starling", {3, 4, 22, 7}, true, AtlasRegion::Trim{2, 5, 12, 31}},
        {"untrimmed", {3, 4, 9, 8}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto region = atlas->getRegion(c.name);
        expectRect(*region->_rect, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        EXPECT_EQ(region->rotated, c.rotated);
        // Has to stop the test on a mismatch, because the trim is read through the optional below.
        ASSERT_EQ(region->trim.has_value(), c.trim.has_value());
        if (c.trim) {
            EXPECT_EQ(region->trim->x, c.trim->x);
            EXPECT_EQ(region->trim->y, c.trim->y);
            // With a trim, the upright size is that of the untrimmed box, 12 x 31, and not of the
            // packed rectangle.
            EXPECT_EQ(region->uprightWidth(), c.trim->width);
            EXPECT_EQ(region->uprightHeight(), c.trim->height);
        }
    }
}

// The size carried from element to element begins at 0 x 0 for each description and does not
// depend on the shared Kes::rect.
TEST_F(AtlasTest, FirstElementWithoutASizeStartsAtZero) {
    texts["a.xml"] = R"(<r imagePath="gfx/sheet.png"><s n="a" x="1" y="1"/></r>)";
    Kes::rect->setTo(5, 5, 99, 99);  // whatever the shared rectangle held
    expectRect(*TextureAtlas::loadTexturePacker("a.xml")->getRegion("a")->_rect, 1, 1, 0, 0);
}

// Each fault has its own message, and an empty description is told apart from one that does not
// exist. In "noname.xml" the first element is valid, so the error must also come up in the middle
// of a list.
TEST_F(AtlasTest, BadDescriptionsGiveClearErrors) {
    texts["noname.xml"] = R"(<r imagePath="gfx/sheet.png"><s n="a" w="1" h="1"/><s x="1"/></r>)";
    texts["broken.xml"] = R"(<r imagePath="gfx/sheet.png"><s n="a")";
    texts["empty.xml"] = "";
    texts["nopath.xml"] = R"(<r><s n="a"/></r><!-- a comment root does not count -->)";
    texts["noimage.xml"] = R"(<r imagePath="gfx/missing.png"><s n="a"/></r>)";
    struct Case {
        const char* file;
        const char* message;  // the start of it
    } cases[] = {
        {"noname.xml", "Unable to find the region's name."},
        {"broken.xml", "Malformed texture atlas description \"broken.xml\""},
        {"empty.xml", "Malformed texture atlas description \"empty.xml\""},
        {"nopath.xml", "Texture atlas description \"nopath.xml\" names no imagePath"},
        {"noimage.xml", "Texture atlas image not found: \"gfx/missing.png\""},
        {"missing.xml", "Texture atlas description not found: \"missing.xml\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            TextureAtlas::loadTexturePacker(c.file);
            // ADD_FAILURE lets the loop go on to the other files, where FAIL would leave the test.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            // rfind with position 0 can match only at the very start, so the result is 0 exactly
            // when the message begins with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what() << " for " << c.file;
        }
    }
}

}  // namespace
}  // namespace kestrune::graphics::atlas
