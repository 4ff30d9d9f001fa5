/*
 * Supplies the fallback answers of a library, with each asset load calling its matching getter and
 * passing the result to the handler before returning. The getters are virtual, so a subclass that
 * overrides only getBytes also gets working getText, loadBytes and loadText.
 */
#include "kestrune/platform/app/AssetLibrary.h"

namespace platform {

// Assets asks this before it fetches a bitmap, font or text, so a library that overrides only the
// getters still serves none of them there.
bool AssetLibrary::exists(const std::string&, const AssetTypeName&) { return false; }
std::shared_ptr<AudioBuffer> AssetLibrary::getAudioBuffer(const std::string&) { return nullptr; }
std::shared_ptr<ByteArray> AssetLibrary::getBytes(const std::string&) { return nullptr; }
std::shared_ptr<Font> AssetLibrary::getFont(const std::string&) { return nullptr; }
std::shared_ptr<Image> AssetLibrary::getImage(const std::string&) { return nullptr; }
std::optional<std::string> AssetLibrary::getPath(const std::string&) { return std::nullopt; }

std::optional<std::string> AssetLibrary::getText(const std::string& id) {
    auto bytes = getBytes(id);
    if (!bytes) return std::nullopt;
    // The count below is the whole length, so reading has to start at 0. The position belongs to
    // the array itself, so other holders of the same array see it move.
    bytes->position = 0;
    return bytes->readUTFBytes(bytes->get_length());
}

bool AssetLibrary::isLocal(const std::string&, const AssetTypeName&) { return true; }
std::vector<std::string> AssetLibrary::list(const AssetTypeName&) { return {}; }
void AssetLibrary::load(const std::function<void(AssetLibrary&)>& handler) { handler(*this); }

void AssetLibrary::loadAudioBuffer(const std::string& id,
                                   const std::function<void(std::shared_ptr<AudioBuffer>)>& handler) {
    // A missing asset reaches the handler as nullptr; an exception from the getter goes to the
    // caller instead and the handler is not run.
    handler(getAudioBuffer(id));
}
void AssetLibrary::loadBytes(const std::string& id,
                             const std::function<void(std::shared_ptr<ByteArray>)>& handler) {
    handler(getBytes(id));
}
void AssetLibrary::loadFont(const std::string& id,
                            const std::function<void(std::shared_ptr<Font>)>& handler) {
    handler(getFont(id));
}
void AssetLibrary::loadImage(const std::string& id,
                             const std::function<void(std::shared_ptr<Image>)>& handler) {
    handler(getImage(id));
}
void AssetLibrary::loadText(const std::string& id,
                            const std::function<void(std::optional<std::string>)>& handler) {
    handler(getText(id));
}

}  // namespace platform
