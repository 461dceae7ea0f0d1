// Line rasteriser: the integer incremental (Bresenham) algorithm, drawn point by point.
//
// Contract
//   drawLine(x1, y1, x2, y2) draws the segment from (x1, y1) to (x2, y2) in the order the
//   points are met walking from the first end point to the second:
//   - end points equal: nothing is drawn;
//   - along a column (x1 == x2): drawVerticalRun, |y2 - y1| points, (x2, y2) not drawn;
//   - along a row (y1 == y2): drawHorizontalRun, |x2 - x1| points, (x2, y2) not drawn;
//   - otherwise the axis of larger extent steps (y on a tie, so 45 degrees steps along y),
//     dMajor + 1 points from (x1, y1) to (x2, y2) inclusive, consecutive points 8-connected.
//   Every point goes through plotPoint: its own GL_POINTS batch and a glFlush, so the
//   segment grows on screen one point at a time. Colour and point size are whatever the GL
//   state holds; nothing is kept between calls.
//
//   DASHED placement moves the i-th point of the general loop (i = 0 for the first point after
//   the start) by DASH_SPACING * i towards larger x; the start point and the runs stay put.
//   An x-major dashed point goes to GL with a float x, a y-major one with an integer x.
//
//   Coordinates are world units; they are not checked or clipped here (GL clips). Extents up
//   to the X11 coordinate range (-32768..32767) stay far inside 32-bit arithmetic.
#pragma once

// A position in world units: x grows to the right, y downwards.
struct Point {
    int x;
    int y;
};

// Where the loop points of the general algorithm are put.
enum PointPlacement { PLAIN, DASHED };

// Extra x distance, in world units, per loop point of a dashed segment.
const double DASH_SPACING = 50.0;

// Sends one point to GL as its own batch and flushes it to the screen.
void plotPoint(int x, int y);
void plotPoint(float x, int y);

// Points (x, y) from x1 towards x2, x2 itself excluded.
void drawHorizontalRun(int x1, int x2, int y);

// Points (x, y) from y1 towards y2, y2 itself excluded.
void drawVerticalRun(int x, int y1, int y2);

// The segment from (x1, y1) to (x2, y2) with the given placement of its loop points.
void drawLine(int x1, int y1, int x2, int y2, PointPlacement placement = PLAIN);
