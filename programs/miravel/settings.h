// miravel's settings: its window, render state, gesture and point placement. main.cpp runs
// the program with them; the build's table of settings (programs.tsv) is written from them.
#pragma once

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
