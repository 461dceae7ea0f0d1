// The command's two ways of writing a row, and its measure, each a loop over the table's
// columns calling the one writer of each cell, or its count of the width where it has one.

#include "steps/table_lines.h"
#include "steps/step_columns.h"

#include <algorithm>
#include <cstring>
#include <string>

void measureRow(const TraceSetup &setup, const TraceStep &step, bool why, RowWidths &columns) {
    const TableColumns &table = tableColumns(setup, why);
    withCellSource(setup, step, why, [&](const CellSource &source) {
        char cell[ROW_TEXT_SIZE];
        for (int i = 0; i < table.count; ++i) {
            const Column &column = *table.column[i];
            // A counted cell of a numeric column is a number: only written ones need looking at.
            const bool counted = column.width != nullptr;
            const char *end = counted ? cell + column.width(source) : column.write(source, cell);
            columns.width[i] = std::max(columns.width[i], int(end - cell));
            // An empty cell leaves the column as it is.
            if (end != cell && !(column.numeric && (counted || isNumberCell(cell)))) {
                columns.numeric[i] = false;
            }
        }
    });
}

// Padding is mostly a few spaces: up to 16 a copy of fixed size, which the compiler inlines,
// rather than a call to memset (the line has room past its end).
static char *pad(char *at, int count) {
    static const char SPACES[] = "                ";
    if (count > 16) {
        std::memset(at, ' ', size_t(count));
    } else if (count > 0) {
        std::memcpy(at, SPACES, 16);
    }
    return at + std::max(count, 0);
}

char *putAlignedRow(const TraceSetup &setup, const TraceStep &step, bool why,
                    const RowWidths &columns, char *at) {
    const TableColumns &table = tableColumns(setup, why);
    char *const begin = at;
    withCellSource(setup, step, why, [&](const CellSource &source) {
        for (int i = 0; i < table.count; ++i) {
            at = pad(at, i ? 2 : 0);
            // A right-aligned cell is written past its padding, into a scratch copy first
            // only where its width is not known before it is written.
            const Column &column = *table.column[i];
            if (columns.numeric[i] && column.width) {
                at = pad(at, columns.width[i] - column.width(source));
                at = column.write(source, at);
            } else if (columns.numeric[i]) {
                char cell[ROW_TEXT_SIZE];
                const int width = int(column.write(source, cell) - cell);
                at = pad(at, columns.width[i] - width);
                // Most cells are short: a copy of fixed size, as pad()'s, where it fits.
                if (width <= 32) {
                    std::memcpy(at, cell, 32);
                } else {
                    std::memcpy(at, cell, size_t(width));
                }
                at += width;
            } else {
                char *const end = column.write(source, at);
                at = pad(end, columns.width[i] - int(end - at));
            }
        }
    });
    // Empty or left-aligned last cells would leave blanks at the end of the line.
    while (at != begin && at[-1] == ' ') {
        --at;
    }
    return at;
}

char *putCsvRow(const TraceSetup &setup, const TraceStep &step, bool why, char *at) {
    const TableColumns &table = tableColumns(setup, why);
    withCellSource(setup, step, why, [&](const CellSource &source) {
        for (int i = 0; i < table.count; ++i) {
            if (i) {
                *at++ = ',';
            }
            char *const end = table.column[i]->write(source, at);
            // Numbers never need quotes; a word is written as csvCell writes it, quoted only
            // where it holds a comma, a quote or a line break.
            const auto special = [](char c) {
                return c == ',' || c == '"' || c == '\r' || c == '\n';
            };
            if (!table.column[i]->numeric && std::find_if(at, end, special) != end) {
                const std::string cell = csvCell(std::string(at, end));
                std::memcpy(at, cell.data(), cell.size());
                at += cell.size();
            } else {
                at = end;
            }
        }
    });
    return at;
}
