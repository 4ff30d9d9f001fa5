#pragma once
// Base of an asset library that the Assets registry serves ids from. The default operations
// hold nothing; a library overrides what it can deliver. Loads complete at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrune/platform/image/Image.h"
#include "kestrune/platform/runtime/ByteArray.h"
#include "kestrune/platform/runtime/Object.h"
#include "kestrune/platform/text/Font.h"

namespace platform {

class AudioBuffer;  // platform/audio: the library that decodes sounds

namespace AssetType {
inline constexpr const char* BINARY = "BINARY";
inline constexpr const char* FONT = "FONT";
inline constexpr const char* IMAGE = "IMAGE";
inline constexpr const char* MUSIC = "MUSIC";
inline constexpr const char* SOUND = "SOUND";
inline constexpr const char* TEXT = "TEXT";
}  // namespace AssetType

// An asset type, or none ("any type").
using AssetTypeName = std::optional<std::string>;

class AssetLibrary : public Object {
public:
    ~AssetLibrary() override = default;

    // Set by the asset system; called with the library and an event name such as "change".
    std::function<void(AssetLibrary&, const std::string&)> eventCallback;

    virtual bool exists(const std::string& id, const AssetTypeName& type);
    virtual std::shared_ptr<AudioBuffer> getAudioBuffer(const std::string& id);
    virtual std::shared_ptr<ByteArray> getBytes(const std::string& id);
    virtual std::shared_ptr<Font> getFont(const std::string& id);
    virtual std::shared_ptr<Image> getImage(const std::string& id);
    virtual std::optional<std::string> getPath(const std::string& id);
    // The bytes of getBytes as text over their whole length; none when there are no bytes.
    virtual std::optional<std::string> getText(const std::string& id);
    virtual bool isLocal(const std::string& id, const AssetTypeName& type);
    virtual std::vector<std::string> list(const AssetTypeName& type);
    virtual void load(const std::function<void(AssetLibrary&)>& handler);
    virtual void loadAudioBuffer(const std::string& id,
                                 const std::function<void(std::shared_ptr<AudioBuffer>)>& handler);
    virtual void loadBytes(const std::string& id,
                           const std::function<void(std::shared_ptr<ByteArray>)>& handler);
    virtual void loadFont(const std::string& id, const std::function<void(std::shared_ptr<Font>)>& handler);
    virtual void loadImage(const std::string& id, const std::function<void(std::shared_ptr<Image>)>& handler);
    virtual void loadText(const std::string& id,
                          const std::function<void(std::optional<std::string>)>& handler);
};

}  // namespace platform
