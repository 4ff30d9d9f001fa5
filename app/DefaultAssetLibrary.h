#pragma once
// The program's asset catalogue, the library "default": the engine's embedded assets (made by
// their asset classes) and the files that the run-time "manifest" lists (read by path). With
// "-livereload" it polls the manifest's modification time and reads it again when it is newer.
// Owns its maps and its polling timer.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestrune/platform/app/AssetLibrary.h"
#include "kestrune/platform/app/Timer.h"

class DefaultAssetLibrary : public platform::AssetLibrary {
public:
    // An embedded asset's class, as its constructor without arguments.
    using AssetClass = std::shared_ptr<platform::Object> (*)();

    static constexpr int64_t kPollMs = 2000;
    static constexpr std::size_t kMaxManifestBytes = std::size_t(1) << 20;

    std::map<std::string, AssetClass> className;
    std::map<std::string, std::string> path;
    std::map<std::string, std::string> type;
    double lastModified = 0;
    std::shared_ptr<platform::Timer> timer;

    DefaultAssetLibrary();
    ~DefaultAssetLibrary() override;
    DefaultAssetLibrary(const DefaultAssetLibrary&) = delete;
    DefaultAssetLibrary& operator=(const DefaultAssetLibrary&) = delete;

    bool exists(const std::string& id, const platform::AssetTypeName& type) override;
    // Decoded anew on every call; a file that cannot be decoded throws std::runtime_error.
    std::shared_ptr<platform::AudioBuffer> getAudioBuffer(const std::string& id) override;
    std::shared_ptr<platform::ByteArray> getBytes(const std::string& id) override;
    std::shared_ptr<platform::Font> getFont(const std::string& id) override;
    std::shared_ptr<platform::Image> getImage(const std::string& id) override;
    std::optional<std::string> getPath(const std::string& id) override;
    bool isLocal(const std::string& id, const platform::AssetTypeName& type) override;
    std::vector<std::string> list(const platform::AssetTypeName& type) override;

    // (Re)reads "manifest" into path and type, and registers the fonts it lists with the font
    // registry under their family names (a font that cannot be loaded is left out with a trace
    // line naming it). The manifest is the one in the working directory, or when the working
    // directory has none, the one beside the executable, whose relative paths are then read from
    // the executable's folder too (a game started as build/game/mygame from elsewhere).
    virtual void loadManifest();

    // The manifest file that loadManifest reads, and the folder that its relative paths are
    // resolved against ("" for the working directory).
    const std::string& manifestFile() const { return manifestFile_; }
    const std::string& manifestFolder() const { return manifestFolder_; }

    // The modification time of a file in milliseconds since the epoch; 0 when it is missing.
    static double modificationTime(const std::string& file);

private:
    void checkManifest();
    void registerFonts(const std::vector<std::string>& ids);

    std::string manifestFile_ = "manifest";
    std::string manifestFolder_;
    std::string manifestPath_;  // absolute, fixed when live reload starts
};
