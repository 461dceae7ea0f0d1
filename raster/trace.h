// Traces of the rasterisers: what drawLine, drawCircle and drawEllipse decide and draw, step
// by step, from the very loops that draw (raster/line.cpp, raster/curve.cpp).
//
// Contract
//   traceLine, traceCircle and traceEllipse take the arguments of drawLine, drawCircle and
//   drawEllipse and run the same loops, but draw nothing: they hand the sink first the
//   loop's set-up (TraceSetup: which path the input takes, its extents or radii), then every
//   step in drawing order (TraceStep), each with the points that step drew. The steps' points,
//   one after the other, are the points the drawing function draws, in its order, at the
//   positions GL gets (dashed positions included).
//
//   Steps:
//   - START: the first point of a general segment, and a curve's first path point, (0, r) or
//     (0, ry), drawn before any decision;
//   - STRAIGHT or DIAGONAL: one decision of a loop. `value4` is four times the value tested,
//     `next4` four times the value after its update; `straight` and `diagonal` are the two
//     candidates, `at` the one taken. Straight keeps the minor coordinate (line), keeps y
//     (circle, ellipse region 1) or keeps x (ellipse region 2); diagonal moves both;
//   - RUN: a point of a row or column run, or of the ellipse's closing run: no decision.
//   k counts the steps after a START from 0 (a run's first point is k = 0), over the whole
//   path: the ellipse's region 2 and closing run go on from region 1's count.
//
//   Values are the textbook's (four times them, so the ellipse's quarters stay whole):
//   - line: p0 = 2 dMinor - dMajor, then p + 2 dMinor (straight, when p < 0) or
//     p + 2 dMinor - 2 dMajor (diagonal, when p >= 0);
//   - circle: the integer form p0 = 1 - r, which is the midpoint value less 1/4 and has its
//     sign; p < 0 keeps y;
//   - ellipse: the midpoint function itself, f(x + 1, y - 1/2) in region 1 (f < 0 keeps y)
//     and f(x + 1/2, y - 1) in region 2 (f <= 0 steps x); region 2's first value is computed
//     afresh where region 1 ends.
//   Curve positions (at, candidates) are offsets from the centre, as the textbook lists them;
//   a line's are world positions, before any dashed displacement.
//
//   A circle's last decision can take it past the diagonal, to a point that mirrors the one
//   before and is not drawn: that step has no points. Traces are exact over the X11
//   coordinate range (-32768..32767), as the drawing is.
#pragma once

#include "raster/line.h"

#include <cstdint>

// Which path the input takes (TraceSetup::path).
enum TracePath {
    PATH_NOTHING, // coincident end points: no step at all
    PATH_COLUMN,  // drawVerticalRun: (x1, y2) not drawn
    PATH_ROW,     // drawHorizontalRun: (x2, y1) not drawn
    PATH_X_MAJOR, // the general loop stepping along x
    PATH_Y_MAJOR, // the general loop stepping along y (also at 45 degrees)
    PATH_CIRCLE,  // the midpoint circle's first octant
    PATH_ELLIPSE, // the midpoint ellipse's first quadrant
};

// Filled by name; what a path has no use for stays 0.
struct TraceSetup {
    TracePath path = PATH_NOTHING;
    PointPlacement placement = PLAIN;
    // The arguments: the line's end points, or the curve's centre and rim point.
    Point from = {}, to = {};
    // Line: the extents along the stepping and the other axis (a run's length is dMajor).
    int dMajor = 0, dMinor = 0;
    // Circle: the radius drawn (the integer nearest the distance); ellipse: its two radii.
    int radius = 0, rx = 0, ry = 0;
};

enum StepKind { STEP_START, STEP_STRAIGHT, STEP_DIAGONAL, STEP_RUN };

// TraceStep::region: where on the ellipse's path a step is; lines and circles have none.
enum TraceRegion {
    NO_REGION = 0,
    ELLIPSE_REGION_1 = 1,    // x steps each time, y when the value says
    ELLIPSE_REGION_2 = 2,    // y steps each time, x when the value says
    ELLIPSE_CLOSING_RUN = 3, // along the axis to (rx, 0), no decision
};

// A point as GL gets it: a dashed x-major loop point goes with a float x, every other one
// with integers. Whole numbers either way.
struct TracePoint {
    double x;
    int y;
    bool isFloat;
};

// No step draws more than a circle's eight reflections.
const int MOST_POINTS_A_STEP = 8;

struct TraceStep {
    StepKind kind;
    TraceRegion region;
    int64_t k;                // -1 for START
    int64_t value4, next4;    // decided steps only
    Point at;                 // where the step went (curves: offset from the centre)
    Point straight, diagonal; // the candidates, decided steps only
    int pointCount;
    TracePoint points[MOST_POINTS_A_STEP]; // the first pointCount: drawn by this step, in order
};

// Receives a trace as it is made: the set-up once, then each step.
struct TraceSink {
    void (*onSetup)(void *context, const TraceSetup &setup);
    void (*onStep)(void *context, const TraceStep &step);
    void *context;
};

void traceLine(int x1, int y1, int x2, int y2, PointPlacement placement, const TraceSink &sink);
void traceCircle(int xc, int yc, int xr, int yr, const TraceSink &sink);
void traceEllipse(int xc, int yc, int xe, int ye, const TraceSink &sink);
