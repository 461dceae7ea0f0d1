// A learner's worked table, read from the text they typed or pasted: the cells of each row as
// numbers, or a note saying why a cell or a row could not be read. torvenne-steps check and
// the page's "Check my table" both read with it, so they accept the same text.
//
// Contract
//   learnerColumns(setup) names the columns a learner writes for the case: those of the step
//   table (steps/step_table.h) that the learner works out, in its order: k, p, x, y, then
//   "x drawn" for a dashed line and "region" for an ellipse.
//
//   readLearnerTable(text, size, setup, decimalComma, table, error) reads any bytes; it never
//   throws, never crashes, and takes time linear in `size`.
//   - Lines end in LF, CR LF or CR; a UTF-8 byte order mark is skipped; blank lines are no
//     rows. Each row keeps its 1-based line number.
//   - Separators, decided once for the whole text: a tab anywhere makes it tab separated (a
//     spreadsheet's copy: each tab separates, so empty cells stay in their places); else a
//     semicolon makes it semicolon separated; else a comma makes it CSV, unless some line
//     separates cells by whitespace alone (whitespace with no comma beside it, not between two
//     letters): then runs of spaces separate, and a comma is a decimal comma with `decimalComma`
//     and noted without it. So "0,-1,21,11" and "0, -1, 21, 11" are CSV, and "0 -8,75 1 6 1" is
//     read with a decimal comma where one is asked for. Else runs of spaces separate. In separated
//     text a cell may be quoted as RFC 4180 writes it
//     ("a ""b""", separators inside); a quote runs to its line's end at most (cells never
//     hold line breaks), and one left open is noted on its row.
//   - The header row: a first line none of whose cells is a number and one of which names a
//     column ("k", "p", "x", "y", "x drawn", "region"; any case, "p_k", "pₖ", "pk", "xk" and
//     "yk" also) is the header, and the rows' cells are taken by its names. Its columns that
//     name none of the case's are not checked, and the table's note says so; a column of the
//     case it leaves out is read as blank in every row, and the note says so too. Without a
//     header, cells are the case's columns in order.
//   - Cells: surrounding spaces are trimmed. Empty, or a lone "-", "−" (U+2212), "–" or "—",
//     is blank (blank, not readable, no note). A number is an optional sign ("-", "+", "−",
//     "–") and then digits ("35"), a decimal ("8.75", or "8,75" with `decimalComma`), a
//     fraction ("35/4"), or digits then ¼, ½ or ¾ ("8¾", "¾"). value4 is four times it. With
//     `decimalComma` a point in a number is not read, and without it a comma is not: each
//     gets its own note, so "1,571" is never taken for 1571 or 1.571.
//   - Ranges: k is a whole number 0..2147483647; p a quarter (a whole number or one ending in
//     .25, .5 or .75) of magnitude at most 2^60; x, y and x drawn whole numbers, a line's in
//     -32768..32767 and a curve's (offsets from its centre) in -92682..92682; region 1, 2,
//     3 or "closing" (value4 1, 2, 3). A cell outside them is not readable and has a note.
//   - A row keeps its cells: one with fewer cells than the case's columns is padded
//     with blank cells and noted ("too few cells: 3 of 4"), except that a first row with
//     exactly two cells fewer is the start row, its k and p blank; one with more keeps four
//     of them past the case's columns (a header row keeps 64 columns), noted with the count.
//   - Cell text is kept as typed, in UTF-8, at most 256 bytes of it (then "…").
//   It returns false, with `error` a line such as "line 3: not UTF-8 text", only where the
//   text is no table at all: no row (empty, or blank lines only), a NUL byte (binary data),
//   bytes that are not UTF-8, a line longer than 65536 bytes, or more than 150000 rows
//   (longer than any case's table). Otherwise it returns true, and every line with anything
//   on it is a row of `table`.
#pragma once

#include "raster/trace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct LearnerCell {
    std::string text; // as typed, UTF-8
    bool blank;
    bool readable;
    int64_t value4;        // four times the number; region: 1, 2, 3 closing
    std::string_view note; // why it could not be read, "" if it could: the reader's own
                           // words, which last as long as the program
};

struct LearnerRow {
    int line; // 1-based line in the input
    std::vector<LearnerCell> cells;
    std::string note; // "too few cells: 3 of 4", ...
};

struct LearnerTable {
    std::vector<std::string> columns; // the case's columns, in order: k, p, x, y [, x drawn]
                                      // [, region]
    std::vector<LearnerRow> rows;
    std::string note;
};

bool readLearnerTable(const char *text, size_t size, const TraceSetup &setup, bool decimalComma,
                      LearnerTable &table, std::string &error);

std::vector<std::string> learnerColumns(const TraceSetup &setup);
