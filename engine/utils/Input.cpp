#include "engine/utils/Input.h"

namespace kestrune::utils {

void Input::enable() {}
void Input::update() {}

}  // namespace kestrune::utils
