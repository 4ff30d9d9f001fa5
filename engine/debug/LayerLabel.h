#pragma once
// The layer list's row of one scene layer: clicking it hides or shows that layer.
#include <cstdint>

#include "kestrune/engine/debug/VisibleLabel.h"

namespace kestrune::debug {

class LayerLabel : public VisibleLabel {
public:
    int32_t layer;

    LayerLabel(int32_t layer, const platform::TextFormat& textFormat);
    int32_t set_count(int32_t value);
    void onClick(platform::Event& event) override;
};

}  // namespace kestrune::debug
