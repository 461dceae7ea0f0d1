// What the rasterisers' loops tell whoever walks them, so that drawing and tracing run the
// same loop source (raster/line.cpp, raster/curve.cpp), which itself touches no GL.
//
// A walk is told, in order: setup() once, then for every step start(), run() or decided()
// followed by point() for each point that step draws. Drawing (raster/draw.cpp) hands the
// loops a Walk that sends each point to plotPoint and ignores the rest; tracing hands them
// one that gives everything to a TracingWalk, which gathers it for a TraceSink
// (raster/trace.h). Private to raster/.
#pragma once

#include "raster/line.h"
#include "raster/trace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// One decision of a loop: the value it tested, that value after its update, the two pixels
// it chose between and the one it took.
struct Decision {
    int64_t tested, next;
    Point straight, diagonal;
    Point taken;
};

static inline bool samePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Stops the program where a walk breaks what its trace promises: a trace that went on would
// no longer be the drawing.
static inline void require(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "trace: %s\n", what);
        std::abort();
    }
}

// No step draws more than a circle's eight reflections.
const int MOST_POINTS_A_STEP = 8;
static_assert(sizeof(TraceStep::points) / sizeof(TracePoint) == MOST_POINTS_A_STEP);

// Gathers each step with the points drawn after it, and hands the step on when the next one
// begins or the walk ends (finish).
struct TracingWalk {
    const TraceSink &sink;
    // The trace carries four times each value; the ellipse's loop carries that already.
    int64_t valueScale = 4;
    bool setUp = false;
    TraceStep step = {};
    bool open = false;
    int64_t nextK = 0;

    void setup(const TraceSetup &setup) {
        require(!setUp, "a second set-up");
        setUp = true;
        valueScale = setup.walk == WALK_ELLIPSE ? 1 : 4;
        sink.onSetup(sink.context, setup);
    }

    void start(Point at) { begin(STEP_START, NO_REGION, at); }

    void run(Point at, int region) { begin(STEP_RUN, region, at); }

    // The kind is read off where the step went, so it is the step the loop really took.
    void decided(const Decision &decision, int region) {
        const bool diagonal = samePoint(decision.taken, decision.diagonal);
        require(diagonal || samePoint(decision.taken, decision.straight),
                "a decision that took neither candidate");
        begin(diagonal ? STEP_DIAGONAL : STEP_STRAIGHT, region, decision.taken);
        step.value4 = valueScale * decision.tested;
        step.next4 = valueScale * decision.next;
        step.straight = decision.straight;
        step.diagonal = decision.diagonal;
    }

    void add(TracePoint point) {
        require(open, "a point before any step");
        require(step.pointCount < MOST_POINTS_A_STEP, "more points in a step than a step holds");
        step.points[step.pointCount++] = point;
    }

    void finish() {
        if (open) {
            sink.onStep(sink.context, step);
            open = false;
        }
    }

    void begin(StepKind kind, int region, Point at) {
        require(setUp, "a step before the set-up");
        finish();
        step = TraceStep();
        step.kind = kind;
        step.region = region;
        step.k = kind == STEP_START ? -1 : nextK++;
        step.at = at;
        open = true;
    }
};

// What the loops call. Drawing fills in the point primitives, tracing the TracingWalk; the
// loops cannot tell which.
struct Walk {
    void (*plotInt)(int x, int y);     // drawing: plotPoint
    void (*plotFloat)(float x, int y); // drawing: plotPoint, for a dashed x-major point
    TracingWalk *trace;                // tracing: where everything goes

    void setup(const TraceSetup &setup) {
        if (trace) {
            trace->setup(setup);
        }
    }
    void start(Point at) {
        if (trace) {
            trace->start(at);
        }
    }
    void run(Point at, int region = NO_REGION) {
        if (trace) {
            trace->run(at, region);
        }
    }
    void decided(const Decision &decision, int region = NO_REGION) {
        if (trace) {
            trace->decided(decision, region);
        }
    }
    void point(int x, int y) {
        if (trace) {
            trace->add({double(x), y, false});
        } else {
            plotInt(x, y);
        }
    }
    void point(float x, int y) {
        if (trace) {
            trace->add({double(x), y, true});
        } else {
            plotFloat(x, y);
        }
    }
};

// The walks themselves, over the arguments of drawLine, drawHorizontalRun, drawVerticalRun,
// drawCircle and drawEllipse.
void walkLine(Walk &walk, int x1, int y1, int x2, int y2, PointPlacement placement);
void walkHorizontalRun(Walk &walk, int x1, int x2, int y);
void walkVerticalRun(Walk &walk, int x, int y1, int y2);
void walkCircle(Walk &walk, int xc, int yc, int xr, int yr);
void walkEllipse(Walk &walk, int xc, int yc, int xe, int ye);
