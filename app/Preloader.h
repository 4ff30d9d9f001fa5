#pragma once
// The engine's start-up preloader: the engine logo, cut into five tiles (two turning gears and
// a pulsing building), above a thin progress line that grows from its middle.
#include <array>
#include <memory>

#include "kestrune/app/NMEPreloader.h"
#include "kestrune/platform/display/Tilesheet.h"
#include "kestrune/platform/events/Event.h"

namespace kestrune {

class Preloader : public NMEPreloader {
public:
    Preloader();

    double scaleIncrement = 0.002;  // change of the building's scale per frame
    std::shared_ptr<platform::Tilesheet> tiles;
    // Five tiles of (x, y, tile index, scale, rotation in radians), relative to outline.
    std::array<double, 25> tileData{0, 0,  0,   1,   0, 80, 190, 3, 1,   20, 190, 185, 4,
                                    1, 40, 187, 260, 2, 1,  0,   0, 260, 1,  1,   0};

    virtual void onEnterFrame(platform::Event* event);
};

}  // namespace kestrune
