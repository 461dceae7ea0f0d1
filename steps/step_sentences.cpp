// The sentences of the steps: every value comes from the trace; the sentences only write
// out the textbook's increments around it.

#include "steps/number_text.h"
#include "steps/step_parts.h"

#include <cstdlib>

// The rules

DecisionRule decisionRule(const TraceSetup &setup, int region, StepRule convention) {
    // Only p = 0 changes side here: with zeroIsLow set, a tie reads as straight, as lineDiagonal's
    // p4 > 0 test has it.
    if (convention == RULE_TIE_STRAIGHT && isLine(setup)) {
        return {STEP_STRAIGHT, STEP_DIAGONAL, true, "straight", "diagonal"};
    }
    // Must come before the curve test below, which an ellipse would also meet. Region 2 turns the
    // sides round: the low side, p ≤ 0, is the diagonal step.
    if (setup.path == PATH_ELLIPSE && region == ELLIPSE_REGION_2) {
        return {STEP_DIAGONAL, STEP_STRAIGHT, true, "x steps", "x stays"};
    }
    if (isCurve(setup)) {
        return {STEP_STRAIGHT, STEP_DIAGONAL, false, "y stays", "y drops"};
    }
    return {STEP_STRAIGHT, STEP_DIAGONAL, false, "straight", "diagonal"};
}

// Works on four times p without dividing, since the factor 4 changes neither the sign nor a zero:
// value4 = -1, p = -1/4, is low.
bool isLow(const DecisionRule &rule, int64_t value4) {
    return value4 < 0 || (rule.zeroIsLow && value4 == 0);
}

const char *relation(const DecisionRule &rule, bool low) {
    if (low) {
        return rule.zeroIsLow ? " \u2264 0" : " < 0";
    }
    return rule.zeroIsLow ? " > 0" : " \u2265 0";
}

// For a plain line this gives "straight if p < 0, diagonal if p ≥ 0"; the two relations are
// complementary, so no p is left without a side.
std::string ruleText(const DecisionRule &rule) {
    return std::string(rule.lowWords) + " if p" + relation(rule, true) + ", " + rule.highWords +
           " if p" + relation(rule, false);
}

// The sentences

// "p = -2 < 0" and the like: the value tested against 0 by the walk's own rule.
static std::string test(const TraceSetup &setup, const TraceStep &step) {
    const DecisionRule rule = decisionRule(setup, step.region);
    return "p = " + quarterText(step.value4, MINUS) + relation(rule, isLow(rule, step.value4));
}

// The terms a walk's update adds, written out: "+ 2·4 + 1 − 2·9".
static std::string increment(const TraceSetup &setup, const TraceStep &step) {
    // x and y are those after the step, as the loops' updates use them. A circle's drop to (4, 9)
    // adds 2·4 + 1 − 2·9 = −9.
    const bool diagonal = step.kind == STEP_DIAGONAL;
    const int64_t x = step.at.x, y = step.at.y;
    if (isLine(setup)) {
        // Widened before doubling, so that a long line's extent cannot overflow an int.
        return "+ " + number(2 * int64_t(setup.dMinor)) +
               (diagonal ? " \u2212 " + number(2 * int64_t(setup.dMajor)) : "");
    }
    if (setup.path == PATH_CIRCLE) {
        return "+ 2\u00b7" + number(x) + " + 1" + (diagonal ? " \u2212 2\u00b7" + number(y) : "");
    }
    const std::string a2 = number(int64_t(setup.rx) * setup.rx);
    const std::string b2 = number(int64_t(setup.ry) * setup.ry);
    const std::string alongX = "2\u00b7" + b2 + "\u00b7" + number(x);
    const std::string downY = "2\u00b7" + a2 + "\u00b7" + number(y);
    if (step.region == ELLIPSE_REGION_1) {
        return "+ " + alongX + (diagonal ? " \u2212 " + downY : "") + " + " + b2;
    }
    // Region 2 always subtracts the y term and adds the x term only when x steps, the reverse of
    // region 1. Both branches end in the minus sign that downY needs.
    return (diagonal ? "+ " + alongX + " \u2212 " : "\u2212 ") + downY + " + " + a2;
}

// What the choice means for the walk, in the rule's words, then where the step goes.
static std::string choice(const TraceSetup &setup, const TraceStep &step) {
    const DecisionRule rule = decisionRule(setup, step.region);
    // The words follow the step actually taken instead of testing p again, so they agree with the
    // pixel named after them.
    const std::string words = step.kind == rule.low ? rule.lowWords : rule.highWords;
    const std::string to = " to " + point(step.at);
    if (isLine(setup) || step.kind == STEP_DIAGONAL) {
        return words + to;
    }
    return words + ", so the step goes straight" + (region2(setup, step) ? " down" : "") + to;
}

static std::string explainStart(const TraceSetup &setup, const TraceStep &step,
                                const TraceStep *next) {
    // The starting p is read from the first decision's tested value, not worked out again; it is
    // left off where no decided step follows.
    const std::string p0 = next && isDecided(*next) ? " = " + quarterText(next->value4, MINUS) : "";
    if (setup.path == PATH_CIRCLE) {
        if (setup.radius == 0) {
            return "Radius 0: the centre alone is drawn";
        }
        return "Start at " + point(step.at) + ", r = " + number(setup.radius) +
               ", drawn with its reflections on the axes; p starts at 1 \u2212 r" + p0;
    }
    if (setup.path == PATH_ELLIPSE) {
        const std::string start = "Start at " + point(step.at);
        // Asked before the ry = 0 case, which would otherwise catch the lone centre and speak of a
        // closing run that has no steps.
        if (setup.rx == 0 && setup.ry == 0) {
            return "Both radii 0: the centre alone is drawn";
        }
        if (!next || next->region == ELLIPSE_CLOSING_RUN) {
            return start + ": ry = 0, so the ellipse is the row through the centre, drawn by "
                           "the closing run";
        }
        // With both radii positive region 1 makes at least one step, since 0 < 2·rx²·ry at x = 0;
        // a first step in region 2 therefore means rx = 0.
        if (next->region == ELLIPSE_REGION_2) {
            return start + ": rx = 0, so region 1 is empty and region 2 walks down the axis";
        }
        // The rx²/4 term is why p can be fractional: rx = 3, ry = 2 gives 4 − 18 + 9/4 = −11.75,
        // carried as value4 = −47.
        return start +
               ", with its reflection; region 1, where x steps: p starts at "
               "f(1, ry \u2212 \u00bd) = ry\u00b2 \u2212 rx\u00b2\u00b7ry + rx\u00b2/4" +
               p0;
    }
    // The set-up gives the extents along the stepping axis and the other one.
    const bool xMajor = setup.path == PATH_X_MAJOR;
    // Undoes the swap of the axes: a line from (0, 0) to (2, 5) has dMajor = 5 and dMinor = 2,
    // giving dx = 2 and dy = 5.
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
    // Only the run's first step names the cause, because only there is the previous step still in
    // region 1 or 2.
    if (!previous || previous->region == ELLIPSE_CLOSING_RUN) {
        return text + "x steps on along the axis to " + point(step.at);
    }
    // The region's enum value is printed as its number, so the wording depends on the enum's
    // numbering. With rx = 10, ry = 1, region 1 reaches y = 0 at x = 9 and one run step remains.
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
    if (setup.path == PATH_ELLIPSE) {
        return explainClosingRun(setup, step, previous);
    }
    const bool row = setup.path == PATH_ROW;
    std::string text = std::string(row ? "Row" : "Column") + " run, no decision: " + point(step.at);
    const int64_t along = row ? step.at.x : step.at.y;
    const int64_t end = row ? setup.to.x : setup.to.y;
    // The absolute distance serves runs in either direction: a row from x = 2 to x = 6 says this
    // at x = 5.
    if (std::llabs(end - along) == 1) {
        text += "; the run stops here, so the end point " + point(setup.to) + " is not drawn";
    }
    return text;
}

std::string dashedDrawnAt(const TraceSetup &setup, const TraceStep &step) {
    // The point count is checked before points[0] is read below.
    if (!isDashedLine(setup) || !step.pointCount) {
        return "";
    }
    const int64_t drawnX = int64_t(step.points[0].x);
    // The 50 is spelled out in the text while the loop offsets by DASH_SPACING times k, so the two
    // must change together. At k = 0 the offset is nothing.
    return step.k == 0
               ? "; the first loop point is drawn where it is"
               : "; drawn 50\u00b7" + number(step.k) + " further right, at x = " + number(drawnX);
}

// A convention's own words, in steps/rules_sentences.cpp.
std::string explainConventionStep(StepRule convention, const TraceSetup &setup,
                                  const TraceStep &step, const TraceStep *next);

std::string explainStep(const TraceSetup &setup, const TraceStep &step, const TraceStep *previous,
                        const TraceStep *next, StepRule convention) {
    // A convention that does not apply to the shape is ignored, as traceByRule then runs the
    // programs' own loop. An empty answer falls through to the ordinary wording.
    const std::string words = convention == RULE_OWN || !ruleAppliesTo(convention, setup)
                                  ? ""
                                  : explainConventionStep(convention, setup, step, next);
    if (!words.empty()) {
        return words;
    }
    if (step.kind == STEP_START) {
        return explainStart(setup, step, next);
    }
    if (step.kind == STEP_RUN) {
        return explainRun(setup, step, previous);
    }
    std::string text;
    // Said once, on region 2's first step: its p is computed anew from x and y, so it need not
    // equal the p that the last region 1 sentence ended with.
    if (region2(setup, step) && (!previous || previous->region != ELLIPSE_REGION_2)) {
        text = "Region 2, where y steps, starts afresh at f(x + \u00bd, y \u2212 1): ";
    }
    text += test(setup, step) + ": " + choice(setup, step);
    // A drop from (x, x + 1) lands past the diagonal, where eightWays adds no points; the mirror
    // is the pixel just left. For r = 1, p = 0 drops (0, 1) to (1, 0). Returning here omits the
    // update, which no decision will test.
    if (setup.path == PATH_CIRCLE && step.pointCount == 0) {
        const Point mirror = {step.at.y, step.at.x};
        return text + ", past the diagonal: it mirrors " + point(mirror) +
               ", drawn already, so the octant ends";
    }
    // With dMinor = 3, dMajor = 5 and p = 1, this reads "p + 6 − 10 = −3".
    text += "; p " + increment(setup, step) + " = " + quarterText(step.next4, MINUS);
    // From (0, 0) to (2, 1) the tie picks (1, 1); drawn from (2, 1) back, it picks (1, 0).
    if (isLine(setup) && step.value4 == 0) {
        text += "; p = 0 is a tie: the line passes through the midpoint and the tie goes "
                "diagonal, so drawn from its other end the segment takes the other candidate "
                "here";
    }
    if (setup.path == PATH_CIRCLE && step.at.x == step.at.y) {
        text += "; on the diagonal the octant ends";
    }
    // The region's end is seen from the next step, or from there being none, rather than by
    // repeating the slope test; the inequality shown is that test with its common factor 2
    // removed.
    if (setup.path == PATH_ELLIPSE && step.region == ELLIPSE_REGION_1 &&
        (!next || next->region != ELLIPSE_REGION_1)) {
        text += "; now ry\u00b2\u00b7x \u2265 rx\u00b2\u00b7y, so region 1 ends";
    }
    return text + dashedDrawnAt(setup, step);
}

std::string explainEmptyTrace() { return "The end points coincide: nothing is drawn."; }
