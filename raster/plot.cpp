// Drawing: plotPoint, the rasterisers' one use of GL, and the drawing functions, each one call
// of a loop of raster/line.cpp or raster/curve.cpp with a sink that draws. Only what draws
// links this file (the programs, and the unit tests with their recording GL double); the
// traces and everything built on them link the loops without it.

#include "raster/curve.h"
#include "raster/line.h"
#include "raster/sink.h"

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

// A point as placePoint gave it: a float x goes to GL as a float.
static void draw(TraceRecorder *, TracePoint point) {
    if (point.isFloat) {
        plotPoint(static_cast<float>(point.x), point.y);
    } else {
        plotPoint(static_cast<int>(point.x), point.y);
    }
}

static const LoopSink DRAWING = {.take = draw, .recorder = nullptr};

void drawHorizontalRun(int x1, int x2, int y) { horizontalRun(DRAWING, x1, x2, y); }

void drawVerticalRun(int x, int y1, int y2) { verticalRun(DRAWING, x, y1, y2); }

void drawLine(int x1, int y1, int x2, int y2, PointPlacement placement) {
    bresenhamLine(DRAWING, x1, y1, x2, y2, placement);
}

void drawCircle(int xc, int yc, int xr, int yr) { midpointCircle(DRAWING, xc, yc, xr, yr); }

void drawEllipse(int xc, int yc, int xe, int ye) { midpointEllipse(DRAWING, xc, yc, xe, ye); }
