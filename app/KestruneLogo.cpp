/*
 * Decodes the embedded logo PNG into a bitmap.
 */
#include "kestrune/app/KestruneLogo.h"

#include <stdexcept>
#include <string>

#include "kestrune/platform/app/Resources.h"
#include "kestrune/platform/image/PngCodec.h"

namespace kestrune {

namespace {
platform::BitmapData decodeLogo() {
    auto bytes = platform::Resources::get(KestruneLogo::resourceName);
    if (!bytes) throw std::runtime_error(platform::Resources::missingMessage(KestruneLogo::resourceName));
    return *platform::PngCodec::decode(bytes->data(), bytes->size());
}
}  // namespace

// The base is constructed from the finished bitmap, so a missing resource throws before a logo
// object exists.
KestruneLogo::KestruneLogo() : platform::BitmapData(decodeLogo()) {}

}  // namespace kestrune
