// The rasteriser: runs along rows and columns, and Bresenham's loop for everything else.

#include "raster/line.h"

#include <GL/gl.h>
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

void drawHorizontalRun(int x1, int x2, int y) {
    const int step = x1 < x2 ? 1 : -1;
    for (int x = x1; x != x2; x += step) {
        plotPoint(x, y);
    }
}

void drawVerticalRun(int x, int y1, int y2) {
    const int step = y1 < y2 ? 1 : -1;
    for (int y = y1; y != y2; y += step) {
        plotPoint(x, y);
    }
}

// Draws the i-th loop point at plain position (x, y), moved along x when dashed.
template <PointPlacement PLACEMENT, bool X_MAJOR>
static inline void plotLoopPoint(int x, int y, int i) {
    if (PLACEMENT == PLAIN) {
        plotPoint(x, y);
        return;
    }
    // The sum is formed in double; every operand is whole, so both forms give x + 50 i.
    const double dashedX = x + DASH_SPACING * i;
    if (X_MAJOR) {
        plotPoint(static_cast<float>(dashedX), y);
    } else {
        plotPoint(static_cast<int>(dashedX), y);
    }
}

// Bresenham's loop along the stepping (major) axis; the placement and orientation are fixed
// per instantiation so the loop itself carries no per-point choice.
template <PointPlacement PLACEMENT, bool X_MAJOR>
static void stepSegment(int major, int minor, int majorEnd, int minorEnd) {
    const int dMajor = std::abs(majorEnd - major);
    const int dMinor = std::abs(minorEnd - minor);
    const int majorStep = major < majorEnd ? 1 : -1;
    const int minorStep = minor < minorEnd ? 1 : -1;
    const int straight = 2 * dMinor;
    const int diagonal = 2 * dMinor - 2 * dMajor;
    int p = 2 * dMinor - dMajor;

    for (int i = 0; i < dMajor; ++i) {
        // The decision looks at p before the step; p == 0 takes the diagonal step.
        if (p < 0) {
            major += majorStep;
            p += straight;
        } else {
            major += majorStep;
            minor += minorStep;
            p += diagonal;
        }
        // The step comes before the point, so the start point is drawn only once.
        if (X_MAJOR) {
            plotLoopPoint<PLACEMENT, true>(major, minor, i);
        } else {
            plotLoopPoint<PLACEMENT, false>(minor, major, i);
        }
    }
}

template <PointPlacement PLACEMENT>
static void drawGeneralSegment(int x1, int y1, int x2, int y2, bool xMajor) {
    plotPoint(x1, y1);
    if (xMajor) {
        stepSegment<PLACEMENT, true>(x1, y1, x2, y2);
    } else {
        stepSegment<PLACEMENT, false>(y1, x1, y2, x2);
    }
}

void drawLine(int x1, int y1, int x2, int y2, PointPlacement placement) {
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);

    // Coincident end points take this branch too and draw nothing.
    if (dx == 0) {
        drawVerticalRun(x1, y1, y2);
        return;
    }
    if (dy == 0) {
        drawHorizontalRun(x1, x2, y1);
        return;
    }

    // A tie (45 degrees) steps along y.
    const bool xMajor = dx > dy;
    if (placement == DASHED) {
        drawGeneralSegment<DASHED>(x1, y1, x2, y2, xMajor);
    } else {
        drawGeneralSegment<PLAIN>(x1, y1, x2, y2, xMajor);
    }
}
