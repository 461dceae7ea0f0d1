// The three programs by name with their settings, for whatever reads all of them: the
// build's table writer and the benchmarks.
#pragma once

#include "kelvash/settings.h"
#include "miravel/settings.h"
#include "ostrand/settings.h"

struct ProgramTableRow {
    const char *name;
    const ProgramSettings &settings;
};

const ProgramTableRow PROGRAM_TABLE[] = {
    {"miravel", MIRAVEL},
    {"ostrand", OSTRAND},
    {"kelvash", KELVASH},
};
