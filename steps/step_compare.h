// The DDA beside Bresenham's loop (raster/dda.h, raster/line.h): the pixels where the two
// differ and why, and the pixels Bresenham's loop changes when the end points swap. What
// torvenne-steps compare prints and the page marks, in words made here.
//
// Contract
//   compareWithBresenham(from, to, arithmetic, rounding) runs both loops on the segment and
//   lists, in drawing order, every point k where the DDA's pixel is not drawLine's pixel at
//   the same step along the major axis. Both step the same major axis one unit a point, so
//   the pixels differ only in the minor coordinate. Bresenham's pixel is always the nearer to
//   the exact value, a tie (p = 0) going the way the minor axis steps; so a difference has
//   one of three causes (PixelDifference::cause):
//   - DIFFER_TIE: the exact value is a half and the DDA's rounding sends it the other way
//     (with ⌊v + ½⌋ only where the minor axis steps negatively);
//   - DIFFER_TRUNCATED: truncation drops a fraction that p rounds to the nearer pixel;
//   - DIFFER_FLOATING: the double or float holds a value on the other side of a half (or of
//     a whole, for truncation) from the exact one, so its pixel is not the exact value's.
//   A row or column is drawn by drawLine as a run that leaves out (x2, y2), which the DDA
//   draws: the comparison stops before it (Comparison::runEndLeftOut). Coincident end points
//   draw nothing in either.
//   Each difference carries its sentence; countSentence says how many pixels differ and why,
//   or that none do.
//
//   reversalChanges(from, to) compares drawLine(from, to) with drawLine(to, from) pixel by
//   pixel along the major axis: a general segment changes where a tie p = 0 falls the other
//   way (every tie: (0, 0)-(4, 2) changes (1, 1) to (1, 0) and (3, 2) to (3, 1)); a run
//   changes its two ends, one left out each way. reversalSentence says so in one line.
#pragma once

#include "raster/dda.h"

#include <cstdint>
#include <string>
#include <vector>

enum DifferenceCause { DIFFER_TIE, DIFFER_TRUNCATED, DIFFER_FLOATING };

struct PixelDifference {
    int64_t k;            // the point's step from (x1, y1), 0 for the first
    int steps;            // the DDA's denominator
    int64_t xNum, yNum;   // the exact values, over steps
    bool minorIsY;        // which coordinate differs (and decided)
    double heldDouble;    // the minor value as the chosen arithmetic held it
    Point dda, bresenham; // the two pixels
    int64_t p;            // the value Bresenham's step tested (p itself)
    DifferenceCause cause;
    std::string sentence; // UTF-8, one line
};

struct Comparison {
    TraceSetup setup; // the DDA's
    DdaArithmetic arithmetic;
    DdaRounding rounding;
    int64_t compared;   // how many points were compared
    bool runEndLeftOut; // a row or column: the DDA's last point has no counterpart
    std::vector<PixelDifference> differences;
    std::string countSentence;
};

Comparison compareWithBresenham(Point from, Point to, DdaArithmetic arithmetic,
                                DdaRounding rounding);

struct ReversalChange {
    bool hasForward, hasReversed; // a run's end drawn one way only
    Point forward, reversed;      // the pixel at one place along the major axis, each way
};

std::vector<ReversalChange> reversalChanges(Point from, Point to);
std::string reversalSentence(Point from, Point to, const std::vector<ReversalChange> &changes);
