// Drawing: the loops of raster/line.cpp and raster/curve.cpp walked with plotPoint as their
// point, and nothing else.

#include "raster/curve.h"
#include "raster/line.h"
#include "raster/walk.h"

static Walk drawing() { return {.plotInt = plotPoint, .plotFloat = plotPoint, .trace = nullptr}; }

void drawHorizontalRun(int x1, int x2, int y) { walkHorizontalRun(drawing(), x1, x2, y); }

void drawVerticalRun(int x, int y1, int y2) { walkVerticalRun(drawing(), x, y1, y2); }

void drawLine(int x1, int y1, int x2, int y2, PointPlacement placement) {
    walkLine(drawing(), x1, y1, x2, y2, placement);
}

void drawCircle(int xc, int yc, int xr, int yr) { walkCircle(drawing(), xc, yc, xr, yr); }

void drawEllipse(int xc, int yc, int xe, int ye) { walkEllipse(drawing(), xc, yc, xe, ye); }
