#pragma once
// Atlas descriptions from a map of texts by asset name, in place of the asset catalogue.
#include <map>
#include <optional>
#include <string>

#include "kestrune/engine/graphics/atlas/TextureAtlas.h"

namespace testing_support {

// The loader reads the map when a description is loaded, so texts added later are found.
inline kestrune::graphics::atlas::TextureAtlas::TextLoader textsFrom(
    const std::map<std::string, std::string>& texts) {
    return [&texts](const std::string& id) -> std::optional<std::string> {
        auto it = texts.find(id);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace testing_support
