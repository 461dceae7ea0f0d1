// kelvash: thick green lines at every left-button release, slanted ones spread into dashes.

#include "shell/program.h"

static const ProgramSettings KELVASH = {
    .title = "Torvenne - KELVASH - SECTION 3",
    .width = 600,
    .height = 300,
    .x = 150,
    .y = 150,
    .clearColour = {1, 1, 1, 1},
    .initialColour = {1, 0, 0},
    .pointSize = 10,
    .onMouse = onMouseReleaseGesture,
    .placement = DASHED,
};

int main(int argc, char **argv) { return runProgram(KELVASH, argc, argv); }
