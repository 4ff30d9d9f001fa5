#include "engine/utils/Draw.h"

#include <memory>

#include "engine/Kes.h"
#include "platform/display/Sprite.h"

namespace kestrune::utils {

// In HARDWARE mode the shapes are drawn on a sprite of Draw's own on top of the stage; effects
// that place themselves below the top child of the stage rely on it being there.
void Draw::init() {
    if (Kes::renderMode == RenderMode::HARDWARE && Kes::stage)
        Kes::stage->addChild(std::make_shared<platform::Sprite>());
}
void Draw::resetTarget() {}

}  // namespace kestrune::utils
