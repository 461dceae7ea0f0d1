// kelvash: thick green lines at every left-button release, slanted ones spread into dashes.

#include "settings.h"

int main(int argc, char **argv) { return runProgram(KELVASH, argc, argv); }
