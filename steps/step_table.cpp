// The step table's columns and cells, and the CSV line. Every value comes from the trace.

#include "steps/number_text.h"
#include "steps/step_columns.h"
#include "steps/step_parts.h"

#include <array>
#include <cstring>

// The columns

static bool always(const TraceSetup &, bool) { return true; }
// These tests share one signature so that the column table can hold them as function pointers; an
// unused parameter is left unnamed. They may read nothing of the set-up but path and placement,
// because tableColumns calls them with a set-up that has only those two filled in.
static bool dashedLine(const TraceSetup &setup, bool) { return isDashedLine(setup); }
static bool ellipse(const TraceSetup &setup, bool) { return setup.path == PATH_ELLIPSE; }
static bool curve(const TraceSetup &setup, bool) { return isCurve(setup); }
// Both line walks count here, since the test is "not a curve" rather than a comparison with one
// path.
static bool lineWhy(const TraceSetup &setup, bool why) { return why && !isCurve(setup); }
static bool curveWhy(const TraceSetup &setup, bool why) { return why && isCurve(setup); }
static bool circleWhy(const TraceSetup &setup, bool why) {
    return why && setup.path == PATH_CIRCLE;
}
static bool ellipseWhy(const TraceSetup &setup, bool why) {
    return why && setup.path == PATH_ELLIPSE;
}

static const char *stepName(StepKind kind) {
    switch (kind) {
    case STEP_START:
        return "start";
    case STEP_STRAIGHT:
        return "straight";
    case STEP_DIAGONAL:
        return "diagonal";
    case STEP_RUN:
        return "run";
    }
    // Reached only by a value outside the four kinds. It must stay a string and not null, because
    // the step column's width takes its strlen.
    return "";
}

static char *integerCell(int64_t v, char *at) { return putInteger(at, v, "-"); }

// Has to return 0 in exactly the cases where decidedQuarter writes nothing, or the measured width
// and the printed cell disagree.
static int decidedQuarterWidth(const CellSource &c, int64_t value4) {
    return isDecided(c.step) ? quarterWidth(value4) : 0;
}

// A decided step's quarter value; nothing for a step that decides nothing.
static char *decidedQuarter(const CellSource &c, int64_t value4, char *at) {
    // The argument is four times the value, so -23 is written as -5.75. Returning `at` unmoved is
    // how a writer leaves its cell empty.
    return isDecided(c.step) ? putQuarter(at, value4, "-") : at;
}

// A geometry cell's exact value; nothing for a step that decides nothing.
static char *exactCell(const CellSource &c, Fraction v, char *at) {
    return c.geometry.decided ? putFractionCell(at, v) : at;
}

// One entry per column: heading, the test for having it, whether it is numeric, its writer, and
// its width function or null. The order here is the order of the cells in headings and rows alike.
// A writer and its width function repeat the same condition, so change them together.
static const Column COLUMNS[] = {
    {"k", always, true,
     [](const CellSource &c, char *at) {
         return c.step.kind == STEP_START ? at : integerCell(c.step.k, at);
     },
     [](const CellSource &c) { return c.step.kind == STEP_START ? 0 : integerWidth(c.step.k); }},
    {"p", always, true,
     [](const CellSource &c, char *at) { return decidedQuarter(c, c.step.value4, at); },
     [](const CellSource &c) { return decidedQuarterWidth(c, c.step.value4); }},
    {"x", always, true, [](const CellSource &c, char *at) { return integerCell(c.step.at.x, at); },
     [](const CellSource &c) { return integerWidth(c.step.at.x); }},
    {"y", always, true, [](const CellSource &c, char *at) { return integerCell(c.step.at.y, at); },
     [](const CellSource &c) { return integerWidth(c.step.at.y); }},
    {"x drawn", dashedLine, true,
     [](const CellSource &c, char *at) {
         // The drawn x is a double, and the cast drops any fraction. points[0] is read only when
         // the step drew something.
         return c.step.pointCount ? integerCell(int64_t(c.step.points[0].x), at) : at;
     },
     [](const CellSource &c) {
         return c.step.pointCount ? integerWidth(int64_t(c.step.points[0].x)) : 0;
     }},
    {"region", ellipse, true,
     [](const CellSource &c, char *at) {
         // Tested before the number is written, so the closing run shows a word instead of its
         // constant; region 0 leaves the cell empty.
         if (c.step.region == ELLIPSE_CLOSING_RUN) {
             return putText(at, "closing");
         }
         return c.step.region ? integerCell(c.step.region, at) : at;
     },
     nullptr},
    {"step", always, false,
     [](const CellSource &c, char *at) { return putText(at, stepName(c.step.kind)); },
     [](const CellSource &c) { return int(std::strlen(stepName(c.step.kind))); }},
    {"next p", always, true,
     [](const CellSource &c, char *at) { return decidedQuarter(c, c.step.next4, at); },
     [](const CellSource &c) { return decidedQuarterWidth(c, c.step.next4); }},
    {"points", curve, true,
     [](const CellSource &c, char *at) { return integerCell(c.step.pointCount, at); },
     [](const CellSource &c) { return integerWidth(c.step.pointCount); }},
    {"line at", lineWhy, true,
     [](const CellSource &c, char *at) { return exactCell(c, c.geometry.lineAt, at); }, nullptr},
    {"midpoint", lineWhy, true,
     [](const CellSource &c, char *at) {
         // An x-major line's two candidates differ in y, so its midpoint is told by y; the other
         // line walk's by x.
         const bool xMajor = c.setup.path == PATH_X_MAJOR;
         return exactCell(c, xMajor ? c.geometry.midY : c.geometry.midX, at);
     },
     nullptr},
    {"offset", lineWhy, true,
     [](const CellSource &c, char *at) { return exactCell(c, c.geometry.offset, at); }, nullptr},
    {"mid x", curveWhy, true,
     [](const CellSource &c, char *at) { return exactCell(c, c.geometry.midX, at); }, nullptr},
    {"mid y", curveWhy, true,
     [](const CellSource &c, char *at) { return exactCell(c, c.geometry.midY, at); }, nullptr},
    {"f", curveWhy, true,
     [](const CellSource &c, char *at) { return exactCell(c, c.geometry.f, at); }, nullptr},
    {"side", curveWhy, false,
     [](const CellSource &c, char *at) {
         // Only the numerator's sign is looked at, which relies on a positive denominator. A
         // midpoint exactly on the curve, f = 0, reads "outside".
         return c.geometry.decided ? putText(at, c.geometry.f.num < 0 ? "inside" : "outside") : at;
     },
     nullptr},
    {"circle y", circleWhy, true,
     [](const CellSource &c, char *at) {
         return c.geometry.decided ? putCircleY(at, c.geometry.circleY2, "-") : at;
     },
     nullptr},
    {"2ry^2x", ellipseWhy, true,
     [](const CellSource &c, char *at) {
         // Follows slopeTested rather than decided, so a decided step without a slope test leaves
         // both slope cells empty.
         return c.geometry.slopeTested ? integerCell(c.geometry.slopeX, at) : at;
     },
     [](const CellSource &c) {
         return c.geometry.slopeTested ? integerWidth(c.geometry.slopeX) : 0;
     }},
    {"2rx^2y", ellipseWhy, true,
     [](const CellSource &c, char *at) {
         return c.geometry.slopeTested ? integerCell(c.geometry.slopeY, at) : at;
     },
     [](const CellSource &c) {
         return c.geometry.slopeTested ? integerWidth(c.geometry.slopeY) : 0;
     }},
};

// The columns a table has depend on its walk, its placement and `why` alone.
static TableColumns columnsOf(const TraceSetup &setup, bool why) {
    TableColumns columns = {};
    for (const Column &column : COLUMNS) {
        if (column.has(setup, why)) {
            // The fullest case is an ellipse with `why`: eight basic columns and six of geometry
            // make 14, which is MAX_CELLS. A further ellipse column means raising that too.
            columns.column[columns.count++] = &column;
        }
    }
    return columns;
}

// Hands out a reference to one of the tables built on the first call and kept for the program's
// life, so asking again for every row costs only an index.
const TableColumns &tableColumns(const TraceSetup &setup, bool why) {
    // Counts the paths from the last one, so it needs the path values to run from 0 with
    // PATH_ELLIPSE highest.
    const int PATHS = PATH_ELLIPSE + 1;
    static const auto TABLES = [] {
        std::array<TableColumns, PATHS * 2 * 2> tables = {};
        for (int path = 0; path < PATHS; ++path) {
            for (const PointPlacement placement : {PLAIN, DASHED}) {
                for (const bool why : {false, true}) {
                    TraceSetup kind;
                    kind.path = TracePath(path);
                    kind.placement = placement;
                    // Path, placement and `why` packed into one index: path 1, dashed, without
                    // `why` gives (1 * 2 + 1) * 2 + 0 = 6.
                    tables[size_t((path * 2 + (placement == DASHED)) * 2 + why)] =
                        columnsOf(kind, why);
                }
            }
        }
        return tables;
    }();
    // Must stay the same formula as the one that filled the array.
    return TABLES[size_t((setup.path * 2 + (setup.placement == DASHED)) * 2 + why)];
}

std::vector<std::string> tableHeadings(const TraceSetup &setup, bool why) {
    const TableColumns &columns = tableColumns(setup, why);
    std::vector<std::string> headings;
    for (int i = 0; i < columns.count; ++i) {
        headings.push_back(columns.column[i]->heading);
    }
    return headings;
}

std::vector<std::string> tableRow(const TraceSetup &setup, const TraceStep &step, bool why) {
    const TableColumns &columns = tableColumns(setup, why);
    std::vector<std::string> row;
    withCellSource(setup, step, why, [&](const CellSource &source) {
        char text[ROW_TEXT_SIZE];
        for (int i = 0; i < columns.count; ++i) {
            // The writer returns the end of what it wrote, and the cell is the text between, with
            // no terminator needed. Each cell starts again at the buffer's front, and an unmoved
            // end gives an empty string.
            row.emplace_back(text, columns.column[i]->write(source, text));
        }
    });
    return row;
}

std::string csvCell(const std::string &cell) {
    // Spaces and empty cells do not call for quotes.
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
        return cell;
    }
    std::string text = "\"";
    for (char c : cell) {
        text += c;
        // The quote itself has just been appended, so this adds its twin: a"b becomes "a""b".
        if (c == '"') {
            text += '"';
        }
    }
    return text + "\"";
}

std::string csvLine(const std::vector<std::string> &cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Separators go in by position, not by content, so empty cells keep their commas: a plain
        // line's start at (20, 10) gives ",,20,10,start,".
        line += i ? "," : "";
        line += csvCell(cells[i]);
    }
    return line;
}
