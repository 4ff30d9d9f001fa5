#pragma once
// The table of named byte blocks compiled into the program. Start-up registers it before any
// class is set up; the blocks are constant data, so a lookup needs nothing initialised at run
// time except the table's span.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct Resource {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

class Resources {
public:
    // Replaces the table (tests install their own).
    static void registerTable(std::span<const Resource> table);
    static std::span<const Resource> table();

    // The bytes of the block with exactly this name; nothing when the table has no such name.
    static std::optional<std::span<const unsigned char>> get(std::string_view name);

    // The error text for a block that get did not find; with no table registered at all it says
    // what start-up step is missing.
    static std::string missingMessage(std::string_view name);
};

}  // namespace platform
