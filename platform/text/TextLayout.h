#pragma once
// Lays text out in lines of placed glyphs inside a text field's box: hard breaks at "\n", "\r"
// and "\r\n", word wrap at spaces (a word too long for a line breaks between characters),
// alignment per line, pair kerning, tab stops and whole-pixel metrics. Lines are spaced by the
// fonts' ascent and descent; the text's size also holds the ink that reaches past them (accents
// above capitals, an italic overhang), and the lines move right and down by what reaches past
// the top and the left. The box has a 2-pixel gutter on every side; positions are in box
// pixels, gutter included. Text is UTF-8 and indices are byte indices.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestrune/platform/text/Font.h"

namespace platform {

enum class TextAlign { LEFT, CENTER, RIGHT, JUSTIFY };

struct TextStyle {
    std::shared_ptr<Font> font;  // null draws and measures nothing
    int32_t size = 0;            // whole pixels
    uint32_t color = 0;          // 0xRRGGBB
    bool bold = false;           // thickened: the face itself is not bold
    bool italic = false;         // slanted: the face itself is upright
    bool underline = false;
    bool kerning = false;       // the font's pair kerning between characters of this style
    int32_t letterSpacing = 0;  // added to every character's advance
    int32_t leading = 0;        // extra pixels below the line, before the next one
    TextAlign align = TextAlign::LEFT;
    // Pixels from the line's left where a tab moves the pen to (ascending); past the last, and
    // without any, the stops are every 8 space advances.
    std::vector<int32_t> tabStops;
};

// Text bytes [begin, end) use styles[style].
struct StyleRun {
    int32_t begin = 0;
    int32_t end = 0;
    int32_t style = 0;
};

struct LaidGlyph {
    int32_t x = 0;  // pen position on the baseline
    uint32_t codepoint = 0;
    int32_t style = 0;
    int32_t advance = 0;
};

struct TextLine {
    int32_t begin = 0;  // byte range of the line's characters, its break excluded
    int32_t end = 0;
    int32_t x = 0;      // left of the first glyph
    int32_t y = 0;      // top of the line; the baseline is at y + ascent
    int32_t width = 0;  // advances, or to the right edge of the ink when that is further
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t leading = 0;
    std::vector<LaidGlyph> glyphs;
};

struct TextLayout {
    static constexpr int32_t kGutter = 2;

    std::vector<TextLine> lines;  // at least one, empty for empty text
    int32_t textWidth = 0;        // the widest line, and the ink left of the lines' start
    int32_t textHeight = 0;       // the lines' heights, the leading between them, the ink past them
};

// runs cover the text in order; bytes outside every run, and empty lines, take defaultStyle
// (an empty line ended by a break takes the break's style). Wrapping fits lines into
// boxWidth - 2 gutters.
TextLayout layoutText(const std::string& text, const std::vector<TextStyle>& styles,
                      const std::vector<StyleRun>& runs, int32_t defaultStyle, double boxWidth,
                      bool wordWrap);

}  // namespace platform
