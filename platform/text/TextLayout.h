#pragma once
// Lays text out in lines of placed glyphs inside a text field's box: hard breaks at "\n", "\r"
// and "\r\n", word wrap at spaces (a word too long for a line breaks between characters),
// alignment per line, and whole-pixel metrics. The box has a 2-pixel gutter on every side;
// positions are in box pixels, gutter included. Text is UTF-8 and indices are byte indices.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/Font.h"

namespace platform {

enum class TextAlign { LEFT, CENTER, RIGHT, JUSTIFY };

struct TextStyle {
    std::shared_ptr<Font> font;  // null draws and measures nothing
    int32_t size = 0;            // whole pixels
    uint32_t color = 0;          // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int32_t letterSpacing = 0;  // added to every character's advance
    int32_t leading = 0;        // extra pixels below the line, before the next one
    TextAlign align = TextAlign::LEFT;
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
    int32_t x = 0;  // left of the first glyph
    int32_t y = 0;  // top of the line; the baseline is at y + ascent
    int32_t width = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t leading = 0;
    std::vector<LaidGlyph> glyphs;
};

struct TextLayout {
    static constexpr int32_t kGutter = 2;

    std::vector<TextLine> lines;  // at least one, empty for empty text
    int32_t textWidth = 0;        // the widest line
    int32_t textHeight = 0;       // the lines' heights and the leading between them
};

// runs cover the text in order; bytes outside every run, and empty lines, take defaultStyle
// (an empty line ended by a break takes the break's style). Wrapping fits lines into
// boxWidth - 2 gutters.
TextLayout layoutText(const std::string& text, const std::vector<TextStyle>& styles,
                      const std::vector<StyleRun>& runs, int32_t defaultStyle, double boxWidth,
                      bool wordWrap);

}  // namespace platform
