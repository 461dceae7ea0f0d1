// ostrand: thick green lines, drawn at every left-button release.

#include "shell/program.h"

static const ProgramSettings OSTRAND = {
    /* title          */ "Torvenne - OSTRAND - SECTION 3",
    /* window         */ 600,
    300,
    /* position       */ 150,
    150,
    /* clear colour   */ {1, 1, 1, 1},
    /* initial colour */ {1, 0, 0},
    /* point size     */ 10,
    /* gesture        */ onMouseReleaseGesture,
    /* placement      */ PLAIN,
};

int main(int argc, char **argv) { return runProgram(OSTRAND, argc, argv); }
