/*
 * Lays a game's own settings over a fresh default record, so fields it does not set keep their
 * defaults.
 */
#include "kestrune/app/GameConfig.h"

#include "kestrune/app/ApplicationMain.h"

namespace kestrune {

platform::Record GameConfig::record() const {
    platform::Record r = ApplicationMain::makeConfig();
    r.set("background", static_cast<int32_t>(background))
        .set("fps", static_cast<int32_t>(fps))
        .set("fullscreen", fullscreen)
        .set("height", height)
        .set("packageName", packageName)
        .set("resizable", resizable)
        .set("title", title)
        .set("version", version)
        .set("vsync", vsync)
        .set("width", width);
    return r;
}

}  // namespace kestrune
