// A windowed program's entry point. The C run time has split the command line into __argc and
// __argv already (in the system's code page), as it does for main.
#include <windows.h>

#include <cstdlib>

#include "kestrune/platform/os/Entry.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return programMain(__argc, __argv); }
