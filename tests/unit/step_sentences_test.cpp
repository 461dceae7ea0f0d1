// Every sentence builder of the step table, branch by branch: for each case and row the whole
// sentence a learner reads, written out here. A wrong word, number or branch fails its row.

#include "steps/step_geometry.h"
#include "steps/step_sentences.h"
#include "steps/step_table.h"
#include "trace_checks.h"

#include <gtest/gtest.h>

namespace {

// One expected sentence. The row indexes trace.steps directly, so a looping row n belongs to step
// k = n − 1, because the start takes row 0 and has no k.
struct SentenceRow {
    StepCase what;
    size_t row; // 0 is the start
    // Compared byte for byte. Sentences write a negative number with the typographic minus
    // (U+2212), while the table's cells use the ASCII hyphen, so text pasted from a cell fails
    // here.
    const char *sentence;
};

// GoogleTest finds this by argument-dependent lookup when it has to show a parameter. Without it a
// failing row would be shown as raw bytes. The sentence is left out because the failed comparison
// prints both texts anyway.
void PrintTo(const SentenceRow &r, std::ostream *os) {
    PrintTo(r.what, os);
    *os << ", row " << r.row;
}

// The numbers can be redone by hand. For the ellipse with radii 8 and 6, region 1 starts at 36 −
// 64·6 + 64/4 = −332. Region 2 starts afresh from (7, 3): 36·7.5² + 64·2² − 64·36 = 2025 + 256 −
// 2304 = −23, which has nothing to do with the 400 that region 1 ended on. The line from (20, 10)
// to (24, 13) starts at p = 2·3 − 4 = 2 and goes 2 + 6 − 8 = 0, so its tie falls in row 2. The
// same segment reversed ties in row 2 as well, but takes (22, 11) instead of (22, 12).
const SentenceRow SENTENCES[] = {
    // Lines: the start by its axis, the two choices, the tie, the 45-degree line.
    {{LINE, 20, 10, 30, 18},
     0,
     "Start: (20, 10) is drawn first; x steps (dx = 10 > dy = 8), and p starts at 2·dMinor − "
     "dMajor = 2·8 − 10 = 6"},
    {{LINE, 100, 100, 103, 110},
     0,
     "Start: (100, 100) is drawn first; y steps (dy = 10 > dx = 3), and p starts at 2·dMinor − "
     "dMajor = 2·3 − 10 = −4"},
    {{LINE, 0, 0, 5, 5},
     0,
     "Start: (0, 0) is drawn first; y steps (dx = dy = 5: a tie steps along y), and p starts at "
     "2·dMinor − dMajor = 2·5 − 5 = 5"},
    {{LINE, 0, 0, 5, 5}, 1, "p = 5 ≥ 0: diagonal to (1, 1); p + 10 − 10 = 5"},
    {{LINE, 20, 10, 30, 18}, 1, "p = 6 ≥ 0: diagonal to (21, 11); p + 16 − 20 = 2"},
    {{LINE, 20, 10, 30, 18}, 3, "p = −2 < 0: straight to (23, 12); p + 16 = 14"},
    {{LINE, 5, -2, -1, -6}, 2, "p = −2 < 0: straight to (3, −3); p + 8 = 6"},
    {{LINE, 20, 10, 24, 13},
     2,
     "p = 0 ≥ 0: diagonal to (22, 12); p + 6 − 8 = −2; p = 0 is a tie: the line passes through "
     "the midpoint and the tie goes diagonal, so drawn from its other end the segment takes the "
     "other candidate here"},
    {{LINE, 24, 13, 20, 10},
     2,
     "p = 0 ≥ 0: diagonal to (22, 11); p + 6 − 8 = −2; p = 0 is a tie: the line passes through "
     "the midpoint and the tie goes diagonal, so drawn from its other end the segment takes the "
     "other candidate here"},
    // Dashed: the start and the first loop point stay, later ones move 50·k along x.
    {{DASHED_LINE, 100, 100, 110, 103},
     0,
     "Start: (100, 100) is drawn first, where it is; x steps (dx = 10 > dy = 3), and p starts "
     "at 2·dMinor − dMajor = 2·3 − 10 = −4"},
    {{DASHED_LINE, 100, 100, 110, 103},
     1,
     "p = −4 < 0: straight to (101, 100); p + 6 = 2; the first loop point is drawn where it is"},
    {{DASHED_LINE, 100, 100, 110, 103},
     2,
     "p = 2 ≥ 0: diagonal to (102, 101); p + 6 − 20 = −12; drawn 50·1 further right, at x = 152"},
    {{DASHED_LINE, 100, 100, 110, 103},
     3,
     "p = −12 < 0: straight to (103, 101); p + 6 = −6; drawn 50·2 further right, at x = 203"},
    {{DASHED_LINE, 100, 100, 103, 110},
     3,
     "p = −12 < 0: straight to (101, 103); p + 6 = −6; drawn 50·2 further right, at x = 201"},
    // Runs: only the last point before the end says the end is left out.
    {{LINE, 10, 50, 14, 50}, 0, "Row run, no decision: (10, 50)"},
    {{LINE, 10, 50, 14, 50},
     3,
     "Row run, no decision: (13, 50); the run stops here, so the end point (14, 50) is not drawn"},
    {{LINE, 14, 50, 10, 50},
     3,
     "Row run, no decision: (11, 50); the run stops here, so the end point (10, 50) is not drawn"},
    {{LINE, 50, 10, 50, 14}, 2, "Column run, no decision: (50, 12)"},
    {{LINE, 50, 10, 50, 14},
     3,
     "Column run, no decision: (50, 13); the run stops here, so the end point (50, 14) is not "
     "drawn"},
    {{LINE, 50, 14, 50, 10},
     3,
     "Column run, no decision: (50, 11); the run stops here, so the end point (50, 10) is not "
     "drawn"},
    // Circles: the start, the two choices, the diagonal reached and passed.
    {{CIRCLE_CASE, 0, 0, 10, 0},
     0,
     "Start at (0, 10), r = 10, drawn with its reflections on the axes; p starts at 1 − r = −9"},
    {{CIRCLE_CASE, 5, 5, 5, 5}, 0, "Radius 0: the centre alone is drawn"},
    {{CIRCLE_CASE, 0, 0, 10, 0},
     1,
     "p = −9 < 0: y stays, so the step goes straight to (1, 10); p + 2·1 + 1 = −6"},
    {{CIRCLE_CASE, 0, 0, 10, 0}, 4, "p = 6 ≥ 0: y drops to (4, 9); p + 2·4 + 1 − 2·9 = −3"},
    {{CIRCLE_CASE, 0, 0, 10, 0}, 6, "p = 8 ≥ 0: y drops to (6, 8); p + 2·6 + 1 − 2·8 = 5"},
    {{CIRCLE_CASE, 0, 0, 10, 0},
     7,
     "p = 5 ≥ 0: y drops to (7, 7); p + 2·7 + 1 − 2·7 = 6; on the diagonal the octant ends"},
    {{CIRCLE_CASE, 0, 0, 1, 0},
     1,
     "p = 0 ≥ 0: y drops to (1, 0), past the diagonal: it mirrors (0, 1), drawn already, so "
     "the octant ends"},
    // Ellipses: the start by its radii, region 1, the hand-over, region 2, the closing run.
    {{ELLIPSE_CASE, 0, 0, 8, 6},
     0,
     "Start at (0, 6), with its reflection; region 1, where x steps: p starts at f(1, ry − ½) = "
     "ry² − rx²·ry + rx²/4 = −332"},
    {{ELLIPSE_CASE, 0, 0, 0, 3},
     0,
     "Start at (0, 3): rx = 0, so region 1 is empty and region 2 walks down the axis"},
    {{ELLIPSE_CASE, 0, 0, 3, 0},
     0,
     "Start at (0, 0): ry = 0, so the ellipse is the row through the centre, drawn by the "
     "closing run"},
    {{ELLIPSE_CASE, 0, 0, 0, 0}, 0, "Both radii 0: the centre alone is drawn"},
    {{ELLIPSE_CASE, 0, 0, 8, 6},
     1,
     "p = −332 < 0: y stays, so the step goes straight to (1, 6); p + 2·36·1 + 36 = −224"},
    {{ELLIPSE_CASE, 0, 0, 3, 1},
     1,
     "p = −5.75 < 0: y stays, so the step goes straight to (1, 1); p + 2·1·1 + 1 = −2.75"},
    {{ELLIPSE_CASE, 0, 0, 8, 6},
     4,
     "p = 208 ≥ 0: y drops to (4, 5); p + 2·36·4 − 2·64·5 + 36 = −108"},
    {{ELLIPSE_CASE, 0, 0, 8, 6},
     7,
     "p = 244 ≥ 0: y drops to (7, 3); p + 2·36·7 − 2·64·3 + 36 = 400; now ry²·x ≥ rx²·y, so "
     "region 1 ends"},
    {{ELLIPSE_CASE, 0, 0, 8, 6},
     8,
     "Region 2, where y steps, starts afresh at f(x + ½, y − 1): p = −23 ≤ 0: x steps to (8, "
     "2); p + 2·36·8 − 2·64·2 + 64 = 361"},
    {{ELLIPSE_CASE, 0, 0, 8, 6},
     9,
     "p = 361 > 0: x stays, so the step goes straight down to (8, 1); p − 2·64·1 + 64 = 297"},
    {{ELLIPSE_CASE, 0, 0, 6, 8},
     7,
     "p = −44 ≤ 0: x steps to (6, 3); p + 2·64·6 − 2·36·3 + 36 = 544"},
    {{ELLIPSE_CASE, 0, 0, 0, 3},
     1,
     "Region 2, where y steps, starts afresh at f(x + ½, y − 1): p = 2.25 > 0: x stays, so the "
     "step goes straight down to (0, 2); p − 2·0·2 + 0 = 2.25"},
    {{ELLIPSE_CASE, 0, 0, 3, 0},
     1,
     "Closing run, no decision: ry = 0, so x steps along the axis to (1, 0)"},
    {{ELLIPSE_CASE, 0, 0, 10, 1},
     9,
     "p = 6 ≥ 0: y drops to (9, 0); p + 2·1·9 − 2·100·0 + 1 = 25; now ry²·x ≥ rx²·y, so region "
     "1 ends"},
    {{ELLIPSE_CASE, 0, 0, 10, 1},
     10,
     "Closing run, no decision: region 1 reached y = 0 at x = 9, short of rx = 10, leaving "
     "region 2 nothing to do, so x steps along the axis to (10, 0)"},
    {{ELLIPSE_CASE, 0, 0, 15, 1},
     15,
     "Closing run, no decision: x steps on along the axis to (15, 0)"},
};

// The fixture holds no state of its own. Each row of SENTENCES becomes a separate test, so one
// wrong sentence doesn't hide the rows after it.
class StepSentences : public ::testing::TestWithParam<SentenceRow> {};

TEST_P(StepSentences, AreTheWholeSentenceOfTheirBranch) {
    const SentenceRow &r = GetParam();
    // Traced again for each row, even where several rows share a case, so the rows can run alone
    // or in any order.
    const Trace trace = traceOf(r.what);
    const std::vector<TraceStep> &s = trace.steps;
    // This must be an ASSERT: it leaves the test before s[r.row] is read. A trace that came out
    // too short then fails as a size instead of reading past the vector's end.
    ASSERT_LT(r.row, s.size());
    // A step is explained together with its neighbours, since some sentences depend on where it
    // stands: region 2 starting afresh, region 1 ending, or a run stopping before its end point.
    // Row 0 has no step before it and the last row none after it, so those sides are null rather
    // than an address outside the vector.
    EXPECT_EQ(explainStep(trace.setups.at(0), s[r.row], r.row ? &s[r.row - 1] : nullptr,
                          r.row + 1 < s.size() ? &s[r.row + 1] : nullptr),
              r.sentence);
}

// No name generator is given, so the tests are numbered by their index in SENTENCES. A row
// inserted in the middle shifts the names of all rows after it.
INSTANTIATE_TEST_SUITE_P(Steps, StepSentences, ::testing::ValuesIn(SENTENCES));

// Coincident end points walk no step at all: their one sentence stands for the empty table.
TEST(StepSentences, CoincidentEndPointsHaveTheirOwnSentence) {
    // Not even a start row is recorded, so there is no step to hand to explainStep. A circle of
    // radius 0 differs: it still draws its centre and has a row 0 to explain.
    EXPECT_TRUE(traceOf({LINE, 5, 5, 5, 5}).steps.empty());
    // The sentence takes no setup and no step, and names no coordinates, so it is the same for
    // every coincident pair.
    EXPECT_EQ(explainEmptyTrace(), "The end points coincide: nothing is drawn.");
}

} // namespace
