// What the rasterisers' loops tell whoever walks them, so that drawing and tracing run the
// same loop source (raster/line.cpp, raster/curve.cpp), which itself touches no GL.
//
// A walk is told, in order: setup() once, then for every step start(), run() or decided()
// followed by point() for each point that step draws. Drawing (raster/plot.cpp) hands the
// loops a Walk that sends each point to plotPoint and ignores the rest; tracing
// (raster/trace.cpp) hands them one that gives everything to a TracingWalk, which gathers it
// for a TraceSink (raster/trace.h). Private to raster/.
#pragma once

#include "raster/line.h"
#include "raster/trace.h"

#include <cstdint>

// One decision of a loop: the value it tested, that value after its update, the two pixels
// it chose between and the one it took.
struct Decision {
    int64_t tested, next;
    Point straight, diagonal;
    Point taken;
};

// No step draws more than a circle's eight reflections.
const int MOST_POINTS_A_STEP = 8;
static_assert(sizeof(TraceStep::points) / sizeof(TracePoint) == MOST_POINTS_A_STEP);

// Gathers each step with the points drawn after it, and hands the step on when the next one
// begins or the walk ends (finish). It stops the program, saying why, where a walk breaks
// what a trace promises (one set-up first, points only after a step, at most
// MOST_POINTS_A_STEP of them, the step taken one of its candidates): a trace that went on
// would no longer be the drawing. Out of line (raster/trace.cpp), so the drawing loops carry
// none of it.
struct TracingWalk {
    const TraceSink &sink;
    // The trace carries four times each value; the ellipse's loop carries that already.
    int64_t valueScale = 4;
    bool setUp = false;
    TraceStep step = {};
    bool open = false;
    int64_t nextK = 0;

    // Cold: the loops are laid out for drawing, where no trace is ever told anything.
    [[gnu::cold]] void setup(const TraceSetup &setup);
    [[gnu::cold]] void start(Point at);
    [[gnu::cold]] void run(Point at, int region);
    [[gnu::cold]] void decided(const Decision &decision, int region);
    void add(TracePoint point);
    void finish();
    void begin(StepKind kind, int region, Point at);
};

// What the loops call. Drawing hands each point to plotPoint and ignores the rest; tracing
// gives everything to its TracingWalk. The loops cannot tell which, and a point costs one
// call either way. Handed over by value, so a loop keeps it in registers.
struct Walk {
    TracingWalk *trace; // tracing: where everything goes; drawing: null
    void (*plotInt)(TracingWalk *trace, int x, int y);
    void (*plotFloat)(TracingWalk *trace, float x, int y); // a dashed x-major point

    void setup(const TraceSetup &setup) const {
        if (trace) {
            trace->setup(setup);
        }
    }
    void start(Point at) const {
        if (trace) {
            trace->start(at);
        }
    }
    void run(Point at, int region = NO_REGION) const {
        if (trace) {
            trace->run(at, region);
        }
    }
    void decided(const Decision &decision, int region = NO_REGION) const {
        if (trace) {
            trace->decided(decision, region);
        }
    }
    void point(int x, int y) const { plotInt(trace, x, y); }
    void point(float x, int y) const { plotFloat(trace, x, y); }
};

// The walks themselves, over the arguments of drawLine, drawHorizontalRun, drawVerticalRun,
// drawCircle and drawEllipse.
void walkLine(Walk walk, int x1, int y1, int x2, int y2, PointPlacement placement);
void walkHorizontalRun(Walk walk, int x1, int x2, int y);
void walkVerticalRun(Walk walk, int x, int y1, int y2);
void walkCircle(Walk walk, int xc, int yc, int xr, int yr);
void walkEllipse(Walk walk, int xc, int yc, int xe, int ye);
