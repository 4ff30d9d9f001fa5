#pragma once
// Row kernels of the CPU blits: straight ARGB rows copied or blended source-over, with the
// same bytes as BitmapData::blendOver pixel by pixel. The loops are written so that the
// compiler turns them into vector code; the rare pixels where both source and destination are
// translucent fall back to the exact scalar rule. srcFill and dstFill are 0xFF000000 for an
// opaque source or target (its alpha forced to full) and 0 otherwise.
#include <cstdint>

namespace platform {

// d[i] = s[i] | srcFill | dstFill.
void copyRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t srcFill, uint32_t dstFill);
// d[i] = blendOver(d[i], s[i] | srcFill) | dstFill.
void overRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t srcFill, uint32_t dstFill);
// Straight ARGB to premultiplied colour with the bytes in memory in the order R, G, B, A (the
// layout of a GL_RGBA, GL_UNSIGNED_BYTE texture upload).
void premultipliedRgbaRow(uint32_t* out, const uint32_t* in, int32_t n);

}  // namespace platform
