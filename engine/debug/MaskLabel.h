#pragma once
// The layer list's "Masks" row: switches the drawing of entity masks in the console.
#include "kestrune/engine/debug/VisibleLabel.h"

namespace kestrune::debug {

class MaskLabel : public VisibleLabel {
public:
    explicit MaskLabel(const platform::TextFormat& textFormat);
    void onClick(platform::Event& event) override;
};

}  // namespace kestrune::debug
