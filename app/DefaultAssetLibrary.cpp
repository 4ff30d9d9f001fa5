/*
 * Answers asset requests by id from two sources: classes that make embedded assets, and files
 * listed in a manifest. The constructor enters the embedded ids first and then reads the manifest,
 * which may not replace them. The maps className and path say where an asset comes from, while
 * type covers both sources and is what exists and list consult. Getters try className before path.
 * With "-livereload" a timer calls checkManifest, which runs the same loadManifest again and then
 * tells the eventCallback.
 */
#include "kestrune/app/DefaultAssetLibrary.h"

#include <filesystem>
#include <typeinfo>

#include "kestrune/app/EmbeddedAssets.h"
#include "kestrune/app/ManifestReader.h"
#include "kestrune/platform/audio/AudioBuffer.h"
#include "kestrune/platform/os/System.h"
#include "kestrune/platform/runtime/Args.h"
#include "kestrune/platform/runtime/DecodeError.h"
#include "kestrune/platform/runtime/Trace.h"
#include "kestrune/platform/sdl/ExecutableFolder.h"
#include "kestrune/platform/text/FontRegistry.h"

namespace {
// Its address fits AssetClass, so the catalogue stores one function pointer per asset and nothing
// is decoded until the asset is asked for.
template <class T>
std::shared_ptr<platform::Object> make() {
    return std::make_shared<T>();
}

// An embedded asset asked for as the wrong kind throws std::bad_cast instead of returning null,
// which keeps it apart from an unknown id.
template <class Kind>
std::shared_ptr<Kind> instanceAs(DefaultAssetLibrary::AssetClass cls) {
    auto made = std::dynamic_pointer_cast<Kind>(cls());
    if (!made) throw std::bad_cast();
    return made;
}

// The positions the manifest warnings carry (made at the call: no global needs a constructor).
platform::PosInfos manifestWarningPos(int32_t line) {
    return {"DefaultAssetLibrary", line, "DefaultAssetLibrary", "loadManifest"};
}

void fontWarning(const std::string& id, const std::string& reason) {
    platform::trace("Warning: Could not load font \"" + id + "\" (" + reason + ")",
                    platform::PosInfos{"DefaultAssetLibrary", 0, "DefaultAssetLibrary", "registerFonts"});
}
}  // namespace

DefaultAssetLibrary::DefaultAssetLibrary() {
    platform::FontRegistry::registerFont(std::make_shared<__ASSET__OPENFL__font_04b_03___ttf>());

    // Writes no path entry, so getPath gives nullopt for embedded ids. These entries must exist
    // before loadManifest runs, since it skips the ids found in className.
    auto embed = [this](const char* id, AssetClass cls, const char* kind) {
        className[id] = cls;
        type[id] = kind;
    };
    using platform::AssetType::FONT;
    using platform::AssetType::IMAGE;
    embed("graphics/debug/console_debug.png", make<__ASSET__graphics_debug_console_debug_png>, IMAGE);
    embed("graphics/debug/console_hidden.png", make<__ASSET__graphics_debug_console_hidden_png>, IMAGE);
    embed("graphics/debug/console_logo.png", make<__ASSET__graphics_debug_console_logo_png>, IMAGE);
    embed("graphics/debug/console_output.png", make<__ASSET__graphics_debug_console_output_png>, IMAGE);
    embed("graphics/debug/console_pause.png", make<__ASSET__graphics_debug_console_pause_png>, IMAGE);
    embed("graphics/debug/console_play.png", make<__ASSET__graphics_debug_console_play_png>, IMAGE);
    embed("graphics/debug/console_step.png", make<__ASSET__graphics_debug_console_step_png>, IMAGE);
    embed("graphics/debug/console_visible.png", make<__ASSET__graphics_debug_console_visible_png>, IMAGE);
    embed("graphics/preloader/kestrune.png", make<__ASSET__graphics_preloader_kestrune_png>, IMAGE);
    embed("font/04B_03__.ttf", make<__ASSET__font_04b_03___ttf>, FONT);
    embed("font/04B_03__.ttf.png", make<__ASSET__font_04b_03___ttf_png>, IMAGE);

    // The working directory's manifest wins, as it always did; the executable's folder is only
    // asked when the working directory has none, so that a game started by its path from
    // another folder still finds its files.
    std::error_code missing;
    // The error_code overload reports a failed check as "not there" instead of throwing.
    if (!std::filesystem::exists("manifest", missing)) {
        std::string folder = platform::executableFolder();
        // The folder and the name are joined without a separator, so the folder has to end in one.
        if (!folder.empty() && std::filesystem::exists(folder + "manifest", missing)) {
            manifestFolder_ = folder;
            manifestFile_ = folder + "manifest";
        }
    }

    // loadManifest is virtual, but during construction this class's own version runs, not an
    // override in a derived class.
    loadManifest();

    if (platform::Args::has("-livereload")) {
        std::error_code ec;
        // Made absolute once, so that the polled path does not depend on later changes of the
        // working directory; if that fails, the path is used as it stands.
        std::filesystem::path abs = std::filesystem::absolute(manifestFile_, ec);
        manifestPath_ = ec ? manifestFile_ : abs.string();
        // Taken before the timer starts, so that the first tick does not count the manifest just
        // read as changed.
        lastModified = modificationTime(manifestPath_);
        timer = platform::Timer::repeat(kPollMs, [this] { checkManifest(); });
    }
}

DefaultAssetLibrary::~DefaultAssetLibrary() {
    // The running timer holds itself alive; its callback must not outlive this library.
    if (timer) timer->stop();
}

void DefaultAssetLibrary::checkManifest() {
    double m = modificationTime(manifestPath_);
    // A missing file has time 0 and is therefore not newer: with lastModified at 5000, a time of
    // 7000 reloads and 0 does nothing.
    if (m > lastModified) {
        // Stored before the load, so a faulty manifest is tried once for each change and not again
        // at every tick.
        lastModified = m;
        loadManifest();
        if (eventCallback) eventCallback(*this, "change");
    }
}

// Adds to or overwrites the maps without clearing them, so on a reload an id that has left the
// manifest keeps its entry. Faults derived from std::exception end in a trace line, so a bad
// manifest does not stop the constructor or the timer's callback.
void DefaultAssetLibrary::loadManifest() {
    try {
        auto bytes = platform::ByteArray::readFile(manifestFile_, kMaxManifestBytes);
        if (!bytes) {
            platform::trace("Warning: Could not load asset manifest (bytes was null)",
                            manifestWarningPos(1627));
            return;
        }
        if (bytes->get_length() == 0) return;
        bytes->position = 0;
        std::string text = bytes->readUTFBytes(bytes->get_length());
        if (text.empty()) return;
        std::vector<std::string> fonts;
        try {
            ManifestReader::read(
                text, [this](const std::string& id) { return className.count(id) > 0; },
                [this, &fonts](const std::string& id, const std::string& file, const std::string& kind) {
                    // With the folder "/opt/game/", the file "img/a.png" becomes
                    // "/opt/game/img/a.png", while an absolute path is kept unchanged.
                    path[id] = manifestFolder_.empty() || std::filesystem::path(file).is_absolute()
                                   ? file
                                   : manifestFolder_ + file;
                    type[id] = kind;
                    if (kind == platform::AssetType::FONT) fonts.push_back(id);
                });
        } catch (...) {
            registerFonts(fonts);  // the records read before the fault stay, fonts among them
            // Passed on to the outer handler, which writes the warning with the reason.
            throw;
        }
        registerFonts(fonts);
    } catch (const std::exception& e) {
        platform::trace(std::string("Warning: Could not load asset manifest (") + e.what() + ")",
                        manifestWarningPos(1633));
    }
}

// The ids must already be in path, because getPath supplies each file. A missing file or a
// DecodeError costs just that one font; another exception ends the loop and reaches loadManifest's
// handler.
void DefaultAssetLibrary::registerFonts(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        try {
            auto font = platform::Font::fromFile(getPath(id));
            if (!font) {
                fontWarning(id, "no file");
                continue;
            }
            // Holds the asset id, not the file's path, as the embedded display font does; it has
            // to be set before the font is moved away.
            font->__fontPath = id;
            platform::FontRegistry::registerFont(std::move(font));
        } catch (const platform::DecodeError& e) {
            fontWarning(id, e.reason());
        }
    }
}

double DefaultAssetLibrary::modificationTime(const std::string& file) {
    return platform::os::modificationTimeMs(file);
}

// Consults the catalogue without touching the disk, so a listed file that has been deleted still
// exists here. Without a requested type, a known id is enough.
bool DefaultAssetLibrary::exists(const std::string& id, const platform::AssetTypeName& requested) {
    auto it = type.find(id);
    if (it == type.end()) return false;
    const std::string& stored = it->second;
    if (!requested) return true;
    const std::string& t = *requested;
    if (stored == t) return true;
    auto sound = [](const std::string& s) {
        return s == platform::AssetType::SOUND || s == platform::AssetType::MUSIC;
    };
    // Sound and music stand in for each other: an asset stored as MUSIC is found when SOUND is
    // requested.
    if (sound(t) && sound(stored)) return true;
    // Each asset can be taken as plain bytes, so BINARY matches whatever is stored. The next rule
    // lets a BINARY asset pass as TEXT, but not as an image or a font.
    if (t == platform::AssetType::BINARY) return true;
    if (stored == platform::AssetType::BINARY && t == platform::AssetType::TEXT) return true;
    return false;
}

std::shared_ptr<platform::AudioBuffer> DefaultAssetLibrary::getAudioBuffer(const std::string& id) {
    if (auto it = className.find(id); it != className.end()) {
        return platform::AudioBuffer::fromBytes(instanceAs<platform::ByteArray>(it->second)->data);
    }
    // An id that is in neither map reaches fromFile as nullopt.
    return platform::AudioBuffer::fromFile(getPath(id));
}

std::shared_ptr<platform::ByteArray> DefaultAssetLibrary::getBytes(const std::string& id) {
    if (auto it = className.find(id); it != className.end())
        return instanceAs<platform::ByteArray>(it->second);
    auto p = path.find(id);
    // An unknown id gives null, without an attempt to read a file.
    return p == path.end() ? nullptr : platform::ByteArray::readAsset(p->second);
}

std::shared_ptr<platform::Font> DefaultAssetLibrary::getFont(const std::string& id) {
    // An embedded font is made anew on each call, so callers do not share an instance.
    if (auto it = className.find(id); it != className.end()) return instanceAs<platform::Font>(it->second);
    return platform::Font::fromFile(getPath(id));
}

std::shared_ptr<platform::Image> DefaultAssetLibrary::getImage(const std::string& id) {
    if (auto it = className.find(id); it != className.end()) return instanceAs<platform::Image>(it->second);
    return platform::Image::fromFile(getPath(id));
}

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) {
    auto p = path.find(id);
    if (p == path.end()) return std::nullopt;
    return p->second;
}

bool DefaultAssetLibrary::isLocal(const std::string&, const platform::AssetTypeName&) { return true; }

// The ids come in the map's sorted order, and the looser matches of exists apply: a request for
// BINARY lists the whole catalogue.
std::vector<std::string> DefaultAssetLibrary::list(const platform::AssetTypeName& requested) {
    std::vector<std::string> ids;
    for (const auto& [id, kind] : type) {
        if (!requested || exists(id, requested)) ids.push_back(id);
    }
    return ids;
}
