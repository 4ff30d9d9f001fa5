#include "kestrune/engine/graphics/atlas/TextureAtlas.h"

#include <cstdlib>
#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/platform/app/Assets.h"

namespace kestrune::graphics::atlas {

namespace {

// The function-local static is built on first use, so a loader can be installed even while other
// globals are still being initialised.
TextureAtlas::TextLoader& textLoader() {
    static TextureAtlas::TextLoader loader;
    return loader;
}

std::optional<std::string> loadText(const std::string& id) {
    if (auto& load = textLoader()) return load(id);
    return platform::Assets::getText(id);
}

// A sign and leading decimal digits; anything else (and an absent attribute) reads as 0.
double integerOf(const pugi::xml_attribute& a) {
    if (!a) return 0;
    const char* s = a.value();
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    if (end == s) return 0;
    // strtoll saturates on overflow, so the clamp sees the right sign however long the digits are:
    // "9999999999" becomes 2147483647, while "12.7" stops at the point and gives 12.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    return static_cast<double>(v);
}

// What packers write about a trimmed picture: its untrimmed size and where the stored part's
// upright top-left lies in it, as oX, oY, oW, oH (the XML flavour) or as frameX, frameY (that
// offset negated), frameWidth, frameHeight (the Starling flavour). None, or a size that holds
// no pixels, leaves the region untrimmed.
std::optional<AtlasRegion::Trim> trimOf(const pugi::xml_node& e) {
    AtlasRegion::Trim t;
    if (e.attribute("oW") || e.attribute("oH")) {
        t = {integerOf(e.attribute("oX")), integerOf(e.attribute("oY")), integerOf(e.attribute("oW")),
             integerOf(e.attribute("oH"))};
    } else if (e.attribute("frameWidth") || e.attribute("frameHeight")) {
        t = {-integerOf(e.attribute("frameX")), -integerOf(e.attribute("frameY")),
             integerOf(e.attribute("frameWidth")), integerOf(e.attribute("frameHeight"))};
    } else {
        return std::nullopt;
    }
    if (!(t.width > 0 && t.height > 0)) return std::nullopt;
    return t;
}

}  // namespace

void TextureAtlas::setTextLoader(TextLoader loader) { textLoader() = std::move(loader); }

std::shared_ptr<AtlasRegion> TextureAtlas::getRegion(const std::string& name) const {
    auto it = _regions.find(name);
    if (it == _regions.end()) throw std::out_of_range("Region has not been defined yet \"" + name + "\".");
    return it->second;
}

std::shared_ptr<AtlasRegion> TextureAtlas::defineRegion(const std::string& name,
                                                        const platform::Rectangle& rect,
                                                        const platform::Point* center) {
    (void)center;
    auto region = std::make_shared<AtlasRegion>(_data, rect.clone());
    // Whoever still holds an earlier region of this name keeps that object; later lookups get the
    // new one.
    _regions[name] = region;
    return region;
}

std::shared_ptr<TextureAtlas> TextureAtlas::loadTexturePacker(const std::string& file) {
    std::optional<std::string> text = loadText(file);
    if (!text) throw std::runtime_error("Texture atlas description not found: \"" + file + "\"");
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text->data(), text->size());
    if (!parsed) {
        throw std::runtime_error("Malformed texture atlas description \"" + file +
                                 "\": " + parsed.description());
    }
    pugi::xml_node root = document.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) throw std::runtime_error("Texture atlas description \"" + file + "\" has no root element");
    pugi::xml_attribute imagePath = root.attribute("imagePath");
    if (!imagePath) throw std::runtime_error("Texture atlas description \"" + file + "\" names no imagePath");
    std::shared_ptr<AtlasData> sheet = AtlasData::getAtlasDataByName(imagePath.value(), true);
    if (!sheet)
        throw std::runtime_error("Texture atlas image not found: \"" + std::string(imagePath.value()) + "\"");

    auto atlas = std::make_shared<TextureAtlas>(sheet);
    // An element without a size takes the one before it; the first such element starts at 0 x 0.
    platform::Rectangle rect;
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        rect.x = integerOf(e.attribute("x"));
        rect.y = integerOf(e.attribute("y"));
        if (auto w = e.attribute("w")) {
            rect.width = integerOf(w);
        } else if (auto width = e.attribute("width")) {
            rect.width = integerOf(width);
        }
        if (auto h = e.attribute("h")) {
            rect.height = integerOf(h);
        } else if (auto height = e.attribute("height")) {
            rect.height = integerOf(height);
        }
        pugi::xml_attribute name = e.attribute("n");
        if (!name) name = e.attribute("name");
        if (!name) throw std::runtime_error("Unable to find the region's name.");
        pugi::xml_attribute r = e.attribute("r");
        const bool turned = r && std::string(r.value()) == "y";
        // The XML flavour of the packers (its sprites carry a pivot, pX and pY) gives a rotated
        // sprite's upright size in w and h; its rectangle in the sheet is h wide and w high.
        const bool uprightSize =
            turned && (e.attribute("pX") || e.attribute("pY")) && e.attribute("w") && e.attribute("h");
        platform::Rectangle stored = rect;
        if (uprightSize) std::swap(stored.width, stored.height);
        auto region = atlas->defineRegion(name.value(), stored);
        // The Starling flavour marks the same turn with rotated="true"; its width and height are
        // already the rectangle in the sheet.
        if (turned || std::string(e.attribute("rotated").value()) == "true") region->rotated = true;
        region->trim = trimOf(e);
    }
    return atlas;
}

}  // namespace kestrune::graphics::atlas
