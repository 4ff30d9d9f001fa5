/*
 * Keeps one process-wide list of registered fonts and picks from it the face closest to a wanted
 * style. Registering replaces the entry with the same name and style or appends a new one; match
 * then walks the entries of a name, loading faces by path where needed, and find is match for
 * upright regular. Registering and clearing both raise the generation count, so a caller can tell
 * that earlier results may be stale.
 */
#include "kestrune/platform/text/FontRegistry.h"

#include <algorithm>
#include <cstdlib>

#include "kestrune/platform/app/Assets.h"

namespace platform {

namespace {
// Loading leaves the registered font as it was: the face goes into loaded, and enumerateFonts
// still returns the registered object.
struct Entry {
    std::shared_ptr<Font> registered;
    std::shared_ptr<Font> loaded;

    // The face text is drawn with: the registered font's own, or the one loaded from its path.
    const std::shared_ptr<Font>& face() {
        if (registered->hasFace()) return registered;
        if (!loaded && !registered->__fontPath.empty()) {
            auto font = Assets::getFont(registered->__fontPath);
            // A font without a face is not kept, so the next request asks Assets again.
            if (font && font->hasFace()) loaded = std::move(font);
        }
        return loaded;
    }
};
uint64_t& generationCount() {
    static uint64_t n = 0;
    return n;
}
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

// A font registered without a face is known by its name alone and counts as the regular one.
bool sameStyle(const Font& a, const Font& b) {
    return a.isItalic() == b.isItalic() && a.weight() == b.weight();
}
}  // namespace

void FontRegistry::registerFont(std::shared_ptr<Font> font) {
    if (!font) return;
    ++generationCount();
    for (Entry& e : entries()) {
        if (e.registered->fontName == font->fontName && sameStyle(*e.registered, *font)) {
            // The new entry takes the old one's place in the order and drops its loaded face.
            e = Entry{std::move(font), nullptr};
            return;
        }
    }
    entries().push_back(Entry{std::move(font), nullptr});
}

FontMatch FontRegistry::match(const std::string& fontName, bool bold, bool italic) {
    const int32_t target = bold ? 700 : 400;
    std::shared_ptr<Font> best;
    auto better = [&](const Font& a, const Font& b) {  // a closer to the wanted style than b
        if ((a.isItalic() == italic) != (b.isItalic() == italic)) return a.isItalic() == italic;
        int32_t da = std::abs(a.weight() - target), db = std::abs(b.weight() - target);
        // For bold, weights 600 and 800 are both 100 away from 700, so 600 wins.
        return da != db ? da < db : a.weight() < b.weight();
    };
    for (Entry& e : entries()) {
        if (e.registered->fontName != fontName) continue;
        const std::shared_ptr<Font>& f = e.face();
        if (f && (!best || better(*f, *best))) best = f;
    }
    FontMatch m;
    if (!best) return m;
    // Read before best is moved from: a 500 face picked for bold is thickened, a 600 one is not.
    m.synthesizeBold = bold && best->weight() < 600;
    m.synthesizeItalic = italic && !best->isItalic();
    m.font = std::move(best);
    return m;
}

std::shared_ptr<Font> FontRegistry::find(const std::string& fontName) {
    return match(fontName, false, false).font;
}

std::optional<std::string> FontRegistry::nameForPath(const std::string& fontPath) {
    for (const Entry& e : entries()) {
        if (e.registered->__fontPath == fontPath) return e.registered->fontName;
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<Font>> FontRegistry::enumerateFonts() {
    std::vector<std::shared_ptr<Font>> out;
    for (const Entry& e : entries()) out.push_back(e.registered);
    return out;
}

void FontRegistry::clear() {
    entries().clear();
    ++generationCount();
}

uint64_t FontRegistry::generation() { return generationCount(); }

}  // namespace platform
