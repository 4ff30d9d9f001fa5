/*
 * Turns blocks of the resource table into images and fonts, and registers a class for each so that
 * it can be made by name. Constructors fetch their block through resourceBytes, which throws when
 * it is absent, and registration stores just a function that runs the constructor later.
 */
#include "kestrune/app/EmbeddedAssets.h"

#include <stdexcept>
#include <string>

#include "kestrune/platform/app/Resources.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace {
// The result is a view of the block, not a copy of its bytes.
std::span<const unsigned char> resourceBytes(const char* name) {
    auto bytes = platform::Resources::get(name);
    if (!bytes) throw std::runtime_error(platform::Resources::missingMessage(name));
    return *bytes;
}

template <class T>
void addClass(platform::ClassRegistry& reg, const char* name, bool hasResourceName = true) {
    platform::ClassInfo& info = reg.add<T>(name);
    // The display font has no block of its own, so it is registered without this member.
    if (hasResourceName) info.staticMembers = {"resourceName"};
    info.create = [] { return std::make_shared<T>(); };
}
}  // namespace

EmbeddedImage::EmbeddedImage(const char* resourceName) {
    auto bytes = resourceBytes(resourceName);
    try {
        __fromBytes(bytes.data(), bytes.size());
    } catch (const std::exception& e) {
        // Puts the resource's name in front of the decoder's message, so the error tells which
        // image failed.
        throw std::runtime_error(std::string(resourceName) + ": " + e.what());
    }
}

__ASSET__font_04b_03___ttf::__ASSET__font_04b_03___ttf() {
    auto bytes = resourceBytes(resourceName);
    __fromBytes(bytes.data(), bytes.size());
}

__ASSET__OPENFL__font_04b_03___ttf::__ASSET__OPENFL__font_04b_03___ttf() {
    // Must equal the id that DefaultAssetLibrary embeds the face under, letter for letter.
    __fontPath = "font/04B_03__.ttf";
    set_name("04b03");
}

void registerEmbeddedAssetClasses() {
    auto& reg = platform::ClassRegistry::instance();
// The registered name is the class name turned into a string, so renaming a class also changes the
// name it is found by.
#define KES_ADD(cls) addClass<cls>(reg, #cls)
    KES_ADD(__ASSET__graphics_debug_console_debug_png);
    KES_ADD(__ASSET__graphics_debug_console_hidden_png);
    KES_ADD(__ASSET__graphics_debug_console_logo_png);
    KES_ADD(__ASSET__graphics_debug_console_output_png);
    KES_ADD(__ASSET__graphics_debug_console_pause_png);
    KES_ADD(__ASSET__graphics_debug_console_play_png);
    KES_ADD(__ASSET__graphics_debug_console_step_png);
    KES_ADD(__ASSET__graphics_debug_console_visible_png);
    KES_ADD(__ASSET__graphics_preloader_kestrune_png);
    KES_ADD(__ASSET__font_04b_03___ttf_png);
    KES_ADD(__ASSET__font_04b_03___ttf);
#undef KES_ADD
    addClass<__ASSET__OPENFL__font_04b_03___ttf>(reg, "__ASSET__OPENFL__font_04b_03___ttf", false);
}
