// miravel: thin green lines, drawn once a left press and its release have been seen.

#include "shell/program.h"

static const ProgramSettings MIRAVEL = {
    /* title          */ "Torvenne - MIRAVEL - SECTION 3",
    /* window         */ 640,
    480,
    /* position       */ 10,
    30,
    /* clear colour   */ {1, 1, 1, 0},
    /* initial colour */ {0, 0, 0},
    /* point size     */ 4,
    /* gesture        */ onMousePairGesture,
    /* placement      */ PLAIN,
};

int main(int argc, char **argv) { return runProgram(MIRAVEL, argc, argv); }
