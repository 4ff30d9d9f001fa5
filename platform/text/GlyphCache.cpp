#include "kestrune/platform/text/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "kestrune/platform/text/PairKerning.h"

namespace platform {

namespace {

struct Key {
    const Font* font;
    int32_t size;
    uint32_t codepoint;
    uint32_t style;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = std::hash<const void*>()(k.font);
        for (uint64_t v : {uint64_t(k.size), uint64_t(k.codepoint), uint64_t(k.style)}) {
            h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        }
        return h;
    }
};

// Past these the cache starts again empty rather than grow without bound.
constexpr size_t kMaxGlyphs = 16384;
constexpr size_t kMaxBytes = size_t(64) << 20;

struct Store {
    std::unordered_map<Key, std::shared_ptr<const Glyph>, KeyHash> glyphs;
    // Keeps every font with cached glyphs alive, so a key's address cannot name another font.
    std::unordered_map<const Font*, std::shared_ptr<Font>> fonts;
    size_t bytes = 0;
};

Store& store() {
    static Store s;
    return s;
}

const std::shared_ptr<const Glyph>& emptyGlyph() {
    static const std::shared_ptr<const Glyph> g = std::make_shared<Glyph>();
    return g;
}

bool selectSize(FT_Face face, int32_t px) {
    if (FT_IS_SCALABLE(face)) return FT_Set_Pixel_Sizes(face, 0, FT_UInt(px)) == 0;
    if (face->num_fixed_sizes <= 0) return false;
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        if (std::abs(face->available_sizes[i].height - px) <
            std::abs(face->available_sizes[best].height - px)) {
            best = i;
        }
    }
    return FT_Select_Size(face, best) == 0;
}

// A colour face of bitmaps only is scaled from its strike to the pixel size; others draw their
// strikes as they are.
bool scalesStrikes(FT_Face face) { return !FT_IS_SCALABLE(face) && FT_HAS_COLOR(face); }

double strikeScale(FT_Face face, int32_t px) {
    if (!scalesStrikes(face) || !face->size || face->size->metrics.y_ppem == 0) return 1;
    return double(px) / face->size->metrics.y_ppem;
}

// A premultiplied BGRA bitmap scaled by `scale` with area averaging (each output pixel is the
// mean of the source area it covers), as straight ARGB with its alpha as coverage.
void copyColor(const FT_Bitmap& bm, double scale, Glyph& g) {
    const int64_t sw = bm.width, sh = bm.rows;
    const int32_t w = int32_t(std::max<int64_t>(1, std::llround(double(sw) * scale)));
    const int32_t h = int32_t(std::max<int64_t>(1, std::llround(double(sh) * scale)));
    if (!bm.buffer || sw == 0 || sh == 0 || std::abs(int64_t(bm.pitch)) < sw * 4) return;
    g.width = w;
    g.height = h;
    g.coverage.assign(size_t(w) * size_t(h), 0);
    g.color.assign(size_t(w) * size_t(h), 0);
    const double fx = double(sw) / w, fy = double(sh) / h;
    auto at = [&](int64_t x, int64_t y, int c) {
        const unsigned char* row = bm.pitch >= 0 ? bm.buffer + ptrdiff_t(y) * bm.pitch
                                                 : bm.buffer + ptrdiff_t(sh - 1 - y) * -bm.pitch;
        return double(row[x * 4 + c]);
    };
    for (int32_t y = 0; y < h; ++y) {
        const double y0 = y * fy, y1 = (y + 1) * fy;
        for (int32_t x = 0; x < w; ++x) {
            const double x0 = x * fx, x1 = (x + 1) * fx;
            double sum[4] = {0, 0, 0, 0}, area = 0;
            for (int64_t sy = int64_t(y0); sy < sh && double(sy) < y1; ++sy) {
                const double wy = std::min<double>(double(sy + 1), y1) - std::max<double>(double(sy), y0);
                for (int64_t sx = int64_t(x0); sx < sw && double(sx) < x1; ++sx) {
                    const double wgt =
                        wy * (std::min<double>(double(sx + 1), x1) - std::max<double>(double(sx), x0));
                    for (int c = 0; c < 4; ++c) sum[c] += wgt * at(sx, sy, c);
                    area += wgt;
                }
            }
            if (area <= 0) continue;
            const double a = sum[3] / area;
            const auto a8 = uint32_t(std::lround(std::clamp(a, 0.0, 255.0)));
            if (a8 == 0) continue;
            // Premultiplied blue, green, red back to straight.
            auto straight = [&](int c) {
                return uint32_t(std::lround(std::clamp(sum[c] / area * 255.0 / a, 0.0, 255.0)));
            };
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            g.coverage[i] = uint8_t(a8);
            g.color[i] = a8 << 24 | straight(2) << 16 | straight(1) << 8 | straight(0);
        }
    }
}

// Rows of 0-255 coverage from a FreeType bitmap of any of the grey or mono modes. A bitmap font
// can give a glyph a size and no rows at all (a character without its BITMAP lines), or rows
// narrower than the size: such a glyph has no ink.
void copyCoverage(const FT_Bitmap& bm, Glyph& g) {
    const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
    const uint64_t rowBytes = mono ? (uint64_t(bm.width) + 7) / 8 : bm.width;
    const bool readable = bm.buffer && uint64_t(std::abs(int64_t(bm.pitch))) >= rowBytes &&
                          (mono || bm.pixel_mode == FT_PIXEL_MODE_GRAY);
    g.width = readable ? int32_t(bm.width) : 0;
    g.height = readable ? int32_t(bm.rows) : 0;
    g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
    if (!readable) return;
    const int grays = bm.num_grays > 1 ? bm.num_grays : 256;
    for (int32_t y = 0; y < g.height; ++y) {
        const unsigned char* row = bm.pitch >= 0 ? bm.buffer + ptrdiff_t(y) * bm.pitch
                                                 : bm.buffer + ptrdiff_t(g.height - 1 - y) * -bm.pitch;
        uint8_t* out = g.coverage.data() + size_t(y) * g.width;
        if (mono) {
            for (int32_t x = 0; x < g.width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else if (grays == 256) {
            std::copy(row, row + g.width, out);
        } else {
            for (int32_t x = 0; x < g.width; ++x) out[x] = uint8_t(row[x] * 255 / (grays - 1));
        }
    }
}

// Thickens every stroke by `strength` pixels to the right: whole-pixel edges stay whole. Each
// pixel becomes the largest of the strength + 1 pixels ending at it; a running window of the
// candidates keeps the cost per pixel the same at any strength (large sizes have large ones).
void embolden(Glyph& g, int32_t strength) {
    if (g.width == 0 || g.height == 0) return;
    int32_t w = g.width + strength;
    std::vector<uint8_t> out(size_t(w) * size_t(g.height), 0);
    std::vector<int32_t> window(size_t(g.width));  // source columns, their values decreasing
    for (int32_t y = 0; y < g.height; ++y) {
        const uint8_t* src = g.coverage.data() + size_t(y) * g.width;
        uint8_t* dst = out.data() + size_t(y) * w;
        size_t head = 0, tail = 0;
        for (int32_t x = 0; x < w; ++x) {
            if (x < g.width) {
                while (tail > head && src[window[tail - 1]] <= src[x]) --tail;
                window[tail++] = x;
            }
            // The last column stays in the window up to the last output pixel, so it never empties.
            while (window[head] < x - strength) ++head;
            dst[x] = src[window[head]];
        }
    }
    g.width = w;
    g.coverage = std::move(out);
}

// A glyph's picture is kept to 4 ems a side and 8 square ems (the widest real glyphs, long
// ligatures, are about 4 x 1 ems). A broken font can give an outline or a bitmap of any extent
// (tens of thousands of pixels a side); such a glyph keeps its advance and shows nothing,
// instead of costing its whole area in memory and time.
bool pictureTooLarge(FT_Face face, int64_t width, int64_t height, int32_t px) {
    // A bitmap font draws at its nearest strike, which may be larger than the size asked for.
    const int64_t em = std::max<int64_t>(px, face->size ? face->size->metrics.y_ppem : 0) + 4;
    return width > 4 * em || height > 4 * em || width * height > 8 * em * em;
}

std::shared_ptr<Glyph> render(FT_Face face, int32_t px, uint32_t codepoint, bool bold, bool italic) {
    auto g = std::make_shared<Glyph>();
    if (!selectSize(face, px)) return g;
    // No hinting: outlines keep their designed positions, so a pixel font at a multiple of its
    // design size lands exactly on whole pixels and its coverage is fully on or off.
    const FT_Int32 colour = scalesStrikes(face) ? FT_LOAD_COLOR : 0;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, codepoint), FT_LOAD_NO_HINTING | colour) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    const double scale = strikeScale(face, px);
    // Bold widens the advance whether or not the glyph has ink to thicken.
    const int32_t strength = bold ? std::max(1, (px + 8) / 16) : 0;
    const int64_t advance = scale == 1 ? (int64_t(slot->advance.x) + 32) >> 6
                                       : std::llround(double(slot->advance.x) * scale / 64);
    g->advance = int32_t(std::clamp<int64_t>(advance, -(1 << 30), 1 << 30)) + strength;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        if (pictureTooLarge(face, slot->bitmap.width, slot->bitmap.rows, px)) return g;
        copyColor(slot->bitmap, scale, *g);
        g->left = int32_t(std::lround(slot->bitmap_left * scale));
        g->top = int32_t(std::lround(slot->bitmap_top * scale));
        return g;
    }
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (italic) {
            FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const int64_t width = (int64_t(box.xMax) - box.xMin) / 64,
                      height = (int64_t(box.yMax) - box.yMin) / 64;
        if (pictureTooLarge(face, width, height, px)) return g;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) return g;
    if (pictureTooLarge(face, slot->bitmap.width, slot->bitmap.rows, px)) return g;
    copyCoverage(slot->bitmap, *g);
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    if (bold) embolden(*g, strength);
    return g;
}

}  // namespace

int32_t GlyphCache::pixelSize(double size) {
    if (!(size > 0)) return 0;
    if (size >= kMaxPixelSize) return kMaxPixelSize;
    return int32_t(std::lround(size));
}

FaceMetrics GlyphCache::metrics(const std::shared_ptr<Font>& font, int32_t px) {
    FaceMetrics m;
    if (!font || !font->hasFace() || px <= 0) return m;
    FT_Face face = font->face();
    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
        int64_t em = face->units_per_EM;
        m.ascent = int32_t((int64_t(std::max<FT_Short>(face->ascender, 0)) * px + em - 1) / em);
        m.descent = int32_t((int64_t(std::max<FT_Short>(FT_Short(-face->descender), 0)) * px + em - 1) / em);
        return m;
    }
    if (!selectSize(face, px)) return m;
    const double scale = strikeScale(face, px);
    m.ascent = int32_t(std::ceil(double(std::max<FT_Pos>(face->size->metrics.ascender, 0)) * scale / 64));
    m.descent = int32_t(std::ceil(double(std::max<FT_Pos>(-face->size->metrics.descender, 0)) * scale / 64));
    return m;
}

std::shared_ptr<const Glyph> GlyphCache::glyph(const std::shared_ptr<Font>& font, int32_t px,
                                               uint32_t codepoint, bool bold, bool italic) {
    px = std::clamp(px, 0, kMaxPixelSize);
    if (!font || !font->hasFace() || px == 0) return emptyGlyph();
    Store& s = store();
    Key key{font.get(), px, codepoint, (bold ? 1u : 0u) | (italic ? 2u : 0u)};
    if (auto it = s.glyphs.find(key); it != s.glyphs.end()) return it->second;
    std::shared_ptr<const Glyph> g = render(font->face(), px, codepoint, bold, italic);
    const size_t bytes = g->coverage.size() + g->color.size() * sizeof(uint32_t);
    if (s.glyphs.size() >= kMaxGlyphs || s.bytes + bytes > kMaxBytes) clear();
    s.fonts.emplace(font.get(), font);
    s.glyphs.emplace(key, g);
    s.bytes += bytes;
    return g;
}

int32_t GlyphCache::kerning(const std::shared_ptr<Font>& font, int32_t px, uint32_t left, uint32_t right) {
    if (!font || !font->hasFace() || px <= 0) return 0;
    FT_Face face = font->face();
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return 0;
    const PairKerning& k = font->kerning();
    if (k.empty()) return 0;
    int64_t units = k.units(FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                            PairKerning::scriptOf(left, right));
    return int32_t(std::lround(double(units) * std::min(px, kMaxPixelSize) / face->units_per_EM));
}

void GlyphCache::clear() {
    Store& s = store();
    s.glyphs.clear();
    s.fonts.clear();
    s.bytes = 0;
}

}  // namespace platform
