#pragma once
// The engine's version record: its name, licence, keywords, description, contributors, release
// note, version, web address, optional install package and dependencies. Statics only, set by
// initStatics and read by name through the class registry.
#include <string>
#include <vector>

#include "kestrune/platform/runtime/Record.h"

namespace kestrune::utils {

class MorvexInfo {
public:
    static std::string name;
    static std::string license;
    static std::vector<std::string> tags;
    static std::string description;
    static std::vector<std::string> contributors;
    static std::string releasenote;
    static std::string version;
    static std::string url;
    static platform::Record install;       // optional platform package -> ""
    static platform::Record dependencies;  // "openfl" and "lime" -> ""

    static void initStatics();
};

}  // namespace kestrune::utils
