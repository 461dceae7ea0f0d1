// ostrand: thick green lines, drawn at every left-button release.

#include "settings.h"

int main(int argc, char **argv) { return runProgram(OSTRAND, argc, argv); }
