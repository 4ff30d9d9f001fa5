#pragma once
// A display object showing text in a box (100 x 100 by default) laid out with registered fonts:
// the characters carry formats (runs of TextFormat), the field lays them out on demand and keeps
// a picture of its glyphs for the renderers. Metrics exclude the 2-pixel gutter on each side of
// the box and include the glyphs' ink: textWidth + 4 by textHeight + 4 is the box that shows all
// of the text. A format's font name is resolved to a registered face of its style; a name no
// font has draws with the first registered font and is named once in a trace line.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/DisplayObject.h"
#include "kestrune/platform/display/TextFormat.h"
#include "kestrune/platform/runtime/Record.h"
#include "kestrune/platform/text/TextLayout.h"

namespace platform {

// The glyphs of a field, one field pixel per bitmap pixel, cut to the box: bitmap (null when
// nothing shows) has its top-left at (x, y) in field coordinates.
struct TextPicture {
    std::shared_ptr<BitmapData> bitmap;
    int32_t x = 0;
    int32_t y = 0;
};

class TextField : public DisplayObject {
public:
    // No visible effect here: every font is an embedded one, text is never edited in place, and
    // line breaks in the text always break.
    bool embedFonts = false;
    bool selectable = true;
    bool multiline = false;

    TextField();

    std::string get_text() const { return text_; }
    // Replaces the text; every character takes the default format.
    std::string set_text(const std::string& value);
    int32_t get_length() const { return int32_t(text_.size()); }

    // A complete format: the fields the field was given over its own defaults (font "_serif",
    // size 12, black, left, no leading or letter spacing, not bold, italic or underlined).
    TextFormat get_defaultTextFormat() const { return defaultFormat_; }
    // Copies the fields that value holds into the default format; the current text keeps its own.
    TextFormat set_defaultTextFormat(const TextFormat& value);

    // Applies the fields that format holds to bytes [beginIndex, endIndex) of the text, clamped
    // to it. With both indices -1 the whole text; with endIndex -1 the one character at beginIndex.
    void setTextFormat(const TextFormat& format, int32_t beginIndex = -1, int32_t endIndex = -1);
    // The fields shared by every character of the range (same index rules); a field that differs
    // inside the range is absent. An empty text gives the default format.
    TextFormat getTextFormat(int32_t beginIndex = -1, int32_t endIndex = -1) const;

    // The colour of the first character (of the default format without text); setting it colours
    // the whole text and the default format.
    uint32_t get_textColor() const;
    uint32_t set_textColor(uint32_t value);

    bool get_wordWrap() const { return wordWrap_; }
    bool set_wordWrap(bool value);

    // The box. NaN and negative sizes count as 0.
    double get_width() const { return width_; }
    double set_width(double value);
    double get_height() const { return height_; }
    double set_height(double value);

    // Laid-out size in whole pixels, without the gutters.
    double get_textWidth() { return layout().textWidth; }
    double get_textHeight() { return layout().textHeight; }
    int32_t get_numLines() { return int32_t(layout().lines.size()); }

    const TextLayout& layout();
    const TextPicture& picture();
    // Drops the cached picture; the next picture() draws it again. For a field that is drawn once
    // into a bitmap, so that its pixels are not held twice.
    void releasePicture();
    bool holdsPicture() const { return picture_.bitmap != nullptr; }
    // Changes with everything that changes the picture.
    uint64_t version() const { return version_; }

    // Properties by name, for callers that address fields by name. Numbers convert among bool,
    // int and double; the read-only metrics cannot be written. False (or nullopt) for a name the
    // field does not have.
    bool setProperty(const std::string& name, const RecordValue& value);
    std::optional<RecordValue> getProperty(const std::string& name);

protected:
    void renderContent(Renderer& r, const RenderState& state) override;
    // The field's box.
    bool hitsOwnContent(double localX, double localY) const override {
        return Rectangle(0, 0, width_, height_).contains(localX, localY);
    }
    std::optional<Rectangle> ownBounds() const override { return Rectangle(0, 0, width_, height_); }

private:
    struct Run {
        int32_t begin;
        int32_t end;
        TextFormat format;
    };

    void changed();
    // Splits the run holding byte index at, so a run starts there.
    void splitAt(int32_t at);
    void coalesce();
    // Byte range of a call's indices; false when it is empty.
    bool range(int32_t beginIndex, int32_t endIndex, int32_t& begin, int32_t& end) const;
    void redraw();

    std::string text_;
    TextFormat defaultFormat_;
    std::vector<Run> runs_;  // cover the text in order, each with a complete format
    bool wordWrap_ = false;
    double width_ = 100;
    double height_ = 100;

    uint64_t version_ = 1;
    bool layoutValid_ = false;
    TextLayout layout_;
    std::vector<TextStyle> styles_;
    uint64_t pictureVersion_ = 0;
    TextPicture picture_;
};

}  // namespace platform
