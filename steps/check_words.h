// The words a checked table is shown with, beside the checker's sentences (steps/step_check.h):
// each cell mark's glyph and label, the start row's label, a cell's spoken name, and what is
// said of a table too long for the page's address. The page's "Check my table" and
// torvenne-steps check both take them from here.
//
// Contract
//   markGlyph(mark) is the glyph drawn beside a marked cell: "✓" right, "✗" wrong, "–" blank,
//   "?" not read; markLabel(mark) its words: "right", "wrong", "blank, a value is due here",
//   "not read". A table or a row checked right or wrong is called by the same words as a
//   cell marked so (markLabel(MARK_RIGHT), markLabel(MARK_WRONG)).
//   START_ROW_LABEL ("start") names the first row, the one before k = 0.
//   cellLabel(column, row, mark) names a cell for a screen reader: its column, then the start
//   row (row 0) or "row N" (N = row + 1), then the mark's label where it is marked:
//   "p, row 4: wrong", "k, start". A null `mark` leaves the mark out.
//   TABLE_TOO_LONG is the sentence for a table too long to keep in the page's address.
#pragma once

#include "steps/step_check.h"

#include <string>

const char *markGlyph(CellMark mark);
const char *markLabel(CellMark mark);

extern const char *const START_ROW_LABEL;
extern const char *const TABLE_TOO_LONG;

std::string cellLabel(const std::string &column, int row, const CellMark *mark);
