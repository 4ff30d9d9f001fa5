#pragma once
// The console's panel of layer rows (number, entity count, eye icon) and the "Masks" row,
// refilled from the per-layer entity counts. It owns its rows.
#include <cstdint>
#include <map>
#include <memory>

#include "kestrune/engine/debug/LayerLabel.h"
#include "kestrune/engine/debug/MaskLabel.h"
#include "kestrune/platform/display/Sprite.h"
#include "kestrune/platform/display/TextFormat.h"

namespace kestrune::debug {

class LayerList : public platform::Sprite {
public:
    std::map<int32_t, std::shared_ptr<LayerLabel>> _labels;
    std::shared_ptr<MaskLabel> _maskLabel;
    std::shared_ptr<platform::TextFormat> _textFormat;

    explicit LayerList(int32_t width = 250, int32_t height = 400);
    static int32_t layerSort(int32_t a, int32_t b) { return a - b; }
    void set(const std::map<int32_t, int32_t>& layerCounts);

    // The panel's fixed size; rows beyond it are clipped.
    double get_width() const { return width_; }
    double get_height() const { return height_; }
    // The panel's mask, a child: rows outside it are neither drawn nor hit.
    std::shared_ptr<platform::Sprite> clip;

private:
    int32_t width_;
    int32_t height_;
};

}  // namespace kestrune::debug
