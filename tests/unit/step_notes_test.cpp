// The words around the steps: the case notes, the side panel with the case's own numbers,
// each step's written-out update and the positions the grid marks, each written out here in
// full. A wrong word, number, branch or position fails its row.

#include "steps/step_geometry.h"
#include "steps/step_sentences.h"
#include "trace_checks.h"

#include <gtest/gtest.h>

namespace {

// Folds the steps into the facts one at a time, in drawing order, starting from what the first
// setup alone gives. at(0) throws std::out_of_range if the trace recorded no setup, so a test
// stops there instead of reading past the end.
TraceFacts factsOf(const Trace &trace) {
    TraceFacts facts = traceFacts(trace.setups.at(0));
    for (const TraceStep &step : trace.steps) {
        noteStep(facts, step);
    }
    return facts;
}

using Notes = std::vector<std::pair<std::string, std::string>>; // name, text

// Runs one case through the tracer, the facts and caseNotes, and keeps the notes in the order they
// come. The result is a plain vector of string pairs, which gtest can both compare and print, so
// the order of the notes is part of what the tests check.
Notes notesOf(const StepCase &c) {
    const Trace trace = traceOf(c);
    Notes notes;
    for (const CaseNote &note : caseNotes(trace.setups.at(0), factsOf(trace))) {
        notes.emplace_back(note.name, note.text);
    }
    return notes;
}

// With rx = 10 and ry = 1, p starts at 1 − 100 + 25 = −74. The straight steps to x = 1 … 8 add 3,
// 5, … 17, which is 80 together, so p is 6 after x = 8. The next step therefore drops y from 1 to
// 0 at x = 9, one column short of rx.
const std::string CLOSING_NOTE_10_1 =
    "Region 1 reached y = 0 at x = 9, short of (rx, 0) = (10, 0), leaving region 2 nothing to "
    "do: the closing run draws the rest of the row with no decision.";

// Every note, each where it applies and not where it does not.
TEST(CaseNotes, EachCaseSaysWhatIsParticularToIt) {
    // An empty list means that no note may appear. The line to (30, 18) meets p = 6, 2, −2, 14, 10
    // and then the same five again, never 0, so it has no tie-p. The line to (24, 13) has dx = 4
    // and dy = 3: p starts at 2·3 − 4 = 2, and the first diagonal step adds 6 − 8 = −2, giving the
    // 0 its note speaks of. The 45° line stays at p = 5 throughout, so it shows the tie between
    // the axes without the tie in p.
    const std::pair<StepCase, Notes> CASES[] = {
        {{LINE, 20, 10, 30, 18}, {}},
        {{LINE, 5, 5, 5, 5},
         {{"nothing", "The two end points coincide: drawLine draws nothing at all, so the table "
                      "has no rows."}}},
        {{LINE, 3, 4, 10, 4},
         {{"run-end", "A run along a row needs no decision and stops one point short: the end "
                      "point (10, 4) is not drawn (marked ×)."}}},
        {{LINE, 3, 4, 3, -6},
         {{"run-end", "A run along a column needs no decision and stops one point short: the "
                      "end point (3, -6) is not drawn (marked ×)."}}},
        {{LINE, 0, 0, 5, 5},
         {{"tie-45", "At 45° (dx = dy = 5) neither axis is longer; the tie goes to y, so the "
                     "loop steps along y."}}},
        {{LINE, 20, 10, 24, 13},
         {{"tie-p", "Some step meets p = 0, the ideal line exactly through the midpoint: the "
                    "tie takes the diagonal step."}}},
        {{DASHED_LINE, 100, 100, 110, 103},
         {{"dashed", "Dashed placement (kelvash): the loop point of step k is drawn 50·k units "
                     "further right than the loop put it (the arrows go from the plain "
                     "position, outlined, to the drawn one); the start point stays put."},
          {"tie-p", "Some step meets p = 0, the ideal line exactly through the midpoint: the "
                    "tie takes the diagonal step."}}},
        {{DASHED_LINE, 3, 4, 10, 4},
         {{"run-end", "A run along a row needs no decision and stops one point short: the end "
                      "point (10, 4) is not drawn (marked ×)."},
          {"dashed", "Dashed placement (kelvash) moves only the loop points of a slanted line: "
                     "runs along a row or a column stay where they are."}}},
        {{DASHED_LINE, 7, 7, 7, 7},
         {{"nothing", "The two end points coincide: drawLine draws nothing at all, so the table "
                      "has no rows."},
          {"dashed", "Dashed placement (kelvash) moves only the loop points of a slanted line: "
                     "runs along a row or a column stay where they are."}}},
        {{CIRCLE_CASE, 100, 50, 110, 50},
         {{"circle-radius", "The radius is the whole number nearest the distance from the centre "
                            "to (110, 50): r = 10. Only the first octant is walked; each step "
                            "draws its point with its reflections."}}},
        // r = 5: the last step goes from (3, 4) past the diagonal to (4, 3).
        {{CIRCLE_CASE, -4, -4, 1, -4},
         {{"past-diagonal", "The last step went past the diagonal to a point that mirrors one "
                            "drawn already: it draws nothing, and the octant ends there."},
          {"circle-radius", "The radius is the whole number nearest the distance from the centre "
                            "to (1, -4): r = 5. Only the first octant is walked; each step "
                            "draws its point with its reflections."}}},
        // p = 0 at its one step: a tie of the line's kind only, which a circle never has.
        {{CIRCLE_CASE, 0, 0, 1, 0},
         {{"past-diagonal", "The last step went past the diagonal to a point that mirrors one "
                            "drawn already: it draws nothing, and the octant ends there."},
          {"circle-radius", "The radius is the whole number nearest the distance from the centre "
                            "to (1, 0): r = 1. Only the first octant is walked; each step draws "
                            "its point with its reflections."}}},
        {{ELLIPSE_CASE, 0, 0, 8, 6}, {}},
        {{ELLIPSE_CASE, 0, 0, 10, 1}, {{"closing-run", CLOSING_NOTE_10_1}}},
        {{ELLIPSE_CASE, 3, 2, -7, 2},
         {{"closing-run", "With ry = 0 the ellipse is the row through its centre: the closing "
                          "run draws it out to (rx, 0) = (10, 0) with no decision."}}},
    };
    for (const auto &[c, notes] : CASES) {
        // The whole lists are compared, so a missing note, an extra one or a changed order fails
        // as surely as a wrong word. The printed case tells which row it was.
        EXPECT_EQ(notesOf(c), notes) << testing::PrintToString(c);
    }
}

// The closing run's note says region 1 reached y = 0 and region 2 never ran: over a sweep of
// thin and round ellipses, every closing run that follows a decision follows region 1's.
// A note that named region 2 would have been wrong in each of them.
TEST(CaseNotes, EveryClosingRunFollowsRegionOne) {
    // The state for one ellipse. inClosingRun is set at the first closing step and never cleared,
    // so a run of many points counts once; that is why a fresh Watch is needed for the next
    // ellipse. before holds the region of the step just seen, and NO_REGION until there is one.
    struct Watch {
        int closingRuns = 0, afterRegion2 = 0;
        TraceRegion before = NO_REGION;
        bool inClosingRun = false;
    };
    // The callbacks capture nothing and reach their Watch only through the context pointer. It is
    // null in this template, and the step callback dereferences it without a check, so a copy must
    // be given a real Watch before it is handed to traceEllipse.
    const TraceSink sink = {[](void *, const TraceSetup &) {},
                            [](void *context, const TraceStep &step) {
                                Watch &w = *static_cast<Watch *>(context);
                                if (step.region == ELLIPSE_CLOSING_RUN && !w.inClosingRun) {
                                    w.inClosingRun = true;
                                    ++w.closingRuns;
                                    // The comparison adds 0 or 1. It has to read before ahead of
                                    // the assignment below, which overwrites it with the closing
                                    // run's own region.
                                    w.afterRegion2 += w.before == ELLIPSE_REGION_2;
                                }
                                w.before = TraceRegion(step.region);
                            },
                            nullptr};
    // Only the two counters are summed here; before and inClosingRun mean something within a
    // single ellipse only.
    Watch total;
    // The strides give 133 values of rx (1, 4, … 397) and 57 of ry (1, 8, … 393), so 7581 ellipses
    // from flat to tall are traced.
    for (int rx = 1; rx <= 399; rx += 3) {
        for (int ry = 1; ry <= 399; ry += 7) {
            Watch w;
            TraceSink watching = sink;
            watching.context = &w;
            traceEllipse(0, 0, rx, ry, watching);
            total.closingRuns += w.closingRuns;
            total.afterRegion2 += w.afterRegion2;
        }
    }
    // Guards the check below against passing on nothing: if the sweep met no closing run at all,
    // afterRegion2 would be 0 too and would prove nothing.
    EXPECT_GT(total.closingRuns, 100);
    EXPECT_EQ(total.afterRegion2, 0);
}

// Joins lead and text with nothing between them, so the expected strings also pin the space where
// the one meets the other.
std::vector<std::string> paragraphsOf(const SidePanel &panel) {
    std::vector<std::string> texts;
    for (const Paragraph &p : panel.paragraphs) {
        texts.push_back(p.lead + p.text);
    }
    return texts;
}

// The facts are gathered over the whole trace before the panel is built, since the panel may quote
// values that arise midway, such as the p with which an ellipse's region 2 starts.
SidePanel panelOf(const StepCase &c) {
    const Trace trace = traceOf(c);
    return sidePanel(trace.setups.at(0), factsOf(trace));
}

// The circle's panel, whole, for a circle away from (0, 0): its radius and its first values.
TEST(SidePanel, TheCirclesPanelHasTheCasesNumbers) {
    // r is 10 and the centre is far from the origin, so a panel that mixed world coordinates into
    // its sums would show other numbers. The first midpoint is (1, 9.5) from the centre: f = 1 +
    // 90.25 − 100 = −8.75, and p = −8.75 − ¼ = −9.
    const SidePanel panel = panelOf({CIRCLE_CASE, 100, 50, 110, 50});
    EXPECT_STREQ(panel.shape, "circle");
    EXPECT_EQ(panel.title, "How the circle decides");
    EXPECT_EQ(
        paragraphsOf(panel),
        (std::vector<std::string>{
            "The loop walks one eighth of the circle of radius r = 10, from (0, r) while x < y; "
            "each point it draws is drawn with its seven reflections, which make the rest of the "
            "circle. Each step x grows by one, and y either stays or drops by one: the two "
            "candidates after (x, y) are (x + 1, y), straight, and (x + 1, y − 1), diagonal.",
            "The test. f(x, y) = x² + y² − r² is negative inside the circle and positive outside. "
            "The midpoint between the candidates is (x + 1, y − ½): inside the circle means the "
            "circle passes beyond it, and the straight pixel is the nearer. So y stays if p < 0, "
            "y drops if p ≥ 0.",
            // f = −8.75 is −9 + ¼, not −8¼.
            "Why p starts at 1 − r. The first midpoint is (1, r − ½), where f = 1 + r² − r + ¼ − "
            "r² = 5/4 − r, here −8.75. At every midpoint f is a whole number plus ¼ (here −9 + "
            "¼), so p = f − ¼ has f's sign and stays whole: p starts at 1 − r = −9.",
            "The two updates. The next midpoint is one further along x, which adds 2x + 1 to f, x "
            "being the new x. A diagonal step also moves it one down, which takes 2y more away, y "
            "being the new y. So a straight step adds 2x + 1 and a diagonal one 2x + 1 − 2y.",
            // d = 2p + 1: −17 = 2·(−9) + 1, as the classic loop's table has it.
            "The classic 3 − 2r. Some books start d at 3 − 2r and add 4x + 6, or 4(x − y) + 10 "
            "with a drop, x and y being the old ones. That d is f at the two candidates added, "
            "f(x + 1, y) + f(x + 1, y − 1), and is 2p + 1 at every step (here d starts at 3 − "
            "2·10 = −17 = 2·(−9) + 1): odd, so never 0, and below 0 just where p is. It draws the "
            "same pixels at every radius."}));
}

// The line's panel says what p's offset is measured towards; its rule is the line's.
TEST(SidePanel, TheLinesPanelSaysWhatTheOffsetIsMeasuredTowards) {
    // This line runs right and down: dx = 12 and dy = −7. Its diagonal candidate has the smaller
    // y, so wording that measured the offset towards larger y would be wrong here, while "towards
    // the diagonal candidate" holds for either direction.
    const SidePanel panel = panelOf({LINE, 19, 9, 31, 2});
    EXPECT_STREQ(panel.shape, "line");
    EXPECT_EQ(panel.title, "How the line decides");
    // ASSERT rather than EXPECT, because the lines below index the paragraphs with [], which does
    // not check its range. The other panel tests do the same before they index.
    ASSERT_EQ(panel.paragraphs.size(), 6u);
    EXPECT_EQ(paragraphsOf(panel)[1],
              "Halfway between the two candidates lies the midpoint. If the ideal line passes it, "
              "the diagonal pixel is the nearer one; if the line falls short of it, the straight "
              "one is. p says which: how far the ideal line is past the midpoint, measured "
              "towards the diagonal candidate, times 2·dMajor so that it is always a whole "
              "number: straight if p < 0, diagonal if p ≥ 0.");
    EXPECT_EQ(panel.paragraphs[2].lead, "Why p starts at 2·dMinor − dMajor.");
}

// The ellipse's region 2 paragraph and its closing run: region 2's first value only where
// region 2 runs, and the closing run as it happens (region 1 reaching y = 0).
TEST(SidePanel, TheEllipsesRegionTwoAndClosingRun) {
    // Left without its ending on purpose: a row goes on either with the bracketed first value of p
    // or straight with the full stop, depending on whether region 2 runs.
    const std::string REGION_2 =
        "Region 2, steeper than 45°: y drops each time, and the midpoint (x + ½, y − 1) says "
        "whether x steps: x steps if p ≤ 0, x stays if p > 0. p starts afresh at f there, at "
        "the point where region 1 ended";
    const std::string CLOSING =
        "The closing run. On a thin ellipse region 1 can reach y = 0 short of x = rx, leaving "
        "region 2 nothing to do; the rest of the row up to (rx, 0) is drawn with no decision.";
    // For rx = 8 and ry = 6, region 1 ends at (7, 3) from the centre, so region 2 starts at the
    // midpoint (7.5, 2): 36·56.25 + 64·4 − 2304 = −23. For rx = 10 and ry = 1, region 1 itself
    // comes down to y = 0, so there is no first value to quote.
    const std::pair<StepCase, std::string> CASES[] = {
        {{ELLIPSE_CASE, 5, -3, 13, 3},
         REGION_2 + " (−23 for this case). Each step adds rx² − 2·rx²·y, here 64 − 128·y, with "
                    "the new y; a step where x steps also adds 2·ry²·x, here 72·x, with the new "
                    "x."},
        {{ELLIPSE_CASE, 0, 0, 10, 1},
         REGION_2 + ". Each step adds rx² − 2·rx²·y, here 100 − 200·y, with the new y; a step "
                    "where x steps also adds 2·ry²·x, here 2·x, with the new x."},
    };
    for (const auto &[c, region2] : CASES) {
        const std::vector<std::string> paragraphs = paragraphsOf(panelOf(c));
        // The count is 5 whether region 2 runs or not: its paragraph and the closing run's explain
        // the method and stay, and only the bracketed value comes and goes.
        ASSERT_EQ(paragraphs.size(), 5u);
        EXPECT_EQ(paragraphs[3], region2) << testing::PrintToString(c);
        EXPECT_EQ(paragraphs[4], CLOSING) << testing::PrintToString(c);
    }
}

// The panel's numbers at the corners of the coordinate range, where rx²·ry² passes 2^64:
// the largest ellipse, both ways round, and the largest circle.
TEST(SidePanel, TheNumbersAreExactAtTheRangesCorners) {
    // The radii are 32767 − (−32768) = 65535, and rx²·ry² is 18445618199572250625. That is about
    // twice what a signed 64-bit integer holds and just under 2^64 = 18446744073709551616, so
    // arithmetic in int64_t or in double would not print these digits exactly.
    const std::string LARGEST_F =
        "The loop walks a quarter of the ellipse with radii rx = 65535 and ry = 65535, from (0, "
        "ry) to (rx, 0); each point is drawn with its three reflections. It decides at the "
        "midpoint between two candidates by f(x, y) = ry²·x² + rx²·y² − rx²·ry², here f(x, y) = "
        "4294836225·x² + 4294836225·y² − 18445618199572250625: negative inside the ellipse, "
        "positive outside. p is f at the midpoint, exactly.";
    // The fraction is real: rx² = 4294836225 leaves 1 when divided by 4, so rx²/4 ends in .25 and
    // p, being negative, in .75. A p kept in whole numbers would have to be scaled by 4 to hold
    // it.
    const std::string LARGEST_REGION_1 =
        "Region 1, where the curve is flatter than 45°: x steps each time, and the midpoint (x + "
        "1, y − ½) says whether y drops: y stays if p < 0, y drops if p ≥ 0. p starts at f(1, ry "
        "− ½) = ry² − rx²·ry + rx²/4 = −281456723460093.75. Each step adds 2·ry²·x + ry², here "
        "8589672450·x + 4294836225, with the new x; a step where y drops also takes 2·rx²·y "
        "away, here 8589672450·y, with the new y.";
    const std::string LARGEST_REGION_2 =
        "Region 2, steeper than 45°: y drops each time, and the midpoint (x + ½, y − 1) says "
        "whether x steps: x steps if p ≤ 0, x stays if p > 0. p starts afresh at f there, at "
        "the point where region 1 ended (−392392343151843.75 for this case). Each step adds rx² "
        "− 2·rx²·y, here 4294836225 − 8589672450·y, with the new y; a step where x steps also "
        "adds 2·ry²·x, here 8589672450·x, with the new x.";
    // The first point is the centre and the second sets the radii. The three cases put the centre
    // at different corners of the range, so the differences change sign, yet the radii and hence
    // the texts must be the same.
    for (const StepCase &c : {StepCase{ELLIPSE_CASE, -32768, -32768, 32767, 32767},
                              StepCase{ELLIPSE_CASE, 32767, 32767, -32768, -32768},
                              StepCase{ELLIPSE_CASE, -32768, 32767, 32767, -32768}}) {
        const std::vector<std::string> paragraphs = paragraphsOf(panelOf(c));
        ASSERT_EQ(paragraphs.size(), 5u);
        EXPECT_EQ(paragraphs[0], LARGEST_F) << testing::PrintToString(c);
        EXPECT_EQ(paragraphs[1], LARGEST_REGION_1) << testing::PrintToString(c);
        // Only the tail with the numbers is compared, from the last "here " on. If the words were
        // missing, rfind would give npos and substr would throw, which fails the test too.
        EXPECT_EQ(paragraphs[2].substr(paragraphs[2].rfind("here ")),
                  "here 8589672450·x ≥ 8589672450·y, region 2 takes over.");
        EXPECT_EQ(paragraphs[3], LARGEST_REGION_2) << testing::PrintToString(c);
    }
    // The same corners give a circle a larger radius, as it is the distance between the points:
    // 65535·√2 ≈ 92680.49, rounded to 92680.
    const std::vector<std::string> circle =
        paragraphsOf(panelOf({CIRCLE_CASE, -32768, -32768, 32767, 32767}));
    ASSERT_EQ(circle.size(), 5u);
    // The first 64 characters stop in the middle of "from": just enough to hold the radius, as the
    // rest of the paragraph is checked in full on the smaller circle.
    EXPECT_EQ(circle[0].substr(0, 64),
              "The loop walks one eighth of the circle of radius r = 92680, fro");
    EXPECT_EQ(circle[2],
              "Why p starts at 1 − r. The first midpoint is (1, r − ½), where f = 1 + r² − r + ¼ − "
              "r² = 5/4 − r, here −92678.75. At every midpoint f is a whole number plus ¼ (here "
              "−92679 + ¼), so p = f − ¼ has f's sign and stays whole: p starts at 1 − r = "
              "−92679.");
    EXPECT_EQ(circle[4].substr(circle[4].find("(here")),
              "(here d starts at 3 − 2·92680 = −185357 = 2·(−92679) + 1): odd, so never 0, and "
              "below 0 just where p is. It draws the same pixels at every radius.");
}

// A row number is a place in the table, with the start at 0, so row n is step k = n − 1.
struct UpdateRow {
    StepCase what;
    size_t row;       // 0 is the start
    const char *text; // the lead "This step" and what follows it; "" for none
};

// Each step's update, written out with the loop's own centre-relative numbers, for curves
// away from (0, 0): every branch of both curves, and region 1's slope test both ways.
TEST(StepUpdate, EachBranchWithTheStepsOwnNumbers) {
    // In the ellipse's region 1 the slope test uses the new point. At (1, 6) it is 72·1 = 72 <
    // 128·6 = 768 and the region goes on; at (7, 3) it is 504 ≥ 384 and the region ends.
    const UpdateRow ROWS[] = {
        {{CIRCLE_CASE, 100, 50, 110, 50},
         1,
         "This step, k = 0, went to (1, 10): straight, so p adds 2x + 1 = 2·1 + 1 = 3, and p = "
         "−9 becomes −6."},
        {{CIRCLE_CASE, 100, 50, 110, 50},
         4,
         "This step, k = 3, went to (4, 9): diagonal, so p adds 2x + 1 − 2y = 2·4 + 1 − 2·9 = "
         "−9, and p = 6 becomes −3."},
        {{ELLIPSE_CASE, 5, -3, 13, 3},
         1,
         "This step, k = 0 in region 1, went to (1, 6): y stays, so p adds 2·ry²·x + ry² = 72·1 "
         "+ 36 = 108, and p = −332 becomes −224; there 2·ry²·x = 72 < 2·rx²·y = 768, so region 1 "
         "goes on."},
        {{ELLIPSE_CASE, 5, -3, 13, 3},
         7,
         "This step, k = 6 in region 1, went to (7, 3): y drops, so p adds 2·ry²·x − 2·rx²·y + "
         "ry² = 72·7 − 128·3 + 36 = 156, and p = 244 becomes 400; there 2·ry²·x = 504 ≥ 2·rx²·y "
         "= 384, so region 1 ends here."},
        {{ELLIPSE_CASE, 5, -3, 13, 3},
         8,
         "This step, k = 7 in region 2, went to (8, 2): x steps, so p adds 2·ry²·x − 2·rx²·y + "
         "rx² = 72·8 − 128·2 + 64 = 384, and p = −23 becomes 361."},
        {{ELLIPSE_CASE, 5, -3, 13, 3},
         9,
         "This step, k = 8 in region 2, went to (8, 1): x stays, so p adds rx² − 2·rx²·y = 64 − "
         "128·1 = −64, and p = 361 becomes 297."},
        // No update where nothing is decided, and none in the line's panel.
        {{ELLIPSE_CASE, 5, -3, 13, 3}, 0, ""},
        {{LINE, 20, 10, 30, 18}, 1, ""},
    };
    for (const UpdateRow &r : ROWS) {
        const Trace trace = traceOf(r.what);
        // The guard keeps the index inside the vector; null stands for no following step. The next
        // step's p is not always this step's result: at the ellipse's row 7 the update gives 244 +
        // 156 = 400, while row 8 decides with −23, because region 2 starts p afresh.
        const TraceStep *next = r.row + 1 < trace.steps.size() ? &trace.steps[r.row + 1] : nullptr;
        const Paragraph p = stepUpdate(trace.setups.at(0), trace.steps.at(r.row), next);
        EXPECT_EQ(p.lead + p.text, r.text) << testing::PrintToString(r.what) << ", row " << r.row;
    }
}

// The marks stand in the order in which the test lists what it got, and the two must stay in step.
// Pairs a row leaves out are zero, which is harmless only because an undecided row has nothing but
// its first mark compared.
struct MarksRow {
    StepCase what;
    size_t row;
    bool decided;
    // at, straight, diagonal, midpoint, crossing: x and y each, in world coordinates
    double marks[5][2];
};

// The grid's marks in world coordinates: a curve's moved by its centre, a line's as they are,
// the offset bar from the midpoint to the crossing.
TEST(StepMarks, WhereTheGridDrawsEachMark) {
    // In the first row x = 24 is 4 columns on, so the ideal y is 10 + 4·0.8 = 13.2, which is 0.7
    // past the midpoint 12.5; times 2·dMajor = 20 that is p = 14, a diagonal step. The second row
    // is steep, so its candidates differ in x, and its crossing falls exactly on the midpoint. On
    // the circle the crossing is 50 + √(100 − 16), and on the ellipse 5 + 8·√(1 − 4/36).
    const MarksRow ROWS[] = {
        {{LINE, 20, 10, 30, 18}, 4, true, {{24, 13}, {24, 12}, {24, 13}, {24, 12.5}, {24, 13.2}}},
        {{LINE, 100, 100, 103, 110},
         5,
         true,
         {{102, 105}, {101, 105}, {102, 105}, {101.5, 105}, {101.5, 105}}},
        {{CIRCLE_CASE, 100, 50, 110, 50},
         4,
         true,
         {{104, 59}, {104, 60}, {104, 59}, {104, 59.5}, {104, 59.16515138991168}}},
        // Region 2: the candidates differ in x, and the crossing is the ellipse's x.
        {{ELLIPSE_CASE, 5, -3, 13, 3},
         8,
         true,
         {{13, -1}, {12, -1}, {13, -1}, {12.5, -1}, {12.542472332656508, -1}}},
        {{CIRCLE_CASE, 100, 50, 110, 50}, 0, false, {{100, 60}}},
    };
    for (const MarksRow &r : ROWS) {
        const Trace trace = traceOf(r.what);
        const StepMarks m = stepMarks(trace.setups.at(0), trace.steps.at(r.row));
        const std::string what = testing::PrintToString(r.what) + ", row " + std::to_string(r.row);
        EXPECT_EQ(m.decided, r.decided) << what;
        const WorldPosition got[] = {m.at, m.straight, m.diagonal, m.midpoint, m.crossing};
        // The start has no candidates, so only its own pixel is compared. The tolerance is for the
        // crossings, which come from divisions and square roots.
        for (int i = 0; i < (r.decided ? 5 : 1); ++i) {
            EXPECT_NEAR(got[i].x, r.marks[i][0], 1e-9) << what << ", mark " << i;
            EXPECT_NEAR(got[i].y, r.marks[i][1], 1e-9) << what << ", mark " << i;
        }
        // Exact equality is meant here, unlike above: the bar's ends must be the very values of
        // the midpoint and the crossing, not the same places worked out again with other rounding.
        if (r.decided) {
            EXPECT_EQ(m.offsetFrom.x, m.midpoint.x) << what;
            EXPECT_EQ(m.offsetFrom.y, m.midpoint.y) << what;
            EXPECT_EQ(m.offsetTo.x, m.crossing.x) << what;
            EXPECT_EQ(m.offsetTo.y, m.crossing.y) << what;
        }
    }
}

// The page's words around a step, each branch: where the step is, what a screen reader
// hears and the grid's label say, the practice question and its replies.
TEST(StepViews, TheWordsAroundAStep) {
    // A line with ten decisions, a circle away from the origin and a circle of radius 0, whose
    // single row is the start. Between them they reach the branches for a decided step, an
    // undecided one and a trace with no decision.
    const Trace line = traceOf({LINE, 20, 10, 30, 18});
    const Trace circle = traceOf({CIRCLE_CASE, -5, 2, 5, 2});
    const Trace only = traceOf({CIRCLE_CASE, 0, 0, 0, 0});
    // The second argument is the last k of the trace, not the number of rows: ten decisions make
    // it 9, and a trace without any makes it −1.
    EXPECT_EQ(stepPositionLine(line.steps.at(0), 9), "The start (k runs from 0 to 9)");
    EXPECT_EQ(stepPositionLine(line.steps.at(4), 9), "Step k = 3 (k runs from 0 to 9)");
    EXPECT_EQ(stepPositionLine(only.steps.at(0), -1), "The start (the only step)");
    // At k = 2, p is −2, so the step goes straight to (23, 12) and the candidate left over is (23,
    // 13). The sentence is passed without its full stop: a decided step adds one before naming the
    // other candidate, and the start adds nothing.
    EXPECT_EQ(stepHeard(line.steps.at(3), "a sentence"),
              "Step k = 2: a sentence. The other candidate, (23, 13), is not drawn.");
    EXPECT_EQ(stepHeard(line.steps.at(4), "a sentence"),
              "Step k = 3: a sentence. The other candidate, (24, 12), is not drawn.");
    EXPECT_EQ(stepHeard(line.steps.at(0), "a sentence"), "The start: a sentence");
    EXPECT_EQ(stepGridLabel(line.steps.at(4)),
              "The magnified grid at step k = 3: this step's pixel (24, 13), the other candidate "
              "(24, 12).");
    EXPECT_EQ(stepGridLabel(line.steps.at(0)),
              "The magnified grid at the start: this step's pixel (20, 10).");
    // A curve's positions are the table's, from the centre.
    EXPECT_EQ(practiceQuestion(circle.steps.at(1)),
              "Step k = 0: straight to (1, 10) or diagonal to (1, 9)? Press S or D, or tap S or D "
              "on the grid; type p first if you like.");
    // The start decides nothing, so there is nothing to ask; the empty string stands for that,
    // here and in practiceWrongP below.
    EXPECT_EQ(practiceQuestion(circle.steps.at(0)), "");
    EXPECT_EQ(practiceWrongWay(line.steps.at(3)), "The step goes straight, not diagonal.");
    EXPECT_EQ(practiceWrongWay(line.steps.at(4)), "The step goes diagonal, not straight.");
    // {typed} stays in the text as a placeholder, for whoever shows the reply to fill in. The
    // value of p is written with the minus sign U+2212, not the hyphen.
    EXPECT_EQ(practiceWrongP(line.steps.at(3)), "You typed p = {typed}; p is \u22122.");
    EXPECT_EQ(practiceWrongP(line.steps.at(0)), "");
}

// The grid's label for a loop point that dashed placement moves: only where it moves.
TEST(StepViews, WhereADashedPointIsDrawn) {
    struct DrawnAt {
        StepCase what;
        size_t row;
        const char *label;
    };
    // The shift is 50·k with k = row − 1. Row 2 of the first line is x = 22 moved by 50 to 72, and
    // row 10 is x = 30 moved by 450 to 480. From −300, row 2 is −298 + 50 = −248, and here the
    // coordinate has a plain hyphen. Row 1 has k = 0 and moves by nothing, so it gets no label.
    const DrawnAt CASES[] = {
        {{DASHED_LINE, 20, 10, 30, 18}, 2, "drawn at x = 72 \u2192"},
        {{DASHED_LINE, 20, 10, 30, 18}, 10, "drawn at x = 480 \u2192"},
        {{DASHED_LINE, -300, 0, -200, 10}, 2, "drawn at x = -248 \u2192"},
        // The first loop point stays put; the start decides nothing.
        {{DASHED_LINE, 20, 10, 30, 18}, 1, ""},
        {{DASHED_LINE, 20, 10, 30, 18}, 0, ""},
        {{LINE, 20, 10, 30, 18}, 2, ""},
        {{CIRCLE_CASE, -5, 2, 5, 2}, 2, ""},
    };
    for (const DrawnAt &c : CASES) {
        const Trace trace = traceOf(c.what);
        EXPECT_EQ(stepDrawnAt(trace.setups.at(0), trace.steps.at(c.row)), c.label)
            << testing::PrintToString(c.what) << " row " << c.row;
    }
}

// The handout's words for a printed table: the row for a gap and the note above it.
TEST(StepViews, TheHandoutsWords) {
    struct LeftOut {
        int64_t rows, firstK, lastK;
        const char *text;
    };
    // In these rows the count is lastK − firstK + 1, as in 54 − 10 + 1 = 45, with both ends left
    // out. The comma starts at 1,000, so 999 stands without one in the same text as 1,998, and a
    // single row drops the plural.
    const LeftOut GAPS[] = {
        {45, 10, 54, "\u2026 45 rows left out: k = 10 to 54 \u2026"},
        {1, 7, 7, "\u2026 1 row left out: k = 7 to 7 \u2026"},
        {65505, 9, 65513, "\u2026 65,505 rows left out: k = 9 to 65,513 \u2026"},
        {1000, 999, 1998, "\u2026 1,000 rows left out: k = 999 to 1,998 \u2026"},
    };
    for (const LeftOut &g : GAPS) {
        EXPECT_EQ(rowsLeftOut(g.rows, g.firstK, g.lastK), g.text) << g.rows << " " << g.firstK;
    }
    struct Note {
        int64_t rows, printed;
        const char *text;
    };
    // The second half of the note appears only when fewer rows are printed than there are. 61 is
    // 10 first, 10 last, 20 on either side of the current row and that row itself; zero rows takes
    // the plural.
    const Note NOTES[] = {
        {11, 11, "One row per step: 11 rows."},
        {1, 1, "One row per step: 1 row."},
        {0, 0, "One row per step: 0 rows."},
        {65536, 61,
         "One row per step: 65,536 rows, of which 61 are printed: the first and last 10 and 20 "
         "either side of the current one."},
    };
    for (const Note &n : NOTES) {
        EXPECT_EQ(printedTableNote(n.rows, n.printed, 10, 20), n.text) << n.rows;
    }
}

// A case's own words: the table's note, a worksheet case's givens, its call and command.
TEST(StepViews, TheWordsOfACase) {
    struct CaseWords {
        StepCase what;
        const char *note, *givens, *call, *command;
    };
    // Lines list world coordinates and curves list positions from the centre, so the two kinds
    // need different notes; dashed lines share the plain line's.
    const char *const LINE_NOTE = "One row per step; click a row to go to it.";
    const char *const CURVE_NOTE = "One row per step; x and y are relative to the centre, as "
                                   "the textbook lists them. Click a row to go to it.";
    // The call and the command repeat the two points the case was given, not the radii worked out
    // from them, so the setup has to keep both. Dashed placement shows only in the command's
    // --dashed; the drawLine call is the same as for a plain line.
    const CaseWords CASES[] = {
        {{LINE, 20, 10, 30, 18},
         LINE_NOTE,
         "From (20, 10) to (30, 18).",
         "drawLine(20, 10, 30, 18)",
         "torvenne-steps line 20 10 30 18"},
        {{DASHED_LINE, -3, 7, 40, -20},
         LINE_NOTE,
         "From (-3, 7) to (40, -20).",
         "drawLine(-3, 7, 40, -20)",
         "torvenne-steps line -3 7 40 -20 --dashed"},
        {{CIRCLE_CASE, -5, 2, 5, 2},
         CURVE_NOTE,
         "Centre (-5, 2), radius r = 10.",
         "drawCircle(-5, 2, 5, 2)",
         "torvenne-steps circle -5 2 5 2"},
        {{ELLIPSE_CASE, 5, -3, 13, 3},
         CURVE_NOTE,
         "Centre (5, -3), radii rx = 8 and ry = 6.",
         "drawEllipse(5, -3, 13, 3)",
         "torvenne-steps ellipse 5 -3 13 3"},
    };
    for (const CaseWords &c : CASES) {
        // Taken by value, because the Trace is a temporary that is gone at the end of this
        // statement: a reference to its first setup would dangle in the four checks below.
        const TraceSetup setup = traceOf(c.what).setups.at(0);
        EXPECT_EQ(tableNote(setup), c.note) << testing::PrintToString(c.what);
        EXPECT_EQ(caseGivens(setup), c.givens) << testing::PrintToString(c.what);
        EXPECT_EQ(drawingCall(setup), c.call) << testing::PrintToString(c.what);
        EXPECT_EQ(commandLine(setup), c.command) << testing::PrintToString(c.what);
    }
}

} // namespace
