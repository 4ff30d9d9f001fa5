#pragma once
// PNG decoding and encoding with libpng. Decoding gives straight 32-bit ARGB whatever the file's
// form (palette, transparency chunk, grey, 16-bit, interlaced). Bytes are outside input: a
// broken, truncated or oversized file is an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kestrune/platform/display/BitmapData.h"

namespace platform {

class PngCodec {
public:
    static constexpr uint32_t kMaxSide = 16384;
    static constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

    // Throws DecodeError("Invalid PNG: " + reason).
    static std::shared_ptr<BitmapData> decode(const unsigned char* data, std::size_t size);
    // Null where decode would throw.
    [[nodiscard]] static std::shared_ptr<BitmapData> tryDecode(const unsigned char* data, std::size_t size);

    // An 8-bit RGBA PNG of the bitmap's pixels.
    static std::vector<unsigned char> encode(const BitmapData& bitmap);
};

}  // namespace platform
