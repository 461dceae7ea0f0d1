// Checks of the rasterisers' traces: a trace's points must be the points drawn, in their order,
// and each decision must carry the exact textbook value, evaluated here afresh from the
// positions in 128-bit integers, with the candidate and the rule that value picks. Shared by
// the tables, the sweeps and the random runs over the X11 range.
#pragma once

#include "curve_checks.h"
#include "gl_double.h"
#include "line_properties.h"
#include "raster/trace.h"
#include "raster/wide.h"

#include <ostream>
#include <string>
#include <vector>

// The decimal digits of a 128-bit value, for a fault's message: the library writes none.
std::string text(Int128 v);

struct Trace {
    std::vector<TraceSetup> setups; // exactly one in a sound trace
    std::vector<TraceStep> steps;
};

Trace traced(const Segment &s, PointPlacement placement);
Trace traced(const Curve &c);

// A case as the step model's tables write it: the shape and its drawing function's arguments.
enum StepShape { LINE, DASHED_LINE, CIRCLE_CASE, ELLIPSE_CASE };

struct StepCase {
    StepShape shape;
    int a, b, c, d;
};

void PrintTo(const StepCase &c, std::ostream *os);

Trace traceOf(const StepCase &c);

// The points of the steps, one after the other, as GL would get them.
std::vector<Vertex> pointsOf(const Trace &trace);

// The first place where the trace of s (or c) breaks from what drawLine (or the curve)
// draws, `drawn`, or from the textbook's decisions, or "". It walks the trace as it is made
// and keeps no step, so it serves curves of hundreds of thousands of points.
std::string traceFault(const Segment &s, PointPlacement placement,
                       const std::vector<Vertex> &drawn);
std::string traceFault(const Curve &c, const std::vector<Vertex> &drawn);
