// Feeds arbitrary bytes to the PNG decoder: a bitmap of the stated size or an error, never a
// crash, a leak from libpng's error path or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kestrune/platform/image/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bmp = platform::PngCodec::tryDecode(data, size);
    if (bmp && (bmp->get_width() < 1 || bmp->get_height() < 1)) std::abort();
    return 0;
}
