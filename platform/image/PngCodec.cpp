#include "kestrune/platform/image/PngCodec.h"

#include <png.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "kestrune/platform/runtime/DecodeError.h"

namespace platform {

namespace {

// libpng reports errors by longjmp back to the setjmp in readPng/writePng. Between those and
// libpng's frames nothing with a destructor may be live, so every C++ object lives in the
// callers, reached through these plain structs.
struct IoState {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    std::vector<unsigned char>* out = nullptr;
    char message[256] = {};
};

struct Decoded {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

void onError(png_structp png, png_const_charp msg) {
    auto* st = static_cast<IoState*>(png_get_error_ptr(png));
    std::snprintf(st->message, sizeof st->message, "%s", msg ? msg : "unknown error");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onRead(png_structp png, png_bytep out, png_size_t n) {
    auto* st = static_cast<IoState*>(png_get_io_ptr(png));
    if (n > st->size - st->pos) png_error(png, "truncated data");
    std::memcpy(out, st->data + st->pos, n);
    st->pos += n;
}

void onWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* st = static_cast<IoState*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        st->out->insert(st->out->end(), data, data + n);
    } catch (...) {
        ok = false;
    }
    if (!ok) png_error(png, "out of memory");
}

void onFlush(png_structp) {}

// Every allocation libpng makes for itself (chunk buffers, rows, zlib state) is bounded, so a
// crafted chunk length cannot make it ask for hundreds of megabytes; a refused allocation
// becomes libpng's "out of memory" error. The decoded pixels are sized by us, not here.
constexpr png_alloc_size_t kMaxLibpngAllocation = png_alloc_size_t(16) << 20;

png_voidp boundedMalloc(png_structp, png_alloc_size_t size) {
    if (size > kMaxLibpngAllocation) return nullptr;
    return std::malloc(size);
}

void boundedFree(png_structp, png_voidp p) { std::free(p); }

constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kDeflateSlack = 1024;

// The header, the limits and the transforms. The pixels are read by readPixels once the caller
// has made the bitmap they go into, so that a picture is held once, in its bitmap, and the
// storage is sized in C++ code only: libpng's frames are never unwound by an exception.
bool readHeader(png_structp png, png_infop info, Decoded* d) {
    if (setjmp(png_jmpbuf(png))) return false;
    // PNG's own limit; ours, far lower, is checked below with a message that gives it.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, color = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &color, &interlace, nullptr, nullptr);
    if (w > PngCodec::kMaxSide || h > PngCodec::kMaxSide || uint64_t(w) * h > PngCodec::kMaxPixels) {
        auto* st = static_cast<IoState*>(png_get_error_ptr(png));
        std::snprintf(st->message, sizeof st->message,
                      "image too large: %lu x %lu pixels (the limit is %lu pixels a side and %llu in all)",
                      static_cast<unsigned long>(w), static_cast<unsigned long>(h),
                      static_cast<unsigned long>(PngCodec::kMaxSide),
                      static_cast<unsigned long long>(PngCodec::kMaxPixels));
        png_longjmp(png, 1);
    }
    // Deflate gives at most about 1032 bytes for each byte it reads, so the bytes left in the
    // file bound the image they can hold: a file too short for the size it declares is refused
    // here, before its pixels are reserved. The estimate leaves out filter bytes and never
    // refuses a complete file.
    const auto* io = static_cast<const IoState*>(png_get_io_ptr(png));
    const uint64_t sampleBytes = (uint64_t(w) * png_get_channels(png, info) * uint64_t(depth) + 7) / 8 * h;
    if (sampleBytes > uint64_t(io->size - io->pos) * kMaxDeflateRatio + kDeflateSlack) {
        png_error(png, "truncated data");
    }

    png_set_expand(png);  // palette to RGB, transparency chunk to alpha, low-bit grey to 8 bits
    // 16-bit samples round to the nearest 8-bit value (v / 257), as other decoders convert them;
    // keeping the high byte alone would make most values one step too dark.
    png_set_scale_16(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // The rows are the bitmap's 32-bit ARGB words as they lie in memory.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);  // B, G, R, A
        if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        }
    } else {
        png_set_swap_alpha(png);  // A, R, G, B
        if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        }
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(w) * 4) png_error(png, "unsupported pixel layout");
    d->width = w;
    d->height = h;
    return true;
}

bool readPixels(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

bool writePng(png_structp png, png_infop info, png_uint_32 w, png_uint_32 h, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

[[noreturn]] void fail(const std::string& reason) { throw DecodeError("Invalid PNG: " + reason, reason); }

}  // namespace

std::shared_ptr<BitmapData> PngCodec::decode(const unsigned char* data, std::size_t size) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) fail("not a PNG file");
    IoState st;
    st.data = data;
    st.size = size;
    ReadStructs s;
    s.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &st, onError, onWarning, nullptr, boundedMalloc,
                                     boundedFree);
    if (!s.png) fail("out of memory");
    s.info = png_create_info_struct(s.png);
    if (!s.info) fail("out of memory");
    png_set_read_fn(s.png, &st, onRead);

    Decoded d;
    if (!readHeader(s.png, s.info, &d)) fail(st.message);
    auto bitmap = std::make_shared<BitmapData>(int32_t(d.width), int32_t(d.height), true, 0);
    std::vector<png_bytep> rows(d.height);
    for (png_uint_32 y = 0; y < d.height; ++y) {
        rows[y] = reinterpret_cast<png_bytep>(bitmap->data() + std::size_t(y) * d.width);
    }
    if (!readPixels(s.png, rows.data())) fail(st.message);
    bitmap->touch();
    return bitmap;
}

std::shared_ptr<BitmapData> PngCodec::tryDecode(const unsigned char* data, std::size_t size) {
    try {
        return decode(data, size);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::vector<unsigned char> PngCodec::encode(const BitmapData& bitmap) {
    png_uint_32 w = png_uint_32(bitmap.get_width()), h = png_uint_32(bitmap.get_height());
    if (w == 0 || h == 0) throw std::runtime_error("Cannot encode an empty bitmap");
    std::vector<unsigned char> rgba(std::size_t(w) * h * 4);
    const uint32_t* px = bitmap.data();
    for (std::size_t i = 0, n = std::size_t(w) * h; i < n; ++i) {
        rgba[i * 4 + 0] = (px[i] >> 16) & 0xFF;
        rgba[i * 4 + 1] = (px[i] >> 8) & 0xFF;
        rgba[i * 4 + 2] = px[i] & 0xFF;
        rgba[i * 4 + 3] = px[i] >> 24;
    }
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + std::size_t(y) * w * 4;

    std::vector<unsigned char> out;
    IoState st;
    st.out = &out;
    WriteStructs s;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, onError, onWarning);
    if (!s.png) throw std::runtime_error("Cannot encode PNG: out of memory");
    s.info = png_create_info_struct(s.png);
    if (!s.info) throw std::runtime_error("Cannot encode PNG: out of memory");
    png_set_write_fn(s.png, &st, onWrite, onFlush);
    if (!writePng(s.png, s.info, w, h, rows.data()))
        throw std::runtime_error(std::string("Cannot encode PNG: ") + st.message);
    return out;
}

}  // namespace platform
