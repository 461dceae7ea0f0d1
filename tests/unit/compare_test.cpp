// The DDA beside Bresenham's loop (steps/step_compare.h) and the DDA's cells and sentences
// (steps/dda_table.h): the pixels compare marks in all eight octants and under each rounding
// and arithmetic, the pixels the reversal changes, and the words, all worked out by hand.

#include "raster/trace.h"
#include "steps/dda_table.h"
#include "steps/step_compare.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Marked {
    int64_t k;
    Point dda, bresenham;
    int64_t p;
    DifferenceCause cause;
};

struct CompareCase {
    Point from, to;
    DdaArithmetic arithmetic;
    DdaRounding rounding;
    std::vector<Marked> marked;
    int64_t compared;
};

const DifferenceCause TIE = DIFFER_TIE, CUT = DIFFER_TRUNCATED, FLOAT = DIFFER_FLOATING;

const CompareCase COMPARE_CASES[] = {
    // Exact and half-up: only halves where the minor axis steps negatively. One segment per
    // octant, each with halves at k = 1 and k = 3.
    {{0, 0}, {4, 2}, DDA_EXACT, DDA_HALF_UP, {}, 5},
    {{0, 0}, {-4, 2}, DDA_EXACT, DDA_HALF_UP, {}, 5},
    {{0, 0},
     {4, -2},
     DDA_EXACT,
     DDA_HALF_UP,
     {{1, {1, 0}, {1, -1}, 0, TIE}, {3, {3, -1}, {3, -2}, 0, TIE}},
     5},
    {{0, 0},
     {-4, -2},
     DDA_EXACT,
     DDA_HALF_UP,
     {{1, {-1, 0}, {-1, -1}, 0, TIE}, {3, {-3, -1}, {-3, -2}, 0, TIE}},
     5},
    {{0, 0}, {2, 4}, DDA_EXACT, DDA_HALF_UP, {}, 5},
    {{0, 0},
     {-2, 4},
     DDA_EXACT,
     DDA_HALF_UP,
     {{1, {0, 1}, {-1, 1}, 0, TIE}, {3, {-1, 3}, {-2, 3}, 0, TIE}},
     5},
    {{0, 0}, {2, -4}, DDA_EXACT, DDA_HALF_UP, {}, 5},
    {{0, 0},
     {-2, -4},
     DDA_EXACT,
     DDA_HALF_UP,
     {{1, {0, -1}, {-1, -1}, 0, TIE}, {3, {-1, -3}, {-2, -3}, 0, TIE}},
     5},
    // y = 237/2 at x = 14.
    {{10, 120}, {18, 117}, DDA_EXACT, DDA_HALF_UP, {{4, {14, 119}, {14, 118}, 0, TIE}}, 9},
    // Negative, but no value is a half: -3k/5.
    {{0, 0}, {5, -3}, DDA_EXACT, DDA_HALF_UP, {}, 6},
    // Other roundings: half to even sends 1/2 down, and keeps 3/2 at 2.
    {{0, 0}, {4, 2}, DDA_EXACT, DDA_HALF_EVEN, {{1, {1, 0}, {1, 1}, 0, TIE}}, 5},
    // Half away from zero sends -1/2 and -3/2 the way p = 0 does.
    {{0, 0}, {4, -2}, DDA_EXACT, DDA_HALF_AWAY, {}, 5},
    // Truncation: x = 3k/7 loses 6/7, 12/7 and 18/7's fractions.
    {{0, 0},
     {3, 7},
     DDA_EXACT,
     DDA_TRUNCATE,
     {{2, {0, 2}, {1, 2}, 5, CUT}, {4, {1, 4}, {2, 4}, 3, CUT}, {6, {2, 6}, {3, 6}, 1, CUT}},
     8},
    // The double's seven sums of 1/14 fall short of 1/2; the float's land on it.
    {{0, 0}, {14, 1}, DDA_DOUBLE, DDA_HALF_UP, {{7, {7, 0}, {7, 1}, 0, FLOAT}}, 15},
    {{0, 0}, {14, 1}, DDA_SINGLE, DDA_HALF_UP, {}, 15},
    {{0, 0}, {14, 1}, DDA_EXACT, DDA_HALF_UP, {}, 15},
    // The float's sum reaches 326.5 where the value is 115254/353 = 326.4986.
    {{0, 0}, {353, 337}, DDA_SINGLE, DDA_HALF_UP, {{342, {342, 327}, {342, 326}, -1, FLOAT}}, 354},
    {{0, 0}, {353, 337}, DDA_DOUBLE, DDA_HALF_UP, {}, 354},
    // A row: whole values, and the run leaves out the end the DDA draws.
    {{0, 0}, {5, 0}, DDA_EXACT, DDA_HALF_UP, {}, 5},
    {{3, 3}, {3, 3}, DDA_EXACT, DDA_HALF_UP, {}, 0},
};

// Catches a difference missed or invented, the pixels or p of the wrong step, or a cause
// named wrongly (a tie taken for truncation, a floating flip for a tie).
TEST(CompareWithBresenham, MarksThePixelsWhereTheLoopsDiffer) {
    for (const CompareCase &c : COMPARE_CASES) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", " << c.to.y
                     << "), arithmetic " << c.arithmetic << ", rounding " << c.rounding);
        const Comparison got = compareWithBresenham(c.from, c.to, c.arithmetic, c.rounding);
        EXPECT_EQ(got.compared, c.compared);
        ASSERT_EQ(got.differences.size(), c.marked.size());
        for (size_t i = 0; i < c.marked.size(); ++i) {
            const PixelDifference &d = got.differences[i];
            const Marked &m = c.marked[i];
            EXPECT_EQ(d.k, m.k);
            EXPECT_EQ(d.dda.x, m.dda.x);
            EXPECT_EQ(d.dda.y, m.dda.y);
            EXPECT_EQ(d.bresenham.x, m.bresenham.x);
            EXPECT_EQ(d.bresenham.y, m.bresenham.y);
            EXPECT_EQ(d.p, m.p);
            EXPECT_EQ(d.cause, m.cause);
        }
    }
}

// Over every segment from the origin within 12 units: with exact values and half-up the two
// loops differ only at exact halves, and only where the minor axis steps negatively; and
// there at every half. Catches a comparison that marks a pixel that agrees, misses a half,
// or pairs the pixels of different steps.
TEST(CompareWithBresenham, ExactHalfUpDiffersOnlyAtNegativeHalves) {
    for (int dx = -12; dx <= 12; ++dx) {
        for (int dy = -12; dy <= 12; ++dy) {
            SCOPED_TRACE(testing::Message() << "(0, 0) to (" << dx << ", " << dy << ")");
            const Comparison c = compareWithBresenham({0, 0}, {dx, dy}, DDA_EXACT, DDA_HALF_UP);
            const bool xMajor = std::abs(dx) > std::abs(dy);
            const int steps = std::max(std::abs(dx), std::abs(dy));
            const int minor = xMajor ? dy : dx;
            // The halves: k * minor / steps with twice the remainder equal to steps.
            std::vector<int64_t> halves;
            for (int k = 1; k < steps; ++k) {
                if (2 * ((k * std::abs(minor)) % steps) == steps && minor < 0) {
                    halves.push_back(k);
                }
            }
            std::vector<int64_t> marked;
            for (const PixelDifference &d : c.differences) {
                EXPECT_EQ(d.cause, DIFFER_TIE);
                EXPECT_EQ(d.p, 0);
                marked.push_back(d.k);
            }
            EXPECT_EQ(marked, halves);
        }
    }
}

struct SentenceCase {
    Point from, to;
    DdaArithmetic arithmetic;
    DdaRounding rounding;
    std::vector<std::string> sentences; // each difference's, then the count line
};

const SentenceCase SENTENCE_CASES[] = {
    {{10, 120},
     {18, 117},
     DDA_EXACT,
     DDA_HALF_UP,
     {"At x = 14, y = 237/2 = 118.5 exactly, half-way between 118 and 119: \u230a118.5 + "
      "\u00bd\u230b = 119, so the DDA draws (14, 119); Bresenham's p = 0 \u2265 0 takes the "
      "diagonal to (14, 118).",
      "1 of 9 pixels differs: 1 at exact halves, where \u230av + \u00bd\u230b rounds up and p = "
      "0 takes the diagonal, towards smaller y."}},
    {{0, 0},
     {14, 1},
     DDA_DOUBLE,
     DDA_HALF_UP,
     {"At x = 7, y = 1/2 = 0.5, but the double holds 0.4999999999999999: \u230a0.4999999999999999"
      " + \u00bd\u230b = 0, so the DDA draws (7, 0) where the exact value gives (7, 1); "
      "Bresenham's p = 0 \u2265 0 takes the diagonal to (7, 1).",
      "1 of 15 pixels differs: 1 where the double holds a value that rounds otherwise than the "
      "exact one."}},
    {{0, 0},
     {353, 337},
     DDA_SINGLE,
     DDA_HALF_UP,
     {"At x = 342, y = 115254/353 \u2248 326.499, but the float holds 326.5: \u230a326.5 + "
      "\u00bd\u230b = 327, so the DDA draws (342, 327) where the exact value gives (342, 326); "
      "Bresenham's p = \u22121 < 0 keeps y and goes straight to (342, 326).",
      "1 of 354 pixels differs: 1 where the float holds a value that rounds otherwise than the "
      "exact one."}},
    {{0, 0},
     {-3, -7},
     DDA_EXACT,
     DDA_TRUNCATE,
     {"At y = \u22122, x = \u22126/7 \u2248 \u22120.857: \u22126/7 truncated is 0, so the DDA "
      "draws (0, \u22122); Bresenham's p = 5 \u2265 0 takes the diagonal to (\u22121, "
      "\u22122), the nearer pixel.",
      "At y = \u22124, x = \u221212/7 \u2248 \u22121.714: \u221212/7 truncated is \u22121, so the "
      "DDA draws (\u22121, \u22124); Bresenham's p = 3 \u2265 0 takes the diagonal to "
      "(\u22122, \u22124), the nearer pixel.",
      "At y = \u22126, x = \u221218/7 \u2248 \u22122.571: \u221218/7 truncated is \u22122, so the "
      "DDA draws (\u22122, \u22126); Bresenham's p = 1 \u2265 0 takes the diagonal to "
      "(\u22123, \u22126), the nearer pixel.",
      "3 of 8 pixels differ: 3 where truncation drops a fraction and p picks the nearer "
      "pixel."}},
    {{0, 0},
     {4, 2},
     DDA_EXACT,
     DDA_HALF_UP,
     {"No pixel differs: the DDA and Bresenham's loop draw the same 5 pixels."}},
    {{0, 0},
     {5, 0},
     DDA_EXACT,
     DDA_HALF_UP,
     {"No pixel differs: the DDA and Bresenham's loop draw the same 5 pixels; the DDA draws "
      "(5, 0) as well, which the run leaves out."}},
};

// Catches a sentence with the wrong value, rounding, rule or pixel, or a count that does not
// say how many differ and why.
TEST(CompareWithBresenham, SaysWhyEachPixelDiffers) {
    for (const SentenceCase &c : SENTENCE_CASES) {
        const Comparison got = compareWithBresenham(c.from, c.to, c.arithmetic, c.rounding);
        std::vector<std::string> sentences;
        for (const PixelDifference &d : got.differences) {
            sentences.push_back(d.sentence);
        }
        sentences.push_back(got.countSentence);
        EXPECT_EQ(sentences, c.sentences);
    }
}

struct Change {
    bool hasForward, hasReversed;
    Point forward, reversed;
};

struct ReversalCase {
    Point from, to;
    std::vector<Change> changes;
    const char *sentence;
};

const ReversalCase REVERSAL_CASES[] = {
    {{0, 0},
     {4, 2},
     {{true, true, {1, 1}, {1, 0}}, {true, true, {3, 2}, {3, 1}}},
     "From (4, 2) to (0, 0), Bresenham's loop changes 2 pixels: (1, 1) becomes (1, 0) and "
     "(3, 2) becomes (3, 1), where p = 0 takes the diagonal the other way."},
    {{0, 0},
     {2, 1},
     {{true, true, {1, 1}, {1, 0}}},
     "From (2, 1) to (0, 0), Bresenham's loop changes 1 pixel: (1, 1) becomes (1, 0), where p = "
     "0 takes the diagonal the other way."},
    {{10, 120},
     {18, 117},
     {{true, true, {14, 118}, {14, 119}}},
     "From (18, 117) to (10, 120), Bresenham's loop changes 1 pixel: (14, 118) becomes (14, "
     "119), where p = 0 takes the diagonal the other way."},
    {{0, 0},
     {3, 7},
     {},
     "From (3, 7) to (0, 0), Bresenham's loop draws the same pixels: no step meets p = 0."},
    {{0, 0},
     {2, 2},
     {},
     "From (2, 2) to (0, 0), Bresenham's loop draws the same pixels: no step "
     "meets p = 0."},
    {{0, 0},
     {5, 0},
     {{true, false, {0, 0}, {}}, {false, true, {}, {5, 0}}},
     "From (5, 0) to (0, 0), the run draws (5, 0) and leaves out (0, 0), the other way round."},
    {{4, 4}, {4, 4}, {}, "The end points coincide: there is nothing to reverse."},
};

// Catches a reversal that misses a tie, marks a pixel that stays, pairs the pixels of
// different places along the axis, or forgets a run's ends.
TEST(Reversal, ChangesEveryTieAndARunsEnds) {
    for (const ReversalCase &c : REVERSAL_CASES) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x
                                        << ", " << c.to.y << ")");
        const std::vector<ReversalChange> got = reversalChanges(c.from, c.to);
        ASSERT_EQ(got.size(), c.changes.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].hasForward, c.changes[i].hasForward);
            EXPECT_EQ(got[i].hasReversed, c.changes[i].hasReversed);
            if (c.changes[i].hasForward) {
                EXPECT_EQ(got[i].forward.x, c.changes[i].forward.x);
                EXPECT_EQ(got[i].forward.y, c.changes[i].forward.y);
            }
            if (c.changes[i].hasReversed) {
                EXPECT_EQ(got[i].reversed.x, c.changes[i].reversed.x);
                EXPECT_EQ(got[i].reversed.y, c.changes[i].reversed.y);
            }
        }
        EXPECT_EQ(reversalSentence(c.from, c.to, got), c.sentence);
    }
}

// The DDA's rows as the table writes them, and a step's sentence, for steps worked by hand.
struct DdaRowCase {
    Point from, to;
    DdaArithmetic arithmetic;
    DdaRounding rounding;
    int64_t k;
    std::vector<std::string> cells;
    const char *sentence;
};

const DdaRowCase DDA_ROW_CASES[] = {
    {{10, 120},
     {18, 117},
     DDA_EXACT,
     DDA_HALF_UP,
     4,
     {"4", "14", "237/2", "14", "118.5", "14", "118.5", "14", "119"},
     "x = 14, y = 120 + 4 \u00d7 (\u22123/8) = 237/2 = 118.5; \u230a118.5 + \u00bd\u230b = 119: "
     "the pixel (14, 119)."},
    {{10, 120},
     {18, 117},
     DDA_EXACT,
     DDA_HALF_EVEN,
     4,
     {"4", "14", "237/2", "14", "118.5", "14", "118.5", "14", "118"},
     "x = 14, y = 120 + 4 \u00d7 (\u22123/8) = 237/2 = 118.5; 118.5 rounded half to even is 118: "
     "the pixel (14, 118)."},
    {{0, 0},
     {14, 1},
     DDA_DOUBLE,
     DDA_HALF_UP,
     7,
     {"7", "7", "1/2", "7", "0.4999999999999999", "7", "0.5", "7", "0"},
     "x = 7, y = 0 + 7 \u00d7 1/14 = 1/2 = 0.5; the double holds 0.4999999999999999: "
     "\u230a0.4999999999999999 + \u00bd\u230b = 0, the pixel (7, 0), where the exact value gives "
     "(7, 1)."},
    {{0, 0},
     {353, 337},
     DDA_SINGLE,
     DDA_HALF_AWAY,
     342,
     {"342", "342", "115254/353", "342", "326.49858356940433", "342", "326.5", "342", "327"},
     "x = 342, y = 0 + 342 \u00d7 337/353 = 115254/353 \u2248 326.499; the float holds 326.5: "
     "326.5 rounded half away from zero is 327, the pixel (342, 327), where the exact value "
     "gives (342, 326)."},
    {{0, 0},
     {-4, -2},
     DDA_EXACT,
     DDA_TRUNCATE,
     3,
     {"3", "-3", "-3/2", "-3", "-1.5", "-3", "-1.5", "-3", "-1"},
     "x = \u22123, y = 0 + 3 \u00d7 (\u22121/2) = \u22123/2 = \u22121.5; \u22121.5 truncated is "
     "\u22121: the pixel (\u22123, \u22121)."},
    {{2, 5},
     {3, 1},
     DDA_EXACT,
     DDA_HALF_UP,
     0,
     {"0", "2", "5", "2", "5", "2", "5", "2", "5"},
     "y = 5, x = 2; \u230a2 + \u00bd\u230b = 2: the pixel (2, 5)."},
};

struct Rows {
    TraceSetup setup;
    std::vector<DdaStep> steps;
};

// Catches a cell written in the wrong form (a decimal for a fraction, a fraction not in lowest
// terms, a double not read back the same) or a sentence with the wrong numbers.
TEST(DdaTable, WritesEachStepsCellsAndSentence) {
    for (const DdaRowCase &c : DDA_ROW_CASES) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x
                                        << ", " << c.to.y << "), k " << c.k);
        Rows rows;
        const TraceSink sink = {
            [](void *r, const TraceSetup &s) { static_cast<Rows *>(r)->setup = s; },
            [](void *, const TraceStep &) {}, &rows};
        traceDda(
            c.from.x, c.from.y, c.to.x, c.to.y, c.arithmetic, c.rounding, sink,
            {[](void *r, const DdaStep &s) { static_cast<Rows *>(r)->steps.push_back(s); }, &rows});
        ASSERT_LT(size_t(c.k), rows.steps.size());
        const DdaStep &step = rows.steps[size_t(c.k)];
        EXPECT_EQ(ddaRow(step), c.cells);
        EXPECT_EQ(ddaStepSentence(rows.setup, step, c.arithmetic, c.rounding), c.sentence);
    }
}

// Catches a fraction not in lowest terms: a prime of the denominator divided out once where
// it divides twice, or not at all, or a whole value written as a fraction.
TEST(DdaTable, ExactValuesAreInLowestTerms) {
    struct Case {
        Point from, to;
        int64_t k;
        const char *x, *y;
    } const CASES[] = {
        {{0, 0}, {12, 9}, 1, "1", "3/4"},
        {{0, 0}, {12, 9}, 2, "2", "3/2"},
        {{0, 0}, {12, 9}, 4, "4", "3"},
        {{0, 0}, {-12, -9}, 2, "-2", "-3/2"},
        {{5, 0}, {0, 12}, 3, "15/4", "3"},
        {{5, 0}, {0, 12}, 6, "5/2", "6"},
        {{0, 0}, {65535, 1}, 1, "1", "1/65535"},
        {{0, 0}, {65535, 1}, 0, "0", "0"},
        {{-32768, -32768}, {32767, 32766}, 1, "-32767", "-2147385346/65535"},
    };
    for (const Case &c : CASES) {
        Rows rows;
        const TraceSink sink = {[](void *, const TraceSetup &) {}, [](void *, const TraceStep &) {},
                                nullptr};
        traceDda(
            c.from.x, c.from.y, c.to.x, c.to.y, DDA_EXACT, DDA_HALF_UP, sink,
            {[](void *r, const DdaStep &s) { static_cast<Rows *>(r)->steps.push_back(s); }, &rows});
        ASSERT_LT(size_t(c.k), rows.steps.size());
        const std::vector<std::string> cells = ddaRow(rows.steps[size_t(c.k)]);
        EXPECT_EQ(cells[1], c.x) << c.k;
        EXPECT_EQ(cells[2], c.y) << c.k;
    }
}

// Catches a word the command or the address takes that names another choice, or none.
TEST(DdaTable, ChoicesAreNamedByTheirWords) {
    const char *const ARITHMETICS[] = {"exact", "double", "single"};
    for (int i = 0; i < 3; ++i) {
        DdaArithmetic a = DdaArithmetic(-1);
        EXPECT_TRUE(findDdaArithmetic(ARITHMETICS[i], a));
        EXPECT_EQ(a, DdaArithmetic(i));
    }
    const char *const ROUNDINGS[] = {"half-up", "half-even", "half-away", "truncate"};
    for (int i = 0; i < 4; ++i) {
        DdaRounding r = DdaRounding(-1);
        EXPECT_TRUE(findDdaRounding(ROUNDINGS[i], r));
        EXPECT_EQ(r, DdaRounding(i));
    }
    DdaArithmetic a;
    DdaRounding r;
    EXPECT_FALSE(findDdaArithmetic("float", a));
    EXPECT_FALSE(findDdaRounding("round", r));
}

} // namespace
