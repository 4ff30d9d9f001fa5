#pragma once
// The engine logo as a bitmap, decoded from its embedded PNG; the start-up preloader cuts its
// tiles from it.
#include "kestrune/platform/display/BitmapData.h"

namespace kestrune {

class KestruneLogo : public platform::BitmapData {
public:
    static constexpr const char* resourceName = "__ASSET__:bitmap_com_kestrune_KestruneLogo";

    // Throws std::runtime_error when the resource is missing or not a readable PNG.
    KestruneLogo();
};

}  // namespace kestrune
