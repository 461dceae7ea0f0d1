// What the rasterisers' loops do with each point and each decision, handed to them as a
// template parameter so that drawing and tracing run the same loop source.
//
// A walk is told, in order: setup() once, then for every step start(), run() or decided()
// followed by point() for each point that step draws. DrawWalk sends the points to
// plotPoint and ignores everything else, so the drawing loops compile to what they would be
// without it; TracingWalk hands all of it to a TraceSink (raster/trace.h). Private to
// raster/.
#pragma once

#include "raster/line.h"
#include "raster/trace.h"

#include <cstdint>

struct DrawWalk {
    void setup(const TraceSetup &) {}
    void start(Point) {}
    void run(Point, int = 0) {}
    void decided(int64_t, int64_t, Point, Point, Point, int = 0) {}
    void point(int x, int y) { plotPoint(x, y); }
    void point(float x, int y) { plotPoint(x, y); }
};

static inline bool samePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Gathers each step with the points drawn after it, and hands the step on when the next one
// begins or the walk ends (finish).
struct TracingWalk {
    const TraceSink &sink;
    TraceStep step = {};
    bool open = false;
    int64_t nextK = 0;

    void setup(const TraceSetup &setup) { sink.onSetup(sink.context, setup); }

    void start(Point at) { begin(STEP_START, 0, at); }

    void run(Point at, int region = 0) { begin(STEP_RUN, region, at); }

    // The kind is read off where the step went, so it is the step the loop really took.
    void decided(int64_t value4, int64_t next4, Point straight, Point diagonal, Point at,
                 int region = 0) {
        begin(samePoint(at, diagonal) ? STEP_DIAGONAL : STEP_STRAIGHT, region, at);
        step.value4 = value4;
        step.next4 = next4;
        step.straight = straight;
        step.diagonal = diagonal;
    }

    void point(int x, int y) { add({double(x), y, false}); }
    void point(float x, int y) { add({double(x), y, true}); }

    void finish() {
        if (open) {
            sink.onStep(sink.context, step);
            open = false;
        }
    }

    void begin(StepKind kind, int region, Point at) {
        finish();
        step = TraceStep();
        step.kind = kind;
        step.region = region;
        step.k = kind == STEP_START ? -1 : nextK++;
        step.at = at;
        open = true;
    }

    // No step draws more than 8 points (a circle's eight reflections); a walk that did would
    // lose the rest here, and its trace would no longer match its drawing.
    void add(TracePoint point) {
        if (open && step.pointCount < 8) {
            step.points[step.pointCount++] = point;
        }
    }
};
