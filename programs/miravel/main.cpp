// miravel: thin green lines, drawn once a left press and its release have been seen.

#include "shell/program.h"

static const ProgramSettings MIRAVEL = {
    .title = "Torvenne - MIRAVEL - SECTION 3",
    .width = 640,
    .height = 480,
    .x = 10,
    .y = 30,
    .clearColour = {1, 1, 1, 0},
    .initialColour = {0, 0, 0},
    .pointSize = 4,
    .onMouse = onMousePairGesture,
    .placement = PLAIN,
};

int main(int argc, char **argv) {
    // No press seen yet, so a release before the first press only wipes.
    eventCount = 0;
    return runProgram(MIRAVEL, argc, argv);
}
