/*
 * Hands the command line to programMain and returns its result.
 */
#include "kestrune/platform/os/Entry.h"

int main(int argc, char** argv) { return programMain(argc, argv); }
