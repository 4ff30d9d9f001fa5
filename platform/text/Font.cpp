#include "platform/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

#include "platform/runtime/ByteArray.h"

namespace platform {

FT_LibraryRec_* Font::library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("Cannot initialise FreeType");
        return l;
    }();
    return lib;
}

Font::~Font() {
    if (face_) FT_Done_Face(face_);
}

void Font::__fromBytes(const unsigned char* data, std::size_t size) {
    if (face_) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
    bytes_.assign(data, data + size);
    FT_Face f = nullptr;
    if (bytes_.empty() || FT_New_Memory_Face(library(), bytes_.data(), FT_Long(bytes_.size()), 0, &f) != 0) {
        bytes_.clear();
        throw std::runtime_error("Invalid font data");
    }
    face_ = f;
}

std::string Font::familyName() const { return face_ && face_->family_name ? face_->family_name : ""; }

std::shared_ptr<Font> Font::fromBytes(const unsigned char* data, std::size_t size) {
    auto font = std::make_shared<Font>();
    try {
        font->__fromBytes(data, size);
    } catch (const std::exception&) {
        return nullptr;
    }
    font->fontName = font->familyName();
    return font;
}

std::shared_ptr<Font> Font::fromFile(const std::optional<std::string>& path) {
    std::shared_ptr<ByteArray> bytes = ByteArray::tryReadFile(path);
    if (!bytes) return nullptr;
    return fromBytes(bytes->data.data(), bytes->data.size());
}

}  // namespace platform
