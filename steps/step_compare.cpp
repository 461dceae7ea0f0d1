// The DDA against Bresenham's loop, and Bresenham's loop against its reverse
// (steps/step_compare.h).

#include "steps/step_compare.h"

#include "raster/trace.h"
#include "steps/dda_table.h"
#include "steps/number_text.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Gathers what one trace reports through the callbacks below. A Bresenham run leaves `dda` empty;
// a DDA run fills `steps` as well, though the comparison reads just its `dda` and `setup`.
struct Collected {
    TraceSetup setup = {};
    std::vector<TraceStep> steps;
    std::vector<DdaStep> dda;
};

// The cast is unchecked: each sink given these callbacks must carry the address of a Collected as
// its context, and that object must outlive the trace call.
void onSetup(void *context, const TraceSetup &setup) {
    static_cast<Collected *>(context)->setup = setup;
}

void onStep(void *context, const TraceStep &step) {
    static_cast<Collected *>(context)->steps.push_back(step);
}

void onDdaStep(void *context, const DdaStep &step) {
    static_cast<Collected *>(context)->dda.push_back(step);
}

Collected bresenham(Point from, Point to) {
    Collected c;
    traceLine(from.x, from.y, to.x, to.y, PLAIN, {onSetup, onStep, &c});
    return c;
}

bool samePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// A floating value as a sentence writes it, U+2212 for minus.
template <typename Real> std::string heldWords(Real v) {
    // The text is taken by its end pointer, not by a terminator. An ASCII '-' is swapped for
    // MINUS, so -2.5 reads "−2.5".
    char text[DDA_CELL_SIZE];
    char *const end = putShortest(text, v);
    return text[0] == '-' ? MINUS + std::string(text + 1, end) : std::string(text, end);
}

// Bresenham's test and choice, in words: "p = 0 ≥ 0 takes the diagonal to (14, 118)".
std::string bresenhamWords(int64_t p, Point at, const char *minorName) {
    if (p >= 0) {
        return "Bresenham's p = " + number(p) + " \u2265 0 takes the diagonal to " + point(at);
    }
    return "Bresenham's p = " + number(p) + " < 0 keeps " + minorName + " and goes straight to " +
           point(at);
}

// Joins the exact position, a clause for the cause, the DDA's pixel and Bresenham's test into one
// sentence. It reads the cause, p and both pixels from `d`, so those must be filled in before the
// call.
std::string differenceSentence(const PixelDifference &d, DdaArithmetic arithmetic,
                               DdaRounding rounding, const DdaStep &step) {
    const char *majorName = d.minorIsY ? "x" : "y";
    const char *minorName = d.minorIsY ? "y" : "x";
    const int64_t majorNum = d.minorIsY ? d.xNum : d.yNum;
    const int64_t minorNum = d.minorIsY ? d.yNum : d.xNum;
    const int ddaMinor = d.minorIsY ? d.dda.y : d.dda.x;
    const std::string exact = exactWords(minorNum, d.steps);
    std::string text = std::string("At ") + majorName + " = " + exactWords(majorNum, d.steps) +
                       ", " + minorName + " = " + exact;
    switch (d.cause) {
    // Integer division drops towards zero, so a negative numerator needs its own branch to reach
    // the floor. With minorNum = -3 and steps = 2 it gives -((2 - 1 + 3) / 2) = -2, and the
    // sentence says half-way between −2 and −1.
    case DIFFER_TIE: {
        // The whole number below the half: floor(minorNum / steps).
        const int64_t below =
            minorNum >= 0 ? minorNum / d.steps : -((d.steps - 1 - minorNum) / d.steps);
        text += " exactly, half-way between " + number(below) + " and " + number(below + 1) + ": " +
                roundingWords(rounding, exactShort(minorNum, d.steps), ddaMinor);
        break;
    }
    case DIFFER_TRUNCATED:
        text += ": " + roundingWords(rounding, exactShort(minorNum, d.steps), ddaMinor);
        break;
    // The float is printed from the step's own float, not from `heldDouble`: once widened, 0.1f
    // would show the digits 0.10000000149011612.
    case DIFFER_FLOATING: {
        const bool single = arithmetic == DDA_SINGLE;
        const float heldSingle = d.minorIsY ? step.ySingle : step.xSingle;
        const std::string held = single ? heldWords(heldSingle) : heldWords(d.heldDouble);
        text += std::string(", but the ") + (single ? "float" : "double") + " holds " + held +
                ": " + roundingWords(rounding, held, ddaMinor);
        break;
    }
    }
    text += ", so the DDA draws " + point(d.dda);
    if (d.cause == DIFFER_FLOATING) {
        text += " where the exact value gives " + point(step.exact);
    }
    text += "; " + bresenhamWords(d.p, d.bresenham, minorName);
    // Added for truncation alone, since at a tie neither pixel is nearer.
    if (d.cause == DIFFER_TRUNCATED) {
        text += ", the nearer pixel";
    }
    return text + ".";
}

std::string pixels(int64_t n) { return plain(n) + (n == 1 ? " pixel" : " pixels"); }

// How each rounding sends an exact half, for the count line.
const char *const TIE_WAYS[] = {
    "\u230av + \u00bd\u230b rounds up",
    "half to even rounds to the even pixel",
    "half away from zero rounds away from zero",
    "truncation rounds towards zero",
};

std::string countSentence(const Comparison &c, int minorStep) {
    if (c.setup.path == PATH_NOTHING) {
        return "The end points coincide: neither loop draws a pixel.";
    }
    const char *minorName = c.setup.path == PATH_X_MAJOR ? "y" : "x";
    const std::string runEnd = c.runEndLeftOut ? "; the DDA draws " + point(c.setup.to) +
                                                     " as well, which the run leaves out"
                                               : "";
    if (c.differences.empty()) {
        return "No pixel differs: the DDA and Bresenham's loop draw the same " +
               pixels(c.compared) + runEnd + ".";
    }
    // Indexed by DifferenceCause, so a new cause needs a larger array and a part of its own below.
    int64_t counts[3] = {};
    for (const PixelDifference &d : c.differences) {
        ++counts[d.cause];
    }
    const int64_t n = int64_t(c.differences.size());
    std::string text =
        plain(n) + " of " + pixels(c.compared) + (n == 1 ? " differs: " : " differ: ");
    // Fixed slots keep the order ties, truncation, floating whatever order the differences came
    // in; a cause that did not occur leaves its slot empty and is skipped when joining.
    std::string parts[3];
    // TIE_WAYS is indexed by the rounding, so its entries must stay in the order of DdaRounding's
    // values.
    if (counts[DIFFER_TIE]) {
        parts[0] = plain(counts[DIFFER_TIE]) + " at exact halves, where " + TIE_WAYS[c.rounding] +
                   " and p = 0 takes the diagonal, towards " +
                   (minorStep < 0 ? "smaller " : "larger ") + minorName;
    }
    if (counts[DIFFER_TRUNCATED]) {
        parts[1] = plain(counts[DIFFER_TRUNCATED]) +
                   " where truncation drops a fraction and p picks the nearer pixel";
    }
    if (counts[DIFFER_FLOATING]) {
        parts[2] = plain(counts[DIFFER_FLOATING]) + " where the " +
                   (c.arithmetic == DDA_SINGLE ? "float" : "double") +
                   " holds a value that rounds otherwise than the exact one";
    }
    bool first = true;
    for (const std::string &part : parts) {
        if (!part.empty()) {
            text += (first ? "" : "; ") + part;
            first = false;
        }
    }
    return text + runEnd + ".";
}

} // namespace

// Runs both loops, then pairs their points by index. For (0, 0)-(4, 2) with truncation, k = 1 has
// yNum = 2 over 4 steps: the DDA keeps y = 0, Bresenham takes (1, 1), and the cause is a tie.
Comparison compareWithBresenham(Point from, Point to, DdaArithmetic arithmetic,
                                DdaRounding rounding) {
    Collected dda;
    traceDda(from.x, from.y, to.x, to.y, arithmetic, rounding, {onSetup, onStep, &dda},
             {onDdaStep, &dda});
    const Collected line = bresenham(from, to);
    Comparison c = {};
    c.setup = dda.setup;
    c.arithmetic = arithmetic;
    c.rounding = rounding;
    // Asked of Bresenham's set-up, because it is drawLine's run that leaves out the last point.
    const bool run = line.setup.path == PATH_ROW || line.setup.path == PATH_COLUMN;
    c.runEndLeftOut = run;
    // Both lists start at (x1, y1) and step the same major axis; a run ends one short.
    c.compared = int64_t(line.steps.size());
    const bool minorIsY = dda.setup.path == PATH_X_MAJOR;
    const int minorStep = minorIsY ? to.y - from.y : to.x - from.x;
    // Bounded by Bresenham's list, the shorter one for a run; `dda.dda[j]` is not checked, so the
    // DDA must report at least as many points.
    for (size_t j = 0; j < line.steps.size(); ++j) {
        const DdaStep &s = dda.dda[j];
        const TraceStep &b = line.steps[j];
        if (samePoint(s.pixel, b.at)) {
            continue;
        }
        PixelDifference d = {};
        d.k = s.k;
        d.steps = s.steps;
        d.xNum = s.xNum;
        d.yNum = s.yNum;
        d.minorIsY = minorIsY;
        d.heldDouble = arithmetic == DDA_SINGLE ? double(minorIsY ? s.ySingle : s.xSingle)
                       : minorIsY               ? s.yDouble
                                                : s.xDouble;
        d.dda = s.pixel;
        d.bresenham = b.at;
        // The trace carries four times p, so the division gives back the value the step tested.
        d.p = b.value4 / 4;
        const int64_t minorNum = minorIsY ? s.yNum : s.xNum;
        // The remainder of a negative numerator is negative, so steps is added and the remainder
        // taken again, giving 0 to steps - 1. For -3 over 2: -1, then 1, and 2 · 1 = 2 marks a
        // half.
        const int64_t rest = ((minorNum % s.steps) + s.steps) % s.steps;
        // The order matters. Where the held value already gave another pixel than the exact one,
        // arithmetic is the cause even at an exact half; a half that truncation drops counts as a
        // tie, and just what remains is a dropped fraction.
        d.cause = !samePoint(s.pixel, s.exact) ? DIFFER_FLOATING
                  : 2 * rest == s.steps        ? DIFFER_TIE
                                               : DIFFER_TRUNCATED;
        // Comes after the other fields are set, since the sentence is built from them.
        d.sentence = differenceSentence(d, arithmetic, rounding, s);
        c.differences.push_back(d);
    }
    // Comes last: it counts the finished list and reads the set-up, rounding and number compared
    // from `c`.
    c.countSentence = countSentence(c, minorStep);
    return c;
}

// Draws the segment each way and lines the two lists up by place, not by drawing order. For (0,
// 0)-(4, 2), i = 1 pairs forward's pixel 1, (1, 1), with reversed's pixel 3, (1, 0).
std::vector<ReversalChange> reversalChanges(Point from, Point to) {
    const Collected forward = bresenham(from, to), reversed = bresenham(to, from);
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    std::vector<ReversalChange> changes;
    if (steps == 0) {
        return changes;
    }
    // Position i along the major axis from `from`: forward's i-th pixel, reversed's
    // (steps - i)-th; a run has steps pixels each way, one end left out.
    for (int i = 0; i <= steps; ++i) {
        const size_t back = size_t(steps - i);
        // On the row (0, 0)-(3, 0) each list has three pixels: i = 0 has no reversed pixel and i =
        // 3 no forward one, so both ends are reported.
        const bool hasForward = size_t(i) < forward.steps.size();
        const bool hasReversed = back < reversed.steps.size();
        // A missing side gets a placeholder point, so callers must look at hasForward and
        // hasReversed before using either pixel.
        const Point f = hasForward ? forward.steps[size_t(i)].at : Point{};
        const Point r = hasReversed ? reversed.steps[back].at : Point{};
        // The flags are compared first, as a placeholder could equal a real pixel at the origin.
        if (hasForward != hasReversed || !samePoint(f, r)) {
            changes.push_back({hasForward, hasReversed, f, r});
        }
    }
    return changes;
}

std::string reversalSentence(Point from, Point to, const std::vector<ReversalChange> &changes) {
    const std::string swapped = "From " + point(to) + " to " + point(from);
    // Tested before the empty list, which coincident end points also give.
    if (from.x == to.x && from.y == to.y) {
        return "The end points coincide: there is nothing to reverse.";
    }
    if (changes.empty()) {
        return swapped + ", Bresenham's loop draws the same pixels: no step meets p = 0.";
    }
    // A run must return here: its changes have one side missing, and the loop below would print
    // placeholders as pixels.
    if (from.x == to.x || from.y == to.y) {
        return swapped + ", the run draws " + point(to) + " and leaves out " + point(from) +
               ", the other way round.";
    }
    std::string text =
        swapped + ", Bresenham's loop changes " + pixels(int64_t(changes.size())) + ": ";
    for (size_t i = 0; i < changes.size(); ++i) {
        // Two changes read "(1, 1) becomes (1, 0) and (3, 2) becomes (3, 1)"; with more, commas
        // come before the last "and".
        text += i == 0 ? "" : i + 1 == changes.size() ? " and " : ", ";
        text += point(changes[i].forward) + " becomes " + point(changes[i].reversed);
    }
    return text + ", where p = 0 takes the diagonal the other way.";
}
