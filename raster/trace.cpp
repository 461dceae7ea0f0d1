// Tracing: the loops of raster/line.cpp and raster/curve.cpp walked with a TracingWalk, which
// hands their steps to the sink and draws nothing.

#include "raster/trace.h"

#include "raster/walk.h"

#include <cstdio>
#include <cstdlib>

static bool samePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

static void require(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "trace: %s\n", what);
        std::abort();
    }
}

void TracingWalk::setup(const TraceSetup &setup) {
    require(!setUp, "a second set-up");
    setUp = true;
    valueScale = setup.walk == WALK_ELLIPSE ? 1 : 4;
    sink.onSetup(sink.context, setup);
}

void TracingWalk::start(Point at) { begin(STEP_START, NO_REGION, at); }

void TracingWalk::run(Point at, int region) { begin(STEP_RUN, region, at); }

// The kind is read off where the step went, so it is the step the loop really took.
void TracingWalk::decided(const Decision &decision, int region) {
    const bool diagonal = samePoint(decision.taken, decision.diagonal);
    require(diagonal || samePoint(decision.taken, decision.straight),
            "a decision that took neither candidate");
    begin(diagonal ? STEP_DIAGONAL : STEP_STRAIGHT, region, decision.taken);
    step.value4 = valueScale * decision.tested;
    step.next4 = valueScale * decision.next;
    step.straight = decision.straight;
    step.diagonal = decision.diagonal;
}

void TracingWalk::add(TracePoint point) {
    require(open, "a point before any step");
    require(step.pointCount < MOST_POINTS_A_STEP, "more points in a step than a step holds");
    step.points[step.pointCount++] = point;
}

void TracingWalk::finish() {
    if (open) {
        sink.onStep(sink.context, step);
        open = false;
    }
}

void TracingWalk::begin(StepKind kind, int region, Point at) {
    require(setUp, "a step before the set-up");
    finish();
    // Field by field, not step = TraceStep(): the points past pointCount are never read, and
    // clearing all eight of them every step cost about as much as the rest of tracing it.
    step.kind = kind;
    step.region = region;
    step.k = kind == STEP_START ? -1 : nextK++;
    step.value4 = step.next4 = 0;
    step.at = at;
    step.straight = step.diagonal = {};
    step.pointCount = 0;
    open = true;
}

static void traceInt(TracingWalk *trace, int x, int y) { trace->add({double(x), y, false}); }

static void traceFloat(TracingWalk *trace, float x, int y) { trace->add({double(x), y, true}); }

static Walk tracing(TracingWalk &trace) {
    return {.trace = &trace, .plotInt = traceInt, .plotFloat = traceFloat};
}

void traceLine(int x1, int y1, int x2, int y2, PointPlacement placement, const TraceSink &sink) {
    TracingWalk trace{sink};
    walkLine(tracing(trace), x1, y1, x2, y2, placement);
    trace.finish();
}

void traceCircle(int xc, int yc, int xr, int yr, const TraceSink &sink) {
    TracingWalk trace{sink};
    walkCircle(tracing(trace), xc, yc, xr, yr);
    trace.finish();
}

void traceEllipse(int xc, int yc, int xe, int ye, const TraceSink &sink) {
    TracingWalk trace{sink};
    walkEllipse(tracing(trace), xc, yc, xe, ye);
    trace.finish();
}
