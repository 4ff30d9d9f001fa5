// Text fields with Debian's real fonts, compared with FreeType's own pictures and metrics and
// with HarfBuzz's hb-shape for kerning.
#include "support/SystemFonts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/TextField.h"
#include "kestrune/platform/display/TextFormat.h"
#include "kestrune/platform/runtime/Trace.h"
#include "kestrune/platform/text/FontRegistry.h"
#include "kestrune/platform/text/GlyphCache.h"
#include "kestrune/platform/text/PairKerning.h"
#include "support/PixelFont.h"

using platform::FontRegistry;
using platform::GlyphCache;
using platform::TextField;
using platform::TextFormat;
namespace sf = systemfonts;

namespace {

class SystemFontsTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::setTraceFunction({});
        FontRegistry::clear();
        GlyphCache::clear();
    }

    // A field sized the way Text sizes its own: the laid-out size and the 2-pixel gutters.
    static std::shared_ptr<TextField> autoSized(const std::string& text, const TextFormat& format) {
        auto f = std::make_shared<TextField>();
        f->set_defaultTextFormat(format);
        f->set_text(text);
        f->set_width(f->get_textWidth() + 4);
        f->set_height(f->get_textHeight() + 4);
        return f;
    }

    static uint64_t drawnCoverage(TextField& f) {
        platform::BitmapData b(int32_t(f.get_width()), int32_t(f.get_height()), true, 0);
        b.draw(f);
        uint64_t sum = 0;
        for (int32_t y = 0; y < b.get_height(); ++y)
            for (int32_t x = 0; x < b.get_width(); ++x) sum += b.getPixel32(x, y) >> 24;
        return sum;
    }
};

// Decodes UTF-8 well-formed test strings.
std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

TEST_F(SystemFontsTest, AFamilysFacesAreFoundByStyleAndOnlyWhatIsMissingIsMadeUp) {
    auto regular = sf::registerFile(sf::kDejaVu + "DejaVuSans.ttf");
    auto bold = sf::registerFile(sf::kDejaVu + "DejaVuSans-Bold.ttf");
    auto oblique = sf::registerFile(sf::kDejaVu + "DejaVuSans-Oblique.ttf");
    // Registered last and of the same family: it must not stand in for the regular face.
    auto light = sf::registerFile(sf::kDejaVu + "DejaVuSans-ExtraLight.ttf");
    auto cantarell = sf::registerFile(sf::kCantarell + "Cantarell-Regular.otf");
    ASSERT_EQ(light->fontName, "DejaVu Sans");
    struct Case {
        const char* family;
        bool bold, italic;
        std::shared_ptr<platform::Font> face;
        bool makeBold, makeItalic;
    };
    const Case cases[] = {
        {"DejaVu Sans", false, false, regular, false, false},
        {"DejaVu Sans", true, false, bold, false, false},
        {"DejaVu Sans", false, true, oblique, false, false},
        {"DejaVu Sans", true, true, oblique, true, false},  // no bold oblique file: the slant wins
        {"Cantarell", true, true, cantarell, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        platform::FontMatch m = FontRegistry::match(c.family, c.bold, c.italic);
        EXPECT_EQ(m.font, c.face);
        EXPECT_EQ(m.synthesizeBold, c.makeBold);
        EXPECT_EQ(m.synthesizeItalic, c.makeItalic);
    }

    // A bold field measures with the bold file's own advances (FreeType's numbers), not with
    // thickened regular ones.
    sf::Face boldFace(sf::kDejaVu + "DejaVuSans-Bold.ttf");
    TextFormat format("DejaVu Sans", 20, 0xFFFFFF, true);
    TextField field;
    field.set_defaultTextFormat(format);
    field.set_text("Hello");
    int32_t advances = 0;
    for (char c : std::string("Hello")) advances += boldFace.advance(uint32_t(c), 20);
    EXPECT_EQ(field.layout().lines[0].glyphs.back().x + field.layout().lines[0].glyphs.back().advance -
                  field.layout().lines[0].x,
              advances);
}

TEST_F(SystemFontsTest, AnUnknownFontIsNamedOnceInATraceAndTheDeviceFontsAreNot) {
    testing_support::registerPixelFont();
    std::vector<std::string> traces;
    platform::setTraceFunction([&](const std::string& v, const platform::PosInfos*) { traces.push_back(v); });
    for (const char* name : {"Nope Sans", "Nope Sans", "_sans", "_serif", "_typewriter"}) {
        TextField f;
        f.set_defaultTextFormat(TextFormat(name, 8));
        f.set_text("Hi");
        EXPECT_EQ(f.get_textWidth(), 6) << name;  // drawn with the pixel font
    }
    EXPECT_EQ(traces, std::vector<std::string>{"Font not found: \"Nope Sans\"; drawing with \"04b03\""});
}

// Accents above capitals, a breve on a Cyrillic capital and the overhang of an italic f reach
// past the lines' ascent and the advances; a field sized to its text holds every pixel of them.
TEST_F(SystemFontsTest, AFieldSizedToItsTextHoldsAllOfItsInk) {
    for (const sf::Family& family : sf::families()) {
        SCOPED_TRACE(family.name);
        sf::registerFile(family.regular);
        if (!family.italic.empty()) sf::registerFile(family.italic);
        struct Case {
            const char* text;
            int px;
            bool italic;
        };
        for (const Case& c :
             {Case{"ÅÉÎ", 48, false}, Case{"Й", 48, false}, Case{"f", 40, true}, Case{"Åa\ng f", 40, true}}) {
            SCOPED_TRACE(c.text);
            auto f = autoSized(c.text, TextFormat(family.name, c.px, 0xFFFFFF, false, c.italic));
            uint64_t expected = 0;
            if (c.italic && family.italic.empty()) {  // slanted by us: our own glyph pictures
                for (uint32_t cp : codepoints(c.text)) {
                    if (cp == '\n') continue;
                    for (uint8_t v :
                         GlyphCache::glyph(FontRegistry::find(family.name), c.px, cp, false, true)->coverage)
                        expected += v;
                }
            } else {
                sf::Face face(c.italic ? family.italic : family.regular);
                for (uint32_t cp : codepoints(c.text)) expected += cp == '\n' ? 0 : face.coverage(cp, c.px);
            }
            ASSERT_GT(expected, 0u);
            EXPECT_EQ(drawnCoverage(*f), expected);
        }
    }
}

TEST_F(SystemFontsTest, InkBeyondTheLineMetricsDoesNotChangeTheLineSpacing) {
    sf::registerFile(sf::kFree + "FreeSans.ttf");
    TextField plain, accented;
    for (TextField* f : {&plain, &accented}) f->set_defaultTextFormat(TextFormat("FreeSans", 48));
    plain.set_text("a\na");
    accented.set_text("Å\nÅ");
    const auto& p = plain.layout().lines;
    const auto& a = accented.layout().lines;
    EXPECT_EQ(a[1].y - a[0].y, p[1].y - p[0].y);
    EXPECT_GT(a[0].y, p[0].y);  // the ring of the first line's Å sits below the gutter
}

// The kerning hb-shape applies between each glyph of a text and the next, with the glyph ids:
// how much nearer the next glyph is drawn with the "kern" feature than without, in font units.
// (From a kern table HarfBuzz moves half of a pair's kerning into the second glyph's offset, so
// positions are compared, not advances.)
std::vector<std::array<int32_t, 2>> hbKerning(const std::string& font, const std::string& text) {
    auto shape = [&](const char* features) {
        std::string cmd =
            "timeout 20 hb-shape --no-glyph-names --no-clusters --features=" + std::string(features) + " '" +
            font + "' '" + text + "'";
        std::vector<std::array<int32_t, 2>> glyphs;  // id, drawn position
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return glyphs;
        std::string out;
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
        // "[36+1335|57@-65,0+1270|...]": id, then an optional offset, then the advance.
        std::istringstream in(out);
        char c = 0;
        in >> c;
        int32_t pen = 0;
        for (;;) {
            int32_t id = 0, dx = 0, dy = 0, advance = 0;
            if (!(in >> id >> c)) break;
            if (c == '@' && !(in >> dx >> c >> dy >> c)) break;
            if (c != '+' || !(in >> advance)) break;
            glyphs.push_back({id, pen + dx});
            pen += advance;
            if (!(in >> c) || c != '|') break;
        }
        return glyphs;
    };
    auto kerned = shape("kern"), plain = shape("-kern");
    std::vector<std::array<int32_t, 2>> out;
    if (kerned.size() != plain.size()) return out;
    for (size_t i = 0; i < kerned.size(); ++i) {
        int32_t k =
            i + 1 < kerned.size() ? (kerned[i + 1][1] - kerned[i][1]) - (plain[i + 1][1] - plain[i][1]) : 0;
        out.push_back({kerned[i][0], k});
    }
    return out;
}

// Every ordered pair of a set of letters, as one text.
std::string allPairs(const std::string& letters) {
    std::vector<uint32_t> cps = codepoints(letters);
    std::string out;
    auto put = [&out](uint32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    };
    for (uint32_t a : cps)
        for (uint32_t b : cps) {
            put(a);
            put(b);
        }
    return out;
}

// Each script in a text of its own, as hb-shape takes one script a text. FreeSans kerns only
// Cyrillic and Cantarell nothing: their Latin text keeps its advances.
TEST_F(SystemFontsTest, PairKerningMatchesHarfBuzzInEveryFamily) {
    struct Sample {
        platform::PairKerning::Script script;
        std::string text;
    };
    using Script = platform::PairKerning::Script;
    const Sample samples[] = {
        {Script::LATIN, allPairs("AVTWYLPFKRXOCJDvwyoaerTj.,-\xC3\x85")},
        {Script::CYRILLIC, allPairs("\xD0\x90\xD0\x93\xD0\x94\xD0\x9B\xD0\xA2\xD0\xA3\xD0\xAA\xD0\xAF\xD0\xB0"
                                    "\xD0\xB3\xD1\x83\xD0\xBE")},
        {Script::GREEK, allPairs("\xCE\x91\xCE\xA4\xCE\xA5\xCE\x9B\xCE\x94\xCE\xB1\xCE\xBF\xCE\xBB")},
    };
    for (const sf::Family& family : sf::families()) {
        SCOPED_TRACE(family.name);
        const bool kernsLatin =
            family.name != std::string("FreeSans") && family.name != std::string("Cantarell");
        auto font = sf::registerFile(family.regular);
        const platform::PairKerning& kerning = font->kerning();
        for (const Sample& sample : samples) {
            SCOPED_TRACE(int(sample.script));
            auto reference = hbKerning(family.regular, sample.text);
            ASSERT_EQ(reference.size(), codepoints(sample.text).size())
                << "hb-shape (libharfbuzz-bin) gave no glyphs";
            int kernedPairs = 0, wrong = 0;
            for (size_t i = 0; i + 1 < reference.size(); ++i) {
                int32_t ours =
                    kerning.units(uint32_t(reference[i][0]), uint32_t(reference[i + 1][0]), sample.script);
                if (ours != reference[i][1] && ++wrong <= 5)
                    ADD_FAILURE() << "glyphs " << reference[i][0] << ", " << reference[i + 1][0] << ": "
                                  << ours << " where hb-shape has " << reference[i][1];
                kernedPairs += reference[i][1] != 0;
            }
            EXPECT_EQ(wrong, 0);
            if (sample.script == Script::LATIN) {
                EXPECT_EQ(kernedPairs > 3, kernsLatin);
            }
        }

        // A field with kerning on is narrower by the pairs' kerning in whole pixels at its size.
        auto avatar = hbKerning(family.regular, "AVATAR");
        ASSERT_EQ(avatar.size(), 6u);
        const int px = 40;
        int32_t expected = 0;
        for (size_t i = 0; i + 1 < avatar.size(); ++i)
            expected += int32_t(std::lround(double(avatar[i][1]) * px / font->face()->units_per_EM));
        TextFormat format(family.name, px);
        TextField plain, kerned;
        plain.set_defaultTextFormat(format);
        format.kerning = true;
        kerned.set_defaultTextFormat(format);
        plain.set_text("AVATAR");
        kerned.set_text("AVATAR");
        EXPECT_EQ(expected < 0, kernsLatin);
        EXPECT_EQ(kerned.get_textWidth() - plain.get_textWidth(), expected);
    }
}

// DejaVu Sans without its GPOS table (made with fontTools, python3-fonttools) keeps the kerning
// of its TrueType kern table, which FreeType reads.
TEST_F(SystemFontsTest, AKernTableIsReadWhereGposHasNoKerning) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("kes-kern-table-" + std::to_string(::getpid()) + ".ttf"))
            .string();
    const std::string cmd =
        "timeout 30 /usr/bin/python3 -c \"from fontTools.ttLib import TTFont; "
        "f = TTFont('" +
        sf::kDejaVu +
        "DejaVuSans.ttf', lazy=True); del f['GPOS']; "
        "f.save('" +
        file + "')\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "fontTools (python3-fonttools) did not write the font";
    const std::string text = allPairs("AVTWYLPFKRXOCJDvwyoaerTj.,-");
    auto reference = hbKerning(file, text);
    auto font = sf::registerFile(file);
    std::filesystem::remove(file);
    ASSERT_EQ(reference.size(), codepoints(text).size());
    int kernedPairs = 0, wrong = 0;
    for (size_t i = 0; i + 1 < reference.size(); ++i) {
        int32_t ours = font->kerning().units(uint32_t(reference[i][0]), uint32_t(reference[i + 1][0]));
        if (ours != reference[i][1] && ++wrong <= 5)
            ADD_FAILURE() << "glyphs " << reference[i][0] << ", " << reference[i + 1][0] << ": " << ours
                          << " where hb-shape has " << reference[i][1];
        kernedPairs += reference[i][1] != 0;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(kernedPairs, 20);
}

// Noto Color Emoji has pictures of 109 px per em only: at 32 px a glyph is its picture scaled
// by 32/109, in its own colours, within its line.
TEST_F(SystemFontsTest, AColourBitmapFontDrawsItsColoursScaledToTheSize) {
    auto font = sf::registerFile(sf::kEmoji);
    const int px = 32;
    const uint32_t smile = 0x1F600;
    sf::Face face(sf::kEmoji);
    const sf::Face::ColorPicture source = face.colorPicture(smile);
    ASSERT_GT(source.width, 0);
    const double scale = double(px) / source.ppem;
    // Premultiplied totals of the source picture: alpha, red, green, blue.
    double src[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < source.bgra.size(); i += 4) {
        src[0] += source.bgra[i + 3];
        src[1] += source.bgra[i + 2];
        src[2] += source.bgra[i + 1];
        src[3] += source.bgra[i];
    }

    auto f = autoSized("\xF0\x9F\x98\x80", TextFormat(font->fontName, px, 0xFFFFFF));
    const platform::TextLine& line = f->layout().lines[0];
    EXPECT_LE(f->get_textHeight(), line.ascent + line.descent);
    EXPECT_LE(line.ascent + line.descent, int(std::ceil(px * 1.3)));  // a line of the size, not of 109 px
    platform::BitmapData b(int32_t(f->get_width()), int32_t(f->get_height()), true, 0);
    b.draw(*f);
    double drawn[4] = {0, 0, 0, 0};
    int32_t inkTop = INT32_MAX, inkBottom = INT32_MIN;
    for (int32_t y = 0; y < b.get_height(); ++y) {
        for (int32_t x = 0; x < b.get_width(); ++x) {
            uint32_t p = b.getPixel32(x, y);
            double a = p >> 24;
            if (a > 0) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
            drawn[0] += a;
            for (int c = 1; c < 4; ++c) drawn[c] += a / 255 * ((p >> (24 - 8 * c)) & 0xFF);
        }
    }
    EXPECT_GE(inkTop, line.y);
    EXPECT_LT(inkBottom, line.y + line.ascent + line.descent);
    // The scaled picture covers the source's area times the scale squared, in the same colours.
    EXPECT_NEAR(drawn[0], src[0] * scale * scale, src[0] * scale * scale * 0.03);
    for (int c = 1; c < 4; ++c) EXPECT_NEAR(drawn[c] / drawn[0] * 255, src[c] / src[0] * 255, 4.0) << c;
    EXPECT_GT(drawn[1] - drawn[3], drawn[0] / 4);  // yellow: far more red than blue, not grey
}

// The pixel font: space advance 3 at 8 px, so the stops are every 24 px without tab stops.
TEST_F(SystemFontsTest, TabsMoveThePenToTheNextStop) {
    testing_support::registerPixelFont();
    struct Case {
        const char* text;
        std::vector<int32_t> stops;
        std::vector<int32_t> glyphX;  // of the characters after each tab, from the line's start
    };
    const Case cases[] = {
        {"H\tH\tH", {}, {24, 48}},
        {"HHHHHHHH\tH", {}, {48}},               // 32 px of text: the next stop is at 48
        {"H\tH\tH\tH", {10, 30}, {10, 30, 54}},  // past the last stop, every 24 px from it
        {"H\tH", {4}, {28}},                     // a stop the pen has reached is passed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextFormat format("04b03", 8);
        if (!c.stops.empty()) format.tabStops = c.stops;
        TextField f;
        f.set_defaultTextFormat(format);
        f.set_text(c.text);
        const platform::TextLine& line = f.layout().lines[0];
        std::vector<int32_t> xs;
        for (size_t i = 1; i < line.glyphs.size(); ++i) {
            if (line.glyphs[i - 1].codepoint == '\t') xs.push_back(line.glyphs[i].x - line.x);
        }
        EXPECT_EQ(xs, c.glyphX);
    }
}

}  // namespace
