// drawLine (raster/plot.cpp) and traceLine (raster/trace.cpp) are each one call of
// bresenhamLine below, with a sink that draws or one that records (raster/sink.h).

#include "raster/line.h"

#include "raster/sink.h"
#include "raster/trace.h"

#include <cstdlib>

void horizontalRun(LoopSink sink, int x1, int x2, int y) {
    const int step = x1 < x2 ? 1 : -1;
    for (int x = x1; x != x2; x += step) {
        sink.ran({x, y});
        sink.point(x, y);
    }
}

void verticalRun(LoopSink sink, int x, int y1, int y2) {
    const int step = y1 < y2 ? 1 : -1;
    for (int y = y1; y != y2; y += step) {
        sink.ran({x, y});
        sink.point(x, y);
    }
}

// Kelvash's dashed placement. The sum is formed in double; every operand is whole, so the
// float and the int both hold x + 50 i exactly.
TracePoint placePoint(PointPlacement placement, bool xMajor, int i, Point at) {
    if (placement == PLAIN) {
        return {double(at.x), at.y, false};
    }
    const double x = at.x + DASH_SPACING * i;
    if (xMajor) {
        return {double(static_cast<float>(x)), at.y, true};
    }
    return {double(static_cast<int>(x)), at.y, false};
}

// Bresenham's loop: one step along the major axis a point, and one along the minor axis too
// whenever p >= 0 (so p == 0 takes the diagonal). Rows and columns are runs instead.
void bresenhamLine(LoopSink sink, int x1, int y1, int x2, int y2, PointPlacement placement) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const bool xMajor = dx > dy; // a tie (45 degrees) steps along y
    const int dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    // Coincident end points take the column's branch and draw nothing.
    const TracePath path = dx == 0   ? (dy == 0 ? PATH_NOTHING : PATH_COLUMN)
                           : dy == 0 ? PATH_ROW
                           : xMajor  ? PATH_X_MAJOR
                                     : PATH_Y_MAJOR;
    sink.setUp({.path = path,
                .placement = placement,
                .from = {x1, y1},
                .to = {x2, y2},
                .dMajor = dMajor,
                .dMinor = dMinor});
    if (dx == 0) {
        verticalRun(sink, x1, y1, y2);
        return;
    }
    if (dy == 0) {
        horizontalRun(sink, x1, x2, y1);
        return;
    }

    const Point alongMajor = xMajor ? Point{sx, 0} : Point{0, sy}; // the straight step
    Point at = {x1, y1};
    sink.started(at);
    sink.point(at.x, at.y);
    // p is 2 dMajor times how far the line passes beyond the midpoint between the two
    // candidates, and stays in [2 dMinor - 2 dMajor, 2 dMinor).
    int p = 2 * dMinor - dMajor;
    for (int i = 0; i < dMajor; ++i) {
        RASTER_INVARIANT(2 * dMinor - 2 * dMajor <= p && p < 2 * dMinor);
        const Point straight = {at.x + alongMajor.x, at.y + alongMajor.y};
        const Point diagonal = {at.x + sx, at.y + sy};
        const int tested = p;
        if (p < 0) {
            at = straight;
            p += 2 * dMinor;
        } else {
            at = diagonal;
            p += 2 * dMinor - 2 * dMajor;
        }
        sink.decided({P_ITSELF, tested, p, straight, diagonal, at});
        sink.point(i, at.x, at.y);
    }
}
