// The geometry of a rasteriser's decision (raster/trace.h): why a decided step went where it
// did, exactly, and where the page's grid draws it.
//
// Contract
//   stepGeometry(setup, step) gives, for a step that decides (straight or diagonal), the
//   midpoint between its two candidates and where the ideal line or curve passes, with the
//   value tested rebuilt from them, and the same as one sentence of UTF-8 (`text`, which
//   starts with a capital). The relations, which hold for every decided step over the whole
//   coordinate range:
//   - line: p = 2·dMajor·offset, the offset being the ideal line's minor coordinate at the
//     step's major coordinate less the midpoint's, counted towards the diagonal candidate;
//   - circle: p = f − ¼, f = x² + y² − r² at the midpoint (p is f's integer form);
//   - ellipse: p = f, f = ry²·x² + rx²·y² − rx²·ry² at the region's midpoint.
//   A step that decides nothing (the start, a run) has decided = false and nothing else.
//
//   stepMarks(setup, step) gives the positions the grid marks, in world coordinates (a
//   curve's trace positions are from its centre; these are not): the pixel taken and, for a
//   decided step, the candidates, the midpoint, the crossing of the ideal line or curve with
//   the line through both candidates, and the offset bar from the midpoint to the crossing.
#pragma once

#include "raster/trace.h"
#include "raster/wide.h"

#include <cstdint>
#include <string>

// An exact value, num / den with den > 0, counted in the units it arises in (halves, tenths,
// quarters), not reduced.
struct Fraction {
    Int128 num;
    int64_t den;
};

double toDouble(Fraction value);

struct StepGeometry {
    bool decided; // false for the start and the runs, which decide nothing: the rest is unset
    Fraction p;   // the value the step tested, as the table gives it
    // The midpoint between the two candidates: a line's in world coordinates, a curve's
    // from its centre.
    Fraction midX, midY;
    // Line: the ideal line's minor coordinate at the step's major coordinate, and how far it
    // passes beyond the midpoint, measured towards the diagonal candidate (negative: short of
    // it, towards the straight candidate).
    Fraction lineAt, offset;
    // Curves: f at the midpoint and its three terms as the sentence writes them, f their sum:
    // x², y², −r² (circle); ry²·x², rx²·y², −rx²·ry² (ellipse).
    Fraction f, terms[3];
    // Circle: where the circle is at the midpoint's x, y = √(r² − x²); circleY2 is r² − x².
    int64_t circleY2;
    double circleY;
    // Ellipse, region 1: the slope test made at the step's point, 2·ry²·x ≥ 2·rx²·y, which
    // ends region 1 where it holds.
    bool slopeTested;
    int64_t slopeX, slopeY;
    // Ellipse: where the ideal ellipse crosses the line through both candidates: its y at
    // the midpoint's x in region 1, its x at the midpoint's y in region 2.
    double ellipseAt;
    std::string text; // all of it in one sentence: "At x = 24 the line is at y = 13 1/5 = 13.2; …"
};

StepGeometry stepGeometry(const TraceSetup &setup, const TraceStep &step);

struct WorldPosition {
    double x, y;
};

struct StepMarks {
    bool decided; // false: only `at` is set
    WorldPosition at, straight, diagonal, midpoint, crossing, offsetFrom, offsetTo;
};

StepMarks stepMarks(const TraceSetup &setup, const TraceStep &step);
