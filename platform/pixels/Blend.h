#pragma once
// Compositing of one straight ARGB source pixel onto a straight ARGB destination pixel, for
// every blend mode of the display list. The separable modes follow the usual compositing rule
// co = (1 - ab) * as * Cs + (1 - as) * ab * Cb + as * ab * B(Cb, Cs), so that over an opaque
// destination ADD, MULTIPLY and SCREEN equal the GL blend functions of the tile renderer.
#include <cstdint>

#include "kestrune/platform/display/BlendMode.h"

namespace platform {

uint32_t blendPixel(BlendMode mode, uint32_t dst, uint32_t src);

}  // namespace platform
