// ruleSentence (steps/step_rules.h): what a rule did to give a row, with the case's own
// numbers, and where the programs' rule goes instead. The programs' row is worked from the
// same previous row, so the sentence speaks of the one step the rule took.

#include "steps/number_text.h"
#include "steps/step_parts.h"
#include "steps/step_rules.h"

#include <cstdlib>

// Turns one worked row or one trace step into an English sentence that carries the case's own
// numbers. ruleSentence puts a starting previous row in its place, works the programs' row from
// that same row, and hands both to the helper for the rule; the helper words the difference, often
// closing with elsewhere() when the pixels part. explainConventionStep is the second way in: it
// words trace steps under a convention and returns an empty string where the usual words will do.
// Both carry p in quarters (p4 = 4·p), so a whole n is passed to value() as 4·n, and passing n
// itself prints n/4. The functions keep no state between calls.
static std::string value(int64_t p4) { return quarterText(p4, MINUS); }

// A factor in a product: −9 in brackets.
static std::string factor(int64_t p4) { return p4 < 0 ? "(" + value(p4) + ")" : value(p4); }

static std::string at(const WorkedRow &row) { return point({row.x, row.y}); }

// n/2, or n where it is whole.
static std::string halves(int64_t twice) {
    // An odd count keeps its fraction: 7 gives "7/2" and 8 gives "4". A negative odd number leaves
    // remainder −1, not 0, so it takes the fraction branch too.
    return twice % 2 == 0 ? number(twice / 2) : number(twice) + "/2";
}

// The programs' row after the same previous row, or a start row where their loop ends.
static WorkedRow ownAfter(const TraceSetup &setup, const WorkedRow &previous) {
    WorkedRow own;
    if (!nextWorkedRow(RULE_OWN, setup, previous, own)) {
        // The start flag doubles as "no such row" here. elsewhere() reads it and then adds
        // nothing, because there is no pixel to compare.
        own.start = true;
    }
    return own;
}

// "; the step goes to (1, 1), not (1, 0)" where the pixel differs, else "".
static std::string elsewhere(const WorkedRow &row, const WorkedRow &own) {
    // A differing p alone adds no words: only a differing pixel counts, since two rules can
    // disagree on p and still take the same step.
    if (own.start || (own.x == row.x && own.y == row.y)) {
        return "";
    }
    return "; the step goes to " + at(own) + ", not " + at(row);
}

// The line's

struct Extents {
    // dx and dy are extents along the axes, without sign; dMajor and dMinor are the same case as
    // the setup ranks them. Helpers about steep lines need both views.
    int64_t dx, dy, dMajor, dMinor;
    bool xMajor;
};

static Extents extents(const TraceSetup &setup) {
    // One operand is widened before the subtraction, so ends far apart, such as −2000000000 and
    // 2000000000, give 4000000000 instead of overflowing an int.
    const int64_t dx = std::llabs(int64_t(setup.to.x) - setup.from.x);
    const int64_t dy = std::llabs(int64_t(setup.to.y) - setup.from.y);
    // xMajor is true for the x-major path alone; any other path counts as stepping along y in the
    // sentences below.
    return {dx, dy, setup.dMajor, setup.dMinor, setup.path == PATH_X_MAJOR};
}

// The tests p > 0 and p ≥ 0 part only at p = 0, so any other value gets the short sentence saying
// that both rules agree. p4 is an integer, which makes the comparison with 0 exact.
static std::string tieStraight(const WorkedRow &row, const WorkedRow &own) {
    if (row.p4 != 0) {
        return "p = " + value(row.p4) + " is no tie, so the test p > 0 and the programs' p " +
               "\u2265 0 agree: " + at(row);
    }
    return at(row) +
           " is what you get if p = 0 goes straight (the test written p > 0), as some "
           "courses teach; here p = 0 is a tie, the line passes through the midpoint, "
           "and the programs' rule takes the diagonal, to " +
           at(own);
}

static std::string startUnscaled(const TraceSetup &setup, const WorkedRow &row,
                                 const WorkedRow &own) {
    const Extents e = extents(setup);
    // For a line from (0, 0) to (5, 2), dMajor is 5 and dMinor is 2: this start is 2 − 5 = −3,
    // while the right one below is 2·2 − 5 = −1.
    const std::string start = "dMinor \u2212 dMajor = " + number(e.dMinor) + " \u2212 " +
                              number(e.dMajor) + " = " + number(e.dMinor - e.dMajor);
    const std::string right = "2\u00b7dMinor \u2212 dMajor = 2\u00b7" + number(e.dMinor) +
                              " \u2212 " + number(e.dMajor) + " = " +
                              number(2 * e.dMinor - e.dMajor);
    // Only row k = 0 shows the start value itself. Later rows hold it after updates, so they name
    // the start they come from and make no claim about the pixel.
    if (row.k == 0) {
        return "p\u2080 = " + value(row.p4) + " is " + start +
               ", the start without its factor 2; p\u2080 = " + right + elsewhere(row, own);
    }
    return "p = " + value(row.p4) + " follows from a start of " + start +
           ", without its factor 2; p\u2080 = " + right;
}

static std::string stepsUnscaled(const TraceSetup &setup, const WorkedRow &previous,
                                 const WorkedRow &row, const WorkedRow &own) {
    const Extents e = extents(setup);
    // The first decided row shows the start value, which this rule gets right; its updates have
    // not run yet, so the sentence points ahead to them.
    if (previous.start) {
        return "p\u2080 = " + value(row.p4) +
               " = 2\u00b7dMinor \u2212 dMajor is right; the updates that follow must add "
               "2\u00b7dMinor = " +
               number(2 * e.dMinor) + " (less 2\u00b7dMajor = " + number(2 * e.dMajor) +
               " after a diagonal step), not dMinor and dMinor \u2212 dMajor";
    }
    // The branch the previous row took decides which update led to this row's p, so the test is on
    // previous.p4, not row.p4. With dMajor 5 and dMinor 2, p = −1 was a straight step: the rule
    // adds 2 and gets 1, where the right update adds 4 and gets 3.
    const bool diagonal = previous.p4 >= 0;
    const std::string wrong = diagonal ? " + " + number(e.dMinor) + " \u2212 " + number(e.dMajor)
                                       : " + " + number(e.dMinor);
    const std::string right = diagonal
                                  ? " + " + number(2 * e.dMinor) + " \u2212 " + number(2 * e.dMajor)
                                  : " + " + number(2 * e.dMinor);
    return "p = " + value(row.p4) + " is " + value(previous.p4) + wrong +
           ", the update without its factor 2; the update is " + value(previous.p4) + right +
           " = " + value(own.p4) + elsewhere(row, own);
}

static std::string steepNotSwapped(const TraceSetup &setup, const WorkedRow &row) {
    // The extents by axis are used here, because the sentence explains which of them should be
    // dMajor. For dx = 2 and dy = 5 it gives p₀ = 2·2 − 5 = −1.
    const Extents e = extents(setup);
    return at(row) + " is what stepping along x gives; the line is steep (dy = " + number(e.dy) +
           " > dx = " + number(e.dx) +
           "), so y steps, with dMajor = dy, dMinor = dx and p\u2080 = " + "2\u00b7" +
           number(e.dx) + " \u2212 " + number(e.dy) + " = " + number(2 * e.dx - e.dy) +
           ", and the line ends at " + point(setup.to);
}

static std::string startNotSwapped(const TraceSetup &setup, const WorkedRow &row,
                                   const WorkedRow &own) {
    const Extents e = extents(setup);
    // The same formula with the axes exchanged: for dx = 2 and dy = 5 this start is 2·5 − 2 = 8,
    // and the right one is 2·2 − 5 = −1.
    const std::string wrong = "2\u00b7dy \u2212 dx = 2\u00b7" + number(e.dy) + " \u2212 " +
                              number(e.dx) + " = " + number(2 * e.dy - e.dx);
    const std::string right = "2\u00b7dx \u2212 dy = 2\u00b7" + number(e.dx) + " \u2212 " +
                              number(e.dy) + " = " + number(2 * e.dx - e.dy);
    const std::string lead = row.k == 0 ? "p\u2080 = " + value(row.p4) + " is "
                                        : "p = " + value(row.p4) + " follows from p\u2080 = ";
    // The pixel comparison is added at k = 0 alone, where p is the start itself; on later rows p
    // has been through updates and the sentence explains only its origin.
    return lead + wrong + ", the start of a loop along x; this loop steps along y (dy > dx), " +
           "so p\u2080 = " + right + (row.k == 0 ? elsewhere(row, own) : "");
}

static std::string signedMinor(const TraceSetup &setup, const WorkedRow &row) {
    const Extents e = extents(setup);
    // The difference is kept with its sign along the minor axis, which is y for an x-major line
    // and x otherwise. From (0, 0) to (5, −2) it is −2: the start is 2·(−2) − 5 = −9 and a
    // straight step adds −4, so p never reaches 0. The sentence sets the extent, 2, beside it.
    const int64_t signedMinor =
        e.xMajor ? int64_t(setup.to.y) - setup.from.y : int64_t(setup.to.x) - setup.from.x;
    const char *minorAxis = e.xMajor ? "y" : "x";
    return "p = " + value(row.p4) + " comes from dMinor taken with its sign, " +
           number(signedMinor) + ": p only falls, and " + minorAxis +
           " never changes. dMinor is the extent " + number(e.dMinor) +
           "; the direction is kept apart, for the diagonal step";
}

static std::string pShifted(const WorkedRow &previous, const WorkedRow &row, const WorkedRow &own) {
    // Each row of such a table holds the p after its update, so the value this row tests stands on
    // the row before. The first row has no such predecessor and takes the programs' own first p.
    // With dMajor 5 and dMinor 2 the tested values run −1, 3, −3: row 0 shows 3, and row 1 shows
    // −3 but tests 3.
    const int64_t tested = previous.start ? own.p4 : previous.p4;
    return "p = " + value(row.p4) + " is the value after this step's update, written on the " +
           "row of the step: row k = " + number(row.k) + " tests p = " + value(tested) +
           ", which goes to " + at(row) + ", and " + value(row.p4) + " is the next row's p";
}

// The major axis moves by one on each step, so dMajor steps are needed to reach the end: for
// dMajor = 5, k runs from 0 to 4, and the step at k = 4 draws the end point.
static std::string endLeftOut(const TraceSetup &setup, const WorkedRow &row) {
    const Extents e = extents(setup);
    return "The loop stops one step short, at " + at(row) +
           ": it must run dMajor = " + number(e.dMajor) + " times, k = 0 to " +
           number(e.dMajor - 1) + ", its last step drawing the end point " + point(setup.to);
}

// The circle's

// f at the programs' midpoint is their p and a quarter, signed, with the quarter glyphs the
// page writes: "+¼", "−8¾", "+6¼".
static std::string midpointF(int64_t p4) {
    // Indexed by the quarters left over, 0 to 3; no quarters left adds no glyph.
    static const char *const GLYPHS[] = {"", "\u00bc", "\u00bd", "\u00be"};
    // f = p + ¼ becomes p4 + 1 in quarters. For p = −9, p4 is −36 and f4 is −35: 35 / 4 leaves 8
    // whole and 3 quarters, so "−8¾". Splitting the magnitude, not f4, keeps the remainder usable
    // as an index. Below one whole the digit is dropped, so p = 0 gives "+¼" and not "+0¼".
    const int64_t f4 = p4 + 1, magnitude = std::llabs(f4);
    const std::string whole = magnitude >= 4 ? number(magnitude / 4) : "";
    return (f4 < 0 ? MINUS : "+") + whole + GLYPHS[magnitude % 4];
}

// Only p = 0 separates the two readings. Counting it as inside keeps y, so row.y is still the y
// before the step and the midpoint tested lies at row.y − ½. For r = 4 the row at x = 2 has p = 0
// with y = 4: the midpoint is (2, 7/2), f is +¼, and the programs drop y to 3.
static std::string circleTieInside(const WorkedRow &row, const WorkedRow &own) {
    if (row.p4 != 0) {
        return "p = " + value(row.p4) + " is not 0, so inside and outside are as the programs " +
               "have them: " + at(row);
    }
    return at(row) + " is what you get if p = 0 counts as inside; here p = 0 means f(" +
           number(row.x) + ", " + halves(2 * int64_t(row.y) - 1) + ") = " + midpointF(row.p4) +
           ", the midpoint is outside, so y drops to " + number(own.y);
}

// The update from the previous row's p to this row's: "−9 + 2·1 + 1 − 2·9".
static std::string circleUpdate(const WorkedRow &previous, int64_t x, int64_t y) {
    // y enters the update only after a drop, which the previous row's p decides. The coordinates
    // are whole, hence the 4· before factor(). For r = 4, from (1, 4) with p = −3, the text is "−3
    // + 2·1 + 1", which makes 0.
    const bool drop = previous.p4 >= 0;
    return value(previous.p4) + " + 2\u00b7" + factor(4 * x) + " + 1" +
           (drop ? " \u2212 2\u00b7" + factor(4 * y) : "");
}

static std::string circleOld(StepRule rule, const WorkedRow &previous, const WorkedRow &row,
                             const WorkedRow &own) {
    const bool oldX = rule == RULE_CIRCLE_OLD_X;
    // The previous row already stands where its step went, so its x and y are the new values the
    // update should use; the old ones have to be worked back from them.
    const int64_t x = previous.x, y = previous.y;
    if (previous.start) {
        return "p\u2080 = " + value(row.p4) + " = 1 \u2212 r; the updates that follow must " +
               "use the new x and y";
    }
    // Without a drop y has not changed and is not part of the update, so the old-y rule and the
    // programs' rule give the same p here.
    if (!oldX && previous.p4 < 0) {
        return "p = " + value(row.p4) + " = " + circleUpdate(previous, x, y) +
               ": no drop, so the old y does not enter";
    }
    // The old x is one less, since x steps every time. y + 1 is the old y only after a drop, which
    // the return above ensures for the old-y rule. For r = 4 at (2, 3) with p = 0, the right
    // update is 0 + 4 + 1 − 6 = −1; the old y gives 0 + 4 + 1 − 8 = −3.
    const std::string wrong = circleUpdate(previous, oldX ? x - 1 : x, oldX ? y : y + 1);
    return "p = " + value(row.p4) + " is " + wrong + ", the update with the old " +
           (oldX ? "x" : "y") + "; with the new one, " + circleUpdate(previous, x, y) + " = " +
           value(own.p4) + elsewhere(row, own);
}

static std::string circleThreeMinus2r(const TraceSetup &setup, const WorkedRow &row,
                                      const WorkedRow &own) {
    // For r = 4 the two starts are 3 − 8 = −5 and 1 − 4 = −3. Each is sound only with its own
    // updates, so the sentence names both pairs. As with the line's starts, the pixel is compared
    // at k = 0 alone.
    const int64_t r = setup.radius;
    const std::string start = "d\u2080 = 3 \u2212 2r = 3 \u2212 2\u00b7" + number(r) + " = " +
                              number(3 - 2 * r) + ", the classic loop's start";
    const std::string classic = "the classic updates, 4x + 6 and 4(x \u2212 y) + 10";
    const std::string midpoint = "1 \u2212 r = " + number(1 - r);
    if (row.k == 0) {
        return "p\u2080 = " + value(row.p4) + " is " + start + ", which goes with " + classic +
               "; the midpoint's updates go with its start, " + midpoint + elsewhere(row, own);
    }
    return "p = " + value(row.p4) + " follows from " + start +
           ", updated by the midpoint's 2x + 1 (\u2212 2y); the classic start goes with " +
           classic + ", and the midpoint's updates with " + midpoint;
}

static std::string circleMidpointAbove(const TraceSetup &setup, const WorkedRow &previous,
                                       const WorkedRow &row) {
    // x is the column being decided and y the row before the decision. The programs' p is worked
    // from this position in closed form, so previous.p4, which belongs to the midpoint above, does
    // not enter. For r = 4 from (0, 4), p at (1, 7/2) is 1 + 16 − 4 − 16 = −3, while f(1, 9/2) is
    // 5¼.
    const int64_t x = previous.x + 1, y = previous.y, r = setup.radius;
    const std::string above = "f(" + number(x) + ", " + halves(2 * y + 1) + ")";
    const std::string below = "(" + number(x) + ", " + halves(2 * y - 1) + ")";
    // The programs' p there: f(x, y - 1/2) - 1/4 = x^2 + y^2 - y - r^2.
    const int64_t own4 = 4 * (x * x + y * y - y - r * r);
    // Both rules step x, so a copy of the row with its y replaced is enough for elsewhere() to
    // compare.
    WorkedRow own = row;
    own.y = int(own4 >= 0 ? y - 1 : y);
    return "p = " + value(row.p4) + " is " + above +
           ", at a midpoint above the row; the candidates are y and y \u2212 1, whose midpoint "
           "is " +
           below + ", where p = f \u2212 \u00bc = " + value(own4) + elsewhere(row, own);
}

static std::string circlePastDiagonal(const WorkedRow &previous, const WorkedRow &row) {
    // The loop's test x < y is made at the point before the step, so the previous row says whether
    // this row belongs to the octant.
    if (previous.x < previous.y) {
        return "p = " + value(row.p4) + ": at " + at(previous) + " x < y, so the loop goes on, " +
               "as the programs' does, to " + at(row);
    }
    // A point with x > y lies in the neighbouring octant: (4, 3), say, is the reflection of (3,
    // 4), so the row adds nothing new to the circle.
    const std::string mirror =
        row.x > row.y ? "; " + at(row) + " mirrors " + point({row.y, row.x}) + ", drawn already"
                      : "";
    return "Row k = " + number(row.k) + " is one too many: the loop runs while x < y, so at " +
           at(previous) + " the octant is done" + mirror;
}

// The ellipse's

static std::string ellipseStartQuarter(const TraceSetup &setup, const WorkedRow &row,
                                       const WorkedRow &own) {
    // value() divides by four, so value(rx2) prints rx²/4 without losing its fraction. For rx = 6
    // and ry = 4 the right start is 16 − 144 + 9 = −119; dividing the middle term by 4 as well
    // gives 16 − 36 + 9 = −11.
    const int64_t rx2 = int64_t(setup.rx) * setup.rx, ry2 = int64_t(setup.ry) * setup.ry;
    const int64_t rx2ry = rx2 * setup.ry;
    const std::string right = "ry\u00b2 \u2212 rx\u00b2\u00b7ry + rx\u00b2/4 = " + number(ry2) +
                              " \u2212 " + number(rx2ry) + " + " + value(rx2) + " = " +
                              value(4 * ry2 - 4 * rx2ry + rx2);
    if (row.k == 0) {
        return "p\u2081 = " + value(row.p4) + " is " + number(ry2) + " \u2212 " + number(rx2ry) +
               "/4 + " + value(rx2) + ", with ry\u00b7rx\u00b2 divided by 4 too; p\u2081 = " +
               "f(1, ry \u2212 \u00bd) = " + right + elsewhere(row, own);
    }
    return "p = " + value(row.p4) + " follows from p\u2081 with ry\u00b7rx\u00b2 divided by 4; " +
           "p\u2081 = f(1, ry \u2212 \u00bd) = " + right;
}

static std::string ellipseHalfInIntegers(const WorkedRow &previous, const WorkedRow &row,
                                         const WorkedRow &own) {
    const int64_t x = previous.x, y = previous.y;
    // The half in question belongs to region 2's start, so a region 1 row has nothing to correct.
    if (row.region != ELLIPSE_REGION_2) {
        return "p = " + value(row.p4) + ": region 1 is as the programs' rule has it, to " + at(row);
    }
    // Once the previous row is in region 2 too, p comes from updates on that start. Only the first
    // row of region 2, handled below, shows f at the start point itself.
    if (previous.region == ELLIPSE_REGION_2) {
        return "p = " + value(row.p4) + " follows from region 2's start f(x, y \u2212 1), " +
               "with x + \u00bd computed in integers";
    }
    // previous is the point region 2 sets out from. With x = 3, x + ½ cut to an integer is 3, so f
    // is taken at x = 3 where the programs take it at 7/2.
    return "p = " + value(row.p4) + " is f(" + number(x) + ", " + number(y - 1) +
           "): x + \u00bd computed in integers is " + number(x) + "; region 2 starts at f(" +
           halves(2 * x + 1) + ", " + number(y - 1) + ") = " + value(own.p4) + elsewhere(row, own);
}

static std::string ellipseRegion2Rule(const WorkedRow &previous, const WorkedRow &row) {
    if (row.region != ELLIPSE_REGION_2) {
        return "p = " + value(row.p4) + ": region 1 decides by its own rule, as the programs' " +
               "does, to " + at(row);
    }
    // The same p by region 2's rule.
    const bool stepsX = row.p4 <= 0;
    // x is counted from the previous row because row.x already holds region 1's choice; y steps
    // under either rule, so row.y serves. At p = 0 both rules step x and the two points are the
    // same.
    const Point right = {previous.x + (stepsX ? 1 : 0), row.y};
    return at(row) +
           " is what region 1's rule gives, x stays if p < 0; in region 2 x steps "
           "if p \u2264 0 and stays if p > 0, so p = " +
           value(row.p4) + (stepsX ? " steps x, to " : " keeps x, at ") + point(right);
}

static std::string ellipseStartTruncated(const TraceSetup &setup, const WorkedRow &row,
                                         const WorkedRow &own) {
    const int64_t rx2 = int64_t(setup.rx) * setup.rx, ry2 = int64_t(setup.ry) * setup.ry;
    // Four times p₁, which stays whole even for an odd rx. For rx = 5 and ry = 3 it is 36 − 300 +
    // 25 = −239, so p₁ is −59.75.
    const int64_t p14 = 4 * ry2 - 4 * rx2 * setup.ry + rx2;
    const std::string right =
        "p\u2081 = ry\u00b2 \u2212 rx\u00b2\u00b7ry + rx\u00b2/4 = " + value(p14) +
        " exactly: its quarter is part of it";
    if (row.k == 0) {
        return "p\u2081 = " + value(row.p4) + " is " + value(p14) + " cut towards zero; " + right +
               elsewhere(row, own);
    }
    // C++ integer division drops the fraction towards zero, so −239 / 4 is −59, not −60; the
    // factor 4 turns it back into quarters for value(). With an even rx, rx²/4 is whole and
    // nothing is cut.
    return "p = " + value(row.p4) + " follows from p\u2081 cut towards zero, " +
           value(4 * (p14 / 4)) + "; " + right;
}

// The step sentences under a convention (explainStep's hook): where its words differ from the
// programs', in the house wording; "" where the programs' words serve as they are.

static std::string conventionLineStart(const TraceSetup &setup, const TraceStep &step,
                                       const TraceStep *next) {
    const Extents e = extents(setup);
    const std::string axis =
        e.xMajor       ? "x steps (dx = " + number(e.dx) + " > dy = " + number(e.dy) + ")"
        : e.dx == e.dy ? "y steps (dx = dy = " + number(e.dx) + ": a tie steps along y)"
                       : "y steps (dy = " + number(e.dy) + " > dx = " + number(e.dx) + ")";
    // The start step has no p of its own, so its value is read from the step after it. There may
    // be none, or one that decides nothing, and then the sentence ends with the formula.
    const std::string p0 = next && isDecided(*next) ? " = " + value(next->value4) : "";
    return "Start: " + point(step.at) + " is drawn first" +
           (setup.placement == DASHED ? ", where it is" : "") + "; " + axis +
           ", and p starts at dMinor \u2212 dMajor/2 = " + number(e.dMinor) + " \u2212 " +
           number(e.dMajor) + "/2" + p0;
}

static std::string conventionLineStep(StepRule convention, const TraceSetup &setup,
                                      const TraceStep &step) {
    // The test, its wording and the low or high branch come from the convention's rule, so the
    // sentence agrees with the values of the step it is given.
    const DecisionRule rule = decisionRule(setup, step.region, convention);
    const bool diagonal = step.kind == STEP_DIAGONAL, halvesRule = convention == RULE_HALVES;
    // The halves convention adds dMinor and dMajor once, the other one twice. With dMajor 5 and
    // dMinor 2, halves runs −1/2, then −1/2 + 2 = 3/2, then 3/2 + 2 − 5 = −3/2; tie-straight runs
    // −1, 3, −3.
    const int64_t minor = (halvesRule ? 1 : 2) * int64_t(setup.dMinor);
    const int64_t major = (halvesRule ? 1 : 2) * int64_t(setup.dMajor);
    std::string text = "p = " + value(step.value4) + relation(rule, isLow(rule, step.value4)) +
                       ": " + (step.kind == rule.low ? rule.lowWords : rule.highWords) + " to " +
                       point(step.at) + "; p + " + number(minor) +
                       (diagonal ? " \u2212 " + number(major) : "") + " = " + value(step.next4);
    // The two conventions resolve a tie in opposite ways, so each has its own closing words:
    // halves goes diagonal, tie-straight goes straight.
    if (step.value4 == 0) {
        text += halvesRule ? "; p = 0 is a tie: the line passes through the midpoint and the tie "
                             "goes diagonal, so drawn from its other end the segment takes the "
                             "other candidate here"
                           : "; p = 0 is a tie: the line passes through the midpoint, and this "
                             "convention takes the straight step";
    }
    return text + dashedDrawnAt(setup, step);
}

static std::string conventionCircleStart(StepRule convention, const TraceSetup &setup,
                                         const TraceStep &step, const TraceStep *next) {
    // A circle of radius 0 has no loop to describe, so the empty string leaves the usual sentence
    // in place.
    if (setup.radius == 0) {
        return "";
    }
    const bool classic = convention == RULE_THREE_MINUS_2R;
    const std::string p0 = next && isDecided(*next) ? " = " + value(next->value4) : "";
    return "Start at " + point(step.at) + ", r = " + number(setup.radius) +
           ", drawn with its reflections on the axes; " +
           (classic ? "d starts at 3 \u2212 2r" : "p starts at 5/4 \u2212 r") + p0;
}

// The classic circle's step: d and its updates in the old x and y.
static std::string classicCircleStep(const TraceSetup &setup, const TraceStep &step) {
    const DecisionRule rule = decisionRule(setup, step.region, RULE_THREE_MINUS_2R);
    const bool diagonal = step.kind == STEP_DIAGONAL;
    // The classic updates use x and y from before the step, and step.at is the point after it: x
    // has gone up by one, and y down by one if the step was diagonal. For r = 4, d = −5 goes from
    // (0, 4) to (1, 4) and becomes −5 + 4·0 + 6 = 1; then d = 1 goes to (2, 3) and becomes 1 +
    // 4·(1 − 4) + 10 = −1.
    const int64_t oldX = int64_t(step.at.x) - 1, oldY = int64_t(step.at.y) + (diagonal ? 1 : 0);
    std::string text = "d = " + value(step.value4) + relation(rule, isLow(rule, step.value4)) +
                       ": " +
                       (diagonal ? rule.highWords + std::string(" to ")
                                 : rule.lowWords + std::string(", so the step goes "
                                                               "straight to ")) +
                       point(step.at);
    // A decided step with no points went past the diagonal. Nothing follows it, so the sentence
    // ends before the update.
    if (step.pointCount == 0) {
        return text + ", past the diagonal: it mirrors " + point({step.at.y, step.at.x}) +
               ", drawn already, so the octant ends";
    }
    text += diagonal ? "; d + 4\u00b7(" + number(oldX) + " \u2212 " + number(oldY) + ") + 10"
                     : "; d + 4\u00b7" + number(oldX) + " + 6";
    text += " = " + value(step.next4);
    if (step.at.x == step.at.y) {
        text += "; on the diagonal the octant ends";
    }
    return text;
}

std::string explainConventionStep(StepRule convention, const TraceSetup &setup,
                                  const TraceStep &step, const TraceStep *next) {
    const bool start = step.kind == STEP_START;
    // An empty result tells the caller to keep the programs' sentence. Tie-straight shares their
    // start and differs only in its steps; five-quarters-minus-r differs only in its start,
    // because the quarter it carries changes neither a branch nor an increment.
    switch (convention) {
    case RULE_TIE_STRAIGHT:
        return isDecided(step) ? conventionLineStep(convention, setup, step) : "";
    case RULE_HALVES:
        return start             ? conventionLineStart(setup, step, next)
               : isDecided(step) ? conventionLineStep(convention, setup, step)
                                 : "";
    case RULE_FIVE_QUARTERS_MINUS_R:
        return start ? conventionCircleStart(convention, setup, step, next) : "";
    case RULE_THREE_MINUS_2R:
        return start             ? conventionCircleStart(convention, setup, step, next)
               : isDecided(step) ? classicCircleStep(setup, step)
                                 : "";
    default:
        return "";
    }
}

// The conventions: the same pixels as the programs', with their own values.

static std::string fiveQuarters(const WorkedRow &row) {
    // The programs' p is whole, so adding a quarter cannot carry it across 0: −1 becomes −¾ and 0
    // becomes ¼. For r = 4, p4 = −11 here and the programs' −12 prints as −3.
    return "p = " + value(row.p4) + " is the midpoint value itself, 5/4 \u2212 r at the start: " +
           "a quarter above the programs' 1 \u2212 r form, " + value(row.p4 - 1) +
           ", with the same sign, so the same pixel " + at(row);
}

// The programs' value twice a halves value, 2p = p4/2, written without forming 2 p4.
static std::string doubled(int64_t p4) {
    // 2p in quarters is 2·p4, so its value is p4/2: p = −1/2 has p4 = −2 and gives −1. The
    // magnitude is taken in unsigned arithmetic, where even the lowest int64_t can be negated
    // without overflow.
    const uint64_t magnitude = p4 < 0 ? 0 - uint64_t(p4) : uint64_t(p4);
    return (p4 < 0 ? MINUS : "") + std::to_string(magnitude / 2) + (magnitude % 2 ? ".5" : "");
}

static std::string inHalves(const WorkedRow &row) {
    return "p = " + value(row.p4) +
           " is in halves, from p\u2080 = dMinor \u2212 dMajor/2: " + "half the programs' " +
           doubled(row.p4) + ", with the same sign, so the same pixel " + at(row);
}

// d = 2p + 1 is odd for a whole p, so the division is exact and d is never 0: p ≥ 0 means d ≥ 1,
// and p ≤ −1 means d ≤ −1. For d = −5, p4 is −20, own4 is −12 and p is −3.
static std::string classicCircle(const WorkedRow &row) {
    // d = 2p + 1, so p = (d - 1)/2.
    const int64_t own4 = (row.p4 - 4) / 2;
    return "d = " + value(row.p4) + " is the classic loop's, from d\u2080 = 3 \u2212 2r with " +
           "4x + 6 or 4(x \u2212 y) + 10: d = 2p + 1 = 2\u00b7" + factor(own4) +
           " + 1, with p's sign, so the same pixel " + at(row);
}

// Where a start row stands: a line's first point, a curve's (0, r) or (0, ry).
static WorkedRow placed(const TraceSetup &setup, const WorkedRow &previous) {
    WorkedRow from = previous;
    // Only a start row is moved; a later row keeps the position its rule gave it, which may
    // already be off the programs' path.
    if (previous.start) {
        const bool curve = setup.path == PATH_CIRCLE || setup.path == PATH_ELLIPSE;
        from.x = curve ? 0 : setup.from.x;
        from.y = setup.path == PATH_CIRCLE    ? setup.radius
                 : setup.path == PATH_ELLIPSE ? setup.ry
                                              : setup.from.y;
    }
    return from;
}

std::string ruleSentence(StepRule rule, const TraceSetup &setup, const WorkedRow &given,
                         const WorkedRow &row) {
    // This must come before anything reads the previous position, since several helpers and the
    // programs' next row count from it.
    const WorkedRow previous = placed(setup, given);
    // A closing-run row has no p, so no rule's sentence could quote one; it is answered before the
    // rule is looked at.
    if (!row.hasP) {
        return "Closing run, no decision: x steps along the axis to " + at(row);
    }
    // Worked from this table's previous row, not from the programs' own table, so earlier
    // differences are carried into both rows and do not count against this step.
    const WorkedRow own = ownAfter(setup, previous);
    switch (rule) {
    case RULE_OWN:
        return "p = " + value(row.p4) + ": the programs' rule, to " + at(row);
    case RULE_TIE_STRAIGHT:
        return tieStraight(row, own);
    case RULE_FIVE_QUARTERS_MINUS_R:
        return fiveQuarters(row);
    case RULE_HALVES:
        return inHalves(row);
    case RULE_THREE_MINUS_2R:
        return classicCircle(row);
    case RULE_START_UNSCALED:
        return startUnscaled(setup, row, own);
    case RULE_STEPS_UNSCALED:
        return stepsUnscaled(setup, previous, row, own);
    case RULE_STEEP_NOT_SWAPPED:
        return steepNotSwapped(setup, row);
    case RULE_START_NOT_SWAPPED:
        return startNotSwapped(setup, row, own);
    case RULE_SIGNED_MINOR:
        return signedMinor(setup, row);
    case RULE_P_SHIFTED:
        return pShifted(previous, row, own);
    case RULE_END_LEFT_OUT:
        return endLeftOut(setup, row);
    case RULE_CIRCLE_TIE_INSIDE:
        return circleTieInside(row, own);
    case RULE_CIRCLE_OLD_X:
    case RULE_CIRCLE_OLD_Y:
        return circleOld(rule, previous, row, own);
    case RULE_CIRCLE_THREE_MINUS_2R:
        return circleThreeMinus2r(setup, row, own);
    case RULE_CIRCLE_MIDPOINT_ABOVE:
        return circleMidpointAbove(setup, previous, row);
    case RULE_CIRCLE_PAST_DIAGONAL:
        return circlePastDiagonal(previous, row);
    case RULE_ELLIPSE_START_QUARTER:
        return ellipseStartQuarter(setup, row, own);
    case RULE_ELLIPSE_HALF_IN_INTEGERS:
        return ellipseHalfInIntegers(previous, row, own);
    case RULE_ELLIPSE_REGION2_RULE:
        return ellipseRegion2Rule(previous, row);
    case RULE_ELLIPSE_START_TRUNCATED:
        return ellipseStartTruncated(setup, row, own);
    // There is no default label, so a compiler that checks switches over enums can report a rule
    // added without a case. Such a rule would get the empty string below.
    case RULE_COUNT:
        break;
    }
    return "";
}
