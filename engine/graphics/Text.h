#pragma once
// A graphic showing a string. A text field lays the string out and draws it into the text's own
// source bitmap, which the image base then shows: re-tinted into the buffer on the software path,
// as the texture of a sheet of its own on the hardware path. Rich text gives tagged spans the
// formats stored under their tag names. Owns its field, its base format and its source; the
// sheet is pooled and released by destroy.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kestrune/engine/graphics/Image.h"
#include "kestrune/platform/display/TextField.h"
#include "kestrune/platform/display/TextFormat.h"
#include "kestrune/platform/runtime/Record.h"

namespace kestrune::graphics {

// Options of a new Text. The constructor writes the default of every absent option into the
// caller's record.
struct TextOptions {
    std::optional<std::string> font;   // font asset id; default Kes::defaultFont
    std::optional<int32_t> size;       // pixels; default 16
    std::optional<std::string> align;  // "left", "center", "right" or "justify"; default "left"
    std::optional<uint32_t> color;     // 0xRRGGBB; default 0xFFFFFF
    std::optional<bool> resizable;     // default true
    std::optional<bool> wordWrap;      // default false
    std::optional<int32_t> leading;    // pixels between lines; default 0
};

// A text format given as a format, a record of format fields or text options. A record or
// options naming something a format lacks throw "\"<name>\" is not a TextFormat property" for
// the first such name, in the record's order.
class StyleType {
public:
    StyleType(platform::TextFormat format) : format_(std::move(format)) {}  // NOLINT: a format is a style
    StyleType(const platform::Record& record) : StyleType(fromDynamic(record)) {}   // NOLINT
    StyleType(const TextOptions& options) : StyleType(fromTextOptions(options)) {}  // NOLINT

    static StyleType _new(platform::TextFormat format) { return StyleType(std::move(format)); }
    static StyleType fromTextFormat(platform::TextFormat format) { return StyleType(std::move(format)); }
    static StyleType fromDynamic(const platform::Record& record);
    // The options in their declared order; a filled record stops at "resizable".
    static StyleType fromTextOptions(const TextOptions& options);

    const platform::TextFormat& toTextformat() const { return format_; }

private:
    platform::TextFormat format_;
};

class Text : public Image {
public:
    // The tagged-span pattern (group 1 the tag name, group 2 the content). The content excludes
    // each of ( ? : < / ), so a span holding one of them is no tagged span. findTag scans for it.
    static constexpr const char* tag_re = "<([^>]+)>([^(?:</)]+)</[^>]+>";
    struct TagMatch {
        size_t pos = 0;
        size_t length = 0;
        std::string tag;
        std::string content;
    };
    // The first match of tag_re starting at or after from.
    static std::optional<TagMatch> findTag(const std::string& text, size_t from = 0);
    // Every match replaced by its content, in one pass.
    static std::string stripTags(const std::string& text);

    // Pictures are kept to this many pixels a side, the texture size most GL drivers take; the
    // text holds its picture twice (source and buffer), so at most 128 MB.
    static constexpr int32_t kMaxSide = 4096;

    // A width or height of 0 (or less) takes the laid-out size + 4. The font asset must exist:
    // "Font asset not found: \"<id>\"" otherwise.
    explicit Text(const std::string& text = "", double x = 0, double y = 0, int32_t width = 0,
                  int32_t height = 0, TextOptions* options = nullptr);

    bool resizable = true;  // the picture grows to fit the text; it never shrinks
    int32_t textWidth = 0;  // ceiling of the laid-out width + 4
    int32_t textHeight = 0;
    std::optional<std::string> font;  // font NAME (not asset id)
    int32_t size = 0;
    std::optional<std::string> align;
    int32_t leading = 0;
    bool wordWrap = false;

    int32_t _width = 0;
    int32_t _height = 0;
    std::string _text;
    std::optional<std::string> _richText;  // none while the text is plain
    std::shared_ptr<platform::TextField> _field;
    std::shared_ptr<platform::TextFormat> _format;
    std::map<std::string, platform::TextFormat> _styles;

    virtual void addStyle(const std::string& tagName, const StyleType& params);
    virtual void matchStyles();
    virtual void updateTextBuffer();
    virtual std::string get_text() const { return _text; }
    virtual std::string set_text(const std::string& value);
    virtual std::string get_richText() const { return _richText.value_or(_text); }
    virtual std::optional<std::string> set_richText(const std::optional<std::string>& value);
    // The named property of the text, else of its field, else of its format; none when no one
    // has it. Inherited numeric properties read as doubles.
    virtual std::optional<platform::RecordValue> getTextProperty(const std::string& name);
    // Writes the named property of the text, else of its field, else of its format (the last two
    // lay the text out again). False when none takes it; never throws.
    virtual bool setTextProperty(const std::string& name, const platform::RecordValue& value);
    // value is a font asset id; returns and keeps the font's name.
    virtual std::string set_font(const std::string& value);
    virtual int32_t set_size(int32_t value);
    virtual std::string set_align(const std::string& value);
    virtual int32_t set_leading(int32_t value);
    virtual bool set_wordWrap(bool value);

    int32_t get_size() const { return size; }
    int32_t get_leading() const { return leading; }
    bool get_wordWrap() const { return wordWrap; }

    void destroy() override;
    void updateColorTransform() override;
    int32_t get_width() const override { return _width; }
    int32_t get_height() const override { return _height; }

    const platform::FieldTable* fieldTable() const override;

private:
    struct Prepared;
    static Prepared prepare(const std::string& text, int32_t width, int32_t height, TextOptions* options);
    Text(Prepared&& prepared, double x, double y);

    // Rich text: only alpha goes through the image's colour transform.
    void richTint();
};

}  // namespace kestrune::graphics
