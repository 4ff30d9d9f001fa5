/*
 * Turns styled UTF-8 text into placed lines in stages. decodeAll flattens the bytes into a vector
 * of characters, each with its byte range, resolved style and advance, so the later steps work on
 * character indices alone. run then cuts that vector at hard breaks, paragraph cuts each piece at
 * the wrap width, line measures and places the glyphs, and finish stacks the lines once they are
 * all known. decodeAll has to come before run, and a Builder serves one layout, since run moves
 * the result out.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Float.h"
#include "platform/text/GlyphCache.h"

namespace platform {

namespace {

struct Char {
    uint32_t cp;
    int32_t begin;
    int32_t end;
    int32_t style;
    int32_t advance;
};

bool isBreak(uint32_t cp) { return cp == '\n' || cp == '\r'; }
bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

// Decodes one code point at i; a malformed sequence reads as U+FFFD one byte long.
int32_t decode(const std::string& s, size_t i, uint32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    int32_t len = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (len == 0 || i + size_t(len) > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    // 0x7F >> len keeps the payload bits of the lead byte, and each further byte adds six. For E2
    // 82 AC: E2 & 0x0F is 2, then 0x82, then 0x20AC.
    uint32_t v = b & (0x7F >> len);
    for (int32_t k = 1; k < len; ++k) {
        unsigned char c = byte(i + size_t(k));
        if ((c & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        v = (v << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF also read as U+FFFD, but here the whole
    // sequence is consumed, so it leaves one replacement character and not one per byte.
    bool overlong = (len == 3 && v < 0x800) || (len == 4 && v < 0x10000);
    cp = overlong || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) ? 0xFFFD : v;
    return len;
}

// Keeps a reference to the caller's styles, which must outlive it. decodeAll replaces bad style
// indices by the default, so the later steps index styles_ and metrics_ unchecked; that needs a
// default style in range.
class Builder {
public:
    Builder(const std::vector<TextStyle>& styles, int32_t defaultStyle, double boxWidth, bool wordWrap)
        : styles_(styles),
          default_(defaultStyle),
          avail_(boxWidth - 2 * TextLayout::kGutter),
          wrap_(wordWrap) {
        metrics_.reserve(styles.size());
        for (const TextStyle& s : styles) metrics_.push_back(GlyphCache::metrics(s.font, s.size));
    }

    void decodeAll(const std::string& text, const std::vector<StyleRun>& runs) {
        // r only moves forward, so the runs must be sorted and must not overlap. With runs [0,3)
        // and [5,8), bytes 3 and 4 find the second run not yet begun and take the default style.
        size_t r = 0;
        for (size_t i = 0; i < text.size();) {
            uint32_t cp = 0;
            int32_t len = decode(text, i, cp);
            while (r < runs.size() && size_t(runs[r].end) <= i) ++r;
            int32_t style = r < runs.size() && size_t(runs[r].begin) <= i ? runs[r].style : default_;
            if (style < 0 || size_t(style) >= styles_.size()) style = default_;
            int32_t advance = 0;
            if (!isBreak(cp)) {
                const TextStyle& st = styles_[size_t(style)];
                advance =
                    GlyphCache::glyph(st.font, st.size, cp, st.bold, st.italic)->advance + st.letterSpacing;
            }
            chars_.push_back(Char{cp, int32_t(i), int32_t(i + size_t(len)), style, advance});
            i += size_t(len);
        }
    }

    TextLayout run() {
        size_t n = chars_.size();
        size_t i = 0;
        // Leaves only after a paragraph that reaches the end of the text, so empty text still
        // gives one line, and "a\n" gives two: "a" and an empty one in the break's style.
        for (;;) {
            size_t end = i;
            while (end < n && !isBreak(chars_[end].cp)) ++end;
            int32_t emptyStyle = end < n ? chars_[end].style : i > 0 ? chars_[i - 1].style : default_;
            paragraph(i, end, emptyStyle);
            if (end >= n) break;
            i = end + 1;
            if (chars_[end].cp == '\r' && i < n && chars_[i].cp == '\n') ++i;
        }
        finish();
        return std::move(out_);
    }

private:
    void paragraph(size_t begin, size_t end, int32_t emptyStyle) {
        // The first character decides the alignment for the whole paragraph, wrapped lines
        // included. The do loop runs once even for an empty paragraph, which is how blank lines
        // get a TextLine.
        TextAlign align = styles_[size_t(begin < end ? chars_[begin].style : emptyStyle)].align;
        size_t i = begin;
        do {
            size_t lineEnd = end;
            bool soft = false;
            if (wrap_) {
                int64_t w = 0;
                size_t breakAt = i;
                for (size_t j = i; j < end; ++j) {
                    const Char& c = chars_[j];
                    if (isSpace(c.cp)) {  // spaces hang past the edge; a line may break after them
                        w += c.advance;
                        breakAt = j + 1;
                        continue;
                    }
                    // j > i keeps at least one character on each line, so the loop advances even
                    // in a box narrower than a glyph. With 30 pixels and advances of 10, "ab cd"
                    // reaches 40 at "c" and breaks at index 3, after the space.
                    if (j > i && double(w + c.advance) > avail_) {
                        lineEnd = breakAt > i ? breakAt : j;
                        soft = true;
                        break;
                    }
                    w += c.advance;
                }
            }
            line(i, lineEnd, soft, align, emptyStyle);
            i = lineEnd;
        } while (i < end);
    }

    void line(size_t begin, size_t end, bool soft, TextAlign align, int32_t emptyStyle) {
        TextLine l;
        l.begin = begin < chars_.size() ? chars_[begin].begin : (chars_.empty() ? 0 : chars_.back().end);
        l.end = end > begin ? chars_[end - 1].end : l.begin;
        size_t inkEnd = end;  // a wrapped line's trailing spaces do not count toward its width
        if (soft) {
            while (inkEnd > begin && isSpace(chars_[inkEnd - 1].cp)) --inkEnd;
        }
        int64_t width = 0;
        int32_t spaces = 0;
        // Hanging spaces still count toward the line's height and still get glyphs; only the width
        // and the count of stretchable spaces stop at inkEnd.
        for (size_t j = begin; j < end; ++j) {
            const FaceMetrics& m = metrics_[size_t(chars_[j].style)];
            l.ascent = std::max(l.ascent, m.ascent);
            l.descent = std::max(l.descent, m.descent);
            if (j < inkEnd) {
                width += chars_[j].advance;
                if (isSpace(chars_[j].cp)) ++spaces;
            }
        }
        int32_t first = begin < end ? chars_[begin].style : emptyStyle;
        if (begin == end) {
            l.ascent = metrics_[size_t(first)].ascent;
            l.descent = metrics_[size_t(first)].descent;
        }
        l.leading = styles_[size_t(first)].leading;
        l.width = clampInt(width);

        double extra = avail_ - double(width);
        int64_t offset = 0;
        int64_t perSpace = 0, remainder = 0;
        if (std::isfinite(extra) && extra > 0) {
            if (align == TextAlign::CENTER) offset = floorInt(extra / 2);
            if (align == TextAlign::RIGHT) offset = floorInt(extra);
            // Only wrapped lines are stretched, so a paragraph's last line stays at the left.
            // Whole pixels are shared out from the left: 7 extra pixels over 3 spaces widen them
            // by 3, 2 and 2.
            if (align == TextAlign::JUSTIFY && soft && spaces > 0) {
                int64_t whole = floorInt(extra);
                perSpace = whole / spaces;
                remainder = whole % spaces;
            }
        }
        l.x = clampInt(TextLayout::kGutter + offset);
        int64_t pen = l.x;
        l.glyphs.reserve(end - begin);
        for (size_t j = begin; j < end; ++j) {
            const Char& c = chars_[j];
            l.glyphs.push_back(LaidGlyph{clampInt(pen), c.cp, c.style, c.advance});
            pen += c.advance;
            if ((perSpace || remainder) && j < inkEnd && isSpace(c.cp)) {
                pen += perSpace + (remainder > 0 ? 1 : 0);
                if (remainder > 0) --remainder;
            }
        }
        if (perSpace || remainder) l.width = clampInt(floorInt(avail_));
        out_.lines.push_back(std::move(l));
    }

    void finish() {
        int64_t y = TextLayout::kGutter;
        int64_t height = 0, width = 0;
        for (size_t k = 0; k < out_.lines.size(); ++k) {
            TextLine& l = out_.lines[k];
            l.y = clampInt(y);
            int64_t h = int64_t(l.ascent) + l.descent;
            // Leading counts between lines but not below the last. Two lines of ascent 8, descent
            // 2 and leading 3 sit at y 2 and 15 and give a height of 23. Negative leading can pull
            // the sum below zero, hence the floor at 0 afterwards.
            height += h + (k + 1 < out_.lines.size() ? l.leading : 0);
            y += h + l.leading;
            width = std::max<int64_t>(width, l.width);
        }
        out_.textWidth = clampInt(width);
        out_.textHeight = clampInt(std::max<int64_t>(0, height));
    }

    const std::vector<TextStyle>& styles_;
    std::vector<FaceMetrics> metrics_;
    int32_t default_;
    double avail_;
    bool wrap_;
    std::vector<Char> chars_;
    TextLayout out_;
};

}  // namespace

TextLayout layoutText(const std::string& text, const std::vector<TextStyle>& styles,
                      const std::vector<StyleRun>& runs, int32_t defaultStyle, double boxWidth,
                      bool wordWrap) {
    // Builder reads metrics and alignment through a style index even for empty text, so without
    // styles a single blank line is made here.
    if (styles.empty()) {
        TextLayout empty;
        empty.lines.emplace_back();
        empty.lines.back().x = empty.lines.back().y = TextLayout::kGutter;
        return empty;
    }
    if (defaultStyle < 0 || size_t(defaultStyle) >= styles.size()) defaultStyle = 0;
    Builder b(styles, defaultStyle, boxWidth, wordWrap);
    b.decodeAll(text, runs);
    return b.run();
}

}  // namespace platform
