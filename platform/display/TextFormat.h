#pragma once
// Character and paragraph formatting of a text field. Every field may be absent: applying a
// format to text changes only the fields it holds. Sizes and lengths are in pixels, colour is
// 0xRRGGBB, font is a registered font name (platform/text/FontRegistry).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kestrune/platform/runtime/Object.h"
#include "kestrune/platform/runtime/Record.h"

namespace platform {

namespace TextFormatAlign {
inline constexpr const char* LEFT = "left";
inline constexpr const char* CENTER = "center";
inline constexpr const char* RIGHT = "right";
inline constexpr const char* JUSTIFY = "justify";
}  // namespace TextFormatAlign

class TextFormat : public Object {
public:
    std::optional<std::string> align;
    std::optional<double> blockIndent;
    std::optional<bool> bold;
    std::optional<bool> bullet;
    std::optional<uint32_t> color;
    std::optional<std::string> font;
    std::optional<double> indent;
    std::optional<bool> italic;
    std::optional<bool> kerning;
    std::optional<double> leading;
    std::optional<double> leftMargin;
    std::optional<double> letterSpacing;
    std::optional<double> rightMargin;
    std::optional<double> size;
    std::optional<std::vector<int32_t>> tabStops;
    std::optional<std::string> target;
    std::optional<bool> underline;
    std::optional<std::string> url;

    explicit TextFormat(
        std::optional<std::string> font = std::nullopt, std::optional<double> size = std::nullopt,
        std::optional<uint32_t> color = std::nullopt, std::optional<bool> bold = std::nullopt,
        std::optional<bool> italic = std::nullopt, std::optional<bool> underline = std::nullopt,
        std::optional<std::string> url = std::nullopt, std::optional<std::string> target = std::nullopt,
        std::optional<std::string> align = std::nullopt, std::optional<double> leftMargin = std::nullopt,
        std::optional<double> rightMargin = std::nullopt, std::optional<double> indent = std::nullopt,
        std::optional<double> leading = std::nullopt);

    // Copies every field that `other` holds over this format's.
    void merge(const TextFormat& other);
    bool operator==(const TextFormat& other) const;

    // The instance field names, in declaration order (what a record may name when it is turned
    // into a format).
    static const std::vector<std::string>& fieldNames();
    // Writes a field by name. False for an unknown name or a value of the wrong type (numbers
    // convert among bool, int and double; strings only to strings); tabStops takes no record value.
    bool setField(const std::string& name, const RecordValue& value);
    // The field's value; nullopt for an absent field or an unknown name.
    std::optional<RecordValue> getField(const std::string& name) const;
};

}  // namespace platform
