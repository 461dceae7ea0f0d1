// torvenne-steps dda and compare: the DDA's table (steps/dda_table.h) and its comparison
// with Bresenham's loop (steps/step_compare.h), in a terminal.
//
// Contract
//   isDdaCommand(word) says whether the command's first word is dda or compare.
//   runDdaCommand(argc, argv, out, err) takes the arguments from that word on:
//     dda X1 Y1 X2 Y2 [--float exact|double|single] [--round half-up|half-even|half-away|
//     truncate] [--csv] | compare X1 Y1 X2 Y2 [the same options]
//   Defaults: exact, half-up. Values are checked as the line's are (integers in the X11
//   coordinate range); on bad input it writes "torvenne-steps: " and one line saying what
//   was wrong, then the usage, to `err` and returns 2. --help or -h anywhere prints the
//   command's usage (STEPS_USAGE) to `out`, and --version the version, as for the others.
//   dda prints a row per point: aligned columns under the headings (numbers right-aligned,
//   two spaces apart), or with --csv a header line and comma-separated rows. CSV is written
//   as the trace is made; the aligned table keeps its rows' cells (some 80 bytes a point)
//   until their widths are known.
//   compare prints a row per pixel where the two loops differ (k, x, y, held, dda px, dda py,
//   bresenham px, bresenham py, p, why), then, unless --csv, a blank line, each row's
//   sentence, the count line and the reversal's line. With --csv only the rows.
//   Returns 1 after a write error (saying so on `err`, unless the reader went away), else 0.
#pragma once

#include <cstdio>

bool isDdaCommand(const char *word);
int runDdaCommand(int argc, const char *const *argv, std::FILE *out, std::FILE *err);
