// The page's words around the steps: where a step is in the walk, what a screen reader hears
// and the grid's label say, the practice question and its replies, the table's note and a
// worksheet case's givens. Numbers as the table writes them ('-' for minus).

#include "steps/number_text.h"
#include "steps/step_parts.h"

// "the start" or "step k = 3".
static std::string stepName(const TraceStep &step) {
    return step.kind == STEP_START ? "the start" : "step k = " + plain(step.k);
}

// The candidate a decided step did not take.
static Point otherCandidate(const TraceStep &step) {
    const bool tookStraight = step.at.x == step.straight.x && step.at.y == step.straight.y;
    return tookStraight ? step.diagonal : step.straight;
}

std::string stepPositionLine(const TraceStep &step, int64_t lastK) {
    const std::string range = lastK < 0 ? "the only step" : "k runs from 0 to " + plain(lastK);
    return (step.kind == STEP_START ? "The start" : "Step k = " + plain(step.k)) + " (" + range +
           ")";
}

std::string stepHeard(const TraceStep &step, const std::string &sentence) {
    // The start's sentence names it already ("Start at (0, 10), ...").
    if (step.kind == STEP_START) {
        return sentence;
    }
    std::string name = stepName(step);
    name[0] = char(name[0] - 'a' + 'A');
    std::string text = name + ": " + sentence;
    if (isDecided(step)) {
        text += ". The other candidate, " + plainPoint(otherCandidate(step)) + ", is not drawn.";
    }
    return text;
}

std::string stepGridLabel(const TraceStep &step) {
    std::string text =
        "The magnified grid at " + stepName(step) + ": this step's pixel " + plainPoint(step.at);
    if (isDecided(step)) {
        text += ", the other candidate " + plainPoint(otherCandidate(step));
    }
    return text + ".";
}

std::string practiceQuestion(const TraceStep &step) {
    if (!isDecided(step)) {
        return "";
    }
    return "Step k = " + plain(step.k) + ": straight to " + plainPoint(step.straight) +
           " or diagonal to " + plainPoint(step.diagonal) +
           "? Press S or D, or tap S or D on the grid; type p first if you like.";
}

std::string practiceWrongWay(const TraceStep &step) {
    if (!isDecided(step)) {
        return "";
    }
    return step.kind == STEP_DIAGONAL ? "The step goes diagonal, not straight."
                                      : "The step goes straight, not diagonal.";
}

std::string practiceWrongP(const TraceStep &step) {
    if (!isDecided(step)) {
        return "";
    }
    // p as the table's cell shows it on the page, with a true minus.
    return "You typed p = {typed}; p is " + quarterText(step.value4, MINUS) + ".";
}

std::string stepDrawnAt(const TraceSetup &setup, const TraceStep &step) {
    // Only dashed placement moves a point; a curve's first point may be any reflection.
    if (!isDashedLine(setup) || !isDecided(step) || step.pointCount == 0) {
        return "";
    }
    const TracePoint &drawn = step.points[0];
    if (drawn.x == double(step.at.x) && drawn.y == step.at.y) {
        return "";
    }
    return "drawn at x = " + plain(int64_t(drawn.x)) + " \u2192";
}

// A count as the handout writes it, its thousands grouped: "65,536".
static std::string grouped(int64_t value) {
    const std::string digits = plain(value);
    const size_t sign = digits[0] == '-' ? 1 : 0;
    std::string text = digits.substr(0, sign);
    for (size_t i = sign; i < digits.size(); ++i) {
        if (i > sign && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

static std::string rowCount(int64_t rows) { return grouped(rows) + (rows == 1 ? " row" : " rows"); }

std::string rowsLeftOut(int64_t rows, int64_t firstK, int64_t lastK) {
    return "\u2026 " + rowCount(rows) + " left out: k = " + grouped(firstK) + " to " +
           grouped(lastK) + " \u2026";
}

std::string printedTableNote(int64_t rows, int64_t printed, int64_t edgeRows, int64_t aroundRows) {
    if (printed == rows) {
        return "One row per step: " + rowCount(rows) + ".";
    }
    return "One row per step: " + rowCount(rows) + ", of which " + grouped(printed) +
           " are printed: the first and last " + grouped(edgeRows) + " and " + grouped(aroundRows) +
           " either side of the current one.";
}

std::string tableNote(const TraceSetup &setup) {
    // Region 2 starts p afresh, so region 1's last update is worked out and never read.
    const char *unused = setup.path == PATH_ELLIPSE ? " The last region-1 row's next p is never "
                                                      "used: region 2 starts p afresh, and a "
                                                      "closing run needs none."
                                                    : "";
    return isCurve(setup) ? std::string("One row per step; x and y are relative to the centre, "
                                        "as the textbook lists them. Click a row to go to it.") +
                                unused
                          : "One row per step; click a row to go to it.";
}

std::string caseGivens(const TraceSetup &setup) {
    if (setup.path == PATH_CIRCLE) {
        return "Centre " + plainPoint(setup.from) + ", radius r = " + plain(setup.radius) + ".";
    }
    if (setup.path == PATH_ELLIPSE) {
        return "Centre " + plainPoint(setup.from) + ", radii rx = " + plain(setup.rx) +
               " and ry = " + plain(setup.ry) + ".";
    }
    return "From " + plainPoint(setup.from) + " to " + plainPoint(setup.to) + ".";
}

// The drawing function's name and the command's curve for a set-up.
static const char *callName(const TraceSetup &setup) {
    return setup.path == PATH_CIRCLE    ? "drawCircle"
           : setup.path == PATH_ELLIPSE ? "drawEllipse"
                                        : "drawLine";
}

static std::string arguments(const TraceSetup &setup, const char *between) {
    return plain(setup.from.x) + between + plain(setup.from.y) + between + plain(setup.to.x) +
           between + plain(setup.to.y);
}

std::string drawingCall(const TraceSetup &setup) {
    return std::string(callName(setup)) + "(" + arguments(setup, ", ") + ")";
}

std::string commandLine(const TraceSetup &setup) {
    const char *curve = setup.path == PATH_CIRCLE    ? "circle"
                        : setup.path == PATH_ELLIPSE ? "ellipse"
                                                     : "line";
    return std::string("torvenne-steps ") + curve + " " + arguments(setup, " ") +
           (isDashedLine(setup) ? " --dashed" : "");
}

std::string emptyPositionLine() { return "No steps"; }

std::string emptyGridLabel() { return "The magnified grid: nothing is drawn."; }

std::string practiceDone() {
    return "The case is done: every step is shown. New case for another.";
}

std::string practiceRight() { return "Right."; }

std::string practiceNotRight() { return "Not this time."; }
