// The C++ side of steps.html's "Check my table": reads a learner's table with the reader the
// terminal's check uses (steps/table_reading.h) and checks it with the same checker
// (steps/step_check.h), for the case of the trace last made (web/steps_module.cpp), so the
// page shows every mark, note and sentence as the model gives it and works out none.
//
// Contract
//   Input: stepsCheckInput(which, size) answers where the page writes `size` bytes of UTF-8
//   (NUL-ended here) for the calls below: buffer 0 the learner's table, buffer 1 the
//   convention, a rule's identifier (steps/step_rules.h: "own", "tie-straight", ...), ""
//   (size 0) for the programs' own rule; an unknown one checks against the programs' rule.
//   stepsCheckInputSize(which, size) cuts buffer `which` to its first `size` bytes, for a
//   page that asked for room to spare and wrote fewer. stepsCheck of a table that
//   stepsCheckRead read (buffer 0 not written since, the same decimalComma, a trace of the
//   same shape) checks that reading rather than reading the text again. The calls below read the
//   table last written; decimalComma is 1 where the page's language writes a decimal comma. Text
//   answers (UTF-8, NUL-ended) stay valid until the next call of this file that answers in text.
//   - stepsCheckWords(): JSON of the words the check's table shows for the case traced:
//       "columns":   the learner's columns, learnerColumns(setup) ("k", "p", "x", "y", then
//                    "x drawn", "region");
//       "startRow":  the label of the start row, START_ROW_LABEL ("start");
//       "marks":     each mark's glyph and words (steps/check_words.h), {"right": {"glyph":
//                    "✓", "label": "right"}, "wrong", "blank", "unread"};
//       "tooLong":   what the page says where the table is too long for its address.
//     All of them are steps/check_words.h's.
//   - stepsCheckCellLabel(row, column, letter): the spoken name of the table's cell at row
//     `row` (0 the start row) and column `column` of the case's, with its mark where
//     `letter` is one of stepsCheck's mark letters (below) and none for 0: cellLabel, as
//     "p, row 4: wrong".
//   - stepsCheckRead(decimalComma): JSON, the table as the reader reads it, for a
//     paste that the page lays into its cells: {"ok", "error" (one line, "" when ok),
//     "header": whether the first line with anything on it was a header row, "note",
//     "rows": [{"line", "note", "cells": [the cells' text as typed], "padded": whether the
//     reader put the two blank cells of a start row's k and p before what its line holds
//     (the first row alone, with no header row)}]}.
//   - stepsCheck(decimalComma): JSON, the table checked: "ok" and "error" as above (when
//     not ok nothing else but "summary", which is the error); and "expectedRows",
//     "rowsRight", "rowsRightGivenOwn", "right", "firstWrongRow" and "firstWrongCell" (an
//     index into the learner's rows, -1 for none) as checkTable gives them; "summary";
//     "tableNotes": [sentences]; and the learner's rows, in their order: "lines", each
//     row's line in the table's text; "marks", a string of a word per row, space separated,
//     a letter per cell: r (right), w (wrong), b (blank) or u (unread); "judged", a letter
//     per row: r right, g right given the learner's own previous row, w neither; "said",
//     only the rows with words of their own, [{"row": its index, and where there is one
//     "sentence" (a row that is not right), "note" (the reader's note on the row), "notes"
//     (the reader's note on each cell, "" for a cell it read)}].
//   - stepsCheckCsv(decimalComma): the learner's table as CSV, the columns' line then
//     a line per row read, each ended by "\n": what the page offers where the table is too
//     long for its address.

#include "module_json.h"
#include "raster/trace.h"
#include "steps/check_words.h"
#include "steps/step_check.h"
#include "steps/step_rules.h"
#include "steps/step_table.h"
#include "steps/table_reading.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

// The set-up of the trace the page shows (web/steps_module.cpp).
const TraceSetup &shownSetup();

static std::string answer;
// The letters of stepsCheck's marks, by CellMark.
static const char MARK_LETTERS[] = {'r', 'w', 'b', 'u'};
static std::string input[2];

// The mark a letter of stepsCheck's marks names; false for any other.
static bool markOfLetter(char letter, CellMark &mark) {
    for (const CellMark each : {MARK_RIGHT, MARK_WRONG, MARK_BLANK, MARK_UNREAD}) {
        if (MARK_LETTERS[each] == letter) {
            mark = each;
            return true;
        }
    }
    return false;
}

static const char *yes(bool value) { return value ? "true" : "false"; }

static const char *answered(std::string json) {
    answer.swap(json);
    return answer.c_str();
}

// The reader's reading of `text`, for the case shown.
static bool readTable(int decimalComma, LearnerTable &table, std::string &error) {
    return readLearnerTable(input[0].data(), input[0].size(), shownSetup(), decimalComma != 0,
                            table, error);
}

// stepsCheckRead's reading of buffer 0, kept for a stepsCheck of the same text, so that a
// paste checked as pasted is read once: valid until buffer 0 is written again, for the same
// decimal mark and a trace of the same columns and ranges.
static struct {
    bool valid = false;
    int decimalComma = 0;
    TracePath path = PATH_NOTHING;
    PointPlacement placement = PLAIN;
    LearnerTable table;
} lastRead;

static bool lastReadFits(int decimalComma) {
    const TraceSetup &setup = shownSetup();
    return lastRead.valid && (lastRead.decimalComma != 0) == (decimalComma != 0) &&
           lastRead.path == setup.path && lastRead.placement == setup.placement;
}

// The line number of the first line of `text` with anything but spaces on it (0 for none):
// where the reader's first row starts, unless that line was a header.
static int firstFilledLine(const std::string &text) {
    int line = 1;
    bool filled = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'))) {
            if (filled) {
                return line;
            }
            ++line;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            filled = true;
        }
    }
    return filled ? line : 0;
}

// The first character other than a space on line `line` of `text` (lines counted as the
// reader counts them), '\0' for none.
static char lineStart(const std::string &text, int line) {
    int at = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'))) {
            ++at;
        } else if (at == line && c != ' ' && c != '\r') {
            return c;
        } else if (at > line) {
            break;
        }
    }
    return '\0';
}

// Whether the reader took the table's first row for a start row written without its k and
// p, putting two blank cells before what the line holds: its line starts with a value, not
// with a separator.
static bool startPadded(const LearnerTable &table, bool header) {
    if (header || table.rows.empty() || table.rows[0].cells.size() < 2) {
        return false;
    }
    const LearnerRow &row = table.rows[0];
    const char first = lineStart(input[0], row.line);
    return row.cells[0].text.empty() && row.cells[1].text.empty() && first != '\t' &&
           first != ',' && first != ';' && first != '"' && first != '\0';
}

extern "C" {

EMSCRIPTEN_KEEPALIVE char *stepsCheckInput(int which, int size) {
    lastRead.valid = lastRead.valid && which == 1;
    std::string &buffer = input[which == 1 ? 1 : 0];
    buffer.assign(size_t(size > 0 ? size : 0), '\0');
    return buffer.data();
}

EMSCRIPTEN_KEEPALIVE void stepsCheckInputSize(int which, int size) {
    lastRead.valid = lastRead.valid && which == 1;
    std::string &buffer = input[which == 1 ? 1 : 0];
    buffer.resize(std::min(buffer.size(), size_t(size > 0 ? size : 0)));
}

EMSCRIPTEN_KEEPALIVE const char *stepsCheckWords() {
    const auto mark = [](CellMark cellMark) {
        return std::string("{\"glyph\": ") + jsonText(markGlyph(cellMark)) +
               ", \"label\": " + jsonText(markLabel(cellMark)) + '}';
    };
    std::string json = "{\"columns\": " + jsonTextList(learnerColumns(shownSetup()));
    json += ", \"startRow\": " + jsonText(START_ROW_LABEL);
    json += ", \"marks\": {\"right\": " + mark(MARK_RIGHT);
    json += ", \"wrong\": " + mark(MARK_WRONG);
    json += ", \"blank\": " + mark(MARK_BLANK);
    json += ", \"unread\": " + mark(MARK_UNREAD) + '}';
    json += ", \"tooLong\": " + jsonText(TABLE_TOO_LONG);
    return answered(json + '}');
}

EMSCRIPTEN_KEEPALIVE const char *stepsCheckCellLabel(int row, int column, int letter) {
    const std::vector<std::string> columns = learnerColumns(shownSetup());
    const std::string name =
        column >= 0 && size_t(column) < columns.size() ? columns[size_t(column)] : "";
    CellMark mark = MARK_RIGHT;
    const bool marked = markOfLetter(char(letter), mark);
    return answered(cellLabel(name, row, marked ? &mark : nullptr));
}

EMSCRIPTEN_KEEPALIVE const char *stepsCheckRead(int decimalComma) {
    LearnerTable &table = lastRead.table;
    std::string error;
    const bool ok = readTable(decimalComma, table, error);
    const TraceSetup &setup = shownSetup();
    lastRead.valid = ok;
    lastRead.decimalComma = decimalComma;
    lastRead.path = setup.path;
    lastRead.placement = setup.placement;
    std::string json = std::string("{\"ok\": ") + yes(ok) + ", \"error\": " + jsonText(error);
    const bool header =
        ok && !table.rows.empty() && table.rows[0].line != firstFilledLine(input[0]);
    json += std::string(", \"header\": ") + yes(header) + ", \"note\": " + jsonText(table.note);
    const bool padded = startPadded(table, header);
    json += ", \"rows\": [";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const LearnerRow &row = table.rows[r];
        std::vector<std::string> cells;
        for (const LearnerCell &cell : row.cells) {
            cells.push_back(cell.text);
        }
        json += r ? ", " : "";
        json += "{\"line\": " + std::to_string(row.line) + ", \"note\": " + jsonText(row.note) +
                ", \"cells\": " + jsonTextList(cells);
        json += std::string(", \"padded\": ") + yes(r == 0 && padded) + '}';
    }
    return answered(json + "]}");
}

EMSCRIPTEN_KEEPALIVE const char *stepsCheck(int decimalComma) {
    LearnerTable read;
    std::string error;
    const bool kept = lastReadFits(decimalComma);
    const LearnerTable &table = kept ? lastRead.table : read;
    if (!kept && !readTable(decimalComma, read, error)) {
        return answered("{\"ok\": false, \"error\": " + jsonText(error) +
                        ", \"summary\": " + jsonText(error) + '}');
    }
    const RuleInfo *rule = input[1].empty() ? nullptr : findRule(input[1].c_str());
    const CheckReport report = checkTable(shownSetup(), rule ? rule->rule : RULE_OWN, table);
    // A table of the longest segment has 65,536 rows: each row's marks are a word of one
    // string, and only rows with words of their own have an entry in "said".
    std::string lines, marks, judged, said;
    lines.reserve(report.rows.size() * 7);
    marks.reserve(report.rows.size() * 5);
    judged.reserve(report.rows.size());
    for (size_t r = 0; r < report.rows.size(); ++r) {
        const CheckedRow &checked = report.rows[r];
        if (r) {
            lines += ',';
            marks += ' ';
        }
        lines += std::to_string(checked.line);
        for (const CellMark mark : checked.marks) {
            marks += MARK_LETTERS[mark];
        }
        judged += checked.right ? 'r' : checked.rightGivenOwn ? 'g' : 'w';
        // The reader's notes, by the row's place in the table (the checker keeps its order).
        const LearnerRow *row = r < table.rows.size() ? &table.rows[r] : nullptr;
        bool anyNote = false;
        for (size_t c = 0; row && c < row->cells.size(); ++c) {
            anyNote = anyNote || !row->cells[c].note.empty();
        }
        const bool rowNote = row && !row->note.empty();
        if (checked.sentence.empty() && !rowNote && !anyNote) {
            continue;
        }
        std::vector<std::string> notes;
        for (size_t c = 0; anyNote && c < row->cells.size(); ++c) {
            notes.emplace_back(row->cells[c].note);
        }
        said += said.empty() ? "" : ", ";
        said += "{\"row\": " + std::to_string(r);
        if (!checked.sentence.empty()) {
            said += ", \"sentence\": " + jsonText(checked.sentence);
        }
        if (rowNote) {
            said += ", \"note\": " + jsonText(row->note);
        }
        if (anyNote) {
            said += ", \"notes\": " + jsonTextList(notes);
        }
        said += '}';
    }
    // The long parts appended once each, into a string made large enough for them.
    std::string json;
    json.reserve(lines.size() + marks.size() + judged.size() + said.size() + 4096);
    json += "{\"ok\": true, \"error\": \"\"";
    json += ", \"expectedRows\": " + std::to_string(report.expectedRows);
    json += ", \"rowsRight\": " + std::to_string(report.rowsRight);
    json += ", \"rowsRightGivenOwn\": " + std::to_string(report.rowsRightGivenOwn);
    json += std::string(", \"right\": ") + yes(report.right);
    json += ", \"firstWrongRow\": " + std::to_string(report.firstWrongRow);
    json += ", \"firstWrongCell\": " + std::to_string(report.firstWrongCell);
    json += ", \"summary\": " + jsonText(report.summary);
    json += ", \"tableNotes\": " + jsonTextList(report.tableNotes);
    json.append(", \"lines\": [").append(lines).append("]");
    json.append(", \"marks\": \"").append(marks).append("\"");
    json.append(", \"judged\": \"").append(judged).append("\"");
    json.append(", \"said\": [").append(said).append("]}");
    return answered(json);
}

EMSCRIPTEN_KEEPALIVE const char *stepsCheckCsv(int decimalComma) {
    LearnerTable table;
    std::string error;
    readTable(decimalComma, table, error);
    std::string csv = csvLine(learnerColumns(shownSetup())) + '\n';
    for (const LearnerRow &row : table.rows) {
        std::vector<std::string> cells;
        for (const LearnerCell &cell : row.cells) {
            cells.push_back(cell.text);
        }
        csv += csvLine(cells) + '\n';
    }
    return answered(csv);
}

} // extern "C"
