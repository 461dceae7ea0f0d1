// Tracing: the loops of raster/line.cpp and raster/curve.cpp run with a sink whose recorder
// hands their steps to the TraceSink, and which draws nothing.

#include "raster/trace.h"

#include "raster/dda_loop.h"
#include "raster/sink.h"

#include <cstdio>
#include <cstdlib>

static bool samePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

static void require(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "trace: %s\n", what);
        std::abort();
    }
}

void TraceRecorder::setup(const TraceSetup &setup) {
    require(!setUp, "a second set-up");
    setUp = true;
    sink.onSetup(sink.context, setup);
}

void TraceRecorder::start(Point at) { begin(STEP_START, NO_REGION, at); }

void TraceRecorder::run(Point at, TraceRegion region) { begin(STEP_RUN, region, at); }

// The trace carries four times each value: what a value in `scale` is multiplied by.
static int64_t toFourP(ValueScale scale) {
    switch (scale) {
    case P_ITSELF:
        return 4;
    case FOUR_P:
        return 1;
    }
    require(false, "a decision value of a scale the trace does not carry");
    return 0;
}

// The kind is read off where the step went, so it is the step the loop really took.
void TraceRecorder::decided(const Decision &decision, TraceRegion region) {
    const bool diagonal = samePoint(decision.taken, decision.diagonal);
    require(diagonal || samePoint(decision.taken, decision.straight),
            "a decision that took neither candidate");
    const int64_t scale = toFourP(decision.scale);
    begin(diagonal ? STEP_DIAGONAL : STEP_STRAIGHT, region, decision.taken);
    step.value4 = scale * decision.tested;
    step.next4 = scale * decision.next;
    step.straight = decision.straight;
    step.diagonal = decision.diagonal;
}

void TraceRecorder::add(TracePoint point) {
    require(open, "a point before any step");
    require(step.pointCount < MOST_POINTS_A_STEP, "more points in a step than a step holds");
    step.points[step.pointCount++] = point;
}

void TraceRecorder::finish() {
    if (open) {
        sink.onStep(sink.context, step);
        open = false;
    }
}

// A step's points past pointCount are never read, so they are left as they are.
void TraceRecorder::begin(StepKind kind, TraceRegion region, Point at) {
    require(setUp, "a step before the set-up");
    finish();
    step.kind = kind;
    step.region = region;
    step.k = kind == STEP_START ? -1 : nextK++;
    step.value4 = step.next4 = 0;
    step.at = at;
    step.straight = step.diagonal = {};
    step.pointCount = 0;
    open = true;
}

static void record(TraceRecorder *recorder, TracePoint point) { recorder->add(point); }

void traceLine(int x1, int y1, int x2, int y2, PointPlacement placement, const TraceSink &sink) {
    TraceRecorder recorder{sink};
    bresenhamLine({.take = record, .recorder = &recorder}, x1, y1, x2, y2, placement);
    recorder.finish();
}

void traceCircle(int xc, int yc, int xr, int yr, const TraceSink &sink) {
    TraceRecorder recorder{sink};
    midpointCircle({.take = record, .recorder = &recorder}, xc, yc, xr, yr);
    recorder.finish();
}

void traceEllipse(int xc, int yc, int xe, int ye, const TraceSink &sink) {
    TraceRecorder recorder{sink};
    midpointEllipse({.take = record, .recorder = &recorder}, xc, yc, xe, ye);
    recorder.finish();
}

void traceDda(int x1, int y1, int x2, int y2, DdaArithmetic arithmetic, DdaRounding rounding,
              const TraceSink &sink, const DdaSink &dda) {
    TraceRecorder recorder{sink};
    ddaLine({.take = record, .recorder = &recorder}, &dda, x1, y1, x2, y2, arithmetic, rounding);
    recorder.finish();
}
