// Tracing: the loops of raster/line.cpp and raster/curve.cpp walked with a TracingWalk, which
// hands their steps to the sink and draws nothing.

#include "raster/trace.h"

#include "raster/walk.h"

static Walk tracing(TracingWalk &trace) {
    return {.plotInt = nullptr, .plotFloat = nullptr, .trace = &trace};
}

void traceLine(int x1, int y1, int x2, int y2, PointPlacement placement, const TraceSink &sink) {
    TracingWalk trace{sink};
    Walk walk = tracing(trace);
    walkLine(walk, x1, y1, x2, y2, placement);
    trace.finish();
}

void traceCircle(int xc, int yc, int xr, int yr, const TraceSink &sink) {
    TracingWalk trace{sink};
    Walk walk = tracing(trace);
    walkCircle(walk, xc, yc, xr, yr);
    trace.finish();
}

void traceEllipse(int xc, int yc, int xe, int ye, const TraceSink &sink) {
    TracingWalk trace{sink};
    Walk walk = tracing(trace);
    walkEllipse(walk, xc, yc, xe, ye);
    trace.finish();
}
