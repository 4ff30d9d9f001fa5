/*
 * Checks TextField by its numbers and by its pixels: text is measured against the known advances
 * of a small pixel font, then drawn into transparent bitmaps whose pixels are compared. The
 * fixture registers that font before each test and empties the font registry and glyph cache after
 * it, so a test may add fonts or clear them itself. Most pixel checks go through field() and
 * render(), while the layout and picture tests read layout() and picture() directly. The last
 * rendering tests skip the field at first and ask GlyphCache for glyphs, partly from font data
 * edited in memory, before showing such a font in a field.
 */
#include "kestrune/platform/display/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/TextFormat.h"
#include "kestrune/platform/runtime/ByteArray.h"
#include "kestrune/platform/text/FontRegistry.h"
#include "kestrune/platform/text/GlyphCache.h"
#include "support/PixelFont.h"
#include "support/TinyFont.h"

using platform::BitmapData;
using platform::FontRegistry;
using platform::GlyphCache;
using platform::Matrix;
using platform::TextField;
using platform::TextFormat;

namespace {

// The engine's pixel font: 8 px em, ascent 6, descent 2; advance = glyph width + 1 ("H" 4,
// "e" 4, "l" 2, "o" 4, "i" 2, "M" 6, space 3).
class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::registerPixelFont(); }
    // Both are shared state that outlives a test. Later tests register fonts of their own, such as
    // "broken" and "wide", and the fallback for an unknown name depends on what is registered, so
    // leftovers would make results depend on test order.
    void TearDown() override {
        FontRegistry::clear();
        GlyphCache::clear();
    }

    // The default format has to be set before the text, because new text takes the default format
    // at the moment it is set.
    static std::shared_ptr<TextField> field(const std::string& text, double size = 8,
                                            uint32_t color = 0xFFFFFF) {
        auto f = std::make_shared<TextField>();
        f->set_defaultTextFormat(TextFormat("04b03", size, color));
        f->set_text(text);
        return f;
    }

    // The field drawn into a transparent bitmap of its box.
    static std::shared_ptr<BitmapData> render(TextField& f, int w = 100, int h = 40,
                                              const Matrix* m = nullptr) {
        // Starts fully clear, so a pixel of 0 afterwards means that nothing was drawn there.
        auto b = std::make_shared<BitmapData>(w, h, true, 0);
        // The field is the root of the draw, so its own x, y and alpha play no part; only the
        // matrix moves it. To test placement, the field has to be the child of a drawn sprite.
        b->draw(f, m);
        return b;
    }

    // Rows of '#' (opaque), '.' (clear) and '?' (anything between) of a region.
    static std::vector<std::string> ascii(const BitmapData& b, int x0, int y0, int w, int h) {
        std::vector<std::string> rows;
        for (int y = y0; y < y0 + h; ++y) {
            std::string r;
            for (int x = x0; x < x0 + w; ++x) {
                // Pixels are ARGB, so the top byte is the alpha.
                uint32_t a = b.getPixel32(x, y) >> 24;
                r += a == 0xFF ? '#' : a == 0 ? '.' : '?';
            }
            rows.push_back(r);
        }
        return rows;
    }
};

TEST_F(TextFieldTest, MeasuresWithTheFontsWholePixelAdvancesAndLineHeights) {
    struct Case {
        const char* text;
        double size;
        double leading, letterSpacing;
        double width, height;
        int lines;
    };
    // Expected sizes are of the text alone, without the 2 px gutters. "Hello" is 4 + 4 + 2 + 2 + 4
    // = 16. Three lines with leading 3 are 3 * 8 + 2 * 3 = 30 high. "Hi" with spacing 2 is 4 + 2 +
    // 2 + 2 = 10, the last character's spacing included. At size 12 its advances are 6 and 3, so
    // 9. "\r\n" counts as one break, which is why the mixed case has three lines and not four.
    const Case cases[] = {
        {"Hello", 8, 0, 0, 16, 8, 1}, {"Hello", 16, 0, 0, 32, 16, 1},    {"Mi", 24, 0, 0, 24, 24, 1},
        {"H e", 8, 0, 0, 11, 8, 1},   {"Hi\nHello", 8, 0, 0, 16, 16, 2}, {"Hi\r\nHi\rHi", 8, 0, 0, 6, 24, 3},
        {"Hi\n", 8, 0, 0, 6, 16, 2},                                   // a closing break starts an empty line
        {"", 8, 0, 0, 0, 8, 1},       {"H\nH\nH", 8, 3, 0, 4, 30, 3},  // leading only between lines
        {"Hi", 8, 0, 2, 10, 8, 1},                                     // spacing after every character
        {"Hi", 12, 0, 0, 9, 12, 1},  // 1.5 px per font pixel, advances rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" at " + std::to_string(c.size));
        auto f = std::make_shared<TextField>();
        TextFormat fmt("04b03", c.size, 0xFFFFFF);
        fmt.leading = c.leading;
        fmt.letterSpacing = c.letterSpacing;
        f->set_defaultTextFormat(fmt);
        f->set_text(c.text);
        EXPECT_EQ(f->get_textWidth(), c.width);
        EXPECT_EQ(f->get_textHeight(), c.height);
        EXPECT_EQ(f->get_numLines(), c.lines);
    }
}

TEST_F(TextFieldTest, PixelFontAtMultiplesOfItsEmIsFullyOnOrOff) {
    auto f8 = field("H", 8);
    auto b8 = render(*f8);
    // Gutter 2, ascent 6: the 5-row capital starts one row below the line top.
    EXPECT_EQ(ascii(*b8, 0, 0, 7, 9),
              (std::vector<std::string>{".......", ".......", ".......", "..#.#..", "..#.#..", "..###..",
                                        "..#.#..", "..#.#..", "......."}));
    auto f16 = field("H", 16);
    auto b16 = render(*f16);
    // At twice the em each font pixel is a 2 x 2 block. The capital starts one font pixel below
    // the line top, at y 2 + 2 = 4, and its 5 rows fill 10, which leaves the eleventh row of the
    // region clear.
    EXPECT_EQ(ascii(*b16, 2, 4, 7, 11),
              (std::vector<std::string>{"##..##.", "##..##.", "##..##.", "##..##.", "######.", "######.",
                                        "##..##.", "##..##.", "##..##.", "##..##.", "......."}));
    EXPECT_EQ(b16->getPixel32(2, 3), 0u);
    for (double size : {8.0, 16.0, 24.0, 32.0}) {
        SCOPED_TRACE(size);
        auto f = field("The quick brown fox, 0123456789 {}!?", size, 0x33CC77);
        // The default box is 100 wide and would cut this string, leaving glyphs on the right
        // unchecked.
        f->set_width(2000);
        auto b = render(*f, 2000, 60);
        int ink = 0;
        for (int y = 0; y < b->get_height(); ++y) {
            for (int x = 0; x < b->get_width(); ++x) {
                uint32_t p = b->getPixel32(x, y);
                // Any partly covered edge pixel would have an alpha between 0 and 255 and fail
                // here; at whole multiples of the 8 px em there must be none.
                ASSERT_TRUE(p == 0 || p == 0xFF33CC77) << x << "," << y << " " << std::hex << p;
                ink += p != 0;
            }
        }
        // Without this an empty picture would pass the loop above.
        EXPECT_GT(ink, 0);
    }
}

TEST_F(TextFieldTest, DrawsThroughTheMatrixAndIgnoresItsOwnPlacement) {
    auto small = field("Hi", 8);
    // Values that would visibly move or fade the text if the direct draw applied them.
    small->x = 50;
    small->y = 30;
    small->alpha = 0.25;
    // Scales by 2 and shifts by -2, so the gutter's x of 2 maps to 2 * 2 - 2 = 2. The scaled 8 px
    // text then has to match 16 px text pixel for pixel.
    Matrix doubled(2, 0, 0, 2, -2, -2);  // the gutter stays at 2
    auto scaled = render(*small, 40, 30, &doubled);
    auto big = render(*field("Hi", 16), 40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(scaled->getPixel32(x, y), big->getPixel32(x, y)) << x << "," << y;
    }
    Matrix moved(1, 0, 0, 1, 10, 5);
    auto shifted = render(*small, 40, 30, &moved);
    auto plain = render(*small, 40, 30);
    EXPECT_EQ(plain->getPixel32(2, 3), 0xFFFFFFFFu);
    // The H's top-left pixel at 2,3 moved by 10,5.
    EXPECT_EQ(shifted->getPixel32(12, 8), 0xFFFFFFFFu);
    EXPECT_EQ(shifted->getPixel32(2, 3), 0u);
}

TEST_F(TextFieldTest, OnTheDisplayListItsPlacementAndAlphaApply) {
    auto sprite = std::make_shared<platform::Sprite>();
    auto f = field("H", 8);
    f->x = 10;
    f->y = 20;
    f->alpha = 0.5;
    sprite->addChild(f);
    BitmapData b(40, 40, true, 0);
    b.draw(*sprite);
    // The same H pixel at 2,3, now offset by the field's 10,20. The colour must stay full white,
    // with the half alpha found only in the top byte; one step of rounding is allowed.
    EXPECT_EQ(b.getPixel32(12, 23) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NEAR(int(b.getPixel32(12, 23) >> 24), 128, 1);
    EXPECT_EQ(b.getPixel32(2, 3), 0u);
}

TEST_F(TextFieldTest, WordWrapBreaksAtSpacesWithinTheBoxLessItsGutters) {
    // "Hell" is 12 px wide, a space 3.
    struct Case {
        double width;
        bool wrap;
        std::vector<std::string> lines;
        double textWidth;
    };
    // Widths are written as the two gutters plus the room for text. "Hell Hell" needs 12 + 3 + 12
    // = 27, so 27 holds two words and 26 only one. In 10 px "Hel" fits exactly (4 + 4 + 2) and the
    // last "l" goes to the next line. With no room at all a line still takes one character, so the
    // layout always advances.
    const Case cases[] = {
        {4 + 27, true, {"Hell Hell", "Hell"}, 27},
        {4 + 26, true, {"Hell", "Hell", "Hell"}, 12},  // the break's spaces hang and do not count
        {4 + 26, false, {"Hell Hell Hell"}, 42},
        {4 + 10,
         true,
         {"Hel", "l", "Hel", "l", "Hel", "l"},
         10},  // a word too long breaks between characters
        {0, true, {"H", "e", "l", "l", "H", "e", "l", "l", "H", "e", "l", "l"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto f = field("Hell Hell Hell", 8);
        f->set_wordWrap(c.wrap);
        f->set_width(c.width);
        std::vector<std::string> lines;
        for (const auto& l : f->layout().lines) {
            // A line is a range of character offsets into the text, end excluded. It may include
            // the spaces at which it was broken, so those are stripped before the comparison.
            std::string s = f->get_text().substr(size_t(l.begin), size_t(l.end - l.begin));
            while (!s.empty() && s.back() == ' ') s.pop_back();
            lines.push_back(s);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(f->get_textWidth(), c.textWidth);
    }
    // A new field's box is 100 wide: wrapped text breaks inside 96 px.
    auto f = field("Hello Hello Hello Hello Hello Hello", 8);
    f->set_wordWrap(true);
    // Five words take 5 * 16 + 4 * 3 = 92 px; the sixth would bring the line to 111.
    EXPECT_EQ(f->get_numLines(), 2);
    EXPECT_LE(f->get_textWidth(), 96);
}

TEST_F(TextFieldTest, AlignmentPlacesEachLineInTheBox) {
    struct Case {
        const char* align;
        double width;
        int x;
    };
    // A 104 px box has 100 px between its gutters, which leaves 84 beside the 16 px word: 42
    // before it when centred, 84 when aligned right. At 105 the half is 42.5 and is cut to 42,
    // keeping glyphs on whole pixels.
    const Case cases[] = {
        {"left", 104, 2},       {"center", 104, 2 + 42}, {"center", 105, 2 + 42},
        {"right", 104, 2 + 84}, {"right", 10, 2},  // a line wider than the box starts at the gutter
        {"justify", 104, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.align) + " " + std::to_string(c.width));
        auto f = field("Hello", 8);  // 16 px
        TextFormat fmt;
        fmt.align = c.align;
        // Only the alignment is set in this format. Fields left unset keep the text's font, size
        // and colour, so the word is still 16 px wide.
        f->setTextFormat(fmt);
        f->set_width(c.width);
        EXPECT_EQ(f->layout().lines[0].x, c.x);
        auto b = render(*f, 120, 12);
        EXPECT_EQ(b->getPixel32(c.x, 3), 0xFFFFFFFFu);  // the H's top-left pixel
        EXPECT_EQ(b->getPixel32(c.x - 1, 3), 0u);
    }
    // Justified wrapped lines reach the right edge; a paragraph's last line stays left.
    auto f = field("Hi Hi Hi", 8);
    TextFormat justify;
    justify.align = "justify";
    f->setTextFormat(justify);
    f->set_wordWrap(true);
    // The third "Hi" would need 24 px and wraps. The 5 px left over on the first line go into the
    // space between its two words, so its last letter ends at the right gutter.
    f->set_width(4 + 20);  // "Hi Hi" is 15
    const auto& lines = f->layout().lines;
    ASSERT_EQ(lines.size(), 2u);
    const auto& last = lines[0].glyphs[4];  // the second "i"; the break's space follows it
    EXPECT_EQ(last.x + last.advance, 2 + 20);
    EXPECT_EQ(lines[1].glyphs.back().x + lines[1].glyphs.back().advance, 2 + 6);
}

TEST_F(TextFieldTest, RangeFormatsColourAndSizeTheirCharacters) {
    auto f = field("HHH", 8, 0xFFFFFF);
    // The end index is excluded, so only the second H turns red. The H's start at x 2, 6 and 10.
    f->setTextFormat(TextFormat(std::nullopt, std::nullopt, 0xFF0000), 1, 2);
    auto b = render(*f, 20, 12);
    EXPECT_EQ(b->getPixel32(2, 3), 0xFFFFFFFFu);
    EXPECT_EQ(b->getPixel32(6, 3), 0xFFFF0000u);
    EXPECT_EQ(b->getPixel32(10, 3), 0xFFFFFFFFu);
    EXPECT_EQ(f->getTextFormat(1, 2).color, 0xFF0000u);
    EXPECT_EQ(f->getTextFormat(0, 3).color, std::nullopt);  // differs inside the range
    EXPECT_EQ(f->getTextFormat(0, 3).size, 8.0);
    EXPECT_EQ(f->getTextFormat(2).color, 0xFFFFFFu);  // one index: that character

    // Only the third H grows, to an advance of 8, and the line takes the height of its tallest
    // character.
    f->setTextFormat(TextFormat(std::nullopt, 16), 2, 99);  // the end is clamped
    EXPECT_EQ(f->get_textWidth(), 4 + 4 + 8);
    EXPECT_EQ(f->get_textHeight(), 16);
    f->setTextFormat(TextFormat(std::nullopt, 32), 3, 2);  // an empty range changes nothing
    EXPECT_EQ(f->get_textHeight(), 16);

    // New text takes the default format again; the default is a copy.
    TextFormat fmt("04b03", 8, 0x00FF00);
    // Changing the default leaves the present text alone until set_text, which also drops the
    // range formats: the height falls from 16 back to 8.
    f->set_defaultTextFormat(fmt);
    fmt.color = 0x0000FF;
    f->set_text("HHH");
    EXPECT_EQ(f->getTextFormat().color, 0x00FF00u);
    EXPECT_EQ(f->get_textHeight(), 8);
    EXPECT_EQ(f->get_textColor(), 0x00FF00u);
    // Unlike the default format, the text colour applies at once to text already in the field.
    f->set_textColor(0x123456);
    EXPECT_EQ(render(*f, 20, 12)->getPixel32(6, 3), 0xFF123456u);
}

TEST_F(TextFieldTest, NothingToShowGivesNoPicture) {
    auto empty = field("", 8);
    EXPECT_EQ(empty->picture().bitmap, nullptr);
    // Spaces have advances but no ink: the text measures 3 * 3 = 9 and there is still no bitmap.
    auto spaces = field("   ", 8);
    EXPECT_EQ(spaces->get_textWidth(), 9);
    EXPECT_EQ(spaces->picture().bitmap, nullptr);
    auto boxless = field("Hello", 8);
    boxless->set_width(0);
    EXPECT_EQ(boxless->picture().bitmap, nullptr);
    auto b = render(*boxless, 10, 10);
    EXPECT_EQ(b->getPixel32(2, 3), 0u);
}

TEST_F(TextFieldTest, PictureIsCutToTheBoxAndRedrawnOnlyAfterAChange) {
    auto f = field("Hello", 8);
    f->set_width(8);  // shows the first glyph and part of the second
    f->set_height(100);
    // This reference is kept across the later picture() calls, and the checks below read the
    // updated picture through it.
    const auto& p = f->picture();
    ASSERT_NE(p.bitmap, nullptr);
    // The picture covers the ink and not the whole box: it starts at the H's top-left pixel and is
    // 5 rows high in a box of 100. Its right side ends at the box edge, x 8, and not at the
    // gutter, hence 6 px.
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 3);
    EXPECT_EQ(p.bitmap->get_width(), 6);
    EXPECT_EQ(p.bitmap->get_height(), 5);
    auto bitmap = p.bitmap.get();
    auto version = p.bitmap->version();
    f->picture();
    // The version counts changes to the bitmap, so an equal version shows that the second call did
    // not redraw.
    EXPECT_EQ(p.bitmap->version(), version);
    f->set_text("Hallo");
    f->picture();
    EXPECT_EQ(p.bitmap.get(), bitmap);  // same size: the bitmap is reused and marked changed
    EXPECT_NE(p.bitmap->version(), version);
}

TEST_F(TextFieldTest, UnknownFontFallsBackAndNoFontShowsNothing) {
    auto named = field("Hello", 8);
    auto wrong = std::make_shared<TextField>();
    wrong->set_defaultTextFormat(TextFormat("no such font", 8, 0xFFFFFF));
    wrong->set_text("Hello");
    EXPECT_EQ(wrong->get_textWidth(), named->get_textWidth());
    auto byDefault = std::make_shared<TextField>();  // no font named at all
    byDefault->set_text("Hello");
    // At 1.5 px per font pixel the advances are 6 + 6 + 3 + 3 + 6.
    EXPECT_EQ(byDefault->get_textWidth(), 24);  // size 12 by default
    FontRegistry::clear();
    GlyphCache::clear();
    auto none = field("Hello", 8);
    EXPECT_EQ(none->get_textWidth(), 0);
    // With no font there is no line height either, whereas empty text in a known font is still one
    // line high.
    EXPECT_EQ(none->get_textHeight(), 0);
    EXPECT_EQ(none->picture().bitmap, nullptr);
}

TEST_F(TextFieldTest, ExtremeSizesAndBoxesAreBounded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double size;
        double width;  // of "H"
    };
    // Sizes that are not a number, not positive or too small measure 0. Huge ones are held at 1024
    // px, 128 times the em of 8, where the H's advance of 4 becomes 512.
    const Case cases[] = {{nan, 0}, {-8, 0}, {0, 0}, {0.4, 0}, {1e9, 512}, {inf, 512}, {-inf, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto f = field("H", c.size);
        EXPECT_EQ(f->get_textWidth(), c.width);
        // The bitmap must follow the glyph's ink, 384 px wide, whatever the size of the box;
        // allocating the box itself would be impossible.
        f->set_width(1e12);
        f->set_height(1e12);
        const auto& p = f->picture();
        if (c.width == 0) {
            EXPECT_EQ(p.bitmap, nullptr);
        } else {
            ASSERT_NE(p.bitmap, nullptr);
            EXPECT_EQ(p.bitmap->get_width(), 3 * 128);  // a font pixel is 128 px at the largest size
        }
    }
    auto f = field("Hello world", 8);
    // There are no expected values here: measuring and drawing only have to return for such boxes.
    for (double w : {nan, -5.0, inf}) {
        f->set_width(w);
        f->set_height(w);
        f->set_wordWrap(true);
        f->get_textWidth();
        render(*f, 10, 10);
    }
    // The setter returns the width it stored, and a width that is not a number becomes 0.
    EXPECT_EQ(f->set_width(nan), 0);
    TextFormat spacing;
    spacing.letterSpacing = 1e300;
    spacing.leading = -1e300;
    f->setTextFormat(spacing);
    EXPECT_GE(f->get_textWidth(), 0);
    EXPECT_GE(f->get_textHeight(), 0);
}

// Bold spreads every coverage value over the `strength` pixels to its right, at small sizes and
// at the largest, where the strength is 64.
TEST_F(TextFieldTest, BoldSpreadsCoverageToTheRightAtEverySize) {
    auto font = FontRegistry::find("04b03");
    ASSERT_NE(font, nullptr);
    for (int32_t px : {8, 12, 100, GlyphCache::kMaxPixelSize}) {
        SCOPED_TRACE(px);
        // Gives 1 at 8 and 12 px, 6 at 100 and 64 at 1024.
        const int32_t strength = std::max(1, (px + 8) / 16);
        auto plain = GlyphCache::glyph(font, px, 'W');
        auto bold = GlyphCache::glyph(font, px, 'W', true);
        ASSERT_GT(plain->width, 0);
        ASSERT_EQ(bold->width, plain->width + strength);
        ASSERT_EQ(bold->height, plain->height);
        EXPECT_EQ(bold->advance, plain->advance + strength);
        // Small glyphs are checked on every row; tall ones are sampled to keep the test quick, for
        // example every 41st row of a glyph 640 rows high.
        for (int32_t y = 0; y < plain->height; y += 1 + plain->height / 16) {
            for (int32_t x = 0; x < bold->width; ++x) {
                uint8_t expected = 0;
                // Column x of the bold glyph is the maximum of the plain columns from x - strength
                // to x, limited to columns that exist. At strength 1 that is the column itself and
                // its left neighbour, and the added last column repeats the plain glyph's last
                // one.
                for (int32_t k = std::max(0, x - strength); k <= std::min(x, plain->width - 1); ++k) {
                    expected = std::max(expected, plain->coverage[size_t(y * plain->width + k)]);
                }
                ASSERT_EQ(bold->coverage[size_t(y * bold->width + x)], expected) << x << "," << y;
            }
        }
    }
}

// One byte changed in the pixel font's glyph data puts a point of "t" 32767 units away, so that
// at 1024 px its outline would cover 32767 x 32768 pixels. Such a glyph shows nothing and keeps
// its advance; the other glyphs and the intact font are unchanged.
TEST_F(TextFieldTest, GlyphOfAHugeOutlineShowsNothingAndKeepsItsAdvance) {
    // The test reads the font file from the source tree, so this variable must hold the tree's
    // root; without it the test fails rather than being skipped.
    const char* source = std::getenv("KESTRUNE_SOURCE");
    ASSERT_NE(source, nullptr);
    auto bytes = platform::ByteArray::tryReadFile(
        (std::filesystem::path(source) / "assets/font/04B_03__.ttf").string());
    ASSERT_NE(bytes, nullptr);
    ASSERT_GT(bytes->data.size(), 4523u);
    // Pins the byte about to be changed. If the font file is ever replaced, the test stops here
    // instead of altering some other part of it.
    ASSERT_EQ(bytes->data[4523], 0);
    bytes->data[4523] = 1;
    auto broken = platform::Font::fromBytes(bytes->data.data(), bytes->data.size());
    ASSERT_NE(broken, nullptr);
    auto intact = FontRegistry::find("04b03");
    for (bool italic : {false, true}) {
        auto t = GlyphCache::glyph(broken, GlyphCache::kMaxPixelSize, 't', true, italic);
        EXPECT_EQ(t->width * t->height, 0);
        EXPECT_TRUE(t->coverage.empty());
        // The intact glyph is taken with the same bold and italic flags, since bold adds its
        // strength to the advance.
        EXPECT_EQ(t->advance,
                  GlyphCache::glyph(intact, GlyphCache::kMaxPixelSize, 't', true, italic)->advance);
    }
    auto h = GlyphCache::glyph(broken, GlyphCache::kMaxPixelSize, 'H');
    EXPECT_EQ(h->width, 3 * 128);
    EXPECT_EQ(GlyphCache::glyph(intact, GlyphCache::kMaxPixelSize, 't')->height, 5 * 128);

    broken->fontName = "broken";
    FontRegistry::registerFont(broken);
    TextField f;
    f.set_defaultTextFormat(TextFormat("broken", 1024, 0xFFFFFF));
    f.set_text("tH");
    f.set_width(2000);
    f.set_height(2000);
    // The "t" still moves the pen, so both advances count, while the picture below is only as wide
    // as the ink of the "H".
    EXPECT_EQ(f.get_textWidth(), h->advance + GlyphCache::glyph(broken, 1024, 't')->advance);
    ASSERT_NE(f.picture().bitmap, nullptr);
    EXPECT_EQ(f.picture().bitmap->get_width(), 3 * 128);
}

// A bitmap font's character may have a size and no BITMAP lines: FreeType gives it no rows at
// all. It draws nothing and keeps its advance.
TEST_F(TextFieldTest, BitmapGlyphWithoutRowsHasNoInk) {
    std::string bdf = testfont::bdf();
    const std::string rows = "BITMAP\nF0\n90\nF0\n90\n";
    // Guards the erase: a pattern that is not found would give npos, and erase throws on it.
    ASSERT_NE(bdf.find(rows), std::string::npos);
    bdf.erase(bdf.find(rows), rows.size());
    auto font = platform::Font::fromBytes(reinterpret_cast<const unsigned char*>(bdf.data()), bdf.size());
    ASSERT_NE(font, nullptr);
    for (bool bold : {false, true}) {
        auto a = GlyphCache::glyph(font, 4, 'A', bold);
        // Bold at 4 px has the minimum strength of 1, and that is added to the advance even though
        // there is no ink to spread.
        EXPECT_EQ(a->advance, bold ? 5 : 4);
        EXPECT_TRUE(a->coverage.empty());
    }
    font->fontName = "rowless";
    FontRegistry::registerFont(font);
    TextField f;
    f.set_defaultTextFormat(TextFormat("rowless", 4, 0xFFFFFF));
    f.set_text("AA");
    EXPECT_EQ(f.get_textWidth(), 8);
    EXPECT_EQ(f.picture().bitmap, nullptr);
}

// A bitmap font whose glyph advances 65535 px (the most FreeType gives) and is drawn 2 px right
// of the pen: 40000 of them run the pen past the int range, where it stays at the range's end.
TEST_F(TextFieldTest, LineRunningPastTheIntRangeDrawsItsFirstGlyphs) {
    std::string bdf = testfont::bdf();
    // Each pair replaces the first match in the font's text: the advance width, then the glyph's
    // box, whose third number is its offset to the right.
    for (auto [from, to] : {std::pair<std::string, std::string>{"DWIDTH 4 0", "DWIDTH 65535 0"},
                            {"BBX 4 4 0 0", "BBX 4 4 2 0"}}) {
        ASSERT_NE(bdf.find(from), std::string::npos);
        bdf.replace(bdf.find(from), from.size(), to);
    }
    auto font = platform::Font::fromBytes(reinterpret_cast<const unsigned char*>(bdf.data()), bdf.size());
    ASSERT_NE(font, nullptr);
    font->fontName = "wide";
    FontRegistry::registerFont(font);
    TextField f;
    f.set_defaultTextFormat(TextFormat("wide", 4, 0xFFFFFF, false, false, true));
    f.set_text(std::string(40000, 'A'));
    f.set_width(1e12);
    // 40000 * 65535 is 2621400000, past the int32 maximum of 2147483647, so the width stops there
    // instead of wrapping to a negative number.
    EXPECT_EQ(f.get_textWidth(), std::numeric_limits<int32_t>::max());
    const auto& p = f.picture();
    ASSERT_NE(p.bitmap, nullptr);
    EXPECT_EQ(p.x, 2);
    // The picture's width is bounded as well, although both the text and the box are far wider.
    EXPECT_EQ(p.bitmap->get_width(), 16384);
}

TEST_F(TextFieldTest, PropertiesByName) {
    auto f = field("Hi", 8);
    EXPECT_TRUE(f->setProperty("textColor", int32_t(0xFF0000)));
    EXPECT_EQ(f->getTextFormat().color, 0xFF0000u);
    EXPECT_TRUE(f->setProperty("wordWrap", true));
    EXPECT_TRUE(f->get_wordWrap());
    EXPECT_TRUE(f->setProperty("x", 12.5));
    EXPECT_EQ(f->x, 12.5);
    // Setting returns false for a property that can only be read, for an unknown name and for a
    // value of the wrong type.
    EXPECT_FALSE(f->setProperty("textWidth", 3));
    EXPECT_FALSE(f->setProperty("nonsense", 1));
    EXPECT_FALSE(f->setProperty("text", 1));
    EXPECT_EQ(f->getProperty("textWidth"), platform::RecordValue(6.0));
    EXPECT_EQ(f->getProperty("nonsense"), std::nullopt);

    TextFormat fmt;
    EXPECT_TRUE(fmt.setField("bold", true));
    // An integer is accepted for a field that holds a double.
    EXPECT_TRUE(fmt.setField("size", int32_t(16)));
    EXPECT_TRUE(fmt.setField("font", std::string("04b03")));
    EXPECT_FALSE(fmt.setField("font", 3));
    EXPECT_FALSE(fmt.setField("bold2", true));
    EXPECT_EQ(fmt.bold, true);
    EXPECT_EQ(fmt.size, 16.0);
    // A field that was never set reads the same as an unknown one: no value.
    EXPECT_EQ(fmt.getField("color"), std::nullopt);
    // Adding or removing a format field means changing this count too.
    EXPECT_EQ(TextFormat::fieldNames().size(), 18u);
}

}  // namespace
