// curve_demo's settings, one row a curve: the argument that picks it, its window's title, the
// rasteriser that draws it and the drag that scripts/run and scripts/demo show (the build's
// table curve_demo.tsv is written from these rows).
#pragma once

#include "raster/curve.h"
#include "raster/dda.h"
#include "raster/line.h"

// Draws one curve from its centre and the point the release gives (the DDA: a segment from
// the press to the release).
typedef void (*CurveDrawer)(int xc, int yc, int x, int y);

struct CurveSettings {
    const char *curve; // the demo's first argument
    const char *title;
    CurveDrawer draw;
    Point press, release; // the scripts' drag: the centre (the DDA's start), then the rim, the
                          // box's corner or the DDA's end
};

// The DDA as the textbook writes it: exact values, rounded half up, from press to release.
static void drawDdaLine(int x1, int y1, int x2, int y2) { drawDda(x1, y1, x2, y2); }

static const CurveSettings CURVES[] = {
    {
        .curve = "circle",
        .title = "Torvenne - CIRCLE - DEMO",
        .draw = drawCircle,
        .press = {320, 240},
        .release = {470, 320},
    },
    {
        .curve = "ellipse",
        .title = "Torvenne - ELLIPSE - DEMO",
        .draw = drawEllipse,
        .press = {320, 240},
        .release = {580, 370},
    },
    {
        .curve = "dda",
        .title = "Torvenne - DDA - DEMO",
        .draw = drawDdaLine,
        .press = {120, 360},
        .release = {520, 130},
    },
};
