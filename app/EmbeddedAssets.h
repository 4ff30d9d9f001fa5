#pragma once
// The asset classes of the engine's embedded assets. Each instance is the asset made afresh
// from its block of the resource table: an image class decodes its PNG, the font class loads
// its TrueType face. The display-kit font class only names the font ("04b03") and the asset
// its face comes from. The class names are the registered names, so they are kept as they are.
#include <memory>

#include "kestrune/platform/image/Image.h"
#include "kestrune/platform/runtime/Object.h"
#include "kestrune/platform/text/Font.h"

// An image decoded from the named resource; throws std::runtime_error when the table has no
// such block or it is not a readable PNG.
class EmbeddedImage : public platform::Image {
protected:
    explicit EmbeddedImage(const char* resourceName);
};

#define KES_EMBEDDED_IMAGE(cls)                                              \
    class cls : public EmbeddedImage {                                       \
    public:                                                                  \
        static constexpr const char* resourceName = "__ASSET__:image_" #cls; \
        cls() : EmbeddedImage(resourceName) {}                               \
    };

KES_EMBEDDED_IMAGE(__ASSET__graphics_debug_console_debug_png)
KES_EMBEDDED_IMAGE(__ASSET__graphics_debug_console_hidden_png)
KES_EMBEDDED_IMAGE(__ASSET__graphics_debug_console_logo_png)
KES_EMBEDDED_IMAGE(__ASSET__graphics_debug_console_output_png)
KES_EMBEDDED_IMAGE(__ASSET__graphics_debug_console_pause_png)
KES_EMBEDDED_IMAGE(__ASSET__graphics_debug_console_play_png)
KES_EMBEDDED_IMAGE(__ASSET__graphics_debug_console_step_png)
KES_EMBEDDED_IMAGE(__ASSET__graphics_debug_console_visible_png)
KES_EMBEDDED_IMAGE(__ASSET__graphics_preloader_kestrune_png)
KES_EMBEDDED_IMAGE(__ASSET__font_04b_03___ttf_png)

#undef KES_EMBEDDED_IMAGE

// The TrueType pixel font; throws std::runtime_error when its block is missing or not a font.
class __ASSET__font_04b_03___ttf : public platform::Font {
public:
    static constexpr const char* resourceName = "LIME_font___ASSET__font_04b_03___ttf";
    __ASSET__font_04b_03___ttf();
};

// The display kit's entry for the pixel font: the name text fields use and the asset id of its face.
class __ASSET__OPENFL__font_04b_03___ttf : public platform::Font {
public:
    __ASSET__OPENFL__font_04b_03___ttf();
};

// Registers the classes above under their names.
void registerEmbeddedAssetClasses();
