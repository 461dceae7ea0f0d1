// The checker of a learner's table (steps/step_check.h): tables written out here as a learner
// would type them, each worked by hand from its rule, and what the check must say of them:
// the counts both ways, the first wrong cell, the rule named and the words naming it.

#include "steps/step_check.h"
#include "steps/step_table.h"
#include "trace_checks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TraceSetup setupOf(const StepCase &c) { return traceOf(c).setups.at(0); }

LearnerTable tableOf(const TraceSetup &setup, const char *text) {
    LearnerTable table;
    std::string error;
    EXPECT_TRUE(readLearnerTable(text, std::strlen(text), setup, false, table, error)) << error;
    return table;
}

StepRule ruleOf(const char *id) {
    const RuleInfo *info = findRule(id);
    EXPECT_NE(info, nullptr) << id;
    return info ? info->rule : RULE_OWN;
}

std::string ids(const std::vector<StepRule> &rules) {
    std::string text;
    for (StepRule rule : rules) {
        text += (text.empty() ? "" : " ") + std::string(ruleInfo(rule).id);
    }
    return text;
}

std::string allNotes(const CheckReport &report) {
    std::string text;
    for (const std::string &note : report.tableNotes) {
        text += note + "\n";
    }
    return text;
}

struct Counts {
    int expectedRows, rowsRight, rowsRightGivenOwn;
    bool right;
    int firstWrongRow, firstWrongCell;
};

struct CheckCase {
    const char *name;
    StepCase what;
    const char *convention; // "own" for none declared
    const char *table;      // as the learner typed it
    Counts counts;
    const char *follows;             // the first wrong row's rules, by identifier, in enum order
    const char *mistakes;            // over the whole table
    std::vector<const char *> words; // in the first wrong row's sentence
    std::vector<const char *> notes; // in the table's notes
};

void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.name; }

// Each mistake planted in a case of its own, each convention's table declared and not.
const CheckCase CASES[] = {
    // (0, 0) -> (6, 3): p0 = 0, a tie at every other step.
    {"tie-straight, undeclared",
     {LINE, 0, 0, 6, 3},
     "own",
     ",,0,0\n0,0,1,0\n1,6,2,1\n2,0,3,1\n3,6,4,2\n4,0,5,2\n5,6,6,3\n",
     {7, 1, 1, false, 1, 3},
     "tie-straight",
     "tie-straight",
     {"tie-straight convention", "declare it", "p = 0 \u2265 0: diagonal to (1, 1)"},
     {}},
    {"tie-straight, declared",
     {LINE, 0, 0, 6, 3},
     "tie-straight",
     ",,0,0\n0,0,1,0\n1,6,2,1\n2,0,3,1\n3,6,4,2\n4,0,5,2\n5,6,6,3\n",
     {7, 7, 7, true, -1, -1},
     "",
     "",
     {},
     {}},
    // The same dashed: each loop point after the first drawn 50 k further right.
    {"tie-straight, dashed, undeclared",
     {DASHED_LINE, 0, 0, 6, 3},
     "own",
     ",,0,0,0\n0,0,1,0,1\n1,6,2,1,52\n2,0,3,1,103\n3,6,4,2,154\n4,0,5,2,205\n5,6,6,3,256\n",
     {7, 1, 1, false, 1, 3},
     "tie-straight",
     "tie-straight",
     {"tie-straight convention", "p = 0 \u2265 0: diagonal to (1, 1)"},
     {}},
    {"tie-straight, dashed, declared",
     {DASHED_LINE, 0, 0, 6, 3},
     "tie-straight",
     ",,0,0,0\n0,0,1,0,1\n1,6,2,1,52\n2,0,3,1,103\n3,6,4,2,154\n4,0,5,2,205\n5,6,6,3,256\n",
     {7, 7, 7, true, -1, -1},
     "",
     "",
     {},
     {}},
    // The dashed line's drawn x written where the point is: no rule moves it so.
    {"dashed, x drawn left where x is",
     {DASHED_LINE, 0, 0, 6, 3},
     "own",
     ",,0,0,0\n0,0,1,1,1\n1,-6,2,1,2\n",
     {7, 2, 2, false, 2, 4},
     "",
     "",
     {"This row follows no rule the page knows; the right one is p = \u22126 < 0: straight to (2, "
      "1); p + 6 = 0; drawn 50\u00b71 further right, at x = 52."},
     {"The rows for k = 2 to 5 are missing"}},
    // (0, 0) -> (5, 2): p0 = -3 for -1; every later row is right from the one before it.
    {"start-unscaled",
     {LINE, 0, 0, 5, 2},
     "own",
     ",,0,0\n0,-3,1,0\n1,1,2,1\n2,-5,3,1\n3,-1,4,1\n4,3,5,2\n",
     {6, 1, 5, false, 1, 1},
     "start-unscaled",
     "start-unscaled",
     {"p = \u22121 < 0: straight to (1, 0)"},
     {}},
    // (0, 0) -> (5, 3): + dMinor and + dMinor - dMajor from k = 1 on.
    {"steps-unscaled",
     {LINE, 0, 0, 5, 3},
     "own",
     ",,0,0\n0,1,1,1\n1,-1,2,1\n2,2,3,2\n3,0,4,3\n4,-2,5,3\n",
     {6, 2, 2, false, 2, 1},
     "steps-unscaled",
     "steps-unscaled",
     {"p = \u22123 < 0: straight to (2, 1)"},
     {}},
    // (0, 0) -> (2, 3) stepped along x: p0 = 2*3 - 2 = 4, as the unswapped start also has.
    {"steep-not-swapped",
     {LINE, 0, 0, 2, 3},
     "own",
     ",,0,0\n0,4,1,1\n1,6,2,2\n",
     {4, 1, 1, false, 1, 1},
     "steep-not-swapped start-not-swapped",
     "steep-not-swapped start-not-swapped",
     {"consistent with both", "p = 1 \u2265 0: diagonal to (1, 1)"},
     {"The row for k = 2 is missing: the loop ends with k = 2, p = 3, (2, 3)."}},
    // (0, 0) -> (3, 4) along y with p0 = 2*4 - 3 = 5; the rows after it follow from it.
    {"start-not-swapped",
     {LINE, 0, 0, 3, 4},
     "own",
     ",,0,0\n0,5,1,1\n1,3,2,2\n2,1,3,3\n3,-1,3,4\n",
     {5, 1, 4, false, 1, 1},
     "steep-not-swapped start-not-swapped",
     "steep-not-swapped start-not-swapped",
     {"p = 2 \u2265 0: diagonal to (1, 1)"},
     {}},
    // (0, 5) -> (6, 2): dMinor = -3, so p only falls and y stays at 5.
    {"signed-minor",
     {LINE, 0, 5, 6, 2},
     "own",
     ",,0,5\n0,-12,1,5\n1,-18,2,5\n2,-24,3,5\n3,-30,4,5\n4,-36,5,5\n5,-42,6,5\n",
     {7, 1, 1, false, 1, 1},
     "signed-minor",
     "signed-minor",
     {"p = 0 \u2265 0: diagonal to (1, 4)"},
     {}},
    // (0, 0) -> (5, 1): each row shows the p after its step.
    {"p-shifted",
     {LINE, 0, 0, 5, 1},
     "own",
     ",,0,0\n0,-1,1,0\n1,1,2,0\n2,-7,3,1\n3,-5,4,1\n4,-3,5,1\n",
     {6, 1, 3, false, 1, 1},
     "p-shifted",
     "p-shifted",
     {"p = \u22123 < 0: straight to (1, 0)"},
     {}},
    // (0, 0) -> (4, 3) with its last row, the end point, left out.
    {"end-left-out",
     {LINE, 0, 0, 4, 3},
     "own",
     ",,0,0\n0,2,1,1\n1,0,2,2\n2,-2,3,2\n",
     {5, 4, 4, false, -1, -1},
     "",
     "end-left-out",
     {},
     {"The row for k = 3 is missing: the loop ends with k = 3, p = 4, (4, 3), the end point, and "
      "your table stops one step short (end-left-out)."}},
    // (0, 0) -> (5, 2) halved: p0 = 2 - 5/2.
    {"halves, undeclared",
     {LINE, 0, 0, 5, 2},
     "own",
     ",,0,0\n0,-0.5,1,0\n1,1.5,2,1\n2,-1.5,3,1\n3,0.5,4,2\n4,-2.5,5,2\n",
     {6, 1, 1, false, 1, 1},
     "halves",
     "halves",
     {"halves convention", "declare it", "p = \u22121 < 0: straight to (1, 0)"},
     {}},
    {"halves, declared",
     {LINE, 0, 0, 5, 2},
     "halves",
     ",,0,0\n0,-0.5,1,0\n1,1.5,2,1\n2,-1.5,3,1\n3,0.5,4,2\n4,-2.5,5,2\n",
     {6, 6, 6, true, -1, -1},
     "",
     "",
     {},
     {}},
    // The programs' own table where a convention is declared.
    {"own rule, tie-straight declared",
     {LINE, 0, 0, 6, 3},
     "tie-straight",
     ",,0,0\n0,0,1,1\n1,-6,2,1\n2,0,3,2\n3,-6,4,2\n4,0,5,3\n5,-6,6,3\n",
     {7, 1, 1, false, 1, 3},
     "own",
     "own",
     {"not the declared convention tie-straight", "straight to (1, 0)"},
     {}},
    // The same, declared, with the programs' tie at k = 2 after two rows of the convention's:
    // only the programs' rule is named, not the mistakes that make the same step there.
    {"own tie after the convention's rows, tie-straight declared",
     {LINE, 0, 0, 6, 3},
     "tie-straight",
     ",,0,0\n0,0,1,0\n1,6,2,1\n2,0,3,2\n",
     {7, 3, 3, false, 3, 3},
     "own",
     "own",
     {"not the declared convention tie-straight", "p = 0 \u2264 0: straight to (3, 1)"},
     {"The rows for k = 3 to 5 are missing: the loop ends with k = 5, p = 6, (6, 3)."}},
    // The line's convention declared for a circle: the circle is checked by its own rule.
    {"tie-straight declared for a circle",
     {CIRCLE_CASE, 0, 0, 3, 0},
     "tie-straight",
     ",,0,3\n0,-2,1,3\n1,1,2,1\n",
     {3, 2, 2, false, 2, 3},
     "",
     "",
     {"This row follows no rule the page knows; the right one is p = 1 \u2265 0: y drops to (2, "
      "2)"},
     {}},
    // r = 9: ties at k = 2 and k = 4, taken as inside.
    {"circle-tie-inside",
     {CIRCLE_CASE, 0, 0, 9, 0},
     "own",
     ",,0,9\n0,-8,1,9\n1,-5,2,9\n2,0,3,9\n3,7,4,8\n4,0,5,8\n5,11,6,7\n6,10,7,6\n",
     {8, 4, 4, false, 3, 3},
     "circle-tie-inside",
     "circle-tie-inside",
     {"p = 0 \u2265 0: y drops to (3, 8)"},
     {}},
    // r = 7: 2x + 1 with the old x, and so one row too many.
    {"circle-old-x",
     {CIRCLE_CASE, 0, 0, 7, 0},
     "own",
     ",,0,7\n0,-6,1,7\n1,-5,2,7\n2,-2,3,7\n3,3,4,6\n4,-2,5,6\n5,7,6,5\n",
     {6, 2, 2, false, 2, 1},
     "circle-old-x",
     "circle-old-x",
     {"p = \u22123 < 0: y stays, so the step goes straight to (2, 7)"},
     {"An extra row, on line 7: the loop ends with k = 4, p = 6, (5, 5)."}},
    // r = 7: the drop takes 2 (y + 1).
    {"circle-old-y",
     {CIRCLE_CASE, 0, 0, 7, 0},
     "own",
     ",,0,7\n0,-6,1,7\n1,-3,2,7\n2,2,3,6\n3,-5,4,6\n4,4,5,5\n",
     {6, 4, 5, false, 4, 1},
     "circle-old-y",
     "circle-old-y",
     {"p = \u22123 < 0: y stays, so the step goes straight to (4, 6)"},
     {}},
    // r = 5: d0 = 3 - 10 = -7, then the midpoint's updates; the classic variant starts so too.
    {"circle-three-minus-2r",
     {CIRCLE_CASE, 0, 0, 5, 0},
     "own",
     ",,0,5\n0,-7,1,5\n1,-4,2,5\n2,1,3,4\n3,0,4,3\n",
     {5, 1, 4, false, 1, 1},
     "three-minus-2r circle-three-minus-2r",
     "three-minus-2r circle-three-minus-2r",
     {"consistent with both", "p = \u22124 < 0: y stays"},
     {}},
    {"three-minus-2r, declared",
     {CIRCLE_CASE, 0, 0, 5, 0},
     "three-minus-2r",
     ",,0,5\n0,-7,1,5\n1,-1,2,5\n2,9,3,4\n3,7,4,3\n",
     {5, 5, 5, true, -1, -1},
     "",
     "",
     {},
     {}},
    // d + 4x + 6 with the new x at k = 2, and its next row left out.
    {"three-minus-2r, declared, a slip",
     {CIRCLE_CASE, 0, 0, 5, 0},
     "three-minus-2r",
     ",,0,5\n0,-7,1,5\n1,-1,2,5\n2,8,3,4\n",
     {5, 3, 3, false, 3, 1},
     "",
     "",
     {"the right one is d = 9 \u2265 0: y drops to (3, 4)"},
     {"The row for k = 3 is missing: the loop ends with k = 3, d = 7, (4, 3)."}},
    {"five-quarters-minus-r, undeclared",
     {CIRCLE_CASE, 0, 0, 5, 0},
     "own",
     ",,0,5\n0,-3.75,1,5\n1,-0.75,2,5\n2,4.25,3,4\n3,3.25,4,3\n",
     {5, 1, 4, false, 1, 1},
     "five-quarters-minus-r",
     "five-quarters-minus-r",
     {"five-quarters-minus-r convention", "p = \u22124 < 0"},
     {}},
    {"five-quarters-minus-r, declared",
     {CIRCLE_CASE, 0, 0, 5, 0},
     "five-quarters-minus-r",
     ",,0,5\n0,-3.75,1,5\n1,-0.75,2,5\n2,4.25,3,4\n3,3.25,4,3\n",
     {5, 5, 5, true, -1, -1},
     "",
     "",
     {},
     {}},
    // r = 3: the midpoint at y + 1/2, p0 = 1 + 3 + 1/4.
    {"circle-midpoint-above",
     {CIRCLE_CASE, 0, 0, 3, 0},
     "own",
     ",,0,3\n0,4.25,1,2\n1,1.25,2,1\n",
     {3, 1, 1, false, 1, 1},
     "circle-midpoint-above",
     "circle-midpoint-above",
     {"p = \u22122 < 0: y stays"},
     {}},
    // r = 3 ends on the diagonal at (2, 2); x <= y runs once more.
    {"circle-past-diagonal",
     {CIRCLE_CASE, 0, 0, 3, 0},
     "own",
     ",,0,3\n0,-2,1,3\n1,1,2,2\n2,2,3,1\n",
     {3, 3, 3, false, 3, 0},
     "circle-past-diagonal",
     "circle-past-diagonal",
     {"An extra row", "k = 1, p = 1, (2, 2)"},
     {"An extra row, on line 4: the loop ends with k = 1, p = 1, (2, 2)."}},
    // 4 x 2: p1 = 4 - 16*2/4 + 4 = 0 for -24.
    {"ellipse-start-quarter",
     {ELLIPSE_CASE, 0, 0, 4, 2},
     "own",
     ",,0,2,\n0,0,1,1,1\n1,-20,2,1,1\n2,0,3,0,1\n3,,4,0,closing\n",
     {5, 1, 4, false, 1, 1},
     "ellipse-start-quarter",
     "ellipse-start-quarter",
     {"p = \u221224 < 0: y stays, so the step goes straight to (1, 2)"},
     {}},
    // 2 x 3: region 2 starts at (2, 2) with 2x for 2x + 1: 9*16 + 16 - 144 = 16, p = 4.
    {"ellipse-half-in-integers",
     {ELLIPSE_CASE, 0, 0, 2, 3},
     "own",
     ",,0,3,\n0,-2,1,3,1\n1,25,2,2,1\n2,4,2,1,2\n3,0,3,0,2\n",
     {5, 3, 4, false, 3, 1},
     "ellipse-half-in-integers",
     "ellipse-half-in-integers",
     {"p = 24.25 > 0: x stays, so the step goes straight down to (2, 1)"},
     {}},
    // 2 x 3: region 2 steps x where p >= 0.
    {"ellipse-region2-rule",
     {ELLIPSE_CASE, 0, 0, 2, 3},
     "own",
     ",,0,3,\n0,-2,1,3,1\n1,25,2,2,1\n2,24.25,3,1,2\n3,74.25,4,0,2\n",
     {5, 3, 3, false, 3, 2},
     "ellipse-region2-rule",
     "ellipse-region2-rule",
     {"(2, 1)"},
     {}},
    // 3 x 2: p1 = 4 - 18 + 9/4 = -11.75, cut to -11.
    {"ellipse-start-truncated",
     {ELLIPSE_CASE, 0, 0, 3, 2},
     "own",
     ",,0,2,\n0,-11,1,2,1\n1,1,2,1,1\n2,3,3,0,1\n",
     {4, 1, 3, false, 1, 1},
     "ellipse-start-truncated",
     "ellipse-start-truncated",
     {"p = \u221211.75 < 0"},
     {}},
    // The table's own shape, on (0, 0) -> (5, 2): start, -1 (1, 0), 3 (2, 1), -3 (3, 1),
    // 1 (4, 2), -5 (5, 2).
    {"a row left out in the middle",
     {LINE, 0, 0, 5, 2},
     "own",
     ",,0,0\n0,-1,1,0\n1,3,2,1\n3,1,4,2\n4,-5,5,2\n",
     {6, 5, 5, false, -1, -1},
     "",
     "",
     {},
     {"The row for k = 2 is missing."}},
    {"the start row left out",
     {LINE, 0, 0, 5, 2},
     "own",
     "0,-1,1,0\n1,3,2,1\n2,-3,3,1\n3,1,4,2\n4,-5,5,2\n",
     {6, 5, 5, false, -1, -1},
     "",
     "",
     {},
     {"The row for the start is missing."}},
    {"an extra row",
     {LINE, 0, 0, 5, 2},
     "own",
     ",,0,0\n0,-1,1,0\n1,3,2,1\n2,-3,3,1\n3,1,4,2\n4,-5,5,2\n5,-1,6,2\n",
     {6, 6, 6, false, 6, 0},
     "",
     "",
     {"An extra row: the loop ends with k = 4, p = \u22125, (5, 2)."},
     {"An extra row, on line 7: the loop ends with k = 4, p = \u22125, (5, 2)."}},
    {"rows out of order",
     {LINE, 0, 0, 5, 2},
     "own",
     ",,0,0\n0,-1,1,0\n2,-3,3,1\n1,3,2,1\n3,1,4,2\n4,-5,5,2\n",
     {6, 6, 6, false, -1, -1},
     "",
     "",
     {},
     {"Rows out of order: k = 1 on line 4 comes after k = 2."}},
    {"a row written twice",
     {LINE, 0, 0, 5, 2},
     "own",
     ",,0,0\n0,-1,1,0\n1,3,2,1\n1,3,2,1\n2,-3,3,1\n3,1,4,2\n4,-5,5,2\n",
     {6, 6, 6, false, 3, 0},
     "",
     "",
     {"This row repeats k = 1; only the first row for it is checked."},
     {"The row for k = 1 is written twice, on lines 3 and 4."}},
    {"a blank cell",
     {LINE, 0, 0, 5, 2},
     "own",
     ",,0,0\n0,-1,1,0\n1,,2,1\n2,-3,3,1\n3,1,4,2\n4,-5,5,2\n",
     {6, 5, 5, false, 2, 1},
     "",
     "",
     {"The p cell is blank.", "The right row: p = 3 \u2265 0: diagonal to (2, 1)"},
     {"Line 3: p is blank."}},
    {"an unreadable cell",
     {LINE, 0, 0, 5, 2},
     "own",
     ",,0,0\n0,-1,1,0\n1,three,2,1\n2,-3,3,1\n3,1,4,2\n4,-5,5,2\n",
     {6, 5, 5, false, 2, 1},
     "",
     "",
     {"The p cell could not be read: not a number."},
     {"Line 3: the p cell, \u201cthree\u201d, could not be read: not a number."}},
};

class CheckTable : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckTable, CountsNamesAndWordsAreTheHandWorkedOnes) {
    const CheckCase &c = GetParam();
    const TraceSetup setup = setupOf(c.what);
    const CheckReport report = checkTable(setup, ruleOf(c.convention), tableOf(setup, c.table));
    EXPECT_EQ(report.expectedRows, c.counts.expectedRows);
    EXPECT_EQ(report.rowsRight, c.counts.rowsRight);
    EXPECT_EQ(report.rowsRightGivenOwn, c.counts.rowsRightGivenOwn);
    EXPECT_EQ(report.right, c.counts.right);
    EXPECT_EQ(report.firstWrongRow, c.counts.firstWrongRow);
    EXPECT_EQ(report.firstWrongCell, c.counts.firstWrongCell);
    EXPECT_EQ(ids(report.mistakes), c.mistakes);
    if (c.counts.firstWrongRow >= 0) {
        const CheckedRow &wrong = report.rows.at(size_t(c.counts.firstWrongRow));
        EXPECT_EQ(ids(wrong.follows), c.follows);
        for (const char *word : c.words) {
            EXPECT_NE(wrong.sentence.find(word), std::string::npos)
                << "\"" << word << "\" not in: " << wrong.sentence;
        }
    }
    const std::string notes = allNotes(report);
    for (const char *note : c.notes) {
        EXPECT_NE(notes.find(note), std::string::npos) << "\"" << note << "\" not in:\n" << notes;
    }
    // Right rows say nothing; every other row says something.
    for (const CheckedRow &row : report.rows) {
        EXPECT_EQ(row.sentence.empty(), row.right) << "line " << row.line << ": " << row.sentence;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckTable, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<CheckCase> &info) {
                             std::string name;
                             for (const char *at = info.param.name; *at; ++at) {
                                 name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                             }
                             return name;
                         });

// The textbook line (20, 10) -> (30, 18) with one slip at k = 2: p + 16 - 20 taken as -4 for
// -2. Every later row follows from the learner's own -4, so the slip costs one row.
TEST(CheckTable, OneSlipAtKEquals2CostsOneRowGivenYourOwnPreviousRow) {
    const TraceSetup setup = setupOf({LINE, 20, 10, 30, 18});
    const CheckReport report = checkTable(setup, RULE_OWN,
                                          tableOf(setup, "k,p,x,y\n"
                                                         ",,20,10\n"
                                                         "0,6,21,11\n"
                                                         "1,2,22,12\n"
                                                         "2,-4,23,12\n"
                                                         "3,12,24,13\n"
                                                         "4,8,25,14\n"
                                                         "5,4,26,15\n"
                                                         "6,0,27,16\n"
                                                         "7,-4,28,16\n"
                                                         "8,12,29,17\n"
                                                         "9,8,30,18\n"));
    EXPECT_EQ(report.summary, "3 of 11 rows right; 10 of 11 right given your own previous row.");
    EXPECT_EQ(report.firstWrongRow, 3);
    EXPECT_EQ(report.firstWrongCell, 1);
    const CheckedRow &slip = report.rows.at(3);
    EXPECT_EQ(slip.line, 5);
    EXPECT_EQ(slip.marks, (std::vector<CellMark>{MARK_RIGHT, MARK_WRONG, MARK_RIGHT, MARK_RIGHT}));
    EXPECT_FALSE(slip.rightGivenOwn);
    EXPECT_TRUE(slip.follows.empty());
    EXPECT_EQ(slip.sentence, "This row follows no rule the page knows; the right one is p = "
                             "\u22122 < 0: straight to (23, 12); p + 16 = 14.");
    const CheckedRow &after = report.rows.at(4);
    EXPECT_EQ(after.marks, (std::vector<CellMark>{MARK_RIGHT, MARK_WRONG, MARK_RIGHT, MARK_RIGHT}));
    EXPECT_FALSE(after.right);
    EXPECT_TRUE(after.rightGivenOwn);
    EXPECT_EQ(after.sentence, "Right given your own previous row (the credit carried forward); "
                              "from the start this row is k = 3, p = 14, (24, 13).");
    EXPECT_TRUE(report.mistakes.empty());
    EXPECT_TRUE(report.tableNotes.empty()) << allNotes(report);
}

// Every rule's own table, as the step table writes it, checks as right with that rule declared:
// catches a cell the checker reads or compares otherwise than the table writes it (quarters,
// the dashed x drawn, the region, the start's blank k and p, a run's blank p).
TEST(CheckTable, EachRulesOwnTableChecksAsRightWithItDeclared) {
    std::vector<StepCase> cases;
    for (int dx = -5; dx <= 5; ++dx) {
        for (int dy = -5; dy <= 5; ++dy) {
            cases.push_back({LINE, 0, 0, dx, dy});
            cases.push_back({DASHED_LINE, 100, 100, 100 + dx, 100 + dy});
        }
    }
    for (int r = 0; r <= 12; ++r) {
        cases.push_back({CIRCLE_CASE, 0, 0, r, 0});
    }
    for (int rx = 0; rx <= 7; ++rx) {
        for (int ry = 0; ry <= 7; ++ry) {
            cases.push_back({ELLIPSE_CASE, 0, 0, rx, ry});
        }
    }
    int count = 0;
    const RuleInfo *rules = allRules(count);
    for (const StepCase &c : cases) {
        const TraceSetup setup = setupOf(c);
        const size_t columns = learnerColumns(setup).size();
        for (int r = 0; r < count; ++r) {
            if (!ruleAppliesTo(rules[r].rule, setup)) {
                continue;
            }
            struct Rows {
                const TraceSetup *setup;
                size_t columns;
                std::string text;
            } rows = {&setup, columns, ""};
            const TraceSink sink = {[](void *, const TraceSetup &) {},
                                    [](void *at, const TraceStep &step) {
                                        Rows &rows = *static_cast<Rows *>(at);
                                        std::vector<std::string> cells =
                                            tableRow(*rows.setup, step);
                                        cells.resize(rows.columns);
                                        rows.text += csvLine(cells) + "\n";
                                    },
                                    &rows};
            traceByRule(rules[r].rule, setup, sink);
            if (rows.text.empty()) {
                continue; // coincident end points: no table to type
            }
            const CheckReport report =
                checkTable(setup, rules[r].rule, tableOf(setup, rows.text.c_str()));
            SCOPED_TRACE(testing::PrintToString(c) + " " + rules[r].id + ":\n" + rows.text);
            EXPECT_TRUE(report.right) << report.summary;
            EXPECT_EQ(report.rowsRight, report.expectedRows);
            EXPECT_TRUE(report.mistakes.empty()) << ids(report.mistakes);
            EXPECT_TRUE(report.tableNotes.empty()) << allNotes(report);
        }
    }
}

// A convention for another shape is no convention here: the report says the programs' rule
// checked the table.
TEST(CheckTable, AConventionForAnotherShapeLeavesTheProgramsRule) {
    const TraceSetup circle = setupOf({CIRCLE_CASE, 0, 0, 3, 0});
    EXPECT_EQ(checkTable(circle, RULE_TIE_STRAIGHT, tableOf(circle, ",,0,3\n")).convention,
              RULE_OWN);
    const TraceSetup line = setupOf({LINE, 0, 0, 6, 3});
    EXPECT_EQ(checkTable(line, RULE_TIE_STRAIGHT, tableOf(line, ",,0,0\n")).convention,
              RULE_TIE_STRAIGHT);
}

// The longest segment the page draws, its 65,536 rows as the step table writes them, with y
// one too high from k = 2 on: a slip that the credit carried forward keeps to one row.
TEST(CheckTable, ASlipInTheLongestSegmentsTableCostsOneRow) {
    const TraceSetup setup = setupOf({LINE, -32768, -32768, 32767, 10000});
    struct Rows {
        const TraceSetup *setup;
        std::string text;
    } rows = {&setup, ""};
    const TraceSink sink = {[](void *, const TraceSetup &) {},
                            [](void *at, const TraceStep &step) {
                                Rows &rows = *static_cast<Rows *>(at);
                                std::vector<std::string> cells = tableRow(*rows.setup, step);
                                cells.resize(4);
                                if (step.k >= 2) {
                                    cells[3] = std::to_string(step.at.y + 1);
                                }
                                rows.text += csvLine(cells) + "\n";
                            },
                            &rows};
    traceLine(-32768, -32768, 32767, 10000, PLAIN, sink);
    const CheckReport report = checkTable(setup, RULE_OWN, tableOf(setup, rows.text.c_str()));
    EXPECT_EQ(report.summary,
              "3 of 65536 rows right; 65535 of 65536 right given your own previous row.");
    EXPECT_EQ(report.firstWrongRow, 3);
    EXPECT_EQ(report.firstWrongCell, 3);
    EXPECT_TRUE(report.mistakes.empty());
}

// After a wrong row, the right one is the row the rule gives after the learner's own.
TEST(CheckTable, AfterAWrongRowTheRightRowIsTheOneAfterTheLearnersOwn) {
    const TraceSetup setup = setupOf({LINE, 0, 0, 6, 3});
    const CheckReport report =
        checkTable(setup, RULE_OWN, tableOf(setup, ",,0,0\n0,0,1,0\n1,6,2,1\n"));
    const std::string &sentence = report.rows.at(2).sentence;
    const std::string end =
        " The right one: after your row (k = 0, p = 0, (1, 0)) it is k = 1, p = \u22126, (2, 0).";
    ASSERT_GE(sentence.size(), end.size()) << sentence;
    EXPECT_EQ(sentence.substr(sentence.size() - end.size()), end);
}

// The practice reply names the rule that gives the learner's answer at step k: a convention
// in its own words, nothing for a right answer or one no rule gives.
struct PracticeCase {
    StepCase what;
    const char *convention;
    int64_t k;
    bool tookDiagonal, hasP;
    int64_t p4;
    const char *words; // "" for no name at all
};

TEST(PracticeMistake, NamesAConventionAndNothingWhereNoRuleGivesTheAnswer) {
    const PracticeCase cases[] = {
        // (0, 0) -> (6, 3) at k = 0: p = 0, diagonal; straight by the tie-straight convention.
        {{LINE, 0, 0, 6, 3}, "own", 0, false, false, 0, "tie-straight convention"},
        {{LINE, 0, 0, 6, 3}, "own", 0, false, true, 0, "tie-straight convention"},
        {{LINE, 0, 0, 6, 3}, "own", 0, true, true, 0, ""},
        {{LINE, 0, 0, 6, 3}, "tie-straight", 0, false, true, 0, ""},
        {{LINE, 0, 0, 6, 3}, "tie-straight", 0, true, true, 0, "not the declared convention"},
        // The textbook line at k = 2 (p = -2, straight): diagonal with p = 5, no rule's.
        {{LINE, 20, 10, 30, 18}, "own", 2, true, true, 20, ""},
        {{LINE, 20, 10, 30, 18}, "own", 2, false, true, -8, ""},
    };
    for (const PracticeCase &c : cases) {
        const TraceSetup setup = setupOf(c.what);
        const std::string said =
            practiceMistake(setup, ruleOf(c.convention), c.k, c.tookDiagonal, c.hasP, c.p4);
        if (*c.words) {
            EXPECT_NE(said.find(c.words), std::string::npos) << "k = " << c.k << ": " << said;
        } else {
            EXPECT_EQ(said, "") << "k = " << c.k;
        }
    }
}

WorkedRow worked(bool start, int64_t k, int64_t p4, int x, int y) {
    WorkedRow row;
    row.start = start;
    row.k = k;
    row.hasP = !start;
    row.p4 = p4;
    row.x = x;
    row.y = y;
    row.xDrawn = x;
    return row;
}

// A mistake is named by its rule's own sentence for the learner's answer after the right row
// before it.
struct PracticeMistakeCase {
    StepCase what;
    int64_t k;
    bool tookDiagonal, hasP;
    int64_t p4;
    const char *rule;
    WorkedRow before, answer;
};

TEST(PracticeMistake, NamesTheMistakeThatGivesTheAnswer) {
    const PracticeMistakeCase cases[] = {
        // (0, 0) -> (5, 2) at k = 0: straight, but p = 2 - 5 = -3 for -1.
        {{LINE, 0, 0, 5, 2},
         0,
         false,
         true,
         -12,
         "start-unscaled",
         worked(true, -1, 0, 0, 0),
         worked(false, 0, -12, 1, 0)},
        // r = 9 at k = 2: p = 0 and y kept at 9.
        {{CIRCLE_CASE, 0, 0, 9, 0},
         2,
         false,
         true,
         0,
         "circle-tie-inside",
         worked(false, 1, -20, 2, 9),
         worked(false, 2, 0, 3, 9)},
        // r = 7 at k = 1: p = -6 + 2*0 + 1 = -5 with the old x.
        {{CIRCLE_CASE, 0, 0, 7, 0},
         1,
         false,
         true,
         -20,
         "circle-old-x",
         worked(false, 0, -24, 1, 7),
         worked(false, 1, -20, 2, 7)},
    };
    for (const PracticeMistakeCase &c : cases) {
        const TraceSetup setup = setupOf(c.what);
        const std::string said =
            practiceMistake(setup, RULE_OWN, c.k, c.tookDiagonal, c.hasP, c.p4);
        std::string expected = ruleSentence(ruleOf(c.rule), setup, c.before, c.answer);
        if (expected.empty() || expected.back() != '.') {
            expected += ".";
        }
        EXPECT_EQ(said, expected) << c.rule;
    }
}

} // namespace
