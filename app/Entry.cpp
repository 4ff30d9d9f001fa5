// Gravelorn's process entry: the start-up with the default configuration record, and the game's
// classes (its "Main") registered after the engine's. The program tests' subjects reuse it with
// a registerGameClasses of their own.
#include "app/Run.h"
#include "game/GameClasses.h"

int main(int argc, char** argv) { return kestrune::runProgram(argc, argv, &registerGameClasses); }
