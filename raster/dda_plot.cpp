// drawDda: the DDA's loop with a sink that draws. Beside raster/plot.cpp in the drawing
// library, since plotPoint is GL.

#include "raster/dda.h"
#include "raster/dda_loop.h"

// The DDA's points are never dashed: each is a whole pixel.
static void draw(TraceRecorder *, TracePoint point) {
    plotPoint(static_cast<int>(point.x), point.y);
}

void drawDda(int x1, int y1, int x2, int y2, DdaArithmetic arithmetic, DdaRounding rounding) {
    ddaLine({.take = draw, .recorder = nullptr}, nullptr, x1, y1, x2, y2, arithmetic, rounding);
}
