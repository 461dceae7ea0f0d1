// How torvenne-steps writes the step table's rows straight into its output, a row at a time
// and without allocating: aligned in measured columns, or as CSV lines. Private to the
// command (steps/steps_command.cpp); the cells are the table's own (steps/step_table.h).
#pragma once

#include "raster/trace.h"
#include "steps/step_table.h"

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
