#pragma once

namespace kestrune {

// BUFFER: software blitting into the screen's double-buffered bitmap; HARDWARE: batched tiles.
enum class RenderMode { BUFFER = 0, HARDWARE = 1 };

}  // namespace kestrune
