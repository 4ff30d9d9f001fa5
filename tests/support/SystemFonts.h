#pragma once
// Debian's fonts (fonts-dejavu-core, fonts-liberation, fonts-noto-core, fonts-freefont-ttf,
// fonts-cantarell, fonts-noto-color-emoji) and what FreeType itself says about them, as the
// reference that text layout and drawing are compared with.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrune/platform/text/Font.h"
#include "kestrune/platform/text/FontRegistry.h"

namespace systemfonts {

inline const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
inline const std::string kLiberation = "/usr/share/fonts/truetype/liberation/";
inline const std::string kNoto = "/usr/share/fonts/truetype/noto/";
inline const std::string kFree = "/usr/share/fonts/truetype/freefont/";
inline const std::string kCantarell = "/usr/share/fonts/opentype/cantarell/";
inline const std::string kEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// The five families with a regular and (when the family has one) an italic file.
struct Family {
    const char* name;
    std::string regular;
    std::string italic;  // empty: none
};
inline const std::vector<Family>& families() {
    static const std::vector<Family> list = {
        {"DejaVu Sans", kDejaVu + "DejaVuSans.ttf", kDejaVu + "DejaVuSans-Oblique.ttf"},
        {"Liberation Sans", kLiberation + "LiberationSans-Regular.ttf",
         kLiberation + "LiberationSans-Italic.ttf"},
        {"Noto Sans", kNoto + "NotoSans-Regular.ttf", kNoto + "NotoSans-Italic.ttf"},
        {"FreeSans", kFree + "FreeSans.ttf", kFree + "FreeSansOblique.ttf"},
        {"Cantarell", kCantarell + "Cantarell-Regular.otf", ""},
    };
    return list;
}

inline std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing font file " + path + " (scripts/deps.sh installs it)");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file as a registered font under its family name.
inline std::shared_ptr<platform::Font> registerFile(const std::string& path) {
    std::vector<unsigned char> bytes = readFile(path);
    auto font = platform::Font::fromBytes(bytes.data(), bytes.size());
    if (!font) throw std::runtime_error("not a font: " + path);
    platform::FontRegistry::registerFont(font);
    return font;
}

// A face opened by FreeType on its own, apart from the code under test.
class Face {
public:
    explicit Face(const std::string& path) {
        if (FT_Init_FreeType(&lib_) != 0 || FT_New_Face(lib_, path.c_str(), 0, &face_) != 0)
            throw std::runtime_error("FreeType cannot open " + path);
    }
    ~Face() {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Face get() const { return face_; }

    // The summed coverage of the character's unhinted picture at the pixel size.
    uint64_t coverage(uint32_t codepoint, int px) const {
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(px));
        if (FT_Load_Char(face_, codepoint, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) return 0;
        const FT_Bitmap& bm = face_->glyph->bitmap;
        uint64_t sum = 0;
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) sum += bm.buffer[std::ptrdiff_t(y) * bm.pitch + x];
        return sum;
    }
    // The unhinted advance in whole pixels.
    int32_t advance(uint32_t codepoint, int px) const {
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(px));
        if (FT_Load_Char(face_, codepoint, FT_LOAD_NO_HINTING) != 0) return 0;
        return int32_t((face_->glyph->advance.x + 32) >> 6);
    }

    // A colour bitmap face's own picture of the character in its first strike: premultiplied
    // BGRA, with the strike's pixels per em.
    struct ColorPicture {
        int width = 0, height = 0, ppem = 0;
        std::vector<uint8_t> bgra;
    };
    ColorPicture colorPicture(uint32_t codepoint) const {
        ColorPicture p;
        if (face_->num_fixed_sizes < 1 || FT_Select_Size(face_, 0) != 0) return p;
        if (FT_Load_Char(face_, codepoint, FT_LOAD_COLOR) != 0) return p;
        const FT_Bitmap& bm = face_->glyph->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_BGRA) return p;
        p.width = int(bm.width);
        p.height = int(bm.rows);
        p.ppem = face_->size->metrics.y_ppem;
        for (unsigned y = 0; y < bm.rows; ++y)
            p.bgra.insert(p.bgra.end(), bm.buffer + std::ptrdiff_t(y) * bm.pitch,
                          bm.buffer + std::ptrdiff_t(y) * bm.pitch + 4 * bm.width);
        return p;
    }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace systemfonts
