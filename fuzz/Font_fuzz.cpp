// Loads arbitrary bytes as a font, as a FONT asset is loaded, and lays out and draws a line of
// text with it, kerned. The last byte of the input picks the size, the styles and the wrapping;
// the bytes before it are the font file. A font either loads or is refused; a loaded one lays
// out and draws within the field's box, never crashing, reading out of bounds or overflowing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "kestrune/platform/display/TextField.h"
#include "kestrune/platform/display/TextFormat.h"
#include "kestrune/platform/text/Font.h"
#include "kestrune/platform/text/FontRegistry.h"
#include "kestrune/platform/text/GlyphCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t options = data[size - 1];
    auto font = platform::Font::fromBytes(data, size - 1);
    if (!font) return 0;
    font->fontName = "fuzzed";
    platform::FontRegistry::registerFont(font);

    // Large sizes cost their area in every glyph; the largest allowed one runs the same code.
    static constexpr int32_t kSizes[] = {1, 5, 8, 12, 16, 32, 100, 250};
    platform::TextFormat format("fuzzed", kSizes[options & 7], 0x204080, (options & 8) != 0,
                                (options & 16) != 0, (options & 32) != 0);
    format.kerning = true;  // every font's pair kerning tables are read
    if (options & 128) {
        format.letterSpacing = -3;
        format.align = platform::TextFormatAlign::JUSTIFY;
    }
    platform::TextField field;
    field.set_defaultTextFormat(format);
    field.set_wordWrap((options & 64) != 0);
    field.set_width(options & 64 ? 60 : 400);
    field.set_height(200);
    field.set_text("Hg \xC3\xA9\xE4\xB8\xAD\t\xF0\x9F\x98\x80 A\xCC\x8A, wrap this AVATAR\r\nend\xFF");
    (void)field.get_textWidth();
    const platform::TextPicture& picture = field.picture();
    if (picture.bitmap && (picture.x < 0 || picture.y < 0 || picture.x + picture.bitmap->get_width() > 400 ||
                           picture.y + picture.bitmap->get_height() > 200)) {
        std::abort();
    }
    platform::FontRegistry::clear();
    platform::GlyphCache::clear();
    return 0;
}
