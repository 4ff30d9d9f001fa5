#include "kestrune/engine/graphics/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/platform/display/TextField.h"
#include "support/GraphicsFixture.h"
#include "support/PixelFontAssets.h"

namespace kestrune::graphics {
namespace {

using atlas::AtlasData;
using platform::BitmapData;
using platform::RecordValue;
using platform::TextFormat;

// The pixel font: 8 px em, ascent 6, descent 2; "Hello" is 16 px wide at size 8, a capital H
// covers columns 0..2 and rows 1..5 of its line (field pixels 2..4 and 3..7 of a one-line text).
class TextTest : public testing_support::PixelFontTest {
protected:
    static TextOptions sized(int32_t size) {
        TextOptions o;
        o.size = size;
        return o;
    }
    // The laid-out size of a bare field with the same text and format.
    static std::pair<double, double> fieldSize(const std::string& text, double size) {
        platform::TextField f;
        f.set_defaultTextFormat(TextFormat("04b03", size, 0xFFFFFF));
        f.set_text(text);
        return {f.get_textWidth(), f.get_textHeight()};
    }
    // Columns of the buffer holding a pixel of this colour (alpha ignored).
    static std::vector<int> columnsOf(const BitmapData& b, uint32_t rgb) {
        std::vector<int> cols;
        for (int x = 0; x < b.get_width(); ++x) {
            for (int y = 0; y < b.get_height(); ++y) {
                uint32_t p = b.getPixel32(x, y);
                if ((p >> 24) == 0xFF && (p & 0xFFFFFF) == rgb) {
                    cols.push_back(x);
                    break;
                }
            }
        }
        return cols;
    }
};

TEST_F(TextTest, MeasuredBoxIsTheLaidOutTextPlusTheGutter) {
    struct Case {
        const char* text;
        int32_t size;
        int32_t width, height;        // constructor arguments
        int32_t boxWidth, boxHeight;  // expected
    } cases[] = {
        {"Hello", 8, 0, 0, 20, 12},   {"Hello", 16, 0, 0, 36, 20},   {"Hi\nHello", 8, 0, 0, 20, 20},
        {"", 8, 0, 0, 4, 12},         {"Hello", 8, 200, 0, 200, 12}, {"Hello", 8, 0, 50, 20, 50},
        {"Hello", 8, -5, -1, 20, 12},  // sizes below 1 are measured like absent ones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" size " + std::to_string(c.size));
        TextOptions o = sized(c.size);
        Text t(c.text, 0, 0, c.width, c.height, &o);
        auto [w, h] = fieldSize(c.text, c.size);
        EXPECT_EQ(t.textWidth, w + 4);
        EXPECT_EQ(t.textHeight, h + 4);
        EXPECT_EQ(t.get_width(), c.boxWidth);
        EXPECT_EQ(t.get_height(), c.boxHeight);
        EXPECT_EQ(t._buffer->get_width(), c.boxWidth);
    }
}

TEST_F(TextTest, OptionsAreFilledInTheCallersRecordAndKeptByTheText) {
    TextOptions defaults;
    Text plain("Hi", 3, 4, 0, 0, &defaults);
    EXPECT_EQ(defaults.font, "font/04B_03__.ttf");
    EXPECT_EQ(defaults.size, 16);
    EXPECT_EQ(defaults.align, "left");
    EXPECT_EQ(defaults.color, 0xFFFFFFu);
    EXPECT_EQ(defaults.resizable, true);
    EXPECT_EQ(defaults.wordWrap, false);
    EXPECT_EQ(defaults.leading, 0);
    EXPECT_EQ(plain.size, 16);
    EXPECT_EQ(plain.font, "04b03");
    EXPECT_EQ(plain.x, 3);
    EXPECT_EQ(plain.y, 4);

    // Wrapped at the default 100 px box: two lines. The text must know it is wrapped and
    // leaded, or the setters below would believe nothing changes.
    TextOptions o = sized(8);
    o.wordWrap = true;
    o.leading = 5;
    o.align = "center";
    o.color = 0x00FF00;
    Text t("Hello Hello Hello Hello Hello Hello", 0, 0, 0, 0, &o);
    EXPECT_TRUE(t.wordWrap);
    EXPECT_EQ(t.leading, 5);
    EXPECT_EQ(t.align, "center");
    EXPECT_EQ(t.get_color(), 0x00FF00u);
    EXPECT_EQ(t.textHeight, 8 + 5 + 8 + 4);
    t.set_leading(0);
    EXPECT_EQ(t.textHeight, 8 + 8 + 4);
    t.set_wordWrap(false);
    EXPECT_EQ(t.textHeight, 8 + 4);
    EXPECT_GT(t.textWidth, 100);
}

TEST_F(TextTest, ResizableBoxesGrowAndNeverShrinkFixedOnesKeepTheirSize) {
    TextOptions o = sized(8);
    Text grows("Hi", 0, 0, 30, 0, &o);
    EXPECT_EQ(grows.get_width(), 30);
    grows.set_text("Hello Hello");
    const int32_t wide = grows.textWidth;
    EXPECT_GT(wide, 30);
    EXPECT_EQ(grows.get_width(), wide);
    EXPECT_GE(grows._source->get_width(), wide);
    grows.set_text("Hi\nHi\nHi");
    EXPECT_EQ(grows.get_width(), wide);
    EXPECT_EQ(grows.get_height(), 3 * 8 + 4);
    grows.set_text("Hi");
    EXPECT_EQ(grows.get_width(), wide);
    EXPECT_EQ(grows.get_height(), 3 * 8 + 4);

    TextOptions f = sized(8);
    f.resizable = false;
    Text fixed("Hi", 0, 0, 30, 0, &f);
    fixed.set_text("Hello Hello");
    EXPECT_EQ(fixed.get_width(), 30);
    EXPECT_GT(fixed.textWidth, 30);
    EXPECT_EQ(fixed._buffer->get_width(), 30);
}

TEST_F(TextTest, TintedTextIsCopiedToTheTargetAtItsPosition) {
    TextOptions o = sized(8);
    o.color = 0x00FF00;
    Text t("H", 10, 5, 0, 0, &o);
    auto target = std::make_shared<BitmapData>(40, 30, true, 0);
    platform::Point point(0, 0), camera(0, 0);
    t.render(target, point, camera);
    // H: columns 0 and 2 of rows 1..5 of its line, the middle row full, after the 2-px gutter.
    EXPECT_EQ(target->getPixel32(12, 8), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(14, 12), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(13, 10), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(13, 8), 0u);
    EXPECT_EQ(target->getPixel32(12, 7), 0u);
}

TEST_F(TextTest, RichTextColoursOnlyTheTaggedCharacters) {
    TextOptions o = sized(8);
    Text t("", 0, 0, 0, 0, &o);
    t.set_richText(std::string("a<b>bold</b>c"));
    EXPECT_EQ(t._field->get_text(), "aboldc");
    EXPECT_EQ(t.get_text(), "aboldc");
    EXPECT_EQ(t.get_richText(), "a<b>bold</b>c");

    t.addStyle("b", TextFormat(std::nullopt, std::nullopt, 0xFF0000u));
    EXPECT_EQ(t._field->getTextFormat(1, 5).color, 0xFF0000u);
    EXPECT_EQ(t._field->getTextFormat(0, 1).color, 0xFFFFFFu);
    EXPECT_EQ(t._field->getTextFormat(5, 6).color, 0xFFFFFFu);

    // Red ink lies exactly under "bold", white ink only under "a" and "c".
    const int32_t a = int32_t(fieldSize("a", 8).first), abold = int32_t(fieldSize("abold", 8).first);
    auto red = columnsOf(*t._buffer, 0xFF0000);
    auto white = columnsOf(*t._buffer, 0xFFFFFF);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(white.empty());
    EXPECT_GE(red.front(), 2 + a);
    EXPECT_LT(red.back(), 2 + abold);
    for (int x : white) EXPECT_TRUE(x < 2 + a || x >= 2 + abold) << x;

    platform::Record bold;
    bold.set("bold", true);
    t.addStyle("b", bold);
    EXPECT_EQ(t._field->getTextFormat(1, 5).bold, true);
    EXPECT_EQ(t._field->getTextFormat(0, 1).bold, false);
}

TEST_F(TextTest, TagScannerAgreesWithThePattern) {
    const std::regex re(Text::tag_re);
    const char* cases[] = {
        "a<b>bold</b>c",
        "<a><b>x</b>y</c>",
        "<b>a:b</b>",
        "<b>(x)</b>",
        "<>x</b>",
        "<b>x</>",
        "<b>x</b",
        "<b>x>y</b>",
        "<a<b>x</b>",
        "<b></b>",
        "x<b>y",
        "<i>1</i><u>2</u>3",
        "<b>x/y</b><i>z</i>",
        "<b>x<</b>",
        "<<b>x</b>>",
        "<b>é ü</b>",
        "",
        "plain",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        const std::string s = c;
        std::smatch m;
        const bool found = std::regex_search(s, m, re);
        auto mine = Text::findTag(s);
        ASSERT_EQ(found, mine.has_value());
        if (found) {
            EXPECT_EQ(size_t(m.position(0)), mine->pos);
            EXPECT_EQ(size_t(m.length(0)), mine->length);
            EXPECT_EQ(m[1].str(), mine->tag);
            EXPECT_EQ(m[2].str(), mine->content);
        }
        EXPECT_EQ(Text::stripTags(s), std::regex_replace(s, re, "$2"));
    }
}

TEST_F(TextTest, StylesApplyByCuttingOneSpanAtATime) {
    TextOptions o = sized(8);
    Text t("", 0, 0, 0, 0, &o);
    t.addStyle("a", TextFormat(std::nullopt, std::nullopt, 0x0000FFu));
    // All tags stripped in one pass for the field; cut one by one for the text, which then finds
    // the outer span "<a>xy</c>" as well and styles the field's first two characters.
    t.set_richText(std::string("<a><b>x</b>y</c>"));
    EXPECT_EQ(t._field->get_text(), "<a>xy</c>");
    EXPECT_EQ(t.get_text(), "xy");
    EXPECT_EQ(t._field->getTextFormat(0, 2).color, 0x0000FFu);

    // Unknown tags and spans the pattern refuses are shown as they are, unstyled.
    t.set_richText(std::string("<zz>q</zz> <b>a:b</b>"));
    EXPECT_EQ(t._field->get_text(), "q <b>a:b</b>");
    EXPECT_EQ(t._field->getTextFormat().color, 0xFFFFFFu);
}

TEST_F(TextTest, EmptyRichTextClearsBothTextsAndPlainTextGetsItsColourBack) {
    TextOptions o = sized(8);
    o.color = 0xFF0000;
    Text t("H", 0, 0, 0, 0, &o);
    EXPECT_EQ(t.get_richText(), "H");
    EXPECT_EQ(t._buffer->getPixel32(2, 3), 0xFFFF0000u);

    t.set_richText(std::string("<b>H</b>"));
    EXPECT_EQ(t._buffer->getPixel32(2, 3), 0xFFFF0000u);  // the colour now comes from the format
    EXPECT_EQ(t._red, 1);

    t.set_richText(std::nullopt);
    EXPECT_EQ(t._field->get_text(), "H");
    EXPECT_EQ(t._buffer->getPixel32(2, 3), 0xFFFF0000u);
    EXPECT_DOUBLE_EQ(t._green, 0);

    t.set_richText(std::string(""));
    EXPECT_EQ(t.get_text(), "");
    EXPECT_EQ(t._field->get_text(), "");
    EXPECT_EQ(t.get_richText(), "");
}

TEST_F(TextTest, PropertiesByNameGoToTheTextThenTheFieldThenTheFormat) {
    TextOptions o = sized(8);
    o.resizable = false;
    Text t("Hello Hello Hello Hello", 0, 0, 40, 0, &o);
    const int32_t oneLine = t.textHeight;

    EXPECT_TRUE(t.setTextProperty("wordWrap", true));
    EXPECT_TRUE(t.wordWrap);
    EXPECT_GT(t.textHeight, oneLine);  // its own setter laid the text out again
    EXPECT_EQ(t.getTextProperty("wordWrap"), RecordValue(true));

    EXPECT_TRUE(t.setTextProperty("textColor", int32_t(0xFF0000)));
    EXPECT_EQ(t.getTextProperty("textColor"), RecordValue(int32_t(0xFFFFFF)));  // the white format wins

    EXPECT_TRUE(t.setTextProperty("letterSpacing", 2));
    EXPECT_EQ(t.getTextProperty("letterSpacing"), RecordValue(2.0));
    EXPECT_TRUE(t.setTextProperty("x", 12.5));
    EXPECT_EQ(t.x, 12.5);
    EXPECT_EQ(t.getTextProperty("align"), RecordValue(std::string("left")));
    EXPECT_EQ(t.getTextProperty("length"), RecordValue(int32_t(23)));

    EXPECT_FALSE(t.setTextProperty("nonsense", 1));
    EXPECT_FALSE(t.setTextProperty("text", 5));  // a number is no text
    EXPECT_EQ(t.getTextProperty("nonsense"), std::nullopt);
}

TEST_F(TextTest, StyleRecordsAndFontsAreChecked) {
    TextOptions o = sized(8);
    Text t("Hi", 0, 0, 0, 0, &o);
    platform::Record bad;
    bad.set("bold", true).set("bold2", true).set("nope", 1);
    try {
        t.addStyle("b", bad);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "\"bold2\" is not a TextFormat property");
    }
    TextOptions filled = sized(8);
    filled.resizable = true;
    try {
        StyleType::fromTextOptions(filled);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "\"resizable\" is not a TextFormat property");
    }
    EXPECT_EQ(StyleType::fromTextOptions(sized(8)).toTextformat().size, 8);

    EXPECT_EQ(t.set_font("font/04B_03__.ttf"), "04b03");
    EXPECT_EQ(t.font, "04b03");
    EXPECT_THROW(t.set_font("font/missing.ttf"), std::runtime_error);
    TextOptions missing;
    missing.font = "font/missing.ttf";
    EXPECT_THROW(Text("x", 0, 0, 0, 0, &missing), std::runtime_error);

    // A named font keeps the plain message; the empty default font of a start-up that skipped
    // the static initialisers says so.
    struct Case {
        std::string font;
        std::string message;
    };
    const std::string skipped =
        "Font asset not found: \"\" (no font given and Kes.defaultFont is empty: the static initialisers "
        "have "
        "not run; call platform::ClassRegistry::instance().runStaticInitialisers() once every class is "
        "registered, or start the game with kestrune::run)";
    for (const Case& c :
         {Case{"font/missing.ttf", "Font asset not found: \"font/missing.ttf\""}, Case{"", skipped}}) {
        TextOptions o2;
        o2.font = c.font;
        try {
            Text("x", 0, 0, 0, 0, &o2);
            ADD_FAILURE() << "no error for \"" << c.font << "\"";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST_F(TextTest, BadInputLaysOutWithoutFailing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TextOptions o = sized(8);
    Text t("", 0, 0, 0, 0, &o);
    EXPECT_EQ(t.get_width(), 4);

    EXPECT_TRUE(t.setTextProperty("size", nan));
    EXPECT_EQ(t.size, 0);
    t.set_text("Hello");
    EXPECT_GE(t.get_width(), 1);
    t.set_size(-3);
    t.set_size(8);
    EXPECT_EQ(t.get_width(), 20);

    TextFormat odd;
    odd.size = nan;
    odd.leading = nan;
    t.addStyle("n", odd);
    t.set_richText(std::string("a<n>b</n><x>c</x></><>"));
    EXPECT_EQ(t._field->get_text(), "abc</><>");

    // A huge size is cut to the largest picture.
    t.set_richText(std::nullopt);
    t.set_text(std::string(40, 'H'));
    t.set_size(1 << 30);
    EXPECT_GT(t.textWidth, Text::kMaxSide);
    EXPECT_LE(t.get_width(), Text::kMaxSide);
    EXPECT_LE(t.get_height(), Text::kMaxSide);
}

// Found by fuzzing: a style of a huge size over rows of tabs lays out far past the cap. The
// picture is cut to the cap, and the field does not keep a second copy of it.
TEST_F(TextTest, HugeMarkupIsCutToTheCapAndHeldOnce) {
    TextOptions o = sized(8);
    o.wordWrap = true;
    Text t("", 0, 0, 160, 0, &o);
    TextFormat huge;
    huge.size = 483447;
    t.addStyle("huge", huge);
    std::string rows;
    for (int i = 0; i < 12; ++i) rows += "H\t\t\t\tH\n";
    t.set_richText("<huge>" + rows + "</huge>");
    EXPECT_GT(t.textHeight, Text::kMaxSide);
    EXPECT_EQ(t.get_height(), Text::kMaxSide);
    EXPECT_LE(t.get_width(), Text::kMaxSide);
    EXPECT_FALSE(t._field->holdsPicture());
    // What is kept is still the drawn text: the first H's ink is in the buffer.
    ASSERT_TRUE(t._buffer);
    EXPECT_FALSE(columnsOf(*t._buffer, 0xFFFFFF).empty());
}

class HardwareTextTest : public TextTest {
protected:
    void SetUp() override { begin(RenderMode::HARDWARE); }
};

TEST_F(HardwareTextTest, GrowingReplacesTheSheetAndDestroyReleasesIt) {
    TextOptions o = sized(8);
    o.color = 0x336699;
    Text t("Hi", 0, 0, 0, 0, &o);
    EXPECT_FALSE(t.blit);
    ASSERT_TRUE(t._region && t._region->_parent);
    const size_t pooled = AtlasData::_dataPool.size();
    auto first = t._region->_parent;
    EXPECT_EQ(t._region->_parent->width, t.get_width());
    EXPECT_DOUBLE_EQ(t._blue, 0x99 / 255.0);  // the tile carries the colour

    t.set_text("Hello Hello Hello");
    EXPECT_EQ(AtlasData::_dataPool.size(), pooled);
    ASSERT_TRUE(t._region->_parent);
    EXPECT_NE(t._region->_parent, first);
    EXPECT_EQ(t._region->_rect->width, t._source->get_width());
    EXPECT_EQ(t._region->_rect->height, t._source->get_height());
    EXPECT_EQ(t._region->_parent->width, t.get_width());

    t.destroy();
    EXPECT_EQ(AtlasData::_dataPool.size(), pooled - 1);
}

}  // namespace
}  // namespace kestrune::graphics
