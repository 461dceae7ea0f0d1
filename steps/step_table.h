// The step-by-step table of a rasteriser's trace (raster/trace.h): the rows torvenne-steps
// prints and steps.html shows, cell by cell, and the sentence that explains each step.
//
// Contract
//   tableHeadings(setup) names the columns of a walk's table: always k, p, x, y first, then
//   "x drawn" for a dashed line, "region" for an ellipse, then "step" and "next p", and
//   "points" for a curve. tableRow(setup, step) gives one step's cells in that order:
//   - k: the step's count from 0, empty for the start;
//   - p and next p: the value tested and the value after its update, as the textbook states
//     them (an ellipse's quarter values exactly, as decimals: -5.75), empty for steps that
//     decide nothing (the start, runs);
//   - x, y: where the step went; a curve's relative to its centre;
//   - x drawn: where a dashed line drew the point; region: 1, 2 or "closing";
//   - step: start, straight, diagonal or run; points: how many reflections the step drew.
//   Cells are plain ASCII ('-' for minus), so they serve CSV and aligned columns alike;
//   csvLine writes a row as the terminal's --csv and the page's copy both give it.
//
//   explainStep(setup, step, previous, next) says what the step did in one line of UTF-8, the
//   value tested, the test, the choice and the update, with the textbook's increment written
//   out: "p = −2 < 0: straight to (23, 12); p + 16 = 14". previous and next are the steps
//   around it, or null; every number in it is the trace's own.
#pragma once

#include "raster/trace.h"

#include <cstdint>
#include <string>
#include <vector>

std::vector<std::string> tableHeadings(const TraceSetup &setup);

std::vector<std::string> tableRow(const TraceSetup &setup, const TraceStep &step);

std::string explainStep(const TraceSetup &setup, const TraceStep &step, const TraceStep *previous,
                        const TraceStep *next);

// A cell as RFC 4180 writes it: in double quotes, inner quotes doubled, when it holds a
// comma, a quote or a line break; as it is otherwise.
std::string csvCell(const std::string &cell);

// A row's cells as one CSV line, without its line end.
std::string csvLine(const std::vector<std::string> &cells);

// Four times a value, written as the value itself: "6", "-5.75", "0.5"; minus as `minus`.
std::string quarterText(int64_t value4, const char *minus = "-");
