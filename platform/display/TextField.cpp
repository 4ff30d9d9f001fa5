/*
 * Holds text with formatted runs, lays it out and rasterises it into a bitmap, each on demand.
 * runs_ are half-open byte ranges that cover text_ in order, without gaps or overlaps; set_text
 * starts with one run, and setTextFormat cuts and joins them. Edits call changed(), which marks
 * the layout and picture as stale. layout() then rebuilds styles_ and layout_ together, and
 * picture() calls redraw() when its version differs. Laid glyphs name their style by index, so
 * styles_ and layout_ must come from the same build.
 */
#include "kestrune/platform/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "kestrune/platform/pixels/PixelRect.h"
#include "kestrune/platform/runtime/Float.h"
#include "kestrune/platform/runtime/Trace.h"
#include "kestrune/platform/text/FontRegistry.h"
#include "kestrune/platform/text/GlyphCache.h"

namespace platform {

namespace {

// A picture side past this is cut: no texture or CPU buffer would hold it usefully.
constexpr int32_t kMaxPictureSide = 16384;

TextFormat baseFormat() {
    TextFormat f("_serif", 12, 0x000000, false, false, false, "", "", TextFormatAlign::LEFT, 0, 0, 0, 0);
    // Set as well so that getTextFormat reports definite values for these on a field nobody has
    // formatted.
    f.blockIndent = 0;
    f.bullet = false;
    f.kerning = false;
    f.letterSpacing = 0;
    return f;
}

// The kit's device font names: they stand for the default font by design, without a message.
bool isDeviceFont(const std::string& name) {
    return name == "_sans" || name == "_serif" || name == "_typewriter";
}

// Says once per name (until the registry changes) that a font is not there and what draws instead.
void reportMissing(const std::string& name, const std::shared_ptr<Font>& fallback) {
    static uint64_t generation = 0;
    static std::set<std::string> reported;
    // Names made up at run time must not grow the set without bound: past a few hundred it
    // starts again, and a name may be named again.
    constexpr size_t kMaxReported = 256;
    // A registry change can make a missing name valid or alter the fallback, so the old reports no
    // longer hold.
    if (generation != FontRegistry::generation() || reported.size() >= kMaxReported) {
        generation = FontRegistry::generation();
        reported.clear();
    }
    // insert() reports false for a name already in the set, which keeps repeats silent.
    if (!reported.insert(name).second) return;
    std::string instead = fallback ? "drawing with \"" + fallback->fontName + "\"" : "drawing nothing";
    trace("Font not found: \"" + name + "\"; " + instead,
          PosInfos{"TextField", 0, "TextField", "resolveFont"});
}

// A name the registry knows, or the asset id of a registered font, in the face nearest the style;
// otherwise the first registered font that has a face, so text still shows when a font name is
// wrong (and a trace line names it).
FontMatch resolveFont(const std::optional<std::string>& name, bool bold, bool italic) {
    if (name) {
        FontMatch m = FontRegistry::match(*name, bold, italic);
        if (m.font) return m;
        if (auto registered = FontRegistry::nameForPath(*name)) {
            m = FontRegistry::match(*registered, bold, italic);
            if (m.font) return m;
        }
    }
    // With no usable registered font this stays without a font, and the message then says that
    // nothing is drawn.
    FontMatch fallback;
    for (const auto& font : FontRegistry::enumerateFonts()) {
        fallback = FontRegistry::match(font->fontName, bold, italic);
        if (fallback.font) break;
    }
    // An unset name and the device names take the fallback silently.
    if (name && !isDeviceFont(*name)) reportMissing(*name, fallback.font);
    return fallback;
}

// Unset counts as 0. Halves round away from zero: 1.5 gives 2 and -1.5 gives -2.
int32_t wholePixels(const std::optional<double>& v) { return v ? toInt(std::round(*v)) : 0; }

// Turns a format with optional fields into a concrete style. Unset fields take plain values: size
// 12, black, left aligned, no underline, no kerning.
TextStyle styleOf(const TextFormat& f) {
    TextStyle s;
    FontMatch m = resolveFont(f.font, f.bold.value_or(false), f.italic.value_or(false));
    s.font = std::move(m.font);
    s.size = GlyphCache::pixelSize(f.size.value_or(12));
    s.color = f.color.value_or(0) & 0xFFFFFFu;
    // These come from the font match, not from the format: asking for bold does not by itself set
    // s.bold.
    s.bold = m.synthesizeBold;
    s.italic = m.synthesizeItalic;
    s.underline = f.underline.value_or(false);
    s.kerning = f.kerning.value_or(false);
    if (f.tabStops) {
        s.tabStops = *f.tabStops;
        // Sorts the style's own copy; the format keeps the order it was given.
        std::sort(s.tabStops.begin(), s.tabStops.end());
    }
    // Whole pixels keep every metric whole; a huge spacing is bounded like a huge size.
    s.letterSpacing =
        std::clamp(wholePixels(f.letterSpacing), -GlyphCache::kMaxPixelSize, GlyphCache::kMaxPixelSize);
    s.leading = std::clamp(wholePixels(f.leading), -GlyphCache::kMaxPixelSize, GlyphCache::kMaxPixelSize);
    const std::string align = f.align.value_or(TextFormatAlign::LEFT);
    // An unknown alignment string ends up as LEFT.
    s.align = align == TextFormatAlign::CENTER    ? TextAlign::CENTER
              : align == TextFormatAlign::RIGHT   ? TextAlign::RIGHT
              : align == TextFormatAlign::JUSTIFY ? TextAlign::JUSTIFY
                                                  : TextAlign::LEFT;
    return s;
}

template <class T>
void keepCommon(std::optional<T>& a, const std::optional<T>& b) {
    // Sizes 12 and 12 stay 12; 12 and 14 become unset. An unset field stays unset whatever later
    // runs hold, so the order of runs does not matter.
    if (a != b) a.reset();
}

// A field left out of this list would report the first run's value for a range where it is mixed.
void keepCommon(TextFormat& a, const TextFormat& b) {
    keepCommon(a.align, b.align);
    keepCommon(a.blockIndent, b.blockIndent);
    keepCommon(a.bold, b.bold);
    keepCommon(a.bullet, b.bullet);
    keepCommon(a.color, b.color);
    keepCommon(a.font, b.font);
    keepCommon(a.indent, b.indent);
    keepCommon(a.italic, b.italic);
    keepCommon(a.kerning, b.kerning);
    keepCommon(a.leading, b.leading);
    keepCommon(a.leftMargin, b.leftMargin);
    keepCommon(a.letterSpacing, b.letterSpacing);
    keepCommon(a.rightMargin, b.rightMargin);
    keepCommon(a.size, b.size);
    keepCommon(a.tabStops, b.tabStops);
    keepCommon(a.target, b.target);
    keepCommon(a.underline, b.underline);
    keepCommon(a.url, b.url);
}

// Negative sizes and NaN both become 0, as NaN fails the comparison.
double boxSize(double v) { return v > 0 ? v : 0; }

}  // namespace

TextField::TextField() : defaultFormat_(baseFormat()) {}

// Does no layout or drawing itself, so several setters in a row cost one rebuild at the next
// layout() or picture().
void TextField::changed() {
    ++version_;
    layoutValid_ = false;
}

std::string TextField::set_text(const std::string& value) {
    text_ = value;
    runs_.clear();
    // New text drops earlier run formats and takes the default one. Empty text has no runs, and
    // the getters then fall back to defaultFormat_.
    if (!text_.empty()) runs_.push_back(Run{0, int32_t(text_.size()), defaultFormat_});
    changed();
    return text_;
}

TextFormat TextField::set_defaultTextFormat(const TextFormat& value) {
    // Existing runs keep their formats; the new default shows in text set later. The layout is
    // still marked stale because its style 0 is built from this format.
    defaultFormat_.merge(value);
    changed();
    return defaultFormat_;
}

// Resolves the index arguments into a half-open byte range within the text, and returns false when
// it is empty. -1, -1 means the whole text, and an end of -1 alone means one position: 3, -1 gives
// 3 to 4 in a text of 5, while 5, -1 gives nothing.
bool TextField::range(int32_t beginIndex, int32_t endIndex, int32_t& begin, int32_t& end) const {
    int32_t len = int32_t(text_.size());
    if (beginIndex == -1 && endIndex == -1) {
        begin = 0;
        end = len;
    } else if (endIndex == -1) {
        begin = beginIndex;
        end = beginIndex + (beginIndex < len ? 1 : 0);
    } else {
        begin = beginIndex;
        end = endIndex;
    }
    begin = std::clamp(begin, 0, len);
    end = std::clamp(end, 0, len);
    return begin < end;
}

// Makes sure that a run boundary lies at this index: 0 to 10 split at 4 becomes 0 to 4 and 4 to 10
// with the same format. An index already on a boundary, or outside the text, changes nothing.
void TextField::splitAt(int32_t at) {
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& r = runs_[i];
        if (r.begin < at && at < r.end) {
            // The tail is built while r still has its old end, and r is not used after the insert,
            // which may reallocate runs_.
            Run tail{at, r.end, r.format};
            r.end = at;
            runs_.insert(runs_.begin() + ptrdiff_t(i) + 1, std::move(tail));
            return;
        }
    }
}

// Joins neighbours with equal formats, so that repeated setTextFormat calls do not leave the text
// in ever smaller runs. Extending the end is enough because runs touch each other.
void TextField::coalesce() {
    std::vector<Run> out;
    for (Run& r : runs_) {
        if (!out.empty() && out.back().format == r.format) {
            out.back().end = r.end;
        } else {
            out.push_back(std::move(r));
        }
    }
    runs_ = std::move(out);
}

void TextField::setTextFormat(const TextFormat& format, int32_t beginIndex, int32_t endIndex) {
    int32_t begin, end;
    if (!range(beginIndex, endIndex, begin, end)) return;
    // After both cuts each run lies wholly inside or outside the range. Formatting 2 to 6 of a
    // 10-byte run gives 0 to 2, 2 to 6 and 6 to 10, and the middle one alone is merged.
    splitAt(begin);
    splitAt(end);
    for (Run& r : runs_) {
        if (r.begin >= begin && r.end <= end) r.format.merge(format);
    }
    coalesce();
    changed();
}

TextFormat TextField::getTextFormat(int32_t beginIndex, int32_t endIndex) const {
    int32_t begin, end;
    if (!range(beginIndex, endIndex, begin, end)) return defaultFormat_;
    // Starts as a copy of the first overlapping run's format, then loses each field in which a
    // later run differs. A field left unset therefore means mixed or unset.
    std::optional<TextFormat> common;
    for (const Run& r : runs_) {
        if (r.end <= begin || r.begin >= end) continue;
        if (!common) {
            common = r.format;
        } else {
            keepCommon(*common, r.format);
        }
    }
    return common ? *common : defaultFormat_;
}

uint32_t TextField::get_textColor() const {
    // For text in several colours this is the colour of the first run.
    const TextFormat& f = runs_.empty() ? defaultFormat_ : runs_.front().format;
    return f.color.value_or(0);
}

uint32_t TextField::set_textColor(uint32_t value) {
    value &= 0xFFFFFFu;
    // The default changes along with the runs, so text set later keeps this colour.
    defaultFormat_.color = value;
    for (Run& r : runs_) r.format.color = value;
    changed();
    return value;
}

bool TextField::set_wordWrap(bool value) {
    // Setting the same value again keeps the finished layout and picture.
    if (value == wordWrap_) return value;
    wordWrap_ = value;
    changed();
    return value;
}

double TextField::set_width(double value) {
    value = boxSize(value);
    if (value == width_) return width_;
    width_ = value;
    changed();
    return width_;
}

double TextField::set_height(double value) {
    value = boxSize(value);
    if (value == height_) return height_;
    // Height is not an input of layoutText; it matters to redraw(), which clips the picture to it.
    height_ = value;
    changed();
    return height_;
}

const TextLayout& TextField::layout() {
    if (layoutValid_) return layout_;
    styles_.clear();
    // Style 0 is the default format, so styles_ is not empty even when the text is. Runs follow
    // from 1: two runs get styles 1 and 2.
    styles_.push_back(styleOf(defaultFormat_));
    std::vector<StyleRun> runs;
    runs.reserve(runs_.size());
    for (const Run& r : runs_) {
        // The size is read before the push below, which makes it the index of the style about to
        // be added.
        runs.push_back(StyleRun{r.begin, r.end, int32_t(styles_.size())});
        styles_.push_back(styleOf(r.format));
    }
    layout_ = layoutText(text_, styles_, runs, 0, width_, wordWrap_);
    layoutValid_ = true;
    return layout_;
}

const TextPicture& TextField::picture() {
    if (pictureVersion_ != version_) {
        redraw();
        pictureVersion_ = version_;
    }
    return picture_;
}

void TextField::releasePicture() {
    picture_ = TextPicture{};
    // Reset together with the picture: with the old version kept, picture() would take the empty
    // one for current.
    pictureVersion_ = 0;
}

// One piece: the lines, then each glyph of a line placed and blended, with the clamps that keep
// huge fields defined; splitting it would pass the whole layout state around.
void TextField::redraw() {
    // Must come first, as it also refreshes styles_, which the glyphs below index.
    const TextLayout& l = layout();
    struct Ink {
        std::shared_ptr<const Glyph> glyph;  // null: an underline rule of w x h
        int32_t x, y, w, h;
        uint32_t color;
    };
    // The inks are collected before any pixel is drawn, because the bitmap's size depends on the
    // bounds of them all.
    std::vector<Ink> inks;
    PixelRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    auto add = [&](Ink ink) {
        // Glyphs without pixels must not widen the bounds.
        if (ink.w <= 0 || ink.h <= 0) return;
        bounds.x0 = std::min(bounds.x0, ink.x);
        bounds.y0 = std::min(bounds.y0, ink.y);
        // Summed in 64 bits, since a position near the int limit plus a width would overflow.
        bounds.x1 = std::max(bounds.x1, int32_t(std::min<int64_t>(INT32_MAX, int64_t(ink.x) + ink.w)));
        bounds.y1 = std::max(bounds.y1, int32_t(std::min<int64_t>(INT32_MAX, int64_t(ink.y) + ink.h)));
        inks.push_back(std::move(ink));
    };
    for (const TextLine& line : l.lines) {
        // Pen positions are clamped to the int range; a glyph's offset from them is added in 64 bits
        // so that a line running past it (tens of thousands of wide glyphs) stays defined.
        int32_t baseline = clampInt(int64_t(line.y) + line.ascent);
        for (const LaidGlyph& g : line.glyphs) {
            const TextStyle& s = styles_[size_t(g.style)];
            if (s.underline) {
                // One pixel per 16 of size, at least one: size 12 gives 1 and size 40 gives 2. The
                // rule starts one thickness below the baseline.
                int32_t thick = std::max(1, s.size / 16);
                add(Ink{nullptr, g.x, clampInt(int64_t(baseline) + thick), g.advance, thick, s.color});
            }
            // Comes after the underline, which therefore runs on through spaces and tabs.
            if (g.codepoint == ' ' || g.codepoint == '\t') continue;
            auto glyph = GlyphCache::glyph(s.font, s.size, g.codepoint, s.bold, s.italic);
            // top counts upward from the baseline: with the baseline at 20 and top 9, the glyph
            // starts at y 11.
            add(Ink{glyph, clampInt(int64_t(g.x) + glyph->left), clampInt(int64_t(baseline) - glyph->top),
                    glyph->width, glyph->height, s.color});
        }
    }
    // The bitmap covers just the inked part of the field's box; picture_.x and picture_.y say
    // where that part sits in the field.
    PixelRect area = bounds.intersect(PixelRect::fromRectangle(Rectangle(0, 0, width_, height_)));
    area.x1 = int32_t(std::min<int64_t>(area.x1, int64_t(area.x0) + kMaxPictureSide));
    area.y1 = int32_t(std::min<int64_t>(area.y1, int64_t(area.y0) + kMaxPictureSide));
    // With nothing visible, picture() still records the version, so an empty field is not redrawn
    // on each call.
    if (area.empty()) {
        picture_ = TextPicture{};
        return;
    }
    auto& bmp = picture_.bitmap;
    // A bitmap of the same size is reused, and cleared first because the glyphs are blended over
    // what it holds.
    if (bmp && bmp->get_width() == area.width() && bmp->get_height() == area.height()) {
        bmp->fillRect(bmp->get_rect(), 0);
    } else {
        bmp = std::make_shared<BitmapData>(area.width(), area.height(), true, 0);
    }
    picture_.x = area.x0;
    picture_.y = area.y0;
    uint32_t* px = bmp->data();
    const int32_t stride = bmp->get_width();
    // Inks are blended in layout order, so a glyph goes over its own underline.
    for (const Ink& ink : inks) {
        // Clipping to area keeps the row and column offsets below inside the bitmap.
        PixelRect r = PixelRect{ink.x, ink.y, int32_t(std::min<int64_t>(INT32_MAX, int64_t(ink.x) + ink.w)),
                                int32_t(std::min<int64_t>(INT32_MAX, int64_t(ink.y) + ink.h))}
                          .intersect(area);
        for (int32_t y = r.y0; y < r.y1; ++y) {
            uint32_t* row = px + size_t(y - area.y0) * size_t(stride);
            for (int32_t x = r.x0; x < r.x1; ++x) {
                // Counted from the ink's own corner, not the clipped one: an ink 8 wide at x -3 in
                // an area starting at 0 begins at column 3 of its coverage.
                const size_t at = size_t(y - ink.y) * size_t(ink.w) + size_t(x - ink.x);
                // An underline has no coverage table and counts as fully covered.
                uint32_t cover = ink.glyph ? ink.glyph->coverage[at] : 255u;
                if (cover == 0) continue;
                uint32_t& d = row[x - area.x0];
                const bool colored = ink.glyph && !ink.glyph->color.empty();
                // A coloured glyph brings its own pixels. Others use the coverage as alpha over
                // the text colour: 128 with 0xFF0000 gives 0x80FF0000.
                d = BitmapData::blendOver(d, colored ? ink.glyph->color[at] : (cover << 24) | ink.color);
            }
        }
    }
    // The loop wrote through the raw data() pointer, so this has to follow the last write.
    bmp->touch();
}

void TextField::renderContent(Renderer& r, const RenderState& state) { r.drawText(*this, state); }

// Returns false when the value has the wrong type: text takes a string and the other names need
// something recordNumber can read as a number.
bool TextField::setProperty(const std::string& name, const RecordValue& value) {
    if (name == "text") {
        auto* s = std::get_if<std::string>(&value);
        if (!s) return false;
        set_text(*s);
        return true;
    }
    auto n = platform::recordNumber(value);
    if (!n) return false;
    // Flags arrive as numbers, and a value other than 0 counts as true.
    bool flag = *n != 0;
    if (name == "wordWrap") {
        set_wordWrap(flag);
    } else if (name == "multiline") {
        multiline = flag;
    } else if (name == "selectable") {
        selectable = flag;
    } else if (name == "embedFonts") {
        embedFonts = flag;
    } else if (name == "width") {
        set_width(*n);
    } else if (name == "height") {
        set_height(*n);
    } else if (name == "textColor") {
        set_textColor(uint32_t(toInt(*n)));
    } else {
        // Names not handled above go to setNumber, whose result tells the caller whether the
        // property was set.
        return setNumber(name, *n);
    }
    return true;
}

std::optional<RecordValue> TextField::getProperty(const std::string& name) {
    if (name == "text") return RecordValue(text_);
    if (name == "wordWrap") return RecordValue(wordWrap_);
    if (name == "multiline") return RecordValue(multiline);
    if (name == "selectable") return RecordValue(selectable);
    if (name == "embedFonts") return RecordValue(embedFonts);
    if (name == "width") return RecordValue(width_);
    if (name == "height") return RecordValue(height_);
    if (name == "textColor") return RecordValue(int32_t(get_textColor()));
    // The measured values from here to length have no branch of their own in setProperty.
    if (name == "textWidth") return RecordValue(get_textWidth());
    if (name == "textHeight") return RecordValue(get_textHeight());
    if (name == "numLines") return RecordValue(get_numLines());
    if (name == "length") return RecordValue(get_length());
    if (auto v = getNumber(name)) return RecordValue(*v);
    return std::nullopt;
}

}  // namespace platform
