#pragma once

namespace kestrune {

// Registers the engine's classes under their dotted names, with their static initialisers.
void registerEngineClasses();

}  // namespace kestrune
