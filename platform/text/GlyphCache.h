#pragma once
// Glyph pictures and metrics of a font at a whole-pixel size, made with FreeType and kept for
// reuse. Metrics are whole pixels, so text laid out with them measures in whole pixels. The
// cache holds the fonts it has pictures of and forgets everything when it grows too large.
// A colour font made of bitmaps only (colour emoji) has its pictures in a few fixed sizes: its
// glyphs and metrics are scaled from the nearest one to the size asked for.
#include <cstdint>
#include <memory>
#include <vector>

#include "kestrune/platform/text/Font.h"

namespace platform {

struct FaceMetrics {
    int32_t ascent = 0;   // pixels above the baseline
    int32_t descent = 0;  // pixels below it
};

// A glyph's coverage (0-255, row by row) placed relative to the pen on the baseline: its
// top-left pixel is at (pen + left, baseline - top).
struct Glyph {
    int32_t advance = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;
    // A colour glyph's own pixels (straight 0xAARRGGBB, alpha = coverage), drawn instead of the
    // text colour; empty for the others.
    std::vector<uint32_t> color;
};

class GlyphCache {
public:
    // Sizes are clamped to 0..kMaxPixelSize; size 0 has no extent and no ink.
    static constexpr int32_t kMaxPixelSize = 1024;

    // Whole-pixel size of a requested size: NaN and negatives give 0, fractions round.
    static int32_t pixelSize(double size);

    // Ascent and descent of the face at the size; zero without a face.
    static FaceMetrics metrics(const std::shared_ptr<Font>& font, int32_t pixelSize);

    // The glyph of a code point (the face's missing-glyph shape when it has none). Bold thickens
    // the strokes to the right and widens the advance; italic slants outlines. A picture more
    // than 4 ems a side or 8 square ems (only a broken font gives one) is left out: the glyph
    // keeps its advance and has no ink. Never null.
    static std::shared_ptr<const Glyph> glyph(const std::shared_ptr<Font>& font, int32_t pixelSize,
                                              uint32_t codepoint, bool bold = false, bool italic = false);

    // The whole pixels the pair's kerning changes the left one's advance by at the size (0 for
    // a face that is not scalable).
    static int32_t kerning(const std::shared_ptr<Font>& font, int32_t pixelSize, uint32_t left,
                           uint32_t right);

    static void clear();
};

}  // namespace platform
