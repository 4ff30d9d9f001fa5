/*
 * Keeps one process-wide list of fonts, searched by fontName, where each entry pairs the font as
 * registered with the one loaded from its asset path. find() prefers the registered font's own
 * face and loads from the path only when there is none.
 */
#include "platform/text/FontRegistry.h"

#include <algorithm>

#include "platform/app/Assets.h"

namespace platform {

namespace {
struct Entry {
    std::shared_ptr<Font> registered;
    std::shared_ptr<Font> loaded;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
// The pointer leads into the vector, so it holds only until an entry is added or the list is
// cleared.
Entry* findEntry(const std::string& name) {
    for (Entry& e : entries()) {
        if (e.registered->fontName == name) return &e;
    }
    return nullptr;
}
}  // namespace

void FontRegistry::registerFont(std::shared_ptr<Font> font) {
    if (!font) return;
    // Replacing in place keeps the entry's position and drops the face loaded for the earlier
    // font.
    if (Entry* e = findEntry(font->fontName)) {
        *e = Entry{std::move(font), nullptr};
        return;
    }
    entries().push_back(Entry{std::move(font), nullptr});
}

std::shared_ptr<Font> FontRegistry::find(const std::string& fontName) {
    Entry* e = findEntry(fontName);
    if (!e) return nullptr;
    if (e->registered->hasFace()) return e->registered;
    if (!e->loaded && !e->registered->__fontPath.empty()) {
        auto font = Assets::getFont(e->registered->__fontPath);
        // Only a font with a face is kept, so after a null result the next call tries the path
        // again.
        if (font && font->hasFace()) e->loaded = std::move(font);
    }
    return e->loaded;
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

void FontRegistry::clear() { entries().clear(); }

}  // namespace platform
