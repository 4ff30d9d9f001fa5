/*
 * Implements a set of optional fields that can be overlaid on one another, compared, and read or
 * written by name. A present field overrides and an absent one leaves things alone, so a partial
 * format can be laid over a complete one. Access by name goes through RecordValue: numbers pass
 * through one shared conversion on the way in, and a name or type that does not fit is reported by
 * the return value. The fields are spelled out by hand in merge, the comparison, the name list and
 * both accessors, so a new field has to be added to each.
 */
#include "kestrune/platform/display/TextFormat.h"

#include "kestrune/platform/runtime/Float.h"

namespace platform {

// blockIndent, bullet, kerning, letterSpacing and tabStops have no parameter and start absent. The
// initialisers follow the declaration order of the members, not the parameter order.
TextFormat::TextFormat(std::optional<std::string> font_, std::optional<double> size_,
                       std::optional<uint32_t> color_, std::optional<bool> bold_, std::optional<bool> italic_,
                       std::optional<bool> underline_, std::optional<std::string> url_,
                       std::optional<std::string> target_, std::optional<std::string> align_,
                       std::optional<double> leftMargin_, std::optional<double> rightMargin_,
                       std::optional<double> indent_, std::optional<double> leading_)
    : align(std::move(align_)),
      bold(bold_),
      color(color_),
      font(std::move(font_)),
      indent(indent_),
      italic(italic_),
      leading(leading_),
      leftMargin(leftMargin_),
      rightMargin(rightMargin_),
      size(size_),
      target(std::move(target_)),
      underline(underline_),
      url(std::move(url_)) {}

namespace {
// An absent source leaves the target as it is, so merging can set or replace a field but never
// clear one.
template <class T>
void take(std::optional<T>& into, const std::optional<T>& from) {
    if (from) into = from;
}

// Gives nullopt for a value that holds none of the three numeric types, strings included; text is
// not parsed. A bool becomes 1 or 0.
std::optional<double> numberOf(const RecordValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<int32_t>(&v)) return double(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}
}  // namespace

// Merging {size 20} into {size 12, bold true} gives {size 20, bold true}. A field holding false or
// 0 is present and does override.
void TextFormat::merge(const TextFormat& o) {
    take(align, o.align);
    take(blockIndent, o.blockIndent);
    take(bold, o.bold);
    take(bullet, o.bullet);
    take(color, o.color);
    take(font, o.font);
    take(indent, o.indent);
    take(italic, o.italic);
    take(kerning, o.kerning);
    take(leading, o.leading);
    take(leftMargin, o.leftMargin);
    take(letterSpacing, o.letterSpacing);
    take(rightMargin, o.rightMargin);
    take(size, o.size);
    take(tabStops, o.tabStops);
    take(target, o.target);
    take(underline, o.underline);
    take(url, o.url);
}

// Two absent fields are equal, but an absent one differs from a present one: bold absent is not
// the same as bold false.
bool TextFormat::operator==(const TextFormat& o) const {
    return align == o.align && blockIndent == o.blockIndent && bold == o.bold && bullet == o.bullet &&
           color == o.color && font == o.font && indent == o.indent && italic == o.italic &&
           kerning == o.kerning && leading == o.leading && leftMargin == o.leftMargin &&
           letterSpacing == o.letterSpacing && rightMargin == o.rightMargin && size == o.size &&
           tabStops == o.tabStops && target == o.target && underline == o.underline && url == o.url;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. tabStops is listed although setField and getField do not handle it.
const std::vector<std::string>& TextFormat::fieldNames() {
    static const std::vector<std::string> names = {
        "align",       "blockIndent", "bold",     "bullet",  "color",      "font",
        "indent",      "italic",      "kerning",  "leading", "leftMargin", "letterSpacing",
        "rightMargin", "size",        "tabStops", "target",  "underline",  "url"};
    return names;
}

// A rejected value leaves the field as it was. No value makes a field absent again.
bool TextFormat::setField(const std::string& name, const RecordValue& value) {
    auto text = [&](std::optional<std::string>& f) {
        auto* s = std::get_if<std::string>(&value);
        if (!s) return false;
        f = *s;
        return true;
    };
    auto number = [&](std::optional<double>& f) {
        auto n = numberOf(value);
        if (!n) return false;
        f = *n;
        return true;
    };
    // Zero gives false and other numbers true, so an int 2 sets the flag.
    auto flag = [&](std::optional<bool>& f) {
        auto n = numberOf(value);
        if (!n) return false;
        f = *n != 0;
        return true;
    };
    if (name == "align") return text(align);
    if (name == "blockIndent") return number(blockIndent);
    if (name == "bold") return flag(bold);
    if (name == "bullet") return flag(bullet);
    // Masking keeps the low 24 bits, so a colour with a filled top byte loses it: 0xFF336699 is
    // stored as 0x336699.
    if (name == "color") {
        auto n = numberOf(value);
        if (!n) return false;
        color = uint32_t(toInt(*n)) & 0xFFFFFFu;
        return true;
    }
    if (name == "font") return text(font);
    if (name == "indent") return number(indent);
    if (name == "italic") return flag(italic);
    if (name == "kerning") return flag(kerning);
    if (name == "leading") return number(leading);
    if (name == "leftMargin") return number(leftMargin);
    if (name == "letterSpacing") return number(letterSpacing);
    if (name == "rightMargin") return number(rightMargin);
    if (name == "size") return number(size);
    if (name == "target") return text(target);
    if (name == "underline") return flag(underline);
    if (name == "url") return text(url);
    return false;
}

std::optional<RecordValue> TextFormat::getField(const std::string& name) const {
    // The return type is spelled out because the two returns have different types. An absent field
    // and an unknown name both come back as nullopt, so a caller cannot tell them apart here.
    auto out = [](const auto& f) -> std::optional<RecordValue> {
        if (!f) return std::nullopt;
        return RecordValue(*f);
    };
    if (name == "align") return out(align);
    if (name == "blockIndent") return out(blockIndent);
    if (name == "bold") return out(bold);
    if (name == "bullet") return out(bullet);
    // Handled apart from out because the field is unsigned, while numbers in a record are read as
    // int32_t or double. A colour written by setField fits in 24 bits, so it stays non-negative.
    if (name == "color") {
        if (!color) return std::nullopt;
        return RecordValue(int32_t(*color));
    }
    if (name == "font") return out(font);
    if (name == "indent") return out(indent);
    if (name == "italic") return out(italic);
    if (name == "kerning") return out(kerning);
    if (name == "leading") return out(leading);
    if (name == "leftMargin") return out(leftMargin);
    if (name == "letterSpacing") return out(letterSpacing);
    if (name == "rightMargin") return out(rightMargin);
    if (name == "size") return out(size);
    if (name == "target") return out(target);
    if (name == "underline") return out(underline);
    if (name == "url") return out(url);
    return std::nullopt;
}

}  // namespace platform
