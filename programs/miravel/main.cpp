// miravel: thin green lines, drawn once a left press and its release have been seen.

#include "settings.h"

int main(int argc, char **argv) { return runProgram(MIRAVEL, argc, argv); }
