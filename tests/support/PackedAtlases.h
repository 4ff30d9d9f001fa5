#pragma once
// The atlases that a real texture packer made (free-tex-packer-core, in its XML and Starling
// flavours, with trimming, rotation, padding and extrusion: tools/atlas/make-fixtures.sh), their
// source pictures, and a scene that shows every sprite under a set of transforms.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "kestrune/engine/Scene.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/image/PngCodec.h"

namespace testing_support::packed {

inline std::string fixtureText(const std::string& name) {
    const char* source = std::getenv("KESTRUNE_SOURCE");
    if (!source) throw std::runtime_error("KESTRUNE_SOURCE is not set");
    std::ifstream in(std::string(source) + "/tests/engine/graphics/atlas/files/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("no fixture " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::shared_ptr<platform::BitmapData> fixturePicture(const std::string& name) {
    const std::string bytes = fixtureText(name);
    return platform::PngCodec::decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The sprites of both sheets: "post" is trimmed and stored rotated, "wide" trimmed.
inline const char* const kSprites[] = {"tall", "wide", "bar", "post", "tile"};
inline const char* const kFlavours[] = {"xml", "starling"};

struct Transform {
    const char* name;
    double angle, scaleX, scaleY;
    bool flipped;
};
// Right angles and whole scales, so that nearest sampling picks the same pixels on every path.
inline const Transform kTransforms[] = {
    {"plain", 0, 1, 1, false},
    {"turned", 90, 1, 1, false},
    {"mirrored and stretched", 0, 2, 1, true},
    {"mirrored, stretched and turned", -90, 2, 1, true},
};

using SpriteSource = std::function<kestrune::graphics::ImageType(const std::string& sprite)>;

// Every sprite under every transform as an image made by source, each centred on its own cell
// of an 80-pixel grid (8 cells a row), handed to place with the cell's centre.
inline void forEverySprite(
    const SpriteSource& source,
    const std::function<void(const std::shared_ptr<kestrune::graphics::Image>&, double x, double y)>& place) {
    int cell = 0;
    for (const char* sprite : kSprites) {
        for (const Transform& t : kTransforms) {
            auto image = std::make_shared<kestrune::graphics::Image>(source(sprite));
            image->centerOrigin();
            image->angle = t.angle;
            image->scaleX = t.scaleX;
            image->scaleY = t.scaleY;
            image->set_flipped(t.flipped);
            image->smooth = false;
            place(image, 40 + cell % 8 * 80, 40 + cell / 8 * 80);
            ++cell;
        }
    }
}

inline void addEverySprite(kestrune::Scene& scene, const SpriteSource& source) {
    forEverySprite(source, [&](const auto& image, double x, double y) { scene.addGraphic(image, 0, x, y); });
    scene.updateLists();
}

}  // namespace testing_support::packed
