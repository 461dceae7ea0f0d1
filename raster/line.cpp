// The rasteriser: runs along rows and columns, and Bresenham's loop for everything else.
// Each routine is written once, over a walk (raster/walk.h): drawLine runs it with DrawWalk,
// traceLine with TracingWalk.

#include "raster/line.h"

#include "raster/trace.h"
#include "raster/walk.h"

#include <GL/gl.h>
#include <cstdint>
#include <cstdlib>

void plotPoint(int x, int y) {
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
    glFlush();
}

void plotPoint(float x, int y) {
    glBegin(GL_POINTS);
    glVertex2f(x, static_cast<GLfloat>(y));
    glEnd();
    glFlush();
}

template <typename Walk> static void walkHorizontalRun(Walk &walk, int x1, int x2, int y) {
    const int step = x1 < x2 ? 1 : -1;
    for (int x = x1; x != x2; x += step) {
        walk.run({x, y});
        walk.point(x, y);
    }
}

template <typename Walk> static void walkVerticalRun(Walk &walk, int x, int y1, int y2) {
    const int step = y1 < y2 ? 1 : -1;
    for (int y = y1; y != y2; y += step) {
        walk.run({x, y});
        walk.point(x, y);
    }
}

void drawHorizontalRun(int x1, int x2, int y) {
    DrawWalk walk;
    walkHorizontalRun(walk, x1, x2, y);
}

void drawVerticalRun(int x, int y1, int y2) {
    DrawWalk walk;
    walkVerticalRun(walk, x, y1, y2);
}

// The world position of a point given along the stepping (major) and the other axis.
template <bool X_MAJOR> static inline Point worldPoint(int major, int minor) {
    return X_MAJOR ? Point{major, minor} : Point{minor, major};
}

// Draws the i-th loop point at plain position (x, y), moved along x when dashed.
template <PointPlacement PLACEMENT, bool X_MAJOR, typename Walk>
static inline void plotLoopPoint(Walk &walk, Point plain, int i) {
    if (PLACEMENT == PLAIN) {
        walk.point(plain.x, plain.y);
        return;
    }
    // The sum is formed in double; every operand is whole, so both forms give x + 50 i.
    const double dashedX = plain.x + DASH_SPACING * i;
    if (X_MAJOR) {
        walk.point(static_cast<float>(dashedX), plain.y);
    } else {
        walk.point(static_cast<int>(dashedX), plain.y);
    }
}

// Bresenham's loop along the stepping (major) axis; the placement and orientation are fixed
// per instantiation so the loop itself carries no per-point choice.
template <PointPlacement PLACEMENT, bool X_MAJOR, typename Walk>
static void stepSegment(Walk &walk, int major, int minor, int majorEnd, int minorEnd) {
    const int dMajor = std::abs(majorEnd - major);
    const int dMinor = std::abs(minorEnd - minor);
    const int majorStep = major < majorEnd ? 1 : -1;
    const int minorStep = minor < minorEnd ? 1 : -1;
    const int straight = 2 * dMinor;
    const int diagonal = 2 * dMinor - 2 * dMajor;
    int p = 2 * dMinor - dMajor;

    for (int i = 0; i < dMajor; ++i) {
        const int tested = p;
        const int fromMinor = minor;
        // The decision looks at p before the step; p == 0 takes the diagonal step.
        if (p < 0) {
            major += majorStep;
            p += straight;
        } else {
            major += majorStep;
            minor += minorStep;
            p += diagonal;
        }
        // Only a trace looks at the decision and the two pixels it chose between.
        walk.decided(4 * int64_t(tested), 4 * int64_t(p), worldPoint<X_MAJOR>(major, fromMinor),
                     worldPoint<X_MAJOR>(major, fromMinor + minorStep),
                     worldPoint<X_MAJOR>(major, minor));
        // The step comes before the point, so the start point is drawn only once.
        plotLoopPoint<PLACEMENT, X_MAJOR>(walk, worldPoint<X_MAJOR>(major, minor), i);
    }
}

template <PointPlacement PLACEMENT, typename Walk>
static void walkGeneralSegment(Walk &walk, int x1, int y1, int x2, int y2, bool xMajor) {
    walk.start({x1, y1});
    walk.point(x1, y1);
    if (xMajor) {
        stepSegment<PLACEMENT, true>(walk, x1, y1, x2, y2);
    } else {
        stepSegment<PLACEMENT, false>(walk, y1, x1, y2, x2);
    }
}

template <typename Walk>
static void walkLine(Walk &walk, int x1, int y1, int x2, int y2, PointPlacement placement) {
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    TraceSetup setup = {WALK_NOTHING, placement, {x1, y1}, {x2, y2}, 0, 0, 0, 0, 0};

    // Coincident end points take this branch too and draw nothing.
    if (dx == 0) {
        setup.walk = dy == 0 ? WALK_NOTHING : WALK_COLUMN;
        setup.dMajor = dy;
        walk.setup(setup);
        walkVerticalRun(walk, x1, y1, y2);
        return;
    }
    if (dy == 0) {
        setup.walk = WALK_ROW;
        setup.dMajor = dx;
        walk.setup(setup);
        walkHorizontalRun(walk, x1, x2, y1);
        return;
    }

    // A tie (45 degrees) steps along y.
    const bool xMajor = dx > dy;
    setup.walk = xMajor ? WALK_X_MAJOR : WALK_Y_MAJOR;
    setup.dMajor = xMajor ? dx : dy;
    setup.dMinor = xMajor ? dy : dx;
    walk.setup(setup);
    if (placement == DASHED) {
        walkGeneralSegment<DASHED>(walk, x1, y1, x2, y2, xMajor);
    } else {
        walkGeneralSegment<PLAIN>(walk, x1, y1, x2, y2, xMajor);
    }
}

void drawLine(int x1, int y1, int x2, int y2, PointPlacement placement) {
    DrawWalk walk;
    walkLine(walk, x1, y1, x2, y2, placement);
}

void traceLine(int x1, int y1, int x2, int y2, PointPlacement placement, const TraceSink &sink) {
    TracingWalk walk{sink};
    walkLine(walk, x1, y1, x2, y2, placement);
    walk.finish();
}
