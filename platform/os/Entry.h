#pragma once
// The program's own start-up (app/Entry.cpp), called by the system's entry point in
// platform/os/<system>/entry/ with the command line; its result is the process's exit code.
int programMain(int argc, char** argv);
