#pragma once
// Hands out regions of one texture sheet. For now only the smoothing shared by every tile that
// gives none of its own; the screen reads and writes it in HARDWARE mode.

namespace kestrune::graphics::atlas {

class Atlas {
public:
    static inline bool smooth = false;
};

}  // namespace kestrune::graphics::atlas
