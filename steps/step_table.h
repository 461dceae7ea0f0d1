// The step-by-step table of a rasteriser's trace (raster/trace.h): the rows torvenne-steps
// prints and steps.html shows, cell by cell. The sentences are in steps/step_sentences.h,
// the geometry behind each decision in steps/step_geometry.h.
//
// Contract
//   tableHeadings(setup, why) names the columns of a path's table: always k, p, x, y first,
//   then "x drawn" for a dashed line, "region" for an ellipse, then "step" and "next p", and
//   "points" for a curve; with `why`, the geometry's columns last: "line at", "midpoint",
//   "offset" (line); "mid x", "mid y", "f", "side", then "circle y" (circle) or "2ry^2x" and
//   "2rx^2y" (ellipse, region 1's slope test).
//   tableRow(setup, step, why) gives one step's cells in that order, each from the one
//   writer of its column (steps/step_columns.h), which torvenne-steps' aligned and CSV lines
//   use too:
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

std::vector<std::string> tableRow(const TraceSetup &setup, const TraceStep &step, bool why = false);

// A cell as RFC 4180 writes it: in double quotes, inner quotes doubled, when it holds a
// comma, a quote or a line break; as it is otherwise.
std::string csvCell(const std::string &cell);

// A row's cells as one CSV line, without its line end.
std::string csvLine(const std::vector<std::string> &cells);

// A whole number as decimal digits, minus as `minus`: 18445618199572250625.
std::string integerText(Int128 value, const char *minus = "-");

// Four times a value, written as the value itself: "6", "-5.75", "0.5"; minus as `minus`.
std::string quarterText(int64_t value4, const char *minus = "-");
