// Gravelorn's start-up, called by the system's entry point (platform/os/<system>/entry): the
// engine's start-up with the default configuration record, and the game's classes (its "Main")
// registered after the engine's. The program tests' subjects reuse it with a registerGameClasses
// of their own.
#include "kestrune/platform/os/Entry.h"

#include "game/GameClasses.h"
#include "kestrune/app/Run.h"

int programMain(int argc, char** argv) { return kestrune::runProgram(argc, argv, &registerGameClasses); }
