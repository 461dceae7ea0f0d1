// Drawing: plotPoint, the rasterisers' one use of GL, and the loops of raster/line.cpp and
// raster/curve.cpp walked with it as their point. Only what draws links this file (the
// programs, and the unit tests with their recording GL double); the traces and everything
// built on them link the loops without it.

#include "raster/curve.h"
#include "raster/line.h"
#include "raster/walk.h"

#include <GL/gl.h>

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

static void drawInt(TracingWalk *, int x, int y) { plotPoint(x, y); }

static void drawFloat(TracingWalk *, float x, int y) { plotPoint(x, y); }

static Walk drawing() { return {.trace = nullptr, .plotInt = drawInt, .plotFloat = drawFloat}; }

void drawHorizontalRun(int x1, int x2, int y) { walkHorizontalRun(drawing(), x1, x2, y); }

void drawVerticalRun(int x, int y1, int y2) { walkVerticalRun(drawing(), x, y1, y2); }

void drawLine(int x1, int y1, int x2, int y2, PointPlacement placement) {
    walkLine(drawing(), x1, y1, x2, y2, placement);
}

void drawCircle(int xc, int yc, int xr, int yr) { walkCircle(drawing(), xc, yc, xr, yr); }

void drawEllipse(int xc, int yc, int xe, int ye) { walkEllipse(drawing(), xc, yc, xe, ye); }
