#pragma once
// The CPU drawing of a recorded tile batch: each tile's source rectangle drawn through the
// affine map that its corners define, its colour and alpha multiplying the texel, with the
// batch's blend and filtering.
#include "kestrune/platform/display/BitmapData.h"
#include "kestrune/platform/display/TileBatch.h"
#include "kestrune/platform/geom/Matrix.h"
#include "kestrune/platform/pixels/ImageDraw.h"

namespace platform {

BlendMode blendModeOf(TileBlend blend);

// world maps the batch's vertex positions to target pixels. compose's colour transform applies
// after each tile's colour; its blend is used for tiles whose own blend is normal.
void drawTileBatch(BitmapData& target, const TileBatch& batch, const Matrix& world, const Compose& compose);

}  // namespace platform
