// Feeds arbitrary bytes to the manifest reader as the catalogue does: every input either gives
// records or a std::runtime_error, within bounded time and memory.
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kestrune/app/ManifestReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> path, type;
    try {
        ManifestReader::read(
            std::string_view(reinterpret_cast<const char*>(data), size),
            [](const std::string& id) { return id == "graphics/debug/console_logo.png"; },
            [&](const std::string& id, const std::string& p, const std::string& t) {
                path[id] = p;
                type[id] = t;
            });
    } catch (const std::runtime_error&) {
    }
    return 0;
}
