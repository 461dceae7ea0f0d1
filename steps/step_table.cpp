// Cells and sentences of the step-by-step table. Every value comes from the trace; the
// sentences only write out the textbook's increments around it.

#include "steps/step_table.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

// The minus sign of the sentences: U+2212, which lines up with the digits.
static const char *const MINUS = "\u2212";

std::string quarterText(int64_t value4, const char *minus) {
    const uint64_t magnitude = value4 < 0 ? 0 - uint64_t(value4) : uint64_t(value4);
    static const char *const FRACTIONS[] = {"", ".25", ".5", ".75"};
    char text[32];
    std::snprintf(text, sizeof text, "%s%" PRIu64 "%s", value4 < 0 ? minus : "", magnitude / 4,
                  FRACTIONS[magnitude % 4]);
    return text;
}

static std::string number(int64_t value, const char *minus = MINUS) {
    return quarterText(4 * value, minus);
}

// Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "(" + a string.
static std::string point(Point p) {
    std::string text = "(";
    text += number(p.x);
    text += ", ";
    text += number(p.y);
    text += ")";
    return text;
}

static bool isDecided(const TraceStep &step) {
    return step.kind == STEP_STRAIGHT || step.kind == STEP_DIAGONAL;
}

static bool isDashedLine(const TraceSetup &setup) {
    return setup.placement == DASHED && setup.walk != WALK_CIRCLE && setup.walk != WALK_ELLIPSE;
}

static bool isCurve(const TraceSetup &setup) {
    return setup.walk == WALK_CIRCLE || setup.walk == WALK_ELLIPSE;
}

std::vector<std::string> tableHeadings(const TraceSetup &setup) {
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

std::vector<std::string> tableRow(const TraceSetup &setup, const TraceStep &step) {
    const bool decided = isDecided(step);
    std::vector<std::string> cells = {
        step.kind == STEP_START ? "" : number(step.k, "-"),
        decided ? quarterText(step.value4) : "",
        number(step.at.x, "-"),
        number(step.at.y, "-"),
    };
    if (isDashedLine(setup)) {
        cells.push_back(step.pointCount ? number(int64_t(step.points[0].x), "-") : "");
    }
    if (setup.walk == WALK_ELLIPSE) {
        cells.push_back(step.region == 3 ? "closing" : step.region ? number(step.region) : "");
    }
    cells.push_back(stepName(step.kind));
    cells.push_back(decided ? quarterText(step.next4) : "");
    if (isCurve(setup)) {
        cells.push_back(number(step.pointCount));
    }
    return cells;
}

// "p = -2 < 0" and the like: the value tested against 0 by the walk's own rule.
static std::string test(const TraceSetup &setup, const TraceStep &step) {
    const char *relation;
    if (setup.walk == WALK_ELLIPSE && step.region == 2) {
        relation = step.value4 <= 0 ? " \u2264 0" : " > 0";
    } else {
        relation = step.value4 < 0 ? " < 0" : " \u2265 0";
    }
    return "p = " + quarterText(step.value4, MINUS) + relation;
}

// The terms a walk's update adds, written out: "+ 2·4 + 1 − 2·9".
static std::string increment(const TraceSetup &setup, const TraceStep &step) {
    const bool diagonal = step.kind == STEP_DIAGONAL;
    const int64_t x = step.at.x, y = step.at.y;
    if (setup.walk == WALK_X_MAJOR || setup.walk == WALK_Y_MAJOR) {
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
    if (step.region == 1) {
        return "+ " + alongX + (diagonal ? " \u2212 " + downY : "") + " + " + b2;
    }
    return (diagonal ? "+ " + alongX + " \u2212 " : "\u2212 ") + downY + " + " + a2;
}

// What the choice means for the walk: the line's straight or diagonal, the curves' y kept or
// dropped (region 2 of the ellipse: x kept or stepped).
static std::string choice(const TraceSetup &setup, const TraceStep &step) {
    const bool diagonal = step.kind == STEP_DIAGONAL;
    if (setup.walk == WALK_X_MAJOR || setup.walk == WALK_Y_MAJOR) {
        return diagonal ? "diagonal" : "straight";
    }
    if (setup.walk == WALK_ELLIPSE && step.region == 2) {
        return diagonal ? "x steps" : "x stays";
    }
    return diagonal ? "y drops" : "y stays";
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
        if (!next || next->region == 3) {
            return start + ": ry = 0, so the ellipse is the row through the centre, drawn by "
                           "the closing run";
        }
        if (next->region == 2) {
            return start + ": rx = 0, so region 1 is empty and region 2 walks down the axis";
        }
        return start +
               ", with its reflection; region 1, where x steps: p starts at "
               "f(1, ry \u2212 \u00bd) = ry\u00b2 \u2212 rx\u00b2\u00b7ry + rx\u00b2/4" +
               p0;
    }
    const bool xMajor = setup.walk == WALK_X_MAJOR;
    const int64_t dx = std::llabs(int64_t(setup.to.x) - setup.from.x);
    const int64_t dy = std::llabs(int64_t(setup.to.y) - setup.from.y);
    std::string axis = xMajor     ? "x steps (dx = " + number(dx) + " > dy = " + number(dy) + ")"
                       : dx == dy ? "y steps (dx = dy = " + number(dx) + ": a tie steps along y)"
                                  : "y steps (dy = " + number(dy) + " > dx = " + number(dx) + ")";
    return "Start: " + point(step.at) + " is drawn first" +
           (setup.placement == DASHED ? ", where it is" : "") + "; " + axis +
           ", and p starts at 2\u00b7dMinor \u2212 dMajor = 2\u00b7" + number(setup.dMinor) +
           " \u2212 " + number(setup.dMajor) + p0;
}

static std::string explainRun(const TraceSetup &setup, const TraceStep &step) {
    if (setup.walk == WALK_ELLIPSE) {
        return "Closing run, no decision: x steps along the axis to " + point(step.at) +
               ", which region 2 left short of rx = " + number(setup.rx);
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
        return explainRun(setup, step);
    }
    std::string text;
    if (setup.walk == WALK_ELLIPSE && step.region == 2 && (!previous || previous->region != 2)) {
        text = "Region 2, where y steps, starts afresh at f(x + \u00bd, y \u2212 1): ";
    }
    text += test(setup, step) + ": " + choice(setup, step) + " to " + point(step.at);
    if (setup.walk == WALK_CIRCLE && step.pointCount == 0) {
        const Point mirror = {step.at.y, step.at.x};
        return text + ", past the diagonal: it mirrors " + point(mirror) +
               ", drawn already, so the octant ends";
    }
    text += "; p " + increment(setup, step) + " = " + quarterText(step.next4, MINUS);
    if (setup.walk == WALK_CIRCLE && step.at.x == step.at.y) {
        text += "; on the diagonal the octant ends";
    }
    if (setup.walk == WALK_ELLIPSE && step.region == 1 && (!next || next->region != 1)) {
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
