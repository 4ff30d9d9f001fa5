#pragma once
// The display kit's fonts by name: text fields ask for "04b03" and get a FreeType face. A font
// registered with a path only (no face) is loaded through Assets::getFont on first use and kept.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/Font.h"

namespace platform {

class FontRegistry {
public:
    // Registers the font under its fontName, replacing an earlier one of that name.
    static void registerFont(std::shared_ptr<Font> font);

    // The font with a face for this name: a registered font's own face, or the one loaded from
    // its asset path (kept for later calls). Null for an unknown name or a path that gives no font.
    static std::shared_ptr<Font> find(const std::string& fontName);

    // The name of the registered font whose asset path is fontPath.
    static std::optional<std::string> nameForPath(const std::string& fontPath);

    // The registered fonts, in registration order.
    static std::vector<std::shared_ptr<Font>> enumerateFonts();

    static void clear();
};

}  // namespace platform
