#include "engine/utils/Draw.h"

namespace kestrune::utils {

void Draw::init() {}
void Draw::resetTarget() {}

}  // namespace kestrune::utils
