/*
 * Serves assets by id from a process-wide table of named libraries. An id is first resolved to a
 * library and a symbol, then the library is asked whether it has that symbol as the wanted type,
 * and only then is it fetched. Bitmaps can also be kept in a cache, which is emptied when a
 * registered library reports a change.
 */
#include "kestrune/platform/app/Assets.h"

#include <map>

#include "kestrune/platform/runtime/ClassRegistry.h"
#include "kestrune/platform/runtime/DecodeError.h"
#include "kestrune/platform/text/FontRegistry.h"

namespace platform {

namespace {
struct State {
    bool initialized = false;
    std::map<std::string, std::shared_ptr<AssetLibrary>> libraries;
    // Keyed by the full id as the caller wrote it, so "x" and "default:x" take separate entries.
    std::map<std::string, std::shared_ptr<BitmapData>> bitmaps;
};
State& state() {
    static State s;
    return s;
}

// The pointer does not own the library, so it is good only while something else, normally the
// table, keeps the library alive; null means no library was found.
struct Target {
    AssetLibrary* library = nullptr;
    std::string symbol;
};

// With a library "fx" registered, "fx:a:b" gives that library and the symbol "a:b", as only the
// first colon splits. Without it, the default library gets the whole id, colon included.
Target resolve(const std::string& id) {
    auto& libs = state().libraries;
    auto colon = id.find(':');
    if (colon != std::string::npos) {
        auto it = libs.find(id.substr(0, colon));
        if (it != libs.end()) return {it->second.get(), id.substr(colon + 1)};
    }
    auto it = libs.find("default");
    if (it == libs.end()) return {};
    return {it->second.get(), id};
}
// A library's loader raises DecodeError for what is there but does not decode; the message
// names the asset, apart from "not found" for what is missing.
template <class Get>
auto decoding(const char* kind, const std::string& id, Get get) {
    try {
        return get();
    } catch (const DecodeError& e) {
        // Keeps the original reason as a separate argument, so a handler further up can still read
        // it without the added text. Other exception types pass through untouched.
        throw DecodeError(
            std::string(kind) + " asset could not be decoded: \"" + id + "\" (" + e.reason() + ")",
            e.reason());
    }
}
}  // namespace

void Assets::initialize() {
    State& s = state();
    if (s.initialized) return;
    // Set before the lookup, so a missing or unsuitable class is not tried again until reset.
    s.initialized = true;
    const ClassInfo* info = ClassRegistry::instance().find("DefaultAssetLibrary");
    if (!info || !info->create) return;
    if (auto lib = std::dynamic_pointer_cast<AssetLibrary>(info->create())) registerLibrary("default", lib);
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
    auto& libs = state().libraries;
    // The replaced library may live on through other references, and its later events must not
    // clear the cache. If the same library is registered again, its callback is set anew below.
    if (auto it = libs.find(name); it != libs.end() && it->second) it->second->eventCallback = nullptr;
    if (!library) {
        libs.erase(name);
        return;
    }
    library->eventCallback = [](AssetLibrary&, const std::string& event) {
        // Entries do not record which library they came from, so a change in one drops them all.
        if (event == "change") state().bitmaps.clear();
    };
    libs[name] = std::move(library);
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
    auto& libs = state().libraries;
    auto it = libs.find(name);
    return it == libs.end() ? nullptr : it->second;
}

bool Assets::exists(const std::string& id, const AssetTypeName& type) {
    Target t = resolve(id);
    return t.library && t.library->exists(t.symbol, type);
}

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    auto& cache = state().bitmaps;
    // A hit returns without asking the library at all; with useCache false the cache is neither
    // read nor written.
    if (useCache) {
        if (auto it = cache.find(id); it != cache.end()) return it->second;
    }
    Target t = resolve(id);
    if (!t.library || !t.library->exists(t.symbol, AssetType::IMAGE)) return nullptr;
    auto image = decoding("Image", id, [&] { return t.library->getImage(t.symbol); });
    if (!image || !image->buffer) return nullptr;
    // Reached only with a real buffer, so a failed lookup is not remembered and the next call
    // tries again.
    if (useCache) cache[id] = image->buffer;
    return image->buffer;
}

std::shared_ptr<Font> Assets::getFont(const std::string& id) {
    Target t = resolve(id);
    if (!t.library || !t.library->exists(t.symbol, AssetType::FONT)) return nullptr;
    auto font = decoding("Font", id, [&] { return t.library->getFont(t.symbol); });
    if (!font) return nullptr;
    // A name registered for the path replaces any name the font has, while the family name only
    // fills an empty one. The font is changed in place, so others holding it see the new name.
    if (auto name = FontRegistry::nameForPath(id)) {
        font->fontName = *name;
    } else if (font->fontName.empty()) {
        font->fontName = font->familyName();
    }
    return font;
}

std::optional<std::string> Assets::getText(const std::string& id) {
    Target t = resolve(id);
    if (!t.library || !t.library->exists(t.symbol, AssetType::TEXT)) return std::nullopt;
    return decoding("Text", id, [&] { return t.library->getText(t.symbol); });
}

void Assets::reset() {
    State& s = state();
    for (auto& [name, lib] : s.libraries) {
        // Libraries held elsewhere outlive the table, and their callbacks would otherwise clear
        // bitmaps cached after the reset.
        if (lib) lib->eventCallback = nullptr;
    }
    // Also sets initialized back to false, so initialize can register the default library again.
    s = State{};
}

}  // namespace platform
