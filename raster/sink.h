// What the rasterisers' loops (raster/line.cpp, raster/curve.cpp) hand on as they go, so that
// one loop both draws and traces. The loops themselves touch no GL.
//
// A loop tells its LoopSink, in order: its set-up once, then for each step the step itself
// (its start, a run's point or a decision) followed by the points that step draws. Drawing
// (raster/plot.cpp) makes a sink that sends each point to plotPoint and records nothing;
// tracing (raster/trace.cpp) one whose TraceRecorder gathers every step for a TraceSink
// (raster/trace.h). Either way a line's loop point is placed by placePoint, so a trace holds
// the positions GL gets. Private to raster/.
#pragma once

#include "raster/line.h"
#include "raster/trace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A loop checks the invariants its comments state with RASTER_INVARIANT. Where tests are built
// (RASTER_CHECKS, set in CMakeLists.txt) a breach stops the program, naming the invariant;
// elsewhere the check is not compiled at all.
#ifdef RASTER_CHECKS
#define RASTER_INVARIANT(holds) ((holds) ? void(0) : invariantBroken(#holds, __FILE__, __LINE__))
#else
#define RASTER_INVARIANT(holds) static_cast<void>(sizeof(holds))
#endif

[[noreturn]] inline void invariantBroken(const char *what, const char *file, int line) {
    std::fprintf(stderr, "%s:%d: the invariant %s does not hold\n", file, line, what);
    std::abort();
}

// How many times the textbook's value a loop carries: the line and the circle carry p itself,
// the ellipse 4p, so that the quarters of its midpoint values stay whole.
enum ValueScale { P_ITSELF = 1, FOUR_P = 4 };

// One decision of a loop, in one line: the value it tested and that value after its update,
// both in the loop's scale, the two pixels it chose between and the one it took.
struct Decision {
    ValueScale scale;
    int64_t tested, next;
    Point straight, diagonal, taken;
};

// Where GL gets the i-th point of a line's loop (i = 0 for the first after the start), found
// at `at`: there when plain; when dashed, DASH_SPACING * i further right, with a float x if the
// line steps along x (raster/line.h).
TracePoint placePoint(PointPlacement placement, bool xMajor, int i, Point at);

// Gathers each step with the points drawn after it, and hands the step on when the next one
// begins or the loop ends (finish). It stops the program, saying why, where a loop breaks
// what a trace promises (one set-up first, points only after a step, at most
// MOST_POINTS_A_STEP of them, the step taken one of its candidates): a trace that went on
// would no longer be the drawing. Defined in raster/trace.cpp.
struct TraceRecorder {
    const TraceSink &sink;
    bool setUp = false;
    TraceStep step = {};
    bool open = false;
    int64_t nextK = 0;

    [[gnu::cold]] void setup(const TraceSetup &setup);
    [[gnu::cold]] void start(Point at);
    [[gnu::cold]] void run(Point at, TraceRegion region);
    [[gnu::cold]] void decided(const Decision &decision, TraceRegion region);
    void add(TracePoint point);
    void finish();
    void begin(StepKind kind, TraceRegion region, Point at);
};

// What a loop hands its points and steps to. `take` is the one thing drawing and tracing do
// differently: draw the point, or record it. The steps go to the recorder, which only a
// tracing sink has.
struct LoopSink {
    void (*take)(TraceRecorder *recorder, TracePoint point);
    TraceRecorder *recorder; // tracing only
    // From the set-up: how a line's loop points are placed.
    PointPlacement placement = PLAIN;
    bool xMajor = false;

    void setUp(const TraceSetup &setup) {
        placement = setup.placement;
        xMajor = setup.path == PATH_X_MAJOR;
        if (recorder) {
            recorder->setup(setup);
        }
    }
    // A point that stays where the loop found it: a start, a run's, a curve's.
    void point(int x, int y) const { take(recorder, {double(x), y, false}); }
    // The i-th point of a line's loop, placed.
    void point(int i, int x, int y) const {
        take(recorder, placePoint(placement, xMajor, i, {x, y}));
    }
    void started(Point at) const {
        if (recorder) {
            recorder->start(at);
        }
    }
    void ran(Point at, TraceRegion region = NO_REGION) const {
        if (recorder) {
            recorder->run(at, region);
        }
    }
    void decided(const Decision &decision, TraceRegion region = NO_REGION) const {
        if (recorder) {
            recorder->decided(decision, region);
        }
    }
};

// The loops, over the arguments of drawLine, drawHorizontalRun, drawVerticalRun, drawCircle
// and drawEllipse.
void bresenhamLine(LoopSink sink, int x1, int y1, int x2, int y2, PointPlacement placement);
void horizontalRun(LoopSink sink, int x1, int x2, int y);
void verticalRun(LoopSink sink, int x, int y1, int y2);
void midpointCircle(LoopSink sink, int xc, int yc, int xr, int yr);
void midpointEllipse(LoopSink sink, int xc, int yc, int xe, int ye);
