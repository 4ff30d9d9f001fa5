#pragma once
// A decoded picture as the asset loaders hand it out; owns its pixels, a straight-ARGB
// BitmapData that the display kit's asset functions hand on as they are.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/runtime/Object.h"

namespace platform {

class Image : public Object {
public:
    Image() = default;

    std::shared_ptr<BitmapData> buffer;

    int32_t get_width() const { return buffer ? buffer->get_width() : 0; }
    int32_t get_height() const { return buffer ? buffer->get_height() : 0; }

    // Decodes PNG bytes into this image, ready when it returns; throws DecodeError when the
    // bytes are not a readable PNG.
    void __fromBytes(const unsigned char* data, std::size_t size);

    // Null when the bytes are not a readable PNG.
    static std::shared_ptr<Image> fromBytes(const unsigned char* data, std::size_t size);
    // Null for no path and for no file at the path; DecodeError for a file that is there but
    // cannot be read or decoded.
    static std::shared_ptr<Image> fromFile(const std::optional<std::string>& path);
};

}  // namespace platform
