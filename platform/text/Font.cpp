/*
 * Wraps a FreeType face around a private copy of a font's bytes and answers questions about its
 * name, style and kerning. Both factories load through decoded, which also names the font after
 * the face's family; fromBytes turns a failure into null, while fromFile lets the exception
 * through. The style queries work without a face too, and the kerning data is built on first
 * request and dropped when new bytes are loaded.
 */
#include "kestrune/platform/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <stdexcept>
#include <string>

#include "kestrune/platform/runtime/ByteArray.h"
#include "kestrune/platform/runtime/DecodeError.h"
#include "kestrune/platform/text/PairKerning.h"

namespace platform {

FT_LibraryRec_* Font::library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("Cannot initialise FreeType");
        return l;
    }();
    return lib;
}

namespace {
struct FreeTypeError {
    int code;
    const char* message;
};

// FreeType's words for its error codes, from the table its error header expands to.
// clang-format off
#undef FTERRORS_H_
// With the header's guard undefined, these macros make the error header expand into table rows,
// ended by a null message that reasonOf skips.
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
const FreeTypeError kFreeTypeErrors[] =
#include FT_ERRORS_H

std::string reasonOf(FT_Error error) {
    for (const FreeTypeError& e : kFreeTypeErrors) {
        if (e.message && e.code == error) return e.message;
    }
    return "FreeType error " + std::to_string(error);
}
// clang-format on
}  // namespace

Font::Font() = default;

Font::~Font() {
    // The body runs before the members are destroyed, so bytes_ still exists while the face
    // closes.
    if (face_) FT_Done_Face(face_);
}

void Font::__fromBytes(const unsigned char* data, std::size_t size) {
    // Order matters: the kerning object holds the face pointer, and the face reads from bytes_, so
    // each goes before what it depends on is replaced.
    kerning_.reset();
    if (face_) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
    bytes_.assign(data, data + size);
    if (bytes_.empty()) throw DecodeError("Invalid font data", "empty file");
    FT_Face f = nullptr;
    if (FT_Error error = FT_New_Memory_Face(library(), bytes_.data(), FT_Long(bytes_.size()), 0, &f)) {
        bytes_.clear();
        throw DecodeError("Invalid font data", reasonOf(error));
    }
    face_ = f;
}

std::string Font::familyName() const { return face_ && face_->family_name ? face_->family_name : ""; }

const PairKerning& Font::kerning() const {
    if (!kerning_) kerning_ = std::make_unique<PairKerning>(face_);
    return *kerning_;
}

bool Font::isItalic() const { return face_ && (face_->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

int32_t Font::weight() const {
    if (!face_) return 400;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF; that, or a class outside 1 to 1000,
    // leaves the decision to the bold flag.
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 1 && os2->usWeightClass <= 1000) {
        return os2->usWeightClass;
    }
    return (face_->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
}

namespace {
std::shared_ptr<Font> decoded(const unsigned char* data, std::size_t size) {
    auto font = std::make_shared<Font>();
    font->__fromBytes(data, size);
    font->fontName = font->familyName();
    return font;
}
}  // namespace

std::shared_ptr<Font> Font::fromBytes(const unsigned char* data, std::size_t size) {
    try {
        return decoded(data, size);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<Font> Font::fromFile(const std::optional<std::string>& path) {
    std::shared_ptr<ByteArray> bytes = ByteArray::readAsset(path);
    if (!bytes) return nullptr;
    return decoded(bytes->data.data(), bytes->data.size());
}

}  // namespace platform
