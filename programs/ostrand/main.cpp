// ostrand: thick green lines, drawn at every left-button release.

#include "shell/program.h"

static const ProgramSettings OSTRAND = {
    .title = "Torvenne - OSTRAND - SECTION 3",
    .width = 600,
    .height = 300,
    .x = 150,
    .y = 150,
    .clearColour = {1, 1, 1, 1},
    .initialColour = {1, 0, 0},
    .pointSize = 10,
    .onMouse = onMouseReleaseGesture,
    .placement = PLAIN,
};

int main(int argc, char **argv) { return runProgram(OSTRAND, argc, argv); }
