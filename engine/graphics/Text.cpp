/*
 * Lays text out in a text field, draws the field into a bitmap, and leaves tinting and showing
 * that bitmap to Image. The setters store a value, pass it to the field or the format, and end in
 * updateTextBuffer, which measures, enlarges the bitmap if needed, redraws and refreshes the
 * tinted buffer. Plain text is drawn white and coloured by the image's tint; rich text is drawn in
 * its final colours, so its tint carries alpha alone. On the hardware path a region made from the
 * same bitmap is replaced whenever the bitmap is.
 */
#include "kestrune/engine/graphics/Text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/runtime/Float.h"
#include "kestrune/platform/text/FontRegistry.h"

namespace kestrune::graphics {

using platform::RecordValue;
using platform::TextFormat;

namespace {

// Throws both for a name that is not a format field and for a value the field refuses, so a
// misspelt style fails when it is built and not when it is drawn.
void copyField(TextFormat& format, const std::string& name, const RecordValue& value) {
    const auto& names = TextFormat::fieldNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        throw std::invalid_argument("\"" + name + "\" is not a TextFormat property");
    }
    if (!format.setField(name, value)) {
        throw std::invalid_argument("TextFormat property \"" + name + "\" cannot take this value");
    }
}

// Turns a font asset id into the face name that a TextFormat needs, and throws when no font is
// found.
std::string fontNameOf(const std::string& id) {
    // The name getFont would give, without loading a face for every text.
    if (platform::Assets::exists(id, platform::AssetType::FONT)) {
        // A path the registry has no name for falls through to getFont below, which loads the
        // face.
        if (auto name = platform::FontRegistry::nameForPath(id)) return *name;
    }
    auto font = platform::Assets::getFont(id);
    if (!font) {
        std::string message = "Font asset not found: \"" + id + "\"";
        // The default font's id is set by the static initialisers: empty, they have not run.
        if (id.empty())
            message +=
                " (no font given and Kes.defaultFont is empty: the static initialisers have not run; call "
                "platform::ClassRegistry::instance().runStaticInitialisers() once every class is registered, "
                "or start the game with kestrune::run)";
        throw std::runtime_error(message);
    }
    return font->fontName;
}

// Keeps a bitmap side between 1 and kMaxSide: a measured 0 becomes 1.
int32_t clampSide(int32_t v) { return std::clamp(v, 1, Text::kMaxSide); }

}  // namespace

// Sets just the fields the record names; one bad field throws and no style is made.
StyleType StyleType::fromDynamic(const platform::Record& record) {
    TextFormat format;
    for (const auto& [name, value] : record.fields()) copyField(format, name, value);
    return StyleType(std::move(format));
}

StyleType StyleType::fromTextOptions(const TextOptions& o) {
    TextFormat format;
    if (o.font) copyField(format, "font", *o.font);
    if (o.size) copyField(format, "size", *o.size);
    if (o.align) copyField(format, "align", *o.align);
    // The mask drops the top byte, so 0xFF112233 is stored as 0x112233 and the value fits a signed
    // 32-bit integer.
    if (o.color) copyField(format, "color", int32_t(*o.color & 0xFFFFFF));
    if (o.resizable) copyField(format, "resizable", *o.resizable);
    if (o.wordWrap) copyField(format, "wordWrap", *o.wordWrap);
    if (o.leading) copyField(format, "leading", *o.leading);
    return StyleType(std::move(format));
}

// The tag scanner. At a '<': the name runs to the first '>' and is not empty; the content runs
// to the first of ( ? : < / ), is not empty, and must be followed by "</"; the closing name runs
// to the next '>' and is not empty. Nothing else can match from that '<', so a failure moves on
// to the next one, as the pattern's search does.
std::optional<Text::TagMatch> Text::findTag(const std::string& s, size_t from) {
    // For "<b>hi</b>", p is 0, nameEnd 2, contentEnd 5 and close 8, which gives length 9, tag "b"
    // and content "hi". The closing name is not compared with the opening one.
    const size_t n = s.size();
    for (size_t p = s.find('<', from); p != std::string::npos; p = s.find('<', p + 1)) {
        const size_t nameEnd = s.find('>', p + 1);
        if (nameEnd == std::string::npos) return std::nullopt;  // no later '<' can close its name either
        if (nameEnd == p + 1) continue;
        const size_t contentEnd = s.find_first_of("(?:</)", nameEnd + 1);
        if (contentEnd == std::string::npos || contentEnd == nameEnd + 1) continue;
        if (s[contentEnd] != '<' || contentEnd + 1 >= n || s[contentEnd + 1] != '/') continue;
        const size_t close = s.find('>', contentEnd + 2);
        if (close == std::string::npos || close == contentEnd + 2) continue;
        TagMatch m;
        m.pos = p;
        m.length = close + 1 - p;
        m.tag = s.substr(p + 1, nameEnd - p - 1);
        m.content = s.substr(nameEnd + 1, contentEnd - nameEnd - 1);
        return m;
    }
    return std::nullopt;
}

// Copies the text between matches unchanged and puts each match's content in its place: "say
// <b>hi</b> now" gives "say hi now".
std::string Text::stripTags(const std::string& s) {
    std::string out;
    size_t at = 0;
    while (auto m = findTag(s, at)) {
        out.append(s, at, m->pos - at);
        out += m->content;
        at = m->pos + m->length;
    }
    out.append(s, at, std::string::npos);
    return out;
}

// Everything that must exist before the Image base is constructed, since the base takes the
// finished bitmap and region as arguments.
struct Text::Prepared {
    std::string text;
    std::shared_ptr<TextFormat> format;
    std::shared_ptr<platform::TextField> field;
    std::string fontName;
    TextOptions options;  // complete
    int32_t width = 0;
    int32_t height = 0;
    std::shared_ptr<platform::BitmapData> source;
    std::shared_ptr<atlas::AtlasRegion> region;
};

// Fills the gaps in the caller's own options when they are given, so the caller gets them back
// complete. The constructor reads the options without checking them and relies on this.
Text::Prepared Text::prepare(const std::string& text, int32_t width, int32_t height, TextOptions* options) {
    TextOptions local;
    TextOptions& o = options ? *options : local;
    if (!o.font) o.font = Kes::defaultFont;
    if (!o.size) o.size = 16;
    if (!o.align) o.align = platform::TextFormatAlign::LEFT;
    if (!o.color) o.color = 0xFFFFFF;
    if (!o.resizable) o.resizable = true;
    if (!o.wordWrap) o.wordWrap = false;
    if (!o.leading) o.leading = 0;

    Prepared p;
    p.text = text;
    p.options = o;
    p.fontName = fontNameOf(*o.font);
    // The format starts out white because plain text gets its colour from the image's tint; the
    // requested colour is applied by the constructor through set_color.
    p.format = std::make_shared<TextFormat>(p.fontName, *o.size, 0xFFFFFF);
    p.format->align = *o.align;
    p.format->leading = *o.leading;

    // Wrapping, format and text are all set before the measuring below, which depends on them.
    p.field = std::make_shared<platform::TextField>();
    p.field->set_wordWrap(*o.wordWrap);
    p.field->set_defaultTextFormat(*p.format);
    p.field->set_text(text);
    p.field->selectable = false;

    // A size below 1 cannot be a picture: it is measured like an absent one.
    p.width = clampSide(width > 0 ? width : platform::toInt(p.field->get_textWidth() + 4));
    p.height = clampSide(height > 0 ? height : platform::toInt(p.field->get_textHeight() + 4));
    p.source = Kes::createBitmap(p.width, p.height, true);
    // The region is made from the same bitmap the text is later drawn into.
    if (Kes::renderMode == RenderMode::HARDWARE) {
        p.region = atlas::Atlas::loadImageAsRegion(atlas::AtlasData::create(p.source));
    }
    return p;
}

Text::Text(const std::string& text, double x, double y, int32_t width, int32_t height, TextOptions* options)
    : Text(prepare(text, width, height, options), x, y) {}

// The text, field and format are moved out of p here, so the body reads only the members left in
// place: the options and the font name.
Text::Text(Prepared&& p, double x_, double y_)
    : Image(PreparedSource{p.source, p.region}),
      _width(p.width),
      _height(p.height),
      _text(std::move(p.text)),
      _field(std::move(p.field)),
      _format(std::move(p.format)) {
    const TextOptions& o = p.options;
    // The base leaves blit true on both paths. It is set before updateTextBuffer, which reads it
    // to decide whether a larger bitmap also needs a new region.
    blit = Kes::renderMode == RenderMode::BUFFER;
    resizable = *o.resizable;
    // Kept as the field and format have them, so that the setters compare with what is shown.
    wordWrap = *o.wordWrap;
    leading = *o.leading;
    align = *o.align;
    font = p.fontName;
    updateTextBuffer();
    // The format has held this size since prepare, so nothing is lost if set_size finds the value
    // unchanged and returns early.
    set_size(*o.size);
    set_color(*o.color);
    x = x_;
    y = y_;
}

// Replaces an earlier style of the same tag. Plain text never looks at the styles, so only rich
// text is redrawn.
void Text::addStyle(const std::string& tagName, const StyleType& params) {
    _styles.insert_or_assign(tagName, params.toTextformat());
    if (_richText) updateTextBuffer();
}

// Starts again from the tagged string in _richText each time, so changed styles apply to the
// original tags, and leaves _text holding the words without them.
void Text::matchStyles() {
    _text = _richText.value_or(_text);
    _field->set_text(stripTags(_text));
    // The base format covers the whole text first; the styles below then override it on their
    // spans.
    _field->setTextFormat(*_format);
    // Every cut removes a tag pair, so the text shortens until no span is left.
    while (auto m = findTag(_text)) {
        // Cutting the tags before the next search makes each position an index into untagged text.
        // In "a<b>c</b><i>d</i>" the first match is at 1 and styles 1 to 2; the text is then
        // "ac<i>d</i>", so the second is at 2 and styles 2 to 3.
        _text = _text.substr(0, m->pos) + m->content + _text.substr(m->pos + m->length);
        auto style = _styles.find(m->tag);
        // A tag with no style still loses its markers; its content keeps the base format.
        if (style != _styles.end()) {
            _field->setTextFormat(style->second, int32_t(m->pos), int32_t(m->pos + m->content.size()));
        }
    }
}

// Redraws the text from the current field, format and styles. The order matters: the format is
// applied before measuring, the size is settled before the bitmap is chosen, and the tinted buffer
// is refreshed last.
void Text::updateTextBuffer() {
    if (_richText) {
        // Rich text has no colour in its tint, so the image colour goes into the base format,
        // where tag styles can override it.
        _format->color = get_color();
        matchStyles();
    } else {
        _format->color = 0xFFFFFF;
        _field->setTextFormat(*_format);
    }
    // The width is first measured within the wanted width, so that wrapping counts; the height is
    // then measured at the resulting text width.
    _field->set_width(_width);
    textWidth = platform::toInt(std::ceil(_field->get_textWidth() + 4));
    _field->set_width(textWidth);
    textHeight = platform::toInt(std::ceil(_field->get_textHeight() + 4));
    _field->set_height(textHeight);
    // The size grows to fit the text but does not shrink: at width 100 a text 140 wide makes it
    // 140, and a later one 60 wide leaves it at 140.
    if (resizable) {
        _width = std::min(std::max(_width, textWidth), kMaxSide);
        _height = std::min(std::max(_height, textHeight), kMaxSide);
    }
    // A new bitmap takes the larger of the old and needed size on each side: needing 140 by 20
    // with a bitmap of 100 by 30 gives 140 by 30.
    if (_width > _source->get_width() || _height > _source->get_height()) {
        _source = Kes::createBitmap(std::max(_width, _source->get_width()),
                                    std::max(_height, _source->get_height()), true);
        // The rectangle must follow the new bitmap, because later redraws clear exactly this area.
        _sourceRect = std::make_shared<platform::Rectangle>(_source->get_rect());
        createBuffer();
        if (!blit) {
            // The old region belongs to the bitmap just replaced, so it is destroyed before its
            // successor is made.
            if (_region) _region->destroy();
            _region = atlas::Atlas::loadImageAsRegion(atlas::AtlasData::create(_source));
        }
    } else {
        // A reused bitmap still holds the previous text, which would show through the new one if
        // it were not cleared.
        _source->fillRect(*_sourceRect, 0);
    }
    // Measuring left the field at the size of its text; it gets the full size back before drawing,
    // so alignment works across the whole width.
    _field->set_width(_width);
    _field->set_height(_height);
    _source->draw(*_field);
    // The field is never shown itself: its picture lives on in _source.
    _field->releasePicture();
    // The software path shows a tinted copy and not _source itself, so the copy must be made again
    // after each redraw.
    updateBuffer();
}

std::string Text::set_text(const std::string& value) {
    if (value == _text && !_richText) return value;
    _text = value;
    _field->set_text(value);
    if (_richText) {
        updateColorTransform();
    } else {
        updateTextBuffer();
    }
    return value;
}

// Handles three changes: plain to rich, rich to plain, and one rich text to another. Going back to
// plain keeps the untagged words that matchStyles left in _text.
std::optional<std::string> Text::set_richText(const std::optional<std::string>& value) {
    if (value == _richText) return value;
    const bool wasPlain = !_richText;
    _richText = value;
    if (value && value->empty()) {
        _text.clear();
        _field->set_text("");
    }
    if (wasPlain && _richText) {
        // The colour moves from the image's factors into the format; the new text is laid out
        // at once rather than at the next change.
        _format->color = 0xFFFFFF;
        // Hardware frames multiply by these factors. Left at the image colour they would tint
        // glyphs that are already coloured: a green of 0.5 would come out as 0.25.
        _red = _green = _blue = 1;
        richTint();
        updateTextBuffer();
    } else if (!_richText) {
        // Back to plain text: the image colour applies through the factors and the tint again.
        _red = ((_color >> 16) & 0xFF) / 255.0;
        _green = ((_color >> 8) & 0xFF) / 255.0;
        _blue = (_color & 0xFF) / 255.0;
        // Only the software path needs the transform, since hardware frames read the factors
        // directly. The base version is enough because the redraw follows at once.
        if (blit) Image::updateColorTransform();
        updateTextBuffer();
    } else {
        updateTextBuffer();
    }
    return value;
}

// Sets the tint for rich text, which is alpha alone; at full alpha there is no tint at all.
void Text::richTint() {
    if (_alpha == 1) {
        _tint = nullptr;
        return;
    }
    platform::ColorTransform& ct = *_colorTransform;
    // The transform object is shared with plain text's tint, so each colour factor and offset is
    // reset, or a former colour would stay in it.
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1;
    ct.redOffset = ct.greenOffset = ct.blueOffset = ct.alphaOffset = 0;
    ct.alphaMultiplier = _alpha;
    _tint = &ct;
}

// Refreshes the picture after a colour or alpha change, choosing the cheapest way that shows it.
void Text::updateColorTransform() {
    if (!_richText) {
        Image::updateColorTransform();
        return;
    }
    richTint();
    // If the format already has the image colour, the glyphs are right and only the buffer needs
    // the new alpha; otherwise the text is redrawn in the new colour. Both ways end in
    // updateBuffer.
    if (_format->color && *_format->color == _color) {
        updateBuffer();
    } else {
        updateTextBuffer();
    }
}

// Takes an asset id but stores and returns the face name. An id that names no font throws before
// anything is changed, so the old font stays in use.
std::string Text::set_font(const std::string& value) {
    if (font && value == *font) return value;
    font = fontNameOf(value);
    _format->font = font;
    updateTextBuffer();
    return *font;
}

int32_t Text::set_size(int32_t value) {
    if (value == size) return value;
    size = value;
    _format->size = value;
    updateTextBuffer();
    return value;
}

std::string Text::set_align(const std::string& value) {
    if (align && value == *align) return value;
    align = value;
    _format->align = value;
    updateTextBuffer();
    return value;
}

int32_t Text::set_leading(int32_t value) {
    if (value == leading) return value;
    leading = value;
    _format->leading = value;
    updateTextBuffer();
    return value;
}

bool Text::set_wordWrap(bool value) {
    if (value == wordWrap) return value;
    wordWrap = value;
    // Wrapping is a setting of the field, unlike size, align and leading, which go through the
    // format.
    _field->set_wordWrap(value);
    updateTextBuffer();
    return value;
}

void Text::destroy() {
    if (_region) _region->destroy();
}

// Looks a name up in the text's own properties first, then its other numeric fields, then the
// field, and last the format. A font or align that is unset falls through to the later places.
std::optional<RecordValue> Text::getTextProperty(const std::string& name) {
    std::optional<RecordValue> own;
    if (name == "text") {
        own = get_text();
    } else if (name == "richText") {
        own = get_richText();
    } else if (name == "font") {
        if (font) own = *font;
    } else if (name == "align") {
        if (align) own = *align;
    } else if (name == "size") {
        own = size;
    } else if (name == "leading") {
        own = leading;
    } else if (name == "wordWrap") {
        own = wordWrap;
    } else if (name == "resizable") {
        own = resizable;
    } else if (name == "textWidth") {
        own = textWidth;
    } else if (name == "textHeight") {
        own = textHeight;
    } else if (auto n = getNumber(name)) {
        own = *n;
    }
    if (own) return own;
    if (auto v = _field->getProperty(name)) return v;
    return _format->getField(name);
}

// Tries the same places in the same order as getTextProperty. A branch is taken only if the value
// has the right type, and false means that no place accepted it.
bool Text::setTextProperty(const std::string& name, const RecordValue& value) {
    const std::optional<double> number = platform::recordNumber(value);
    const std::string* string = std::get_if<std::string>(&value);
    try {
        bool taken = true;
        if (name == "text" && string) {
            set_text(*string);
        } else if (name == "richText" && string) {
            set_richText(*string);
        } else if (name == "font" && string) {
            set_font(*string);
        } else if (name == "align" && string) {
            set_align(*string);
        } else if (name == "size" && number) {
            set_size(platform::toInt(*number));
        } else if (name == "leading" && number) {
            set_leading(platform::toInt(*number));
        } else if (name == "wordWrap" && number) {
            set_wordWrap(*number != 0);
        } else if (name == "resizable" && number) {
            // Stored without a redraw; it takes effect the next time updateTextBuffer runs.
            resizable = *number != 0;
        } else if (name == "textWidth" && number) {
            textWidth = platform::toInt(*number);
        } else if (name == "textHeight" && number) {
            textHeight = platform::toInt(*number);
        } else {
            // A value that is not a number skips setNumber and goes on to the field and the
            // format.
            taken = number && setNumber(name, *number);
        }
        if (taken) return true;
    } catch (const std::exception&) {
        // A setter that fails leaves the name to the field and the format.
    }
    try {
        // The format is tried only when the field refuses the name. Neither redraws by itself, so
        // the new value is drawn here; an exception on the way gives false.
        if (_field->setProperty(name, value) || _format->setField(name, value)) {
            updateTextBuffer();
            return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

// Built once, on the first call, as a copy of the Image table with the text's entries added, and
// shared by all texts. The last four names have no accessor here; getTextProperty and
// setTextProperty handle them by name.
const platform::FieldTable* Text::fieldTable() const {
    static const platform::FieldTable table =
        platform::FieldTable(Image::fieldTable())
            .member("resizable", &Text::resizable)
            .member("textWidth", &Text::textWidth)
            .member("textHeight", &Text::textHeight)
            .property("size", &Text::get_size, &Text::set_size)
            .property("leading", &Text::get_leading, &Text::set_leading)
            .property("wordWrap", &Text::get_wordWrap, &Text::set_wordWrap)
            .other("text")
            .other("richText")
            .other("font")
            .other("align");
    return &table;
}

}  // namespace kestrune::graphics
