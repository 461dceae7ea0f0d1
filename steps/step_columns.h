// The step table's columns, one descriptor each: its heading, which tables have it, whether
// its cells are numbers, the one writer of its cell that the page's cells, the CSV line and
// the aligned line all use, and where it is cheap a count of that cell's width. Private to
// steps/.
#pragma once

#include "steps/step_geometry.h"
#include "steps/step_parts.h"
#include "steps/step_table.h"

// What a cell is written from: the step, its path's set-up and, in a table with the
// geometry's columns, the step's geometry (numbers only, no text).
struct CellSource {
    const TraceSetup &setup;
    const TraceStep &step;
    const StepGeometry &geometry;
};

struct Column {
    const char *heading;
    // Whether a path's table has the column: `why` asks for the geometry's columns.
    bool (*has)(const TraceSetup &setup, bool why);
    // Cells that are numbers or empty, right-aligned; the region's column is, though its
    // "closing" is a word, which left-aligns the column in a table that has one.
    bool numeric;
    // Writes the cell at `at` in plain ASCII ('-' for minus) and returns its end: nothing for
    // an empty cell, at most ROW_TEXT_SIZE / MAX_CELLS bytes.
    char *(*write)(const CellSource &cell, char *at);
    // The width of the cell write() writes, counted without writing it; null where only
    // writing it tells. A column with a count writes nothing but numbers, if numeric.
    int (*width)(const CellSource &cell);
};

// A path's columns in the order of its table, at most MAX_CELLS.
struct TableColumns {
    int count;
    const Column *column[MAX_CELLS];
};

// Made once for each kind of table, since every row of a long table asks.
const TableColumns &tableColumns(const TraceSetup &setup, bool why);

// Calls write(source) with the row's cell source: with the step's geometry for a table
// with the geometry's columns, computed only there (most rows of most tables have none).
template <typename Write>
inline void withCellSource(const TraceSetup &setup, const TraceStep &step, bool why, Write write) {
    if (why) {
        const StepGeometry geometry = geometryOf(setup, step);
        write(CellSource{setup, step, geometry});
    } else {
        static const StepGeometry NONE = {};
        write(CellSource{setup, step, NONE});
    }
}

// Whether a cell a numeric column wrote, not empty, is a number (a word such as "closing"
// is not).
inline bool isNumberCell(const char *begin) {
    return *begin == '-' || (*begin >= '0' && *begin <= '9');
}
