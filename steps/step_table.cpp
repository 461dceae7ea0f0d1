// Cells and sentences of the step table. Every value comes from the trace; the sentences
// only write out the textbook's increments around it.

#include "steps/step_table.h"
#include "steps/number_text.h"
#include "steps/step_parts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The rules

DecisionRule decisionRule(const TraceSetup &setup, int region) {
    if (setup.walk == WALK_ELLIPSE && region == ELLIPSE_REGION_2) {
        return {STEP_DIAGONAL, STEP_STRAIGHT, true, "x steps", "x stays"};
    }
    if (isCurve(setup)) {
        return {STEP_STRAIGHT, STEP_DIAGONAL, false, "y stays", "y drops"};
    }
    return {STEP_STRAIGHT, STEP_DIAGONAL, false, "straight", "diagonal"};
}

bool isLow(const DecisionRule &rule, int64_t value4) {
    return value4 < 0 || (rule.zeroIsLow && value4 == 0);
}

const char *relation(const DecisionRule &rule, bool low) {
    if (low) {
        return rule.zeroIsLow ? " \u2264 0" : " < 0";
    }
    return rule.zeroIsLow ? " > 0" : " \u2265 0";
}

std::string ruleText(const DecisionRule &rule) {
    return std::string(rule.lowWords) + " if p" + relation(rule, true) + ", " + rule.highWords +
           " if p" + relation(rule, false);
}

// The cells

std::vector<std::string> tableHeadings(const TraceSetup &setup, bool why) {
    std::vector<std::string> headings = {"k", "p", "x", "y"};
    if (isDashedLine(setup)) {
        headings.push_back("x drawn");
    }
    if (setup.walk == WALK_ELLIPSE) {
        headings.push_back("region");
    }
    headings.push_back("step");
    headings.push_back("next p");
    if (isCurve(setup)) {
        headings.push_back("points");
    }
    if (why) {
        if (isCurve(setup)) {
            headings.insert(headings.end(), {"mid x", "mid y", "f", "side"});
        } else {
            headings.insert(headings.end(), {"line at", "midpoint", "offset"});
        }
        if (setup.walk == WALK_CIRCLE) {
            headings.push_back("circle y");
        } else if (setup.walk == WALK_ELLIPSE) {
            headings.insert(headings.end(), {"2ry^2x", "2rx^2y"});
        }
    }
    return headings;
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
    return "";
}

// A row's cells, one after the other in `text`: cell i is text[start[i]] to text[start[i + 1]].
struct RowCells {
    int count;
    int start[MAX_CELLS + 1];
    char text[ROW_TEXT_SIZE];
};

// Writes a row's cells one after the other, each closed by end().
struct CellWriter {
    RowCells &cells;
    char *at;

    void end() { cells.start[++cells.count] = int(at - cells.text); }
    void empty() { end(); }
    void integer(int64_t v) {
        at = putInteger(at, v, "-");
        end();
    }
    void quarter(int64_t value4) {
        at = putQuarter(at, value4, "-");
        end();
    }
    void text(const char *t) {
        at = putText(at, t);
        end();
    }
    void exact(Fraction v) {
        at = putFractionCell(at, v);
        end();
    }
    void circleY(int64_t y2) {
        at = putCircleY(at, y2, "-");
        end();
    }
};

// Measures the cells CellWriter would write, without writing the common ones (a number's
// width is its digits and sign), and widens the columns to them: a column is numeric while
// its cells are numbers or empty.
struct CellMeasure {
    RowWidths &columns;
    int i;

    void cell(int width, bool numeric) {
        columns.width[i] = std::max(columns.width[i], width);
        columns.numeric[i] = columns.numeric[i] && numeric;
        ++i;
    }
    void empty() { ++i; }
    void integer(int64_t v) { cell(integerWidth(v), true); }
    void quarter(int64_t value4) { cell(quarterWidth(value4), true); }
    void text(const char *t) { cell(int(std::strlen(t)), false); }
    // The geometry's values are written out to be measured: they are only in --why's tables.
    void exact(Fraction v) {
        char scratch[ROW_TEXT_SIZE];
        cell(int(putFractionCell(scratch, v) - scratch), true);
    }
    void circleY(int64_t y2) {
        char scratch[ROW_TEXT_SIZE];
        cell(int(putCircleY(scratch, y2, "-") - scratch), true);
    }
};

// Writes a row straight into a line of measured columns: numbers right-aligned, words
// left-aligned, two spaces apart.
struct AlignedLine {
    const RowWidths &columns;
    char *at;
    int i;

    // Padding is mostly a few spaces: up to 16 a copy of fixed size, which the compiler
    // inlines, rather than a call to memset (the line has room past its end).
    void pad(int count) {
        static const char SPACES[] = "                ";
        if (count > 16) {
            std::memset(at, ' ', size_t(count));
        } else if (count > 0) {
            std::memcpy(at, SPACES, 16);
        }
        at += std::max(count, 0);
    }
    void open(int width, bool numeric) {
        pad(i ? 2 : 0);
        if (numeric) {
            pad(columns.width[i] - width);
        }
    }
    void close(int width, bool numeric) {
        if (!numeric) {
            pad(columns.width[i] - width);
        }
        ++i;
    }
    void empty() {
        open(0, true);
        close(0, true);
    }
    void integer(int64_t v) {
        const int width = integerWidth(v);
        open(width, columns.numeric[i]);
        *at = '-'; // overwritten by the last digit where v >= 0
        putDigitsBack(at + width, v < 0 ? 0 - uint64_t(v) : uint64_t(v));
        at += width;
        close(width, columns.numeric[i]);
    }
    void quarter(int64_t value4) {
        const int width = quarterWidth(value4);
        open(width, columns.numeric[i]);
        at = putQuarter(at, value4, "-");
        close(width, columns.numeric[i]);
    }
    void written(const char *text, int width) {
        open(width, columns.numeric[i]);
        std::memcpy(at, text, size_t(width));
        at += width;
        close(width, columns.numeric[i]);
    }
    void text(const char *t) { written(t, int(std::strlen(t))); }
    void exact(Fraction v) {
        char scratch[ROW_TEXT_SIZE];
        written(scratch, int(putFractionCell(scratch, v) - scratch));
    }
    void circleY(int64_t y2) {
        char scratch[ROW_TEXT_SIZE];
        written(scratch, int(putCircleY(scratch, y2, "-") - scratch));
    }
};

// Writes a row straight into a CSV line. Its numbers never need quotes; a word is written as
// csvCell writes it.
struct CsvLine {
    char *at;
    int i;

    void comma() {
        if (i++) {
            *at++ = ',';
        }
    }
    void empty() { comma(); }
    void integer(int64_t v) {
        comma();
        at = putInteger(at, v, "-");
    }
    void quarter(int64_t value4) {
        comma();
        at = putQuarter(at, value4, "-");
    }
    void text(const char *t) {
        comma();
        const std::string cell = csvCell(t);
        std::memcpy(at, cell.data(), cell.size());
        at += cell.size();
    }
    void exact(Fraction v) {
        comma();
        at = putFractionCell(at, v);
    }
    void circleY(int64_t y2) {
        comma();
        at = putCircleY(at, y2, "-");
    }
};

template <typename Cells>
static void whyCells(const TraceSetup &setup, const TraceStep &step, Cells &w) {
    const int columns = !isCurve(setup) ? 3 : setup.walk == WALK_CIRCLE ? 5 : 6;
    const StepGeometry g = geometryOf(setup, step);
    if (!g.decided) {
        for (int i = 0; i < columns; ++i) {
            w.empty();
        }
        return;
    }
    if (isLine(setup)) {
        w.exact(g.lineAt);
        w.exact(setup.walk == WALK_X_MAJOR ? g.midY : g.midX);
        w.exact(g.offset);
        return;
    }
    w.exact(g.midX);
    w.exact(g.midY);
    w.exact(g.f);
    w.text(g.f.num < 0 ? "inside" : "outside");
    if (setup.walk == WALK_CIRCLE) {
        w.circleY(g.circleY2);
    } else if (g.slopeTested) {
        w.integer(g.slopeX);
        w.integer(g.slopeY);
    } else {
        w.empty();
        w.empty();
    }
}

// A row's cells, in the order of tableHeadings, to a writer or a measure.
template <typename Cells>
static void rowCells(const TraceSetup &setup, const TraceStep &step, bool why, Cells &w) {
    const bool decided = isDecided(step);
    if (step.kind == STEP_START) {
        w.empty();
    } else {
        w.integer(step.k);
    }
    if (decided) {
        w.quarter(step.value4);
    } else {
        w.empty();
    }
    w.integer(step.at.x);
    w.integer(step.at.y);
    if (isDashedLine(setup)) {
        if (step.pointCount) {
            w.integer(int64_t(step.points[0].x));
        } else {
            w.empty();
        }
    }
    if (setup.walk == WALK_ELLIPSE) {
        if (step.region == ELLIPSE_CLOSING_RUN) {
            w.text("closing");
        } else if (step.region) {
            w.integer(step.region);
        } else {
            w.empty();
        }
    }
    w.text(stepName(step.kind));
    if (decided) {
        w.quarter(step.next4);
    } else {
        w.empty();
    }
    if (isCurve(setup)) {
        w.integer(step.pointCount);
    }
    if (why) {
        whyCells(setup, step, w);
    }
}

static void formatRow(const TraceSetup &setup, const TraceStep &step, bool why, RowCells &cells) {
    cells.count = 0;
    cells.start[0] = 0;
    CellWriter w = {cells, cells.text};
    rowCells(setup, step, why, w);
}

void measureRow(const TraceSetup &setup, const TraceStep &step, bool why, RowWidths &columns) {
    CellMeasure m = {columns, 0};
    rowCells(setup, step, why, m);
}

char *putAlignedRow(const TraceSetup &setup, const TraceStep &step, bool why,
                    const RowWidths &columns, char *at) {
    AlignedLine line = {columns, at, 0};
    rowCells(setup, step, why, line);
    // Empty or left-aligned last cells would leave blanks at the end of the line.
    while (line.at != at && line.at[-1] == ' ') {
        --line.at;
    }
    return line.at;
}

char *putCsvRow(const TraceSetup &setup, const TraceStep &step, bool why, char *at) {
    CsvLine line = {at, 0};
    rowCells(setup, step, why, line);
    return line.at;
}

std::vector<std::string> tableRow(const TraceSetup &setup, const TraceStep &step, bool why) {
    RowCells cells;
    formatRow(setup, step, why, cells);
    std::vector<std::string> row;
    for (int i = 0; i < cells.count; ++i) {
        row.emplace_back(cells.text + cells.start[i], cells.text + cells.start[i + 1]);
    }
    return row;
}

// The sentences

// "p = -2 < 0" and the like: the value tested against 0 by the walk's own rule.
static std::string test(const TraceSetup &setup, const TraceStep &step) {
    const DecisionRule rule = decisionRule(setup, step.region);
    return "p = " + quarterText(step.value4, MINUS) + relation(rule, isLow(rule, step.value4));
}

// The terms a walk's update adds, written out: "+ 2·4 + 1 − 2·9".
static std::string increment(const TraceSetup &setup, const TraceStep &step) {
    const bool diagonal = step.kind == STEP_DIAGONAL;
    const int64_t x = step.at.x, y = step.at.y;
    if (isLine(setup)) {
        return "+ " + number(2 * int64_t(setup.dMinor)) +
               (diagonal ? " \u2212 " + number(2 * int64_t(setup.dMajor)) : "");
    }
    if (setup.walk == WALK_CIRCLE) {
        return "+ 2\u00b7" + number(x) + " + 1" + (diagonal ? " \u2212 2\u00b7" + number(y) : "");
    }
    const std::string a2 = number(int64_t(setup.rx) * setup.rx);
    const std::string b2 = number(int64_t(setup.ry) * setup.ry);
    const std::string alongX = "2\u00b7" + b2 + "\u00b7" + number(x);
    const std::string downY = "2\u00b7" + a2 + "\u00b7" + number(y);
    if (step.region == ELLIPSE_REGION_1) {
        return "+ " + alongX + (diagonal ? " \u2212 " + downY : "") + " + " + b2;
    }
    return (diagonal ? "+ " + alongX + " \u2212 " : "\u2212 ") + downY + " + " + a2;
}

// What the choice means for the walk, in the rule's words, then where the step goes.
static std::string choice(const TraceSetup &setup, const TraceStep &step) {
    const DecisionRule rule = decisionRule(setup, step.region);
    const std::string words = step.kind == rule.low ? rule.lowWords : rule.highWords;
    const std::string to = " to " + point(step.at);
    if (isLine(setup) || step.kind == STEP_DIAGONAL) {
        return words + to;
    }
    return words + ", so the step goes straight" + (region2(setup, step) ? " down" : "") + to;
}

static std::string explainStart(const TraceSetup &setup, const TraceStep &step,
                                const TraceStep *next) {
    const std::string p0 = next && isDecided(*next) ? " = " + quarterText(next->value4, MINUS) : "";
    if (setup.walk == WALK_CIRCLE) {
        if (setup.radius == 0) {
            return "Radius 0: the centre alone is drawn";
        }
        return "Start at " + point(step.at) + ", r = " + number(setup.radius) +
               ", drawn with its reflections on the axes; p starts at 1 \u2212 r" + p0;
    }
    if (setup.walk == WALK_ELLIPSE) {
        const std::string start = "Start at " + point(step.at);
        if (setup.rx == 0 && setup.ry == 0) {
            return "Both radii 0: the centre alone is drawn";
        }
        if (!next || next->region == ELLIPSE_CLOSING_RUN) {
            return start + ": ry = 0, so the ellipse is the row through the centre, drawn by "
                           "the closing run";
        }
        if (next->region == ELLIPSE_REGION_2) {
            return start + ": rx = 0, so region 1 is empty and region 2 walks down the axis";
        }
        return start +
               ", with its reflection; region 1, where x steps: p starts at "
               "f(1, ry \u2212 \u00bd) = ry\u00b2 \u2212 rx\u00b2\u00b7ry + rx\u00b2/4" +
               p0;
    }
    // The set-up gives the extents along the stepping axis and the other one.
    const bool xMajor = setup.walk == WALK_X_MAJOR;
    const int64_t dx = xMajor ? setup.dMajor : setup.dMinor;
    const int64_t dy = xMajor ? setup.dMinor : setup.dMajor;
    std::string axis = xMajor     ? "x steps (dx = " + number(dx) + " > dy = " + number(dy) + ")"
                       : dx == dy ? "y steps (dx = dy = " + number(dx) + ": a tie steps along y)"
                                  : "y steps (dy = " + number(dy) + " > dx = " + number(dx) + ")";
    return "Start: " + point(step.at) + " is drawn first" +
           (setup.placement == DASHED ? ", where it is" : "") + "; " + axis +
           ", and p starts at 2\u00b7dMinor \u2212 dMajor = 2\u00b7" + number(setup.dMinor) +
           " \u2212 " + number(setup.dMajor) + p0;
}

// A closing run's step says what left the run to do: region 1 or 2 reaching y = 0 short of
// rx (told by the step before the run), or ry = 0, where the run is the whole quadrant.
static std::string explainClosingRun(const TraceSetup &setup, const TraceStep &step,
                                     const TraceStep *previous) {
    std::string text = "Closing run, no decision: ";
    const std::string along = "x steps along the axis to " + point(step.at);
    if (setup.ry == 0) {
        return text + "ry = 0, so " + along;
    }
    if (!previous || previous->region == ELLIPSE_CLOSING_RUN) {
        return text + "x steps on along the axis to " + point(step.at);
    }
    text += "region " + number(previous->region) +
            " reached y = 0 at x = " + number(previous->at.x) +
            ", short of rx = " + number(setup.rx);
    if (previous->region == ELLIPSE_REGION_1) {
        text += ", leaving region 2 nothing to do";
    }
    return text + ", so " + along;
}

static std::string explainRun(const TraceSetup &setup, const TraceStep &step,
                              const TraceStep *previous) {
    if (setup.walk == WALK_ELLIPSE) {
        return explainClosingRun(setup, step, previous);
    }
    const bool row = setup.walk == WALK_ROW;
    std::string text = std::string(row ? "Row" : "Column") + " run, no decision: " + point(step.at);
    const int64_t along = row ? step.at.x : step.at.y;
    const int64_t end = row ? setup.to.x : setup.to.y;
    if (std::llabs(end - along) == 1) {
        text += "; the run stops here, so the end point " + point(setup.to) + " is not drawn";
    }
    return text;
}

std::string explainStep(const TraceSetup &setup, const TraceStep &step, const TraceStep *previous,
                        const TraceStep *next) {
    if (step.kind == STEP_START) {
        return explainStart(setup, step, next);
    }
    if (step.kind == STEP_RUN) {
        return explainRun(setup, step, previous);
    }
    std::string text;
    if (region2(setup, step) && (!previous || previous->region != ELLIPSE_REGION_2)) {
        text = "Region 2, where y steps, starts afresh at f(x + \u00bd, y \u2212 1): ";
    }
    text += test(setup, step) + ": " + choice(setup, step);
    if (setup.walk == WALK_CIRCLE && step.pointCount == 0) {
        const Point mirror = {step.at.y, step.at.x};
        return text + ", past the diagonal: it mirrors " + point(mirror) +
               ", drawn already, so the octant ends";
    }
    text += "; p " + increment(setup, step) + " = " + quarterText(step.next4, MINUS);
    if (isLine(setup) && step.value4 == 0) {
        text += "; p = 0 is a tie: the line passes through the midpoint and the tie goes "
                "diagonal, so drawn from its other end the segment takes the other candidate "
                "here";
    }
    if (setup.walk == WALK_CIRCLE && step.at.x == step.at.y) {
        text += "; on the diagonal the octant ends";
    }
    if (setup.walk == WALK_ELLIPSE && step.region == ELLIPSE_REGION_1 &&
        (!next || next->region != ELLIPSE_REGION_1)) {
        text += "; now ry\u00b2\u00b7x \u2265 rx\u00b2\u00b7y, so region 1 ends";
    }
    if (isDashedLine(setup) && step.pointCount) {
        const int64_t drawnX = int64_t(step.points[0].x);
        text += step.k == 0 ? "; the first loop point is drawn where it is"
                            : "; drawn 50\u00b7" + number(step.k) +
                                  " further right, at x = " + number(drawnX);
    }
    return text;
}

std::string explainEmptyTrace() { return "The end points coincide: nothing is drawn"; }

std::string csvCell(const std::string &cell) {
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
        return cell;
    }
    std::string text = "\"";
    for (char c : cell) {
        text += c;
        if (c == '"') {
            text += '"';
        }
    }
    return text + "\"";
}

std::string csvLine(const std::vector<std::string> &cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        line += i ? "," : "";
        line += csvCell(cells[i]);
    }
    return line;
}
