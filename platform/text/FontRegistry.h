#pragma once
// The display kit's fonts by name: text fields ask for "04b03" and get a FreeType face. One name
// (a family) may have several faces, told apart by their style (italic or not, and weight); a
// font registered with a path only (no face) is loaded through Assets::getFont on first use and
// kept.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrune/platform/text/Font.h"

namespace platform {

// The face chosen for a wanted style, and what of that style the face lacks and drawing must
// make up (by thickening or slanting the outlines).
struct FontMatch {
    std::shared_ptr<Font> font;  // null: no face of that name
    bool synthesizeBold = false;
    bool synthesizeItalic = false;
};

class FontRegistry {
public:
    // Registers the font under its fontName, replacing an earlier one of that name with the same
    // style; faces of one name with other styles stay beside it.
    static void registerFont(std::shared_ptr<Font> font);

    // The upright regular face for this name (see match). Null for an unknown name or one whose
    // faces cannot be loaded.
    static std::shared_ptr<Font> find(const std::string& fontName);

    // The face of this name closest to the style: the wanted slant first, then the weight
    // nearest to 700 for bold or 400 for regular (the lighter of two equally near). Bold is made
    // up when the face is lighter than semibold (600), italic when the face is upright.
    static FontMatch match(const std::string& fontName, bool bold, bool italic);

    // The name of the registered font whose asset path is fontPath.
    static std::optional<std::string> nameForPath(const std::string& fontPath);

    // The registered fonts, in registration order.
    static std::vector<std::shared_ptr<Font>> enumerateFonts();

    static void clear();
    // Changes with every registration and clear.
    static uint64_t generation();
};

}  // namespace platform
