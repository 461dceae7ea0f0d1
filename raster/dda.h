// The DDA (digital differential analyser): the line loop courses teach before Bresenham's,
// drawn and traced point by point like the other loops (raster/sink.h). None of the three
// programs draws with it; the curve demo and the step model do.
//
// Contract
//   The loop as the textbook writes it:
//       steps = max(|dx|, |dy|);  x = x1;  y = y1;
//       repeat steps + 1 times: plot(round(x), round(y));  x += dx / steps;  y += dy / steps;
//   so it draws steps + 1 points from (x1, y1) to (x2, y2) inclusive, one per step of the
//   major axis (y on a tie, as drawLine). Rows and columns go through the same loop (no
//   separate run, so both end points are drawn). Coincident end points draw nothing, as
//   drawLine does: the textbook's steps would be 0.
//
//   Arithmetic (DdaArithmetic) says what x and y are carried in:
//   - DDA_EXACT: integer numerators over steps, advanced by dx and dy each step, so the k-th
//     value is exactly (x1 steps + k dx) / steps: what the textbook means;
//   - DDA_DOUBLE, DDA_SINGLE: x and y start at x1, y1 and are advanced by the increment
//     dx / steps, dy / steps computed once in double or float; each sum rounds in that type,
//     so the error accumulates as students' programs accumulate it.
//   Rounding (DdaRounding) says which pixel a value is drawn at:
//   - DDA_HALF_UP: floor(v + 1/2), the textbook's round(v); halves go up (2.5 -> 3, -2.5 -> -2);
//   - DDA_HALF_EVEN: halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2);
//   - DDA_HALF_AWAY: halves away from zero, as C's round() (2.5 -> 3, -2.5 -> -3);
//   - DDA_TRUNCATE: towards zero, as a cast to int (2.7 -> 2, -2.7 -> -2).
//   In floating point the rounding is done in the value's own type (floor(v + 0.5) in double
//   for a double), as a program written in that type does it.
//
//   Each step is handed to a DdaSink as it is made (traceDda), with the exact value, the
//   double's and the float's accumulated values, the pixel each of the three rounds to, and
//   the pixel drawn (the chosen arithmetic's). Over the X11 coordinate range
//   (-32768..32767) the numerators stay far inside 64 bits.
#pragma once

#include "raster/line.h"
#include "raster/trace.h"

#include <cstdint>

enum DdaArithmetic { DDA_EXACT, DDA_DOUBLE, DDA_SINGLE };
enum DdaRounding { DDA_HALF_UP, DDA_HALF_EVEN, DDA_HALF_AWAY, DDA_TRUNCATE };

// One point of the loop.
struct DdaStep {
    int64_t k;                           // 0 at (x1, y1), steps at (x2, y2)
    int steps;                           // max(|dx|, |dy|): the denominator of the exact values
    int64_t xNum, yNum;                  // the exact values: x = xNum / steps, y = yNum / steps
    double xDouble, yDouble;             // as a double accumulates them
    float xSingle, ySingle;              // as a float accumulates them
    Point exact, fromDouble, fromSingle; // the pixel each value rounds to
    Point pixel;                         // the one drawn: the chosen arithmetic's
};

// Receives the DDA's steps as they are made, after the trace's set-up and before the trace's
// own step for the same point (the TraceSink's steps arrive one step behind).
struct DdaSink {
    void (*onStep)(void *context, const DdaStep &step);
    void *context;
};

// The roundings of the contract. roundExact rounds num / den (den > 0) exactly.
int64_t roundExact(DdaRounding rounding, int64_t num, int64_t den);
double roundDouble(DdaRounding rounding, double v);
float roundSingle(DdaRounding rounding, float v);

// Draws the segment with the DDA, every point through plotPoint (raster/line.h).
void drawDda(int x1, int y1, int x2, int y2, DdaArithmetic arithmetic = DDA_EXACT,
             DdaRounding rounding = DDA_HALF_UP);

// Traces it: `sink` gets the set-up (path PATH_NOTHING for coincident end points, otherwise
// PATH_X_MAJOR or PATH_Y_MAJOR with dMajor = steps and dMinor, which may be 0) and a START
// step for (x1, y1) followed by a RUN step for each further point, each with the point drawn;
// `dda` gets every point's values (DdaStep). Defined in raster/trace.cpp beside traceLine.
void traceDda(int x1, int y1, int x2, int y2, DdaArithmetic arithmetic, DdaRounding rounding,
              const TraceSink &sink, const DdaSink &dda);
