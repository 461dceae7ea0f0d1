// The loop panel's pseudocode (steps/pseudocode.h): the lines of each loop, and for steps of
// the textbook's cases the line that decides them and the variables at their values, worked
// out by hand from the loops.

#include "curve_checks.h"
#include "line_properties.h"
#include "steps/pseudocode.h"
#include "trace_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Watched = std::vector<std::pair<std::string, std::string>>;

// Pairs of strings have equality and printing ready made. The order is kept, so the comparison
// also checks the order in which the panel lists its values.
Watched watchedOf(const PseudocodeStep &s) {
    Watched w;
    for (const WatchedValue &v : s.watched) {
        w.push_back({v.name, v.value});
    }
    return w;
}

// An index outside the loop becomes a text no line has, so a wrong index shows up as a failed
// comparison, not a read outside the vector.
std::string lineText(const std::vector<PseudocodeLine> &lines, int i) {
    return i >= 0 && size_t(i) < lines.size() ? lines[size_t(i)].text : "(no line)";
}

// A step of a traced case: its index in the trace, the deciding line's text and index, and
// the watched values.
struct StepCase {
    const char *name;
    Trace trace;
    // In traces that open with a start step, step k sits at index k + 1. A run has no start step,
    // so there index and k agree.
    size_t step;
    // The index counts from 0 within pseudocode(setup). The text is held beside it, so lines that
    // shift without their index following are noticed.
    int line;
    const char *lineText;
    Watched watched;
};

// In these cases x and y are the position after the step, while p is the value that decided it and
// next p the value it leaves. Start steps and runs decide nothing, so they have no next p.
TEST(Pseudocode, StepsDecideAtTheirBranchWithTheirValues) {
    // dx = 10 and dy = 8, so p starts at 16 − 10 = 6. Two diagonal steps add −4 each, giving 2 and
    // then −2, and the straight step at k = 2 adds 16 to reach 14.
    const Trace line = traced(Segment{20, 10, 30, 18}, PLAIN);
    // dy = 5 exceeds dx = 2, so the roles of the axes swap: p starts at 2·2 − 5 = −1, and the
    // straight step moves y alone and adds 2·dx = 4, giving 3.
    const Trace steep = traced(Segment{0, 0, -2, -5}, PLAIN);
    const Trace row = traced(Segment{5, 3, 2, 3}, PLAIN);
    // p starts at 1 − 10 = −9. Straight steps add 3, 5 and 7, giving −6, −1 and 6; the diagonal at
    // k = 3 then adds 2·4 + 1 − 2·9 = −9, giving −3. The increments use x and y after the step.
    const Trace circle = traced(Curve{CIRCLE, 0, 0, 10, 0});
    // With rx² = 64 and ry² = 36, p starts at 36 − 384 + 16 = −332, and px = 72·x, py = 128·y.
    // Region 1 ends at (7, 3), where px = 504 has passed py = 384. Region 2 then restarts p at
    // 36·7.5² + 64·2² − 2304 = −23, so k = 7 is its first step. Its sign test is the other way
    // round: p > 0 goes straight, down y alone.
    const Trace ellipse = traced(Curve{ELLIPSE, 0, 0, 8, 6});
    const StepCase cases[] = {
        {"line start",
         line,
         0,
         2,
         "plot(x, y)",
         {{"x", "20"}, {"y", "10"}, {"p", "6"}, {"2·dy", "16"}, {"2·dy − 2·dx", "−4"}}},
        {"line diagonal k = 0",
         line,
         1,
         7,
         "else:",
         {{"x", "21"},
          {"y", "11"},
          {"p", "6"},
          {"next p", "2"},
          {"2·dy", "16"},
          {"2·dy − 2·dx", "−4"}}},
        {"line straight k = 2",
         line,
         3,
         5,
         "if p < 0:",
         {{"x", "23"},
          {"y", "12"},
          {"p", "−2"},
          {"next p", "14"},
          {"2·dy", "16"},
          {"2·dy − 2·dx", "−4"}}},
        {"steep line straight k = 0",
         steep,
         1,
         5,
         "if p < 0:",
         {{"x", "0"},
          {"y", "−1"},
          {"p", "−1"},
          {"next p", "3"},
          {"2·dx", "4"},
          {"2·dx − 2·dy", "−6"}}},
        {"row k = 0", row, 0, 1, "while x ≠ x2:", {{"x", "5"}, {"y", "3"}}},
        {"circle start",
         circle,
         0,
         1,
         "plot (x, y) in all eight octants",
         {{"x", "0"}, {"y", "10"}, {"p", "−9"}}},
        {"circle straight k = 0",
         circle,
         1,
         4,
         "if p < 0:",
         {{"x", "1"}, {"y", "10"}, {"p", "−9"}, {"next p", "−6"}, {"2·x + 1", "3"}}},
        {"circle diagonal k = 3",
         circle,
         4,
         6,
         "else:",
         {{"x", "4"}, {"y", "9"}, {"p", "6"}, {"next p", "−3"}, {"2·x + 1 − 2·y", "−9"}}},
        {"ellipse start",
         ellipse,
         0,
         2,
         "plot (x, y) in all four quadrants",
         {{"x", "0"}, {"y", "6"}, {"p", "−332"}, {"px", "0"}, {"py", "768"}}},
        {"ellipse region 1 straight k = 0",
         ellipse,
         1,
         6,
         "if p < 0:",
         {{"x", "1"},
          {"y", "6"},
          {"p", "−332"},
          {"next p", "−224"},
          {"px", "72"},
          {"py", "768"},
          {"ry² + px", "108"}}},
        {"ellipse region 1 diagonal k = 3",
         ellipse,
         4,
         8,
         "else:",
         {{"x", "4"},
          {"y", "5"},
          {"p", "208"},
          {"next p", "−108"},
          {"px", "288"},
          {"py", "640"},
          {"ry² + px − py", "−316"}}},
        {"ellipse region 2 diagonal k = 7",
         ellipse,
         8,
         19,
         "else:",
         {{"x", "8"},
          {"y", "2"},
          {"p", "−23"},
          {"next p", "361"},
          {"px", "576"},
          {"py", "256"},
          {"rx² − py + px", "384"}}},
        {"ellipse region 2 straight k = 8",
         ellipse,
         9,
         17,
         "if p > 0:",
         {{"x", "8"},
          {"y", "1"},
          {"p", "361"},
          {"next p", "297"},
          {"px", "576"},
          {"py", "128"},
          {"rx² − py", "−64"}}},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        // at() throws on a trace with no set-up or too few steps, so a short trace fails its test
        // instead of reading outside the vector.
        const TraceSetup &setup = c.trace.setups.at(0);
        const PseudocodeStep s = pseudocodeStep(setup, c.trace.steps.at(c.step));
        EXPECT_EQ(s.line, c.line);
        // The text is looked up by the index the step returned, which ties pseudocodeStep to the
        // lines pseudocode builds for the same set-up.
        EXPECT_EQ(lineText(pseudocode(setup), s.line), c.lineText);
        EXPECT_EQ(watchedOf(s), c.watched);
    }
}

// The loops' lines with the case's own directions written in.
TEST(Pseudocode, LoopsReadAsTheTextbookWritesThem) {
    // Both differences are negative and y is the longer axis, so the loop steps y by −1 on each
    // pass and x by −1 only in the else branch.
    const std::vector<std::string> steep = {
        "dx = |x2 − x1|,  dy = |y2 − y1|",
        "x = x1,  y = y1,  p = 2·dx − dy",
        "plot(x, y)",
        "for k = 0 to dy − 1:",
        "y = y − 1",
        "if p < 0:",
        "p = p + 2·dx",
        "else:",
        "x = x − 1",
        "p = p + 2·dx − 2·dy",
        "plot(x, y)",
    };
    // One depth for each line above: 0 outside the loop, 1 in its body, 2 inside a branch. The
    // last plot is back at 1 because both branches reach it.
    const std::vector<int> steepDepths = {0, 0, 0, 0, 1, 1, 2, 1, 2, 2, 1};
    const std::vector<PseudocodeLine> lines =
        pseudocode(traced(Segment{0, 0, -2, -5}, PLAIN).setups.at(0));
    std::vector<std::string> texts;
    std::vector<int> depths;
    for (const PseudocodeLine &l : lines) {
        texts.push_back(l.text);
        depths.push_back(l.depth);
    }
    EXPECT_EQ(texts, steep);
    EXPECT_EQ(depths, steepDepths);

    const std::vector<PseudocodeLine> flat =
        pseudocode(traced(Segment{0, 0, 9, 2}, PLAIN).setups.at(0));
    EXPECT_EQ(lineText(flat, 4), "x = x + 1");
    EXPECT_EQ(lineText(flat, 8), "y = y + 1");
    EXPECT_EQ(lineText(flat, 1), "x = x1,  y = y1,  p = 2·dy − dx");

    // With dx = 0 there is no decision variable. The loop plots before it steps and stops when y
    // equals y2, so y runs from 1 to 6 and the end point is left out.
    const std::vector<PseudocodeLine> column =
        pseudocode(traced(Segment{4, 1, 4, 7}, PLAIN).setups.at(0));
    // ASSERT, not EXPECT, because the lines below index the vector and must not run if it is
    // shorter.
    ASSERT_EQ(column.size(), 4u);
    EXPECT_EQ(column[1].text, "while y ≠ y2:");
    EXPECT_EQ(column[2].text, "plot(x1, y)");
    EXPECT_EQ(column[3].text, "y = y + 1");

    // Coincident end points draw nothing, so there is no loop to show.
    EXPECT_TRUE(pseudocode(traced(Segment{3, 3, 3, 3}, PLAIN).setups.at(0)).empty());

    const std::vector<PseudocodeLine> ellipse =
        pseudocode(traced(Curve{ELLIPSE, 0, 0, 8, 6}).setups.at(0));
    ASSERT_EQ(ellipse.size(), 27u);
    // This line sets p afresh between the regions, at the midpoint half a unit along x and one
    // down y. For this ellipse it is worked out at (7, 3) and gives −23.
    EXPECT_EQ(ellipse[13].text, "p = ry²·(x + ½)² + rx²·(y − 1)² − rx²·ry²");
    EXPECT_EQ(ellipse[24].text, "while x < rx:  (closing run)");
}

// The closing run of an ellipse (20 × 1 closes along the axis) and the DDA's points.
TEST(Pseudocode, RunsAndDdaPointsAreAtTheirLoopsLines) {
    // Region 1 reaches y = 0 at x = 18, two short of rx, and with y used up no region 2 step can
    // carry x further. The closing run supplies x = 19 and 20.
    const Trace ellipse = traced(Curve{ELLIPSE, 0, 0, 20, 1});
    const TraceStep &last = ellipse.steps.back();
    // The case is only useful if it does end in a closing run, so that is settled before the
    // step's line is looked up.
    ASSERT_EQ(last.kind, STEP_RUN);
    const PseudocodeStep closing = pseudocodeStep(ellipse.setups.at(0), last);
    EXPECT_EQ(lineText(pseudocode(ellipse.setups.at(0)), closing.line),
              "while x < rx:  (closing run)");
    // A run tests no decision variable, so the position is all there is to watch.
    EXPECT_EQ(watchedOf(closing), (Watched{{"x", "20"}, {"y", "0"}}));

    struct Collected {
        TraceSetup setup;
        std::vector<DdaStep> steps;
    } collected;
    // The sinks hold plain function pointers, which only lambdas without captures convert to, so
    // the collector travels through the void pointer. The ordinary steps are dropped: the panel's
    // DDA values come from the DdaStep records.
    const TraceSink sink = {
        [](void *c, const TraceSetup &s) { static_cast<Collected *>(c)->setup = s; },
        [](void *, const TraceStep &) {}, &collected};
    const DdaSink dda = {
        [](void *c, const DdaStep &s) { static_cast<Collected *>(c)->steps.push_back(s); },
        &collected};
    traceDda(10, 120, 18, 117, DDA_EXACT, DDA_HALF_UP, sink, dda);
    ASSERT_EQ(collected.steps.size(), 9u);
    // The DDA records count their first point as k = 0, so index 4 is k = 4, with no shift for a
    // start step.
    const PseudocodeStep s = ddaPseudocodeStep(collected.setup, collected.steps[4]);
    EXPECT_EQ(lineText(ddaPseudocode(collected.setup), s.line), "plot(round(x), round(y))");
    // y keeps its exact value 948/8, reduced to 237/2, and only the pixel is rounded. y_inc is
    // (117 − 120)/8.
    EXPECT_EQ(watchedOf(s), (Watched{{"k", "4"},
                                     {"x", "14"},
                                     {"y", "237/2"},
                                     {"x_inc", "1"},
                                     {"y_inc", "−3/8"},
                                     {"pixel", "(14, 119)"}}));
}

} // namespace

namespace {

// A step as a convention's own trace gives it, written out by hand.
TraceStep decided(StepKind kind, Point at, int64_t value4, int64_t next4) {
    // Fields not set here stay zero, k and the point count among them, so a case built this way
    // can only check what follows from the kind, the position and the two values.
    TraceStep s = {};
    s.kind = kind;
    s.at = at;
    // Both values are held as four times the real one, which keeps quarters whole: 12 stands for p
    // = 3 and −68 for d = −17.
    s.value4 = value4;
    s.next4 = next4;
    return s;
}

// value4 stays 0 here, yet the start cases expect 3, −8.75 and −17. The opening value therefore
// has to be worked out from the set-up and the convention, not read from the step.
TraceStep start(Point at) {
    TraceStep s = {};
    s.kind = STEP_START;
    s.k = -1;
    s.at = at;
    return s;
}

struct ConventionCase {
    const char *name;
    Trace trace; // the programs' trace of the case, for its set-up
    const char *convention;
    TraceStep step;
    int line;
    const char *lineText;
    Watched watched;
};

// Under a convention the loop's lines and the step's values are the convention's: tie-straight
// on (0, 0)-(4, 2), whose p0 = 0 goes straight; halves on the textbook line, p0 = 8 − 10/2 = 3;
// the circle r = 10 from 5/4 − r and from d0 = 3 − 2r = −17, where k = 3 has d = 2·6 + 1 = 13.
TEST(Pseudocode, ConventionsHaveTheirOwnLinesAndValues) {
    // dx = 4 and dy = 2 give p = 4 − 4 = 0 at once. The programs' p < 0 would send that to the
    // diagonal, while p ≤ 0 goes straight and leaves 0 + 4 = 4, held as 16.
    const Trace tie = traced(Segment{0, 0, 4, 2}, PLAIN);
    const Trace line = traced(Segment{20, 10, 30, 18}, PLAIN);
    // The opening values are 5/4 − 10 = −8.75 and 3 − 20 = −17. From −17 the straight steps add 6,
    // 10 and 14, giving −11, −1 and 13, and the diagonal at k = 3 adds 4·(3 − 10) + 10 = −18,
    // giving −5.
    const Trace circle = traced(Curve{CIRCLE, 0, 0, 10, 0});
    const ConventionCase cases[] = {
        {"tie-straight k = 0",
         tie,
         "tie-straight",
         decided(STEP_STRAIGHT, {1, 0}, 0, 16),
         5,
         "if p ≤ 0:",
         {{"x", "1"},
          {"y", "0"},
          {"p", "0"},
          {"next p", "4"},
          {"2·dy", "4"},
          {"2·dy − 2·dx", "−4"}}},
        {"halves start",
         line,
         "halves",
         start({20, 10}),
         2,
         "plot(x, y)",
         {{"x", "20"}, {"y", "10"}, {"p", "3"}, {"dy", "8"}, {"dy − dx", "−2"}}},
        {"halves k = 0",
         line,
         "halves",
         decided(STEP_DIAGONAL, {21, 11}, 12, 4),
         7,
         "else:",
         {{"x", "21"}, {"y", "11"}, {"p", "3"}, {"next p", "1"}, {"dy", "8"}, {"dy − dx", "−2"}}},
        {"five quarters start",
         circle,
         "five-quarters-minus-r",
         start({0, 10}),
         1,
         "plot (x, y) in all eight octants",
         {{"x", "0"}, {"y", "10"}, {"p", "−8.75"}}},
        {"three minus 2r start",
         circle,
         "three-minus-2r",
         start({0, 10}),
         1,
         "plot (x, y) in all eight octants",
         {{"x", "0"}, {"y", "10"}, {"d", "−17"}}},
        {"three minus 2r k = 0",
         circle,
         "three-minus-2r",
         decided(STEP_STRAIGHT, {1, 10}, -68, -44),
         3,
         "if d < 0:",
         {{"x", "1"}, {"y", "10"}, {"d", "−17"}, {"next d", "−11"}, {"4·x + 6", "6"}}},
        {"three minus 2r k = 3",
         circle,
         "three-minus-2r",
         decided(STEP_DIAGONAL, {4, 9}, 52, -20),
         5,
         "else:",
         {{"x", "4"}, {"y", "9"}, {"d", "13"}, {"next d", "−5"}, {"4·(x − y) + 10", "−18"}}},
    };
    for (const ConventionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TraceSetup &setup = c.trace.setups.at(0);
        const PseudocodeStep s = pseudocodeStep(setup, c.step, c.convention);
        EXPECT_EQ(s.line, c.line);
        EXPECT_EQ(lineText(pseudocode(setup, c.convention), s.line), c.lineText);
        EXPECT_EQ(watchedOf(s), c.watched);
    }
    // This p is half the programs' p, start and increments alike, so its sign and the points
    // chosen stay the same: 3, 1, −1 here against 6, 2, −2.
    const std::vector<PseudocodeLine> halves = pseudocode(line.setups.at(0), "halves");
    EXPECT_EQ(lineText(halves, 1), "x = x1,  y = y1,  p = dy − dx/2");
    EXPECT_EQ(lineText(halves, 6), "p = p + dy");
    EXPECT_EQ(lineText(halves, 9), "p = p + dy − dx");
    EXPECT_EQ(lineText(pseudocode(circle.setups.at(0), "five-quarters-minus-r"), 0),
              "x = 0,  y = r,  p = 5/4 − r");
    const std::vector<PseudocodeLine> classic = pseudocode(circle.setups.at(0), "three-minus-2r");
    ASSERT_EQ(classic.size(), 10u);
    EXPECT_EQ(classic[6].text, "d = d + 4·(x − y) + 10");
    // x advances after d is updated, so the increments use x and y from before the step. That is
    // why k = 0 shows 4·x + 6 as 6 beside a watched x of 1.
    EXPECT_EQ(classic[8].text, "x = x + 1");
    // A convention for another shape, and the programs' own, leave the loop as it is.
    const Trace ellipse = traced(Curve{ELLIPSE, 0, 0, 8, 6});
    EXPECT_EQ(lineText(pseudocode(ellipse.setups.at(0), "tie-straight"), 6), "if p < 0:");
    EXPECT_EQ(lineText(pseudocode(line.setups.at(0), "own"), 5), "if p < 0:");
    EXPECT_EQ(lineText(pseudocode(circle.setups.at(0), "halves"), 0), "x = 0,  y = r,  p = 1 − r");
}

} // namespace
