/*
 * Wraps the bitmaps PngCodec decodes as Image objects. fromBytes turns a decoding failure into
 * null, while fromFile goes through __fromBytes and lets the exception out.
 */
#include "kestrune/platform/image/Image.h"

#include "kestrune/platform/image/PngCodec.h"
#include "kestrune/platform/runtime/ByteArray.h"

namespace platform {

void Image::__fromBytes(const unsigned char* data, std::size_t size) {
    // decode throws before the assignment happens, so a failed call leaves the earlier buffer in
    // place.
    buffer = PngCodec::decode(data, size);
}

std::shared_ptr<Image> Image::fromBytes(const unsigned char* data, std::size_t size) {
    auto bitmap = PngCodec::tryDecode(data, size);
    if (!bitmap) return nullptr;
    auto image = std::make_shared<Image>();
    image->buffer = std::move(bitmap);
    return image;
}

std::shared_ptr<Image> Image::fromFile(const std::optional<std::string>& path) {
    std::shared_ptr<ByteArray> bytes = ByteArray::readAsset(path);
    if (!bytes) return nullptr;
    auto image = std::make_shared<Image>();
    image->__fromBytes(bytes->data.data(), bytes->data.size());
    return image;
}

}  // namespace platform
