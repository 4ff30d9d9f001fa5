#pragma once
// A font: the TrueType face that FreeType loads from bytes in memory (kept alive with the face,
// which reads them lazily), and the name and asset path under which the display kit knows it.
// A font registered by name alone has no face until the registry loads one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrune/platform/runtime/Object.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace platform {

class PairKerning;

class Font : public Object {
public:
    Font();
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    std::string fontName;
    // The asset id the face is loaded from when the font is used by name.
    std::string __fontPath;

    std::string get_fontName() const { return fontName; }
    std::string set_fontName(const std::string& v) { return fontName = v; }
    std::string set_name(const std::string& v) { return fontName = v; }

    // Loads the face from a copy of the bytes; throws DecodeError("Invalid font data", FreeType's
    // reason) when they are not a font.
    void __fromBytes(const unsigned char* data, std::size_t size);

    // The face's pair kerning, read on first use (none without a face).
    const PairKerning& kerning() const;

    bool hasFace() const { return face_ != nullptr; }
    FT_FaceRec_* face() const { return face_; }
    // The face's family name ("" without a face).
    std::string familyName() const;
    // The face's style: italic (or oblique) and its weight class, 100 (thin) to 900 (black),
    // from the OS/2 table, or 700 for a face that only says it is bold. A font without a face
    // counts as an upright 400.
    bool isItalic() const;
    int32_t weight() const;

    // Null when the bytes are not a font.
    static std::shared_ptr<Font> fromBytes(const unsigned char* data, std::size_t size);
    // Null for no path and for no file at the path; DecodeError for a file that is there but
    // cannot be read or is not a font.
    static std::shared_ptr<Font> fromFile(const std::optional<std::string>& path);

    // The process's FreeType library, made on first use.
    static FT_LibraryRec_* library();

private:
    std::vector<unsigned char> bytes_;
    FT_FaceRec_* face_ = nullptr;
    mutable std::unique_ptr<PairKerning> kerning_;
};

}  // namespace platform
