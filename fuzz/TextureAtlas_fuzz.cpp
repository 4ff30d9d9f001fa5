// Feeds arbitrary bytes to the texture-atlas reader as the description of a sheet: every input
// either gives an atlas whose regions all draw into the scene's tile batches, or a
// std::runtime_error; never a crash, a sanitizer report or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "HeadlessEngine.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/engine/graphics/atlas/TextureAtlas.h"

using kestrune::graphics::atlas::AtlasData;
using kestrune::graphics::atlas::TextureAtlas;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::HeadlessEngine::start(kestrune::RenderMode::HARDWARE);
    static auto scene = std::make_shared<kestrune::Scene>();
    AtlasData::startScene(*scene);
    const std::string text(reinterpret_cast<const char*>(data), size);
    TextureAtlas::setTextLoader([&text](const std::string&) -> std::optional<std::string> { return text; });
    try {
        auto atlas = TextureAtlas::loadTexturePacker("atlas.xml");
        for (const auto& [name, region] : atlas->_regions) {
            if (atlas->getRegion(name) != region || region->_parent != atlas->_data) std::abort();
            region->draw(3, 4, 0, 2, 0.5, 30);
            region->clip(platform::Rectangle(1, 1, 8, 8))->drawMatrix(0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, true);
        }
        if (AtlasData::active) AtlasData::active->flush();
    } catch (const std::runtime_error&) {
    }
    AtlasData::destroyAll();
    scene->sprite->get_graphics()->clear();
    return 0;
}
