// A learner's worked table checked against a rule's table, cell by cell: every cell marked,
// each row judged both from the start and from the learner's own previous row (credit
// carried forward), each wrong row's mistake named with the case's own numbers. The page's
// "Check my table", torvenne-steps check and practice's reply all read their words here.
//
// Contract
//   checkTable(setup, convention, table) checks `table` (steps/table_reading.h) for the case
//   `setup` describes (as the trace fills it), against the table of `convention`: RULE_OWN
//   for the programs' own rule, or a declared convention (steps/step_rules.h; one for another
//   shape leaves the programs' rule, and CheckReport::convention says which). It runs the
//   convention's loop once, and each rule that might name a mistake once, whatever the
//   table's length: time linear in the rows.
//   - Rows: a learner row is matched to the rule's row of its k (the start row, the first
//     row when its k is blank, comes before k = 0); a row with k blank or unreadable is
//     taken as the row after the one before it. A row past the rule's last is an extra row.
//   - Cells (CheckedRow::marks, one per learner cell): MARK_BLANK where the learner wrote
//     nothing though the rule's row has a value, MARK_UNREAD where the reader could not read
//     the cell, and for cells past the case's columns (which nothing checks); else
//     MARK_RIGHT where it equals the rule's cell (a blank where the rule's row has none,
//     such as the start's k and p, is right), MARK_WRONG otherwise. Every number in an
//     extra row is wrong.
//   - A row is right when every cell of the case's columns is right and it is the first row
//     of its k. It is right given the learner's own previous row when it is right, or when
//     it is the row the rule gives after the learner's row before it (nextWorkedRow): one
//     slip costs one row. Where that row before it is missing or cannot be read, only right
//     counts.
//   - expectedRows is the rule's table's length; rowsRight and rowsRightGivenOwn count the
//     rows right each way (at most expectedRows); `right` holds when every row of the rule's
//     table is there, right and in order, and there is no other row.
//   - firstWrongRow is the index in `rows` (the learner's order) of the first row that is
//     not right, firstWrongCell the first cell in it that is not MARK_RIGHT (0 where every
//     cell is, as in a row written twice); both -1 when every learner row is right (rows may
//     still be missing: see tableNotes).
//   - follows (each row that is not right, nor right given the learner's previous row): the
//     named rules (steps/step_rules.h: the mistakes, the conventions other than the declared
//     one, and the programs' own rule when a convention is declared) whose own table has the
//     row and agrees with every learner row before it, the variant the learner ran; where
//     none does, those that give the row after the learner's previous row. Where the
//     programs' own rule is one, a rule whose row is the programs' own is not named beside
//     it. mistakes: every rule named over the table, in enum order, once, and end-left-out
//     where only the last row is missing after a row right given the one before it.
//   - sentence (each row that is not right), one or two sentences in UTF-8 with the case's
//     own numbers: a row right given the learner's own previous row says so, and gives the
//     row from the start; a row that one rule gives says which (a convention: that the table
//     follows it, and that declared it checks as right), and then the right rule's step
//     (steps/step_sentences.h); two or more: that it is consistent with each; none: "This
//     row follows no rule the page knows; the right one is …". Blank and unreadable cells
//     are named first. The right rule's step is the step sentence (explainStep) where the
//     learner's previous row is right, else the row the rule gives after it.
//   - tableNotes, in this order, each a sentence: rows left out (the end left out named as
//     such), the extra rows, rows out of order (k not in sequence) or written twice, each
//     blank cell's row (not one right given the row before it), each unreadable cell with the
//     reader's note, and the reader's own notes on rows and on the table; at most 20 of each
//     kind name their rows, and a note counts the rest.
//   - summary: "8 of 10 rows right; 9 of 10 right given your own previous row."
//
//   practiceMistake(setup, convention, k, tookDiagonal, hasP, p4) is practice's naming of a
//   wrong answer at step k of the convention's table, the learner's previous rows being the
//   rule's own: which named rule's row k takes that direction (and, where p was typed, has
//   that p), as its sentence, "" where none does or the answer is right.
#pragma once

#include "raster/trace.h"
#include "steps/step_rules.h"
#include "steps/table_reading.h"

#include <cstdint>
#include <string>
#include <vector>

enum CellMark { MARK_RIGHT, MARK_WRONG, MARK_BLANK, MARK_UNREAD };

struct CheckedRow {
    int line;                      // the learner row's line in the input
    std::vector<CellMark> marks;   // per learner cell
    bool right;                    // equal to the rule's row
    bool rightGivenOwn;            // or equal to the row the rule gives after the learner's own
    std::vector<StepRule> follows; // the named rules this row is consistent with (may be 2+)
    std::string sentence;          // one or two sentences for a wrong row, "" for a right one
};

struct CheckReport {
    StepRule convention;
    int expectedRows;
    int rowsRight, rowsRightGivenOwn;
    bool right;                          // every row there and right, and no other
    int firstWrongRow, firstWrongCell;   // -1 when none
    std::vector<CheckedRow> rows;        // one per learner row, in the learner's order
    std::vector<std::string> tableNotes; // missing rows, extra rows, out of order, blanks
    std::string summary; // "8 of 10 rows right; 9 of 10 right given your own previous row."
    std::vector<StepRule> mistakes; // named over the whole table, for --summary
};

CheckReport checkTable(const TraceSetup &setup, StepRule convention, const LearnerTable &table);

std::string practiceMistake(const TraceSetup &setup, StepRule convention, int64_t k,
                            bool tookDiagonal, bool hasP, int64_t p4);
