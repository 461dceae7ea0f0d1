// The loop a trace follows, as the textbook's short pseudocode, and for each step the line
// that decides it and the loop's variables at their values: what the page's loop panel shows
// beside the steps, so the table connects to the program a learner writes next.
//
// Contract
//   pseudocode(setup) gives the loop for the case's path, one line each, in UTF-8 (U+2212 for
//   minus, "·" for a product), with its depth of indentation (0 at the top): the general
//   line (x- or y-major, with the case's own step directions, x = x + 1 or x = x − 1), a row
//   or column run, the midpoint circle, the midpoint ellipse (region 1, region 2, the closing
//   run). Its lines are the loops of raster/line.cpp and raster/curve.cpp as the textbook
//   writes them: p itself (not four times it), p ≥ 0 goes diagonal (line and circle), p < 0
//   keeps y in the ellipse's region 1 and p > 0 keeps x in its region 2. No lines for
//   PATH_NOTHING. ddaPseudocode(setup) gives the DDA's loop (raster/dda.h).
//
//   pseudocodeStep(setup, step) says which line decides the step (PseudocodeStep::line, an
//   index into pseudocode(setup)): for a decided step the branch it took ("if p < 0:" or
//   "else:"), for the start the first plot, for a run point its loop's test. `watched` are
//   the loop's variables at that step, each a name and its value as text: x and y where the
//   step went (a curve's relative to the centre), p as tested, the next p after the update,
//   and the increments the branches add, at their values for this step (px and py too for
//   the ellipse). The start shows p's first value. ddaPseudocodeStep(setup, step) does the same for
//   a DDA point: the plot line, k,
//   x and y exactly (whole or a fraction), the increments and the pixel drawn.
#pragma once

#include "raster/dda.h"
#include "raster/trace.h"

#include <string>
#include <vector>

struct PseudocodeLine {
    int depth; // of indentation
    std::string text;
};

struct WatchedValue {
    std::string name, value;
};

struct PseudocodeStep {
    int line = -1; // the deciding line; -1 for none
    std::vector<WatchedValue> watched;
};

// The panel's heading for the case's loop: "The loop: Bresenham's line", ...
std::string pseudocodeTitle(const TraceSetup &setup);
std::vector<PseudocodeLine> pseudocode(const TraceSetup &setup);
PseudocodeStep pseudocodeStep(const TraceSetup &setup, const TraceStep &step);

// The same under a convention a course may teach, by its identifier (the rules' ids): the
// line's "tie-straight" (p = 0 goes straight: if p ≤ 0) and "halves" (p unscaled, p0 = dy −
// dx/2, then + dy or + dy − dx), the circle's "five-quarters-minus-r" (p0 = 5/4 − r) and
// "three-minus-2r" (d0 = 3 − 2r, then + 4·x + 6 or + 4·(x − y) + 10 with the x and y before
// the step, as the classic loop writes it). `step` is that convention's own step (its values
// as the convention's table shows them). "own", an unknown identifier and one for another
// shape give the programs' loop.
std::vector<PseudocodeLine> pseudocode(const TraceSetup &setup, const std::string &convention);
PseudocodeStep pseudocodeStep(const TraceSetup &setup, const TraceStep &step,
                              const std::string &convention);

std::vector<PseudocodeLine> ddaPseudocode(const TraceSetup &setup);
PseudocodeStep ddaPseudocodeStep(const TraceSetup &setup, const DdaStep &step);
