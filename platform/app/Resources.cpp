/*
 * Finds embedded byte blocks by exact name in a registered table. Only a span is kept, so the
 * table must outlive its use here; the search is linear, and the first of two equal names wins.
 */
#include "kestrune/platform/app/Resources.h"

namespace platform {

namespace {
// Initialised at compile time, so no later start-up step can wipe a table registered by another
// file's static initialiser.
constinit std::span<const Resource> registered{};
}

void Resources::registerTable(std::span<const Resource> table) { registered = table; }

std::span<const Resource> Resources::table() { return registered; }

std::optional<std::span<const unsigned char>> Resources::get(std::string_view name) {
    for (const Resource& r : registered) {
        // An entry with a null name is skipped, as a string_view cannot be compared with a null
        // pointer.
        if (r.name && name == r.name) return std::span<const unsigned char>(r.data, r.size);
    }
    return std::nullopt;
}

std::string Resources::missingMessage(std::string_view name) {
    std::string message = "No embedded resource \"" + std::string(name) + "\"";
    if (registered.empty()) {
        message +=
            " (no resource table is registered: call registerEmbeddedResources() before the classes are "
            "set up, or start the game with kestrune::run)";
    }
    return message;
}

}  // namespace platform
