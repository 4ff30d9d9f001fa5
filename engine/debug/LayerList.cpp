/*
 * Sets up the panel's mask and faint background once, then rebuilds the layer rows from scratch on
 * each call of set, while the mask row is made on the first call and later only moved.
 */
#include "kestrune/engine/debug/LayerList.h"

#include <algorithm>
#include <vector>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/debug/Console.h"

namespace kestrune::debug {

LayerList::LayerList(int32_t width, int32_t height) : width_(width), height_(height) {
    // The mask: rows outside the panel are not drawn and cannot be clicked.
    clip = std::make_shared<platform::Sprite>();
    clip->graphics->beginFill(0x000000, 1);
    clip->graphics->drawRect(0, 0, width, height);
    addChild(clip);
    set_mask(clip);
    graphics->beginFill(0x000000, 0.15);
    graphics->drawRect(0, 0, width, height);
    _textFormat = std::make_shared<platform::TextFormat>(consoleFontName(), 16, 0xFFFFFF);
    _labels.clear();
}

void LayerList::set(const std::map<int32_t, int32_t>& layerCounts) {
    for (auto& [layer, row] : _labels) removeChild(row);
    _labels.clear();

    std::vector<int32_t> layers;
    for (const auto& [layer, count] : layerCounts) {
        // A layer with a count of zero or less gets no row.
        if (count > 0) layers.push_back(layer);
    }
    // Ascending, as layerSort orders them (compared directly: a - b overflows for distant layers).
    std::sort(layers.begin(), layers.end());

    auto scene = Kes::get_scene();
    int32_t i = 0;
    for (int32_t layer : layers) {
        auto row = std::make_shared<LayerLabel>(layer, *_textFormat);
        _labels[layer] = row;
        row->set_count(layerCounts.at(layer));
        // A new row starts out as shown, so a layer that is already hidden has to be marked here.
        row->set_display(!scene || scene->layerVisible(layer));
        // Rows are 20 pixels apart from 5 down, so the third sits at 45.
        row->y = i * 20 + 5;
        addChild(row);
        ++i;
    }
    // Kept across refills, so its on or off state survives them.
    if (!_maskLabel) {
        _maskLabel = std::make_shared<MaskLabel>(*_textFormat);
        addChild(_maskLabel);
    }
    _maskLabel->y = int32_t(layers.size()) * 20 + 5;
}

}  // namespace kestrune::debug
