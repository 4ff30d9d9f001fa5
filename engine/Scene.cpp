#include "engine/Scene.h"

namespace kestrune {

Scene::Scene() : camera(std::make_shared<platform::Point>()), sprite(std::make_shared<platform::Sprite>()) {}

}  // namespace kestrune
