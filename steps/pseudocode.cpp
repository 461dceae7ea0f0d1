// The textbook's pseudocode of each loop, and where a traced step is in it.

#include "steps/pseudocode.h"

#include "steps/number_text.h"

#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace {

// The lines of each loop, by their index, so a step names the line it is at.
enum LineLines { L_START = 2, L_IF = 5, L_ELSE = 7 };
// Index of the while line in runLoop.
enum RunLines { RUN_TEST = 1 };
// Indices into circleLoop's list; a line added or moved there must be matched here, or the step
// marks the wrong line.
enum CircleLines { C_START = 1, C_IF = 4, C_ELSE = 6 };
// Indices into ellipseLoop's list, with E1 for the loop of region 1 and E2 for that of region 2.
// They have to move with the lines they count.
enum EllipseLines {
    E_START = 2,
    E1_IF = 6,
    E1_ELSE = 8,
    E2_IF = 17,
    E2_ELSE = 19,
    E_CLOSING = 24,
};
enum DdaLines { D_PLOT = 4 };

const char *sign(int step) { return step > 0 ? "+ 1" : "\u2212 1"; }

// Writes the loop with the case's own axis letters and directions: M is the axis that advances at
// every step, m the one that advances when p is not negative. With y as the major axis going up in
// value, the step line reads "y = y + 1".
std::vector<PseudocodeLine> lineLoop(const TraceSetup &s) {
    const bool xMajor = s.path == PATH_X_MAJOR;
    const std::string M = xMajor ? "x" : "y", m = xMajor ? "y" : "x";
    const std::string dM = "d" + M, dm = "d" + m;
    const int sx = s.from.x < s.to.x ? 1 : -1, sy = s.from.y < s.to.y ? 1 : -1;
    const int sM = xMajor ? sx : sy, sm = xMajor ? sy : sx;
    // The order is relied on twice: the LineLines indices mark the current line, and the
    // pseudocode overload that takes a convention rewrites entries 1, L_IF, L_IF + 1 and L_ELSE +
    // 2 in place.
    return {
        {0, "dx = |x2 \u2212 x1|,  dy = |y2 \u2212 y1|"},
        {0, "x = x1,  y = y1,  p = 2\u00b7" + dm + " \u2212 " + dM},
        {0, "plot(x, y)"},
        {0, "for k = 0 to " + dM + " \u2212 1:"},
        {1, M + " = " + M + " " + sign(sM)},
        {1, "if p < 0:"},
        {2, "p = p + 2\u00b7" + dm},
        {1, "else:"},
        {2, m + " = " + m + " " + sign(sm)},
        {2, "p = p + 2\u00b7" + dm + " \u2212 2\u00b7" + dM},
        {1, "plot(x, y)"},
    };
}

std::vector<PseudocodeLine> runLoop(const TraceSetup &s) {
    const bool row = s.path == PATH_ROW;
    const std::string a = row ? "x" : "y";
    const int step = row ? (s.from.x < s.to.x ? 1 : -1) : (s.from.y < s.to.y ? 1 : -1);
    return {
        {0, a + " = " + a + "1"},
        {0, "while " + a + " \u2260 " + a + "2:"},
        {1, row ? "plot(x, y1)" : "plot(x1, y)"},
        {1, a + " = " + a + " " + sign(step)},
    };
}

// Here p grows by terms in x and y after they have moved, so circleStep can use the new pixel's
// coordinates unchanged. classicCircleLoop does it the other way round.
std::vector<PseudocodeLine> circleLoop() {
    return {
        {0, "x = 0,  y = r,  p = 1 \u2212 r"},
        {0, "plot (x, y) in all eight octants"},
        {0, "while x < y:"},
        {1, "x = x + 1"},
        {1, "if p < 0:"},
        {2, "p = p + 2\u00b7x + 1"},
        {1, "else:"},
        {2, "y = y \u2212 1"},
        {2, "p = p + 2\u00b7x + 1 \u2212 2\u00b7y"},
        {1, "plot (x, y) in all eight octants"},
    };
}

// The sense of the test flips between the regions. In region 1 a negative p keeps y and steps x
// alone; in region 2 a positive p keeps x and steps y alone. In both, the if branch is the
// straight step and the else branch the diagonal one.
std::vector<PseudocodeLine> ellipseLoop() {
    return {
        {0, "x = 0,  y = ry,  px = 0,  py = 2\u00b7rx\u00b2\u00b7y"},
        {0, "p = ry\u00b2 \u2212 rx\u00b2\u00b7ry + rx\u00b2/4"},
        {0, "plot (x, y) in all four quadrants"},
        {0, "while px < py:  (region 1)"},
        {1, "x = x + 1"},
        {1, "px = px + 2\u00b7ry\u00b2"},
        {1, "if p < 0:"},
        {2, "p = p + ry\u00b2 + px"},
        {1, "else:"},
        {2, "y = y \u2212 1"},
        {2, "py = py \u2212 2\u00b7rx\u00b2"},
        {2, "p = p + ry\u00b2 + px \u2212 py"},
        {1, "plot (x, y) in all four quadrants"},
        {0, "p = ry\u00b2\u00b7(x + \u00bd)\u00b2 + rx\u00b2\u00b7(y \u2212 1)\u00b2 \u2212 "
            "rx\u00b2\u00b7ry\u00b2"},
        {0, "while y > 0:  (region 2)"},
        {1, "y = y \u2212 1"},
        {1, "py = py \u2212 2\u00b7rx\u00b2"},
        {1, "if p > 0:"},
        {2, "p = p + rx\u00b2 \u2212 py"},
        {1, "else:"},
        {2, "x = x + 1"},
        {2, "px = px + 2\u00b7ry\u00b2"},
        {2, "p = p + rx\u00b2 \u2212 py + px"},
        {1, "plot (x, y) in all four quadrants"},
        {0, "while x < rx:  (closing run)"},
        {1, "x = x + 1"},
        {1, "plot (x, y) in all four quadrants"},
    };
}

// p itself from four times it: "6", "−5.75".
std::string pText(int64_t value4) { return quarterText(value4, MINUS); }

void watch(PseudocodeStep &s, const std::string &name, const std::string &value) {
    s.watched.push_back({name, value});
}

// Must be called before the other watches: x and y take entries 0 and 1, which puts p at entry 2,
// where pseudocodeStep replaces it for some conventions.
void watchPosition(PseudocodeStep &s, Point at) {
    watch(s, "x", number(at.x));
    watch(s, "y", number(at.y));
}

void watchP(PseudocodeStep &s, const TraceStep &step) {
    watch(s, "p", pText(step.value4));
    watch(s, "next p", pText(step.next4));
}

PseudocodeStep lineStep(const TraceSetup &s, const TraceStep &step) {
    PseudocodeStep r;
    const bool xMajor = s.path == PATH_X_MAJOR;
    const std::string dM = xMajor ? "dx" : "dy", dm = xMajor ? "dy" : "dx";
    watchPosition(r, step.at);
    if (step.kind == STEP_START) {
        r.line = L_START;
        watch(r, "p", number(2 * int64_t(s.dMinor) - s.dMajor));
    } else {
        r.line = step.kind == STEP_STRAIGHT ? L_IF : L_ELSE;
        watchP(r, step);
    }
    // These two stay the last entries, since the halves convention overwrites them by counting
    // from the end.
    watch(r, "2\u00b7" + dm, number(2 * int64_t(s.dMinor)));
    watch(r, "2\u00b7" + dm + " \u2212 2\u00b7" + dM, number(2 * (int64_t(s.dMinor) - s.dMajor)));
    return r;
}

PseudocodeStep circleStep(const TraceSetup &s, const TraceStep &step) {
    PseudocodeStep r;
    watchPosition(r, step.at);
    const int64_t x = step.at.x, y = step.at.y;
    if (step.kind == STEP_START) {
        r.line = C_START;
        watch(r, "p", number(1 - int64_t(s.radius)));
    } else if (step.kind == STEP_STRAIGHT) {
        r.line = C_IF;
        watchP(r, step);
        watch(r, "2\u00b7x + 1", number(2 * x + 1));
    } else {
        r.line = C_ELSE;
        watchP(r, step);
        watch(r, "2\u00b7x + 1 \u2212 2\u00b7y", number(2 * x + 1 - 2 * y));
    }
    return r;
}

PseudocodeStep ellipseStep(const TraceSetup &s, const TraceStep &step) {
    PseudocodeStep r;
    watchPosition(r, step.at);
    const int64_t rx2 = int64_t(s.rx) * s.rx, ry2 = int64_t(s.ry) * s.ry;
    const int64_t px = 2 * ry2 * step.at.x, py = 2 * rx2 * step.at.y;
    const bool straight = step.kind == STEP_STRAIGHT;
    if (step.kind == STEP_START) {
        r.line = E_START;
        watch(r, "p", pText(4 * ry2 - 4 * rx2 * s.ry + rx2));
    } else if (step.kind == STEP_RUN) {
        // The closing run tests no p, so the position is all there is to watch.
        r.line = E_CLOSING;
        return r;
    } else if (step.region == ELLIPSE_REGION_1) {
        r.line = straight ? E1_IF : E1_ELSE;
        watchP(r, step);
    } else {
        r.line = straight ? E2_IF : E2_ELSE;
        watchP(r, step);
    }
    watch(r, "px", number(px));
    watch(r, "py", number(py));
    // The start has taken no branch yet, so it has no increment to show.
    if (step.kind == STEP_START) {
        return r;
    }
    // The loop updates px and py before adding them to p, so the values at the new pixel are the
    // right ones here. With rx = 8 and ry = 6, the step to (1, 6) has px = 72 and adds 36 + 72 =
    // 108.
    if (step.region == ELLIPSE_REGION_1) {
        if (straight) {
            watch(r, "ry\u00b2 + px", number(ry2 + px));
        } else {
            watch(r, "ry\u00b2 + px \u2212 py", number(ry2 + px - py));
        }
    } else if (straight) {
        watch(r, "rx\u00b2 \u2212 py", number(rx2 - py));
    } else {
        watch(r, "rx\u00b2 \u2212 py + px", number(rx2 - py + px));
    }
    return r;
}

// num / den in lowest terms, whole where it is: "7", "237/2", "−3/2".
std::string fraction(int64_t num, int64_t den) {
    // std::gcd is never negative, so the sign stays on the numerator. A zero numerator gives den
    // itself and prints "0"; den must be positive.
    const int64_t g = std::gcd(num, den);
    num /= g;
    den /= g;
    return den == 1 ? number(num) : number(num) + "/" + std::to_string(den);
}

// The conventions this file knows, and the shapes they are for.
enum Convention { OWN, TIE_STRAIGHT, HALVES, FIVE_QUARTERS, THREE_MINUS_2R };

// An id that is unknown, or known but meant for another shape, falls back to OWN. The callers
// depend on this: they patch lines and watched values by index, which fits just the shape the
// convention belongs to.
Convention conventionFor(const TraceSetup &s, const std::string &id) {
    const bool line = s.path == PATH_X_MAJOR || s.path == PATH_Y_MAJOR;
    if (line && id == "tie-straight")
        return TIE_STRAIGHT;
    if (line && id == "halves")
        return HALVES;
    if (s.path == PATH_CIRCLE && id == "five-quarters-minus-r")
        return FIVE_QUARTERS;
    if (s.path == PATH_CIRCLE && id == "three-minus-2r")
        return THREE_MINUS_2R;
    return OWN;
}

// Indices into classicCircleLoop's list, which has the test one line earlier than circleLoop
// because x moves at the end.
enum ClassicLines { K_START = 1, K_IF = 3, K_ELSE = 5 };

std::vector<PseudocodeLine> classicCircleLoop() {
    return {
        {0, "x = 0,  y = r,  d = 3 \u2212 2\u00b7r"},
        {0, "plot (x, y) in all eight octants"},
        {0, "while x < y:"},
        {1, "if d < 0:"},
        {2, "d = d + 4\u00b7x + 6"},
        {1, "else:"},
        {2, "d = d + 4\u00b7(x \u2212 y) + 10"},
        {2, "y = y \u2212 1"},
        {1, "x = x + 1"},
        {1, "plot (x, y) in all eight octants"},
    };
}

PseudocodeStep classicCircleStep(const TraceSetup &s, const TraceStep &step) {
    PseudocodeStep r;
    watchPosition(r, step.at);
    // The increments use the x and y before the step: one less x, and one more y after a drop.
    const int64_t x = int64_t(step.at.x) - 1, y = int64_t(step.at.y) + 1;
    if (step.kind == STEP_START) {
        r.line = K_START;
        watch(r, "d", number(3 - 2 * int64_t(s.radius)));
    } else if (step.kind == STEP_STRAIGHT) {
        r.line = K_IF;
        watch(r, "d", pText(step.value4));
        watch(r, "next d", pText(step.next4));
        watch(r, "4\u00b7x + 6", number(4 * x + 6));
    } else {
        r.line = K_ELSE;
        watch(r, "d", pText(step.value4));
        watch(r, "next d", pText(step.next4));
        watch(r, "4\u00b7(x \u2212 y) + 10", number(4 * (x - y) + 10));
    }
    return r;
}

} // namespace

std::string pseudocodeTitle(const TraceSetup &setup) {
    switch (setup.path) {
    case PATH_NOTHING:
        return "";
    case PATH_COLUMN:
    case PATH_ROW:
        return "The loop: a run along one axis";
    case PATH_X_MAJOR:
    case PATH_Y_MAJOR:
        return "The loop: Bresenham\u2019s line";
    case PATH_CIRCLE:
        return "The loop: the midpoint circle";
    case PATH_ELLIPSE:
        return "The loop: the midpoint ellipse";
    }
    return "";
}

// Coincident end points and a value outside the enum both give an empty list, so callers must not
// assume a first line.
std::vector<PseudocodeLine> pseudocode(const TraceSetup &setup) {
    switch (setup.path) {
    case PATH_NOTHING:
        return {};
    case PATH_COLUMN:
    case PATH_ROW:
        return runLoop(setup);
    case PATH_X_MAJOR:
    case PATH_Y_MAJOR:
        return lineLoop(setup);
    case PATH_CIRCLE:
        return circleLoop();
    case PATH_ELLIPSE:
        return ellipseLoop();
    }
    return {};
}

PseudocodeStep pseudocodeStep(const TraceSetup &setup, const TraceStep &step) {
    switch (setup.path) {
    case PATH_NOTHING:
        return {};
    case PATH_COLUMN:
    case PATH_ROW: {
        PseudocodeStep r;
        // A run decides nothing, so each of its steps is placed at the loop's test with no p to
        // watch.
        r.line = RUN_TEST;
        watchPosition(r, step.at);
        return r;
    }
    case PATH_X_MAJOR:
    case PATH_Y_MAJOR:
        return lineStep(setup, step);
    case PATH_CIRCLE:
        return circleStep(setup, step);
    case PATH_ELLIPSE:
        return ellipseStep(setup, step);
    }
    return {};
}

std::vector<PseudocodeLine> ddaPseudocode(const TraceSetup &setup) {
    if (setup.path == PATH_NOTHING) {
        return {};
    }
    // The entries are laid out two to a row but count left to right, which makes the plot line
    // number 4, as D_PLOT says.
    return {
        {0, "steps = max(|dx|, |dy|)"},  {0, "x_inc = dx / steps,  y_inc = dy / steps"},
        {0, "x = x1,  y = y1"},          {0, "for k = 0 to steps:"},
        {1, "plot(round(x), round(y))"}, {1, "x = x + x_inc,  y = y + y_inc"},
    };
}

PseudocodeStep ddaPseudocodeStep(const TraceSetup &setup, const DdaStep &step) {
    PseudocodeStep r;
    r.line = D_PLOT;
    watch(r, "k", number(step.k));
    watch(r, "x", fraction(step.xNum, step.steps));
    watch(r, "y", fraction(step.yNum, step.steps));
    watch(r, "x_inc", fraction(int64_t(setup.to.x) - setup.from.x, step.steps));
    watch(r, "y_inc", fraction(int64_t(setup.to.y) - setup.from.y, step.steps));
    watch(r, "pixel", point(step.pixel));
    return r;
}

// Starts from the loop without a convention and rewrites the lines that differ, leaving their
// number and order alone so that the same line indices still mark the step.
std::vector<PseudocodeLine> pseudocode(const TraceSetup &setup, const std::string &convention) {
    std::vector<PseudocodeLine> lines = pseudocode(setup);
    const bool xMajor = setup.path == PATH_X_MAJOR;
    const std::string dM = xMajor ? "dx" : "dy", dm = xMajor ? "dy" : "dx";
    switch (conventionFor(setup, convention)) {
    case OWN:
        break;
    case TIE_STRAIGHT:
        // Moves p = 0 from the else branch to the if branch, so a tie goes straight.
        lines[L_IF].text = "if p \u2264 0:";
        break;
    case HALVES:
        lines[1].text = "x = x1,  y = y1,  p = " + dm + " \u2212 " + dM + "/2";
        lines[L_IF + 1].text = "p = p + " + dm;
        lines[L_ELSE + 2].text = "p = p + " + dm + " \u2212 " + dM;
        break;
    case FIVE_QUARTERS:
        // The increments are whole numbers, so the extra quarter stays in p throughout and the
        // other lines need no change.
        lines[0].text = "x = 0,  y = r,  p = 5/4 \u2212 r";
        break;
    case THREE_MINUS_2R:
        // This loop orders its lines differently, so it replaces the list instead of patching it.
        return classicCircleLoop();
    }
    return lines;
}

// Corrects the watched values to match the lines the convention rewrote. Tie-straight needs
// nothing here: its start and increments are the usual ones, and the branch marked follows the
// step's kind.
PseudocodeStep pseudocodeStep(const TraceSetup &setup, const TraceStep &step,
                              const std::string &convention) {
    const Convention c = conventionFor(setup, convention);
    if (c == THREE_MINUS_2R) {
        return classicCircleStep(setup, step);
    }
    PseudocodeStep r = pseudocodeStep(setup, step);
    if (c == FIVE_QUARTERS && step.kind == STEP_START) {
        r.watched[2].value = pText(5 - 4 * int64_t(setup.radius));
    } else if (c == HALVES) {
        const bool xMajor = setup.path == PATH_X_MAJOR;
        const std::string dM = xMajor ? "dx" : "dy", dm = xMajor ? "dy" : "dx";
        if (step.kind == STEP_START) {
            r.watched[2].value = pText(4 * int64_t(setup.dMinor) - 2 * int64_t(setup.dMajor));
        }
        // The increments, unscaled.
        const size_t n = r.watched.size();
        // lineStep puts the two increments last for every kind of step, so counting from the end
        // finds them whether or not "next p" comes before them. Names and values are both
        // replaced.
        r.watched[n - 2] = {dm, number(setup.dMinor)};
        r.watched[n - 1] = {dm + " \u2212 " + dM, number(int64_t(setup.dMinor) - setup.dMajor)};
    }
    return r;
}
