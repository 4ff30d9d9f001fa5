#pragma once
// The window and loop a game starts with, for kestrune::run: what differs from one game to the
// next in the start-up's configuration record.
#include <cstdint>
#include <optional>
#include <string>

#include "kestrune/engine/RenderMode.h"
#include "kestrune/platform/runtime/Record.h"

namespace kestrune {

struct GameConfig {
    std::string title = "Kestrune";  // the window's title
    int32_t width = 640;             // the window's size in pixels
    int32_t height = 480;
    double fps = 60;                       // frames (or, with fixed, steps) a second
    uint32_t background = 0x333333;        // the stage colour, 0xRRGGBB
    bool fixed = false;                    // a fixed time step instead of one step per frame
    std::optional<RenderMode> renderMode;  // empty: HARDWARE
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    std::string packageName = "com.kestrune.game";
    std::string version = "1.0.0";

    // The start-up's configuration record: every field of the default record, with these values.
    platform::Record record() const;
};

}  // namespace kestrune
