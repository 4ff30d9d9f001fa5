/*
 * Stores the engine's descriptive fields and fills them in one call; before initStatics runs, the
 * texts and lists here are empty, so readers must come after it.
 */
#include "kestrune/engine/utils/MorvexInfo.h"

namespace kestrune::utils {

std::string MorvexInfo::name;
std::string MorvexInfo::license;
std::vector<std::string> MorvexInfo::tags;
std::string MorvexInfo::description;
std::vector<std::string> MorvexInfo::contributors;
std::string MorvexInfo::releasenote;
std::string MorvexInfo::version;
std::string MorvexInfo::url;
platform::Record MorvexInfo::install;
platform::Record MorvexInfo::dependencies;

void MorvexInfo::initStatics() {
    name = "Kestrune";
    license = "MIT";
    tags = {"game", "engine", "2d", "cross-platform"};
    description = "A 2D game engine with a software and a hardware render path.";
    contributors = {"Kestrune developers", "Gravelorn developers"};
    releasenote = "See CHANGELOG";
    version = "2.5.3";
    url = "https://kestrune.example.org";
    // Both records are built from new ones, so calling this again replaces the old entries instead
    // of adding to them.
    install = platform::Record().set("kestrune-native", std::string());
    dependencies = platform::Record().set("openfl", std::string()).set("lime", std::string());
}

}  // namespace kestrune::utils
