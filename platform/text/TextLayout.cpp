/*
 * Decodes UTF-8 into measured characters, cuts them into lines, then places the lines in the box.
 * layoutText checks the styles and drives a Builder: decodeAll must fill chars_ first, then run
 * splits at breaks into paragraphs, paragraph picks where lines wrap, and line measures and emits
 * one. Glyph positions stay relative to their line until finish, which needs the ink of the whole
 * text before it can shift anything. inks_ and aligns_ run parallel to out_.lines, one entry
 * pushed per line. Sums are kept in 64 bits and clamped when stored.
 */
#include "kestrune/platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "kestrune/platform/runtime/Float.h"
#include "kestrune/platform/text/GlyphCache.h"

namespace platform {

namespace {

// A character with its advance (kerning with the next one included; a tab's depends on where
// it stands and is worked out on its line) and its ink relative to the pen on the baseline.
struct Char {
    // begin and end are byte offsets into the text. style has already been checked against the
    // style list, so later code indexes with it directly.
    uint32_t cp;
    int32_t begin;
    int32_t end;
    int32_t style;
    int32_t advance;
    bool ink = false;
    int32_t inkLeft = 0, inkRight = 0, inkTop = 0, inkBottom = 0;
};

constexpr int32_t kTabSpaces = 8;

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
    // The length is checked before the loop below reads continuation bytes, so a sequence cut off
    // by the end of the string is never read past it.
    if (len == 0 || i + size_t(len) > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2
    // 82 AC gives 0x2, then 0x82, then 0x20AC.
    uint32_t v = b & (0x7F >> len);
    for (int32_t k = 1; k < len; ++k) {
        unsigned char c = byte(i + size_t(k));
        if ((c & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        v = (v << 6) | (c & 0x3F);
    }
    bool overlong = (len == 3 && v < 0x800) || (len == 4 && v < 0x10000);
    // A surrogate or overlong form is replaced as a whole, since its continuation bytes were
    // consumed: ED A0 80 gives 0xD800 and becomes one U+FFFD spanning three bytes.
    cp = overlong || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) ? 0xFFFD : v;
    return len;
}

class Builder {
public:
    // Needs a defaultStyle that is a valid index into styles. metrics_ and tabInterval_ get one
    // entry per style, in the same order, so a style index serves for them too.
    Builder(const std::vector<TextStyle>& styles, int32_t defaultStyle, double boxWidth, bool wordWrap)
        : styles_(styles),
          default_(defaultStyle),
          avail_(boxWidth - 2 * TextLayout::kGutter),
          wrap_(wordWrap) {
        metrics_.reserve(styles.size());
        for (const TextStyle& s : styles) {
            metrics_.push_back(GlyphCache::metrics(s.font, s.size));
            int32_t space =
                GlyphCache::glyph(s.font, s.size, ' ', s.bold, s.italic)->advance + s.letterSpacing;
            // At least 1, because advanceAt divides by it; a negative letter spacing could
            // otherwise bring it to zero or below. A space of 5 with spacing 1 gives 48.
            tabInterval_.push_back(std::max(1, kTabSpaces * space));
        }
    }

    void decodeAll(const std::string& text, const std::vector<StyleRun>& runs) {
        // r only moves forward, so the whole text takes one pass over the runs; this relies on the
        // runs being in text order. A byte in a gap between runs gets the default style.
        size_t r = 0;
        for (size_t i = 0; i < text.size();) {
            uint32_t cp = 0;
            int32_t len = decode(text, i, cp);
            while (r < runs.size() && size_t(runs[r].end) <= i) ++r;
            int32_t style = r < runs.size() && size_t(runs[r].begin) <= i ? runs[r].style : default_;
            if (style < 0 || size_t(style) >= styles_.size()) style = default_;
            Char c{cp, int32_t(i), int32_t(i + size_t(len)), style, 0};
            // Breaks and tabs keep advance 0 and no ink. They are still stored, since run looks
            // for the breaks and advanceAt works out the tabs.
            if (!isBreak(cp) && cp != '\t') {
                const TextStyle& st = styles_[size_t(style)];
                auto g = GlyphCache::glyph(st.font, st.size, cp, st.bold, st.italic);
                c.advance = g->advance + st.letterSpacing;
                if (cp != ' ' && g->width > 0 && g->height > 0) {
                    c.ink = true;
                    c.inkLeft = g->left;
                    c.inkRight = int32_t(std::min<int64_t>(INT32_MAX, int64_t(g->left) + g->width));
                    c.inkTop = g->top;
                    // Distance from the baseline down to the ink's lower edge: height 10 with top
                    // 8 reaches 2 below. It is negative for a glyph that sits wholly above the
                    // baseline.
                    c.inkBottom =
                        int32_t(std::clamp<int64_t>(int64_t(g->height) - g->top, INT32_MIN, INT32_MAX));
                }
                // Must come before the push_back, while chars_.back() is still the previous
                // character.
                kern(c);
            }
            chars_.push_back(c);
            i += size_t(len);
        }
    }

    TextLayout run() {
        size_t n = chars_.size();
        size_t i = 0;
        // A break at the very end still opens a last, empty paragraph: "a\n" gives two lines.
        // Empty text passes through once and gives one.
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
        // Moves the result out, so a Builder is good for one run.
        return std::move(out_);
    }

private:
    void paragraph(size_t begin, size_t end, int32_t emptyStyle) {
        // The first character's alignment holds for the whole paragraph, wrapped lines included.
        TextAlign align = styles_[size_t(begin < end ? chars_[begin].style : emptyStyle)].align;
        size_t i = begin;
        // The body runs at least once, so an empty paragraph still produces its line.
        do {
            size_t lineEnd = end;
            bool soft = false;
            if (wrap_) {
                int64_t w = 0;
                size_t breakAt = i;
                for (size_t j = i; j < end; ++j) {
                    const Char& c = chars_[j];
                    const int64_t advance = advanceAt(c, w);
                    if (isSpace(c.cp)) {  // spaces hang past the edge; a line may break after them
                        w += advance;
                        breakAt = j + 1;
                        continue;
                    }
                    // The j > i test lets a line take one character however narrow the box is,
                    // which keeps the outer loop advancing. With avail_ 50 and 10-pixel
                    // characters, "abc defg" overflows at "e" (60) and breaks after the space, so
                    // "defg" starts the next line.
                    if (j > i && double(w + advance) > avail_) {
                        lineEnd = breakAt > i ? breakAt : j;
                        soft = true;
                        break;
                    }
                    w += advance;
                }
            }
            line(i, lineEnd, soft, align, emptyStyle);
            i = lineEnd;
        } while (i < end);
    }

    // The kerning between the character before c and c, added to the one before's advance. Both
    // must be of one font, size and style; a break or a tab between them stops it.
    void kern(const Char& c) {
        if (chars_.empty()) return;
        Char& prev = chars_.back();
        if (isBreak(prev.cp) || prev.cp == '\t') return;
        const TextStyle &a = styles_[size_t(prev.style)], &b = styles_[size_t(c.style)];
        // Letter spacing, colour and leading may differ without stopping the kerning.
        if (!a.kerning || !b.kerning || a.font != b.font || a.size != b.size || a.bold != b.bold ||
            a.italic != b.italic) {
            return;
        }
        prev.advance = int32_t(
            std::clamp<int64_t>(int64_t(prev.advance) + GlyphCache::kerning(a.font, a.size, prev.cp, c.cp),
                                INT32_MIN, INT32_MAX));
    }

    // A character's advance with the pen at `pen` pixels from the line's start: a tab's reaches
    // the next stop.
    int64_t advanceAt(const Char& c, int64_t pen) const {
        if (c.cp != '\t') return c.advance;
        const TextStyle& st = styles_[size_t(c.style)];
        int64_t last = 0;
        for (int32_t stop : st.tabStops) {
            // A pen exactly on a stop moves on to the next one. With stops 40 and 100 and an
            // interval of 48, pen 40 advances 60; pen 120 is past both, so it goes to 148, an
            // advance of 28.
            if (stop > pen) return stop - pen;
            last = std::max<int64_t>(last, stop);
        }
        const int64_t interval = tabInterval_[size_t(c.style)];
        const int64_t from = std::max<int64_t>(0, pen - last);
        return last + (from / interval + 1) * interval - pen;
    }

    void line(size_t begin, size_t end, bool soft, TextAlign align, int32_t emptyStyle) {
        TextLine l;
        Ink ink;
        // An empty line takes the offset of its break, or the end of the text when nothing
        // follows.
        l.begin = begin < chars_.size() ? chars_[begin].begin : (chars_.empty() ? 0 : chars_.back().end);
        l.end = end > begin ? chars_[end - 1].end : l.begin;
        size_t inkEnd = end;  // a wrapped line's trailing spaces do not count toward its width
        if (soft) {
            while (inkEnd > begin && isSpace(chars_[inkEnd - 1].cp)) --inkEnd;
        }
        // Kept for the second pass, so tabs retain the advance measured before justification
        // widens the spaces.
        std::vector<int64_t> advances(end - begin);
        int64_t width = 0, pen = 0;
        int32_t spaces = 0;
        for (size_t j = begin; j < end; ++j) {
            const FaceMetrics& m = metrics_[size_t(chars_[j].style)];
            l.ascent = std::max(l.ascent, m.ascent);
            l.descent = std::max(l.descent, m.descent);
            advances[j - begin] = advanceAt(chars_[j], pen);
            pen += advances[j - begin];
            if (j < inkEnd) {
                width = pen;
                if (isSpace(chars_[j].cp)) ++spaces;
            }
        }
        int32_t first = begin < end ? chars_[begin].style : emptyStyle;
        if (begin == end) {
            l.ascent = metrics_[size_t(first)].ascent;
            l.descent = metrics_[size_t(first)].descent;
        }
        l.leading = styles_[size_t(first)].leading;

        double extra = avail_ - double(width);
        int64_t perSpace = 0, remainder = 0;
        // Only a wrapped line is stretched, so a paragraph's last line keeps its natural spacing.
        // With 10 pixels over 3 spaces, perSpace is 3 and remainder 1: the first space grows by 4,
        // the others by 3. Tabs count as spaces here.
        if (std::isfinite(extra) && extra > 0 && align == TextAlign::JUSTIFY && soft && spaces > 0) {
            int64_t whole = floorInt(extra);
            perSpace = whole / spaces;
            remainder = whole % spaces;
        }
        pen = 0;
        l.glyphs.reserve(end - begin);
        for (size_t j = begin; j < end; ++j) {
            const Char& c = chars_[j];
            const int64_t advance = advances[j - begin];
            // Positions from the line's start for now: finish() moves them to where the line goes.
            l.glyphs.push_back(LaidGlyph{clampInt(pen), c.cp, c.style, clampInt(advance)});
            if (c.ink) {
                ink.left = std::min(ink.left, pen + c.inkLeft);
                ink.right = std::max(ink.right, pen + c.inkRight);
                ink.top = std::max<int64_t>(ink.top, c.inkTop);
                ink.bottom = std::max<int64_t>(ink.bottom, c.inkBottom);
                ink.any = true;
            }
            pen += advance;
            if ((perSpace || remainder) && j < inkEnd && isSpace(c.cp)) {
                pen += perSpace + (remainder > 0 ? 1 : 0);
                if (remainder > 0) --remainder;
            }
        }
        const bool justified = perSpace || remainder;
        int64_t extent = justified ? floorInt(avail_) : width;
        if (ink.any) extent = std::max(extent, ink.right);
        l.width = clampInt(extent);
        out_.lines.push_back(std::move(l));
        inks_.push_back(ink);
        // A justified line already fills the available width, so finish must not shift it again.
        aligns_.push_back(justified ? TextAlign::LEFT : align);
    }

    // Places the lines: below each other, aligned in the box, and moved right and down by the ink
    // that reaches left of the lines' start and above the first line.
    void finish() {
        int64_t padLeft = 0, inkTop = 0, inkBottom = 0;
        int64_t top = 0, height = 0, width = 0;
        std::vector<int64_t> tops(out_.lines.size());
        for (size_t k = 0; k < out_.lines.size(); ++k) {
            const TextLine& l = out_.lines[k];
            tops[k] = top;
            if (inks_[k].any) {
                padLeft = std::max(padLeft, -inks_[k].left);
                // top + ascent is the line's baseline. On a first line with ascent 12 and ink
                // reaching 15 above the baseline this gives -3, so padTop becomes 3 and every line
                // moves down by 3.
                inkTop = std::min(inkTop, top + l.ascent - inks_[k].top);
                inkBottom = std::max(inkBottom, top + l.ascent + inks_[k].bottom);
            }
            int64_t h = int64_t(l.ascent) + l.descent;
            // The last line's leading is left out of the height, though it is still added to top.
            height += h + (k + 1 < out_.lines.size() ? l.leading : 0);
            top += h + l.leading;
        }
        const int64_t padTop = -inkTop, padBottom = std::max<int64_t>(0, inkBottom - height);
        for (size_t k = 0; k < out_.lines.size(); ++k) {
            TextLine& l = out_.lines[k];
            // padLeft is taken off first, because each line is shifted right by it as well. An
            // unbounded width leaves extra non-finite and the offset 0.
            double extra = avail_ - double(padLeft) - double(l.width);
            int64_t offset = 0;
            if (std::isfinite(extra) && extra > 0) {
                if (aligns_[k] == TextAlign::CENTER) offset = floorInt(extra / 2);
                if (aligns_[k] == TextAlign::RIGHT) offset = floorInt(extra);
            }
            const int64_t x = TextLayout::kGutter + padLeft + offset;
            l.x = clampInt(x);
            l.y = clampInt(TextLayout::kGutter + padTop + tops[k]);
            for (LaidGlyph& g : l.glyphs) g.x = clampInt(x + g.x);
            width = std::max<int64_t>(width, padLeft + l.width);
        }
        out_.textWidth = clampInt(width);
        // Negative leading can pull the sum below zero, hence the floor.
        out_.textHeight = clampInt(std::max<int64_t>(0, height + padTop + padBottom));
    }

    // A reference, so the caller's styles must outlive the Builder.
    const std::vector<TextStyle>& styles_;
    // The ink of a line: left and right of its start, above and below its baseline.
    struct Ink {
        bool any = false;
        // The inverted extremes let the first inked glyph set each bound. Check any before using
        // them in sums, where they could overflow.
        int64_t left = INT64_MAX, right = INT64_MIN, top = INT64_MIN, bottom = INT64_MIN;
    };

    std::vector<FaceMetrics> metrics_;
    std::vector<int32_t> tabInterval_;  // per style
    std::vector<Ink> inks_;             // per line
    std::vector<TextAlign> aligns_;     // per line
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
    // Builder indexes the style list even for empty text, so without styles the result is made
    // here: one empty line at the gutter corner, with zero text size.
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
