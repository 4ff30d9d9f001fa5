#pragma once
// The display kit's asset functions over the registered asset libraries. An id is served by
// the library "default" unless it starts with the name of another registered library and ":".
// Each function asks the library whether the id exists with the wanted type before getting it.
#include <memory>
#include <optional>
#include <string>

#include "kestrune/platform/app/AssetLibrary.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/text/Font.h"

namespace platform {

class Assets {
public:
    // Once per process: creates the class registered as "DefaultAssetLibrary" and registers it
    // as the library "default".
    static void initialize();

    // Registers a library under a name and routes its events to the registry.
    static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
    [[nodiscard]] static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);

    static bool exists(const std::string& id, const AssetTypeName& type = std::nullopt);
    // The image as a bitmap; null when the id is not an image or its file is missing. An asset
    // that is there but does not decode raises DecodeError, "Image asset could not be decoded:
    // "id" (reason)", and so do getFont and getText ("Font ...", "Text ..."). With useCache the
    // bitmap is kept and handed out again until a library reports "change".
    [[nodiscard]] static std::shared_ptr<BitmapData> getBitmapData(const std::string& id,
                                                                   bool useCache = true);
    // The font, named as the font registry knows its asset (its face's family name otherwise).
    [[nodiscard]] static std::shared_ptr<Font> getFont(const std::string& id);
    [[nodiscard]] static std::optional<std::string> getText(const std::string& id);

    // Forgets every library, the cache and the initialisation (tests only).
    static void reset();
};

}  // namespace platform
