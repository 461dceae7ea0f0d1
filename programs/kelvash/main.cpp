// kelvash: thick green lines at every left-button release, slanted ones spread into dashes.

#include "shell/program.h"

static const ProgramSettings KELVASH = {
    /* title          */ "Torvenne - KELVASH - SECTION 3",
    /* window         */ 600,
    300,
    /* position       */ 150,
    150,
    /* clear colour   */ {1, 1, 1, 1},
    /* initial colour */ {1, 0, 0},
    /* point size     */ 10,
    /* gesture        */ onMouseReleaseGesture,
    /* placement      */ DASHED,
};

int main(int argc, char **argv) { return runProgram(KELVASH, argc, argv); }
