// The rasteriser: runs along rows and columns, and Bresenham's loop for everything else.
// Each is written once and walked two ways (raster/walk.h): by drawLine with the drawing
// walk (raster/plot.cpp), by traceLine with a TracingWalk (raster/trace.cpp).

#include "raster/line.h"

#include "raster/trace.h"
#include "raster/walk.h"

#include <algorithm>
#include <cstdlib>

void walkHorizontalRun(Walk walk, int x1, int x2, int y) {
    const int step = x1 < x2 ? 1 : -1;
    for (int x = x1; x != x2; x += step) {
        walk.run({x, y});
        walk.point(x, y);
    }
}

void walkVerticalRun(Walk walk, int x, int y1, int y2) {
    const int step = y1 < y2 ? 1 : -1;
    for (int y = y1; y != y2; y += step) {
        walk.run({x, y});
        walk.point(x, y);
    }
}

// The i-th point of the loop at its plain position, moved DASH_SPACING * i towards larger x
// when dashed. The sum is formed in double; every operand is whole, so both forms give
// x + 50 i.
static void plotLoopPoint(const Walk &walk, Point at, int i, PointPlacement placement,
                          bool xMajor) {
    if (placement == PLAIN) {
        walk.point(at.x, at.y);
    } else if (xMajor) {
        walk.point(static_cast<float>(at.x + DASH_SPACING * i), at.y);
    } else {
        walk.point(static_cast<int>(at.x + DASH_SPACING * i), at.y);
    }
}

// Bresenham's loop: one step along the major axis a point, and one along the minor axis too
// whenever p >= 0 (so p == 0 takes the diagonal). The walk is handed each decision.
static void walkSlanted(Walk walk, int x1, int y1, int x2, int y2, PointPlacement placement) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const bool xMajor = dx > dy; // a tie (45 degrees) steps along y
    const int dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const Point alongMajor = xMajor ? Point{sx, 0} : Point{0, sy}; // the straight step

    Point at = {x1, y1};
    walk.start(at);
    walk.point(at.x, at.y);
    int p = 2 * dMinor - dMajor;
    for (int i = 0; i < dMajor; ++i) {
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
        walk.decided(
            {.tested = tested, .next = p, .straight = straight, .diagonal = diagonal, .taken = at});
        plotLoopPoint(walk, at, i, placement, xMajor);
    }
}

void walkLine(Walk walk, int x1, int y1, int x2, int y2, PointPlacement placement) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    // Coincident end points take the column's branch and draw nothing; a tie steps along y.
    const TraceWalk kind = dx == 0   ? (dy == 0 ? WALK_NOTHING : WALK_COLUMN)
                           : dy == 0 ? WALK_ROW
                           : dx > dy ? WALK_X_MAJOR
                                     : WALK_Y_MAJOR;
    const bool slanted = kind == WALK_X_MAJOR || kind == WALK_Y_MAJOR;
    walk.setup({.walk = kind,
                .placement = placement,
                .from = {x1, y1},
                .to = {x2, y2},
                .dMajor = std::max(dx, dy),
                .dMinor = slanted ? std::min(dx, dy) : 0});
    if (dx == 0) {
        walkVerticalRun(walk, x1, y1, y2);
    } else if (dy == 0) {
        walkHorizontalRun(walk, x1, x2, y1);
    } else {
        walkSlanted(walk, x1, y1, x2, y2, placement);
    }
}
