// The rules a worked table may follow: the programs' own (raster/'s loops), the conventions a
// course may teach, and the mistakes learners make, each a loop of its own run exactly.
//
// Contract
//   Every rule is a loop in steps/ that reads as the textbook writes it, with the one rule
//   that differs in it; raster/'s loops stay the programs' own. RULE_OWN is the trace itself
//   (traceLine, traceCircle, traceEllipse).
//
//   Conventions (RuleInfo::convention) are declared by a learner or a teacher; with one
//   declared, "right" means that convention's loop. Each rule has one identifier whether it
//   is declared or not: "tie-straight" is a course's convention where declared and the
//   mistake of testing p > 0 where it is not (the loop is the same); so are the circle's
//   "five-quarters-minus-r" (p a quarter higher, the same pixels), the line's "halves"
//   (p0 = dMinor - dMajor/2, every value half the programs') and the classic circle
//   variant "three-minus-2r" (d0 = 3 - 2r, updates 4x + 6 and 4(x - y) + 10). The mistakes
//   (convention false) are never right.
//
//   traceByRule(rule, setup, sink) hands the sink the set-up and every step as the trace does
//   (raster/trace.h): value4 and next4 are four times the value the rule's loop carries (a
//   halves line's value4 is 2 (2 dMinor - dMajor), three-minus-2r's is 4 d), `at` the pixel
//   it went to, the candidates and the points drawn as the trace gives them. So steps/'s
//   table, sentences and geometry serve any rule. A rule that does not apply to the set-up
//   (ruleAppliesTo) runs the programs' own loop.
//
//   A worked row is one row of the table as a learner writes it: the start row (no k, no p)
//   or a step, p as four times the value the row shows, x and y where the step went (a
//   curve's relative to its centre), xDrawn the x a dashed line draws at, the ellipse's
//   region. nextWorkedRow(rule, setup, previous, next) is the row the rule's loop writes
//   after the learner's own previous row, from that row's p, x and y (the credit carried
//   forward): the rule's update of that p by its own test, at that x and y, then the next
//   decision. It is false where the rule's loop ends after `previous`. A start row is
//   followed by the rule's first step.
//
//   ruleSentence(rule, setup, previous, row) says, with the case's own numbers, what the
//   rule did to give `row` after `previous`, in UTF-8 as the step sentences are written
//   (steps/step_sentences.h).
#pragma once

#include "raster/trace.h"

#include <cstdint>
#include <string>

enum StepRule {
    RULE_OWN, // the programs' rule, raster/'s loops

    // Conventions a course may teach (and, undeclared, the mistakes they then are).
    RULE_TIE_STRAIGHT,          // "tie-straight": the line's p = 0 goes straight (p > 0 diagonal)
    RULE_FIVE_QUARTERS_MINUS_R, // "five-quarters-minus-r": the circle's p0 = 5/4 - r
    RULE_HALVES,                // "halves": the line's p unscaled, p0 = dMinor - dMajor/2
    RULE_THREE_MINUS_2R,        // "three-minus-2r": d0 = 3 - 2r, d + 4x + 6 or 4(x - y) + 10

    // Mistakes: the line's
    RULE_START_UNSCALED,    // p0 = dMinor - dMajor
    RULE_STEPS_UNSCALED,    // p0 = 2 dMinor - dMajor, then + dMinor or + dMinor - dMajor
    RULE_STEEP_NOT_SWAPPED, // a steep line stepped along x
    RULE_START_NOT_SWAPPED, // stepped along y, but p0 = 2 dy - dx
    RULE_SIGNED_MINOR,      // a falling line's minor extent taken with its sign
    RULE_P_SHIFTED,         // the next p written on the row of the step
    RULE_END_LEFT_OUT,      // the loop stops one step short
    // the circle's
    RULE_CIRCLE_TIE_INSIDE,     // p = 0 taken as inside (y stays)
    RULE_CIRCLE_OLD_X,          // the update uses the old x (2 x_k + 1)
    RULE_CIRCLE_OLD_Y,          // the drop uses the old y (- 2 y_k)
    RULE_CIRCLE_THREE_MINUS_2R, // d0 = 3 - 2r with the midpoint's updates
    RULE_CIRCLE_MIDPOINT_ABOVE, // the midpoint taken at y + 1/2
    RULE_CIRCLE_PAST_DIAGONAL,  // the loop run while x <= y
    // the ellipse's
    RULE_ELLIPSE_START_QUARTER,    // ry rx^2 divided by 4 in p1
    RULE_ELLIPSE_HALF_IN_INTEGERS, // x + 1/2 computed in integers in region 2's start
    RULE_ELLIPSE_REGION2_RULE,     // region 2 decided with region 1's rule
    RULE_ELLIPSE_START_TRUNCATED,  // a fractional p1 cut towards zero

    RULE_COUNT
};

struct RuleInfo {
    StepRule rule;
    const char *id;    // stable identifier: "own", "tie-straight", "start-unscaled", ...
    bool convention;   // a convention a course may teach (declared), not a mistake
    const char *brief; // the wrong (or other) rule in a few words, for --help and lists
};

const RuleInfo *findRule(const char *id); // nullptr for an unknown identifier
const RuleInfo *allRules(int &count);     // every rule, RULE_OWN first, in enum order
const RuleInfo &ruleInfo(StepRule rule);
// The line's rules to lines (not rows, columns or coincident end points), the circle's to
// circles, the ellipse's to ellipses; RULE_OWN to all.
bool ruleAppliesTo(StepRule rule, const TraceSetup &setup);

void traceByRule(StepRule rule, const TraceSetup &setup, const TraceSink &sink);

// The set-up the trace of a drawing call's arguments starts with, as the trace itself gives
// it (so traceByRule can be asked for a case without a trace at hand).
TraceSetup lineSetup(int x1, int y1, int x2, int y2, PointPlacement placement);
TraceSetup circleSetup(int xc, int yc, int xr, int yr);
TraceSetup ellipseSetup(int xc, int yc, int xe, int ye);

// One row of a worked table, as a learner writes it: start row (no k, no p) or a step.
struct WorkedRow {
    bool start = false;
    int64_t k = -1;
    bool hasP = false;
    int64_t p4 = 0;   // four times p as the row shows it
    int x = 0, y = 0; // a curve's relative to its centre
    int xDrawn = 0;   // dashed lines
    TraceRegion region = NO_REGION;
};

bool nextWorkedRow(StepRule rule, const TraceSetup &setup, const WorkedRow &previous,
                   WorkedRow &next);

std::string ruleSentence(StepRule rule, const TraceSetup &setup, const WorkedRow &previous,
                         const WorkedRow &row);
