/*
 * Holds the shared planet material, null until initStatics makes it.
 */
#include "game/Global.h"

std::shared_ptr<const physics::Material> Global::mat_planet;

void Global::initStatics() { mat_planet = std::make_shared<const physics::Material>(0, 1, 2, 20, 1); }
