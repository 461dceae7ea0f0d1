// ostrand's settings: its window, render state, gesture and point placement. main.cpp runs
// the program with them; the build's table of settings (programs.tsv) is written from them.
#pragma once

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
