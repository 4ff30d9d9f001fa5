#pragma once
// Test pictures: PNG files in any colour type, bit depth and interlacing, written with libpng
// from packed rows, and small chunk-level helpers for building broken files.
#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace testpng {

struct Form {
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;  // tRNS for palette images
    bool hasTransColor = false;          // tRNS for grey and RGB images
    png_color_16 transColor{};
};

namespace detail {
inline void onWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
inline void onFlush(png_structp) {}
inline bool write(png_structp png, png_infop info, uint32_t w, uint32_t h, const Form& f, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, w, h, f.bitDepth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty()) png_set_PLTE(png, info, f.palette.data(), int(f.palette.size()));
    if (!f.paletteAlpha.empty())
        png_set_tRNS(png, info, f.paletteAlpha.data(), int(f.paletteAlpha.size()), nullptr);
    if (f.hasTransColor) png_set_tRNS(png, info, nullptr, 0, &f.transColor);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}
}  // namespace detail

// rows: h rows of packed samples, each of the row size the form implies.
inline std::vector<unsigned char> write(uint32_t w, uint32_t h, const Form& f,
                                        std::vector<unsigned char> rows) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, detail::onWrite, detail::onFlush);
    std::size_t stride = rows.size() / h;
    std::vector<png_bytep> ptrs(h);
    for (uint32_t y = 0; y < h; ++y) ptrs[y] = rows.data() + y * stride;
    bool ok = detail::write(png, info, w, h, f, ptrs.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) throw std::runtime_error("test PNG could not be written");
    return out;
}

// An 8-bit RGBA picture from straight ARGB pixels.
inline std::vector<unsigned char> rgba(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb) {
    std::vector<unsigned char> rows;
    for (uint32_t p : argb) {
        rows.push_back((p >> 16) & 0xFF);
        rows.push_back((p >> 8) & 0xFF);
        rows.push_back(p & 0xFF);
        rows.push_back(p >> 24);
    }
    return write(w, h, Form{}, rows);
}

// An opaque single-colour picture in palette form.
inline std::vector<unsigned char> paletteFill(uint32_t w, uint32_t h, png_color c) {
    Form f;
    f.colorType = PNG_COLOR_TYPE_PALETTE;
    f.palette = {c};
    return write(w, h, f, std::vector<unsigned char>(std::size_t(w) * h, 0));
}

inline void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back((v >> s) & 0xFF);
}

inline uint32_t crc(const std::vector<unsigned char>& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// A chunk with a correct CRC.
inline void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put32(out, uint32_t(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc(body));
}

// The signature and a well-formed IHDR claiming the given size, and nothing else.
inline std::vector<unsigned char> header(uint32_t w, uint32_t h, int depth = 8,
                                         int colorType = PNG_COLOR_TYPE_RGBA) {
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr.push_back(uint8_t(depth));
    ihdr.push_back(uint8_t(colorType));
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    chunk(out, "IHDR", ihdr);
    return out;
}

}  // namespace testpng
