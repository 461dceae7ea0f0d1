// The step-by-step table of a rasteriser's trace (raster/trace.h): the rows torvenne-steps
// prints and steps.html shows, cell by cell, the sentence that explains each step, and the
// geometry behind each decision.
//
// Contract
//   tableHeadings(setup, why) names the columns of a walk's table: always k, p, x, y first,
//   then "x drawn" for a dashed line, "region" for an ellipse, then "step" and "next p", and
//   "points" for a curve; with `why`, the geometry's columns last: "line at", "midpoint",
//   "offset" (line); "mid x", "mid y", "f", "side", then "circle y" (circle) or "2ry^2x" and
//   "2rx^2y" (ellipse, region 1's slope test).
//   tableRow(setup, step, why) gives one step's cells in that order; putAlignedRow and
//   putCsvRow write the same cells straight into a line, without allocating, and measureRow
//   measures their widths for aligning columns:
//   - k: the step's count from 0, empty for the start;
//   - p and next p: the value tested and the value after its update, as the textbook states
//     them (an ellipse's quarter values exactly, as decimals: -5.75), empty for steps that
//     decide nothing (the start, runs);
//   - x, y: where the step went; a curve's relative to its centre;
//   - x drawn: where a dashed line drew the point; region: 1, 2 or "closing";
//   - step: start, straight, diagonal or run; points: how many reflections the step drew;
//   - the geometry's cells, empty for steps that decide nothing: exact values, as decimals
//     where they end (13.2, 12.5, -0.1) and as fractions where they do not (40/3); only the
//     circle's y, irrational, is rounded to two places.
//   Cells are plain ASCII ('-' for minus), so they serve CSV and aligned columns alike;
//   csvLine writes a row as the terminal's --csv and the page's copy both give it.
//
//   explainStep(setup, step, previous, next) says what the step did in one line of UTF-8, the
//   value tested, the test, the choice and the update, with the textbook's increment written
//   out: "p = −2 < 0: straight to (23, 12); p + 16 = 14". previous and next are the steps
//   around it, or null; every number in it is the trace's own. explainEmptyTrace() is
//   the sentence of a walk with no step at all (coincident end points).
//
//   stepGeometry(setup, step) says why a decided step went where it did, exactly: the
//   midpoint between its two candidates and where the ideal line or curve passes, with the
//   value tested rebuilt from them, and the same as one line of UTF-8. The relations, which
//   hold for every decided step over the whole coordinate range:
//   - line: p = 2·dMajor·offset, the offset being the ideal line's minor coordinate at the
//     step's major coordinate less the midpoint's, counted towards the diagonal candidate;
//   - circle: p = f − ¼, f = x² + y² − r² at the midpoint (p is f's integer form);
//   - ellipse: p = f, f = ry²·x² + rx²·y² − rx²·ry² at the region's midpoint.
#pragma once

#include "raster/trace.h"
#include "raster/wide.h"

#include <cstdint>
#include <string>
#include <vector>

// The coordinates the command and the page take: the X11 range, over which the traces are
// exact.
const int COORDINATE_MIN = -32768, COORDINATE_MAX = 32767;

std::vector<std::string> tableHeadings(const TraceSetup &setup, bool why = false);

// The most cells a row has (an ellipse's, with its geometry), and room for all of them with
// some to spare: a row's text is far shorter, and writers may copy a few bytes past its end.
const int MAX_CELLS = 14;
const int ROW_TEXT_SIZE = 1024;

// What an aligned table needs of its rows without their text: each column's width in bytes,
// and whether it is numeric, every cell a number or empty (a word such as "start" or
// "closing" is not). measureRow widens `columns` to fit the row: start from the headings'
// widths, all numeric.
struct RowWidths {
    int count;
    int width[MAX_CELLS];
    bool numeric[MAX_CELLS];
};

void measureRow(const TraceSetup &setup, const TraceStep &step, bool why, RowWidths &columns);

// A row written straight into a line, as the terminal prints it, at `at` (which has room for
// ROW_TEXT_SIZE bytes more than the columns' widths), without its line end; returns the
// line's end. Aligned: in the columns measured (each cell's widest, and numeric where every
// cell is), numbers right-aligned, words left-aligned, two spaces apart, no blanks at the end.
// CSV: as csvLine writes the row.
char *putAlignedRow(const TraceSetup &setup, const TraceStep &step, bool why,
                    const RowWidths &columns, char *at);
char *putCsvRow(const TraceSetup &setup, const TraceStep &step, bool why, char *at);

std::vector<std::string> tableRow(const TraceSetup &setup, const TraceStep &step, bool why = false);

std::string explainStep(const TraceSetup &setup, const TraceStep &step, const TraceStep *previous,
                        const TraceStep *next);

std::string explainEmptyTrace();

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
    // passes beyond the midpoint towards the diagonal candidate (negative: short of it,
    // towards the straight one).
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
    std::string text; // all of it in one line: "at x = 24 the line is at y = 13 1/5 = 13.2; …"
};

StepGeometry stepGeometry(const TraceSetup &setup, const TraceStep &step);

// How a walk decides: the step it takes if p is below 0 (or at 0, where zeroIsLow) and
// if above, in the words the sentences use. Lines: straight if p < 0, diagonal if
// p ≥ 0; circles and the ellipse's region 1: y stays if p < 0, y drops if p ≥ 0; the
// ellipse's region 2: x steps if p ≤ 0, x stays if p > 0.
struct DecisionRule {
    StepKind low, high;
    bool zeroIsLow;
    const char *lowWords, *highWords;
};

DecisionRule decisionRule(const TraceSetup &setup, int region);

// The rule in one line of UTF-8: "straight if p < 0, diagonal if p ≥ 0".
std::string ruleText(const DecisionRule &rule);

// A cell as RFC 4180 writes it: in double quotes, inner quotes doubled, when it holds a
// comma, a quote or a line break; as it is otherwise.
std::string csvCell(const std::string &cell);

// A row's cells as one CSV line, without its line end.
std::string csvLine(const std::vector<std::string> &cells);

// Four times a value, written as the value itself: "6", "-5.75", "0.5"; minus as `minus`.
std::string quarterText(int64_t value4, const char *minus = "-");
