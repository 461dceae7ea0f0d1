// The DDA of raster/dda.h: its roundings, each step's exact, double and float values against
// values worked out by hand, and what drawDda draws and traceDda traces.

#include "gl_double.h"

#include "raster/dda.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const DdaRounding ROUNDINGS[] = {DDA_HALF_UP, DDA_HALF_EVEN, DDA_HALF_AWAY, DDA_TRUNCATE};

// A value num / den and what each rounding makes of it, in the order of ROUNDINGS.
struct RoundingCase {
    int64_t num, den;
    int64_t rounded[4];
};

const RoundingCase ROUNDING_CASES[] = {
    {5, 2, {3, 2, 3, 2}},      // 2.5
    {-5, 2, {-2, -2, -3, -2}}, // -2.5
    {7, 2, {4, 4, 4, 3}},      // 3.5
    {-7, 2, {-3, -4, -4, -3}}, // -3.5
    {8, 3, {3, 3, 3, 2}},      // 2.67
    {-8, 3, {-3, -3, -3, -2}}, // -2.67
    {1, 3, {0, 0, 0, 0}},      {-1, 3, {0, 0, 0, 0}},     {-1, 2, {0, 0, -1, 0}},
    {6, 3, {2, 2, 2, 2}},      {-6, 3, {-2, -2, -2, -2}},
};

// Catches a rounding that sends a half, or a negative value, the wrong way, in any of the
// three arithmetics (every case's value is exact in double and float).
TEST(DdaRounding, RoundsEachValueAsItsRuleSays) {
    for (const RoundingCase &c : ROUNDING_CASES) {
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(testing::Message() << c.num << "/" << c.den << ", rounding " << r);
            EXPECT_EQ(roundExact(ROUNDINGS[r], c.num, c.den), c.rounded[r]);
            EXPECT_EQ(roundDouble(ROUNDINGS[r], double(c.num) / c.den), double(c.rounded[r]));
            EXPECT_EQ(roundSingle(ROUNDINGS[r], float(c.num) / float(c.den)), float(c.rounded[r]));
        }
    }
}

struct Traced {
    std::vector<TraceSetup> setups;
    std::vector<TraceStep> steps;
    std::vector<DdaStep> dda;
};

Traced traceOf(int x1, int y1, int x2, int y2, DdaArithmetic arithmetic, DdaRounding rounding) {
    Traced t;
    const TraceSink sink = {
        [](void *c, const TraceSetup &s) { static_cast<Traced *>(c)->setups.push_back(s); },
        [](void *c, const TraceStep &s) { static_cast<Traced *>(c)->steps.push_back(s); }, &t};
    const DdaSink dda = {
        [](void *c, const DdaStep &s) { static_cast<Traced *>(c)->dda.push_back(s); }, &t};
    traceDda(x1, y1, x2, y2, arithmetic, rounding, sink, dda);
    return t;
}

// One step of a segment written out: the exact y's numerator over steps, the double's and
// the float's y as they accumulate, and the y each rounds to under each rounding.
struct StepCase {
    Point from, to;
    int64_t k;
    int steps;
    int64_t xNum, yNum;
    double yDouble;
    float ySingle;
    int exactY[4], doubleY[4], singleY[4]; // in the order of ROUNDINGS
};

const StepCase STEP_CASES[] = {
    // 7/14 is a half: exact half-up gives 1, the double's seven sums of 1/14 fall just short.
    {{0, 0},
     {14, 1},
     7,
     14,
     98,
     7,
     0.4999999999999999,
     0.5f,
     {1, 0, 1, 0},
     {0, 0, 0, 0},
     {1, 0, 1, 0}},
    {{0, 0},
     {14, 1},
     6,
     14,
     84,
     6,
     0.4285714285714285,
     0.4285714328289032f,
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     {0, 0, 0, 0}},
    {{0, 0},
     {14, 1},
     14,
     14,
     196,
     14,
     0.9999999999999997,
     1.0000001192092896f,
     {1, 1, 1, 1},
     {1, 1, 1, 0},
     {1, 1, 1, 1}},
    // 115254/353 = 326.4986 is no half, but the float's sum lands on 326.5.
    {{0, 0},
     {353, 337},
     342,
     353,
     120726,
     115254,
     326.49858356940433,
     326.5f,
     {326, 326, 326, 326},
     {326, 326, 326, 326},
     {327, 326, 327, 326}},
    // 948/8 = 237/2 = 118.5, exact in every arithmetic.
    {{10, 120},
     {18, 117},
     4,
     8,
     112,
     948,
     118.5,
     118.5f,
     {119, 118, 119, 118},
     {119, 118, 119, 118},
     {119, 118, 119, 118}},
    // Negative halves: -2/4 and -6/4.
    {{0, 0}, {-4, -2}, 1, 4, -4, -2, -0.5, -0.5f, {0, 0, -1, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}},
    {{0, 0},
     {-4, -2},
     3,
     4,
     -12,
     -6,
     -1.5,
     -1.5f,
     {-1, -2, -2, -1},
     {-1, -2, -2, -1},
     {-1, -2, -2, -1}},
};

// Catches an exact value that is not n / steps, a floating value not accumulated as the
// textbook's loop accumulates it, or a pixel rounded by the wrong rule or from the wrong value.
TEST(DdaTrace, EachStepCarriesItsValuesAndPixels) {
    const DdaArithmetic ARITHMETICS[] = {DDA_EXACT, DDA_DOUBLE, DDA_SINGLE};
    for (const StepCase &c : STEP_CASES) {
        for (int r = 0; r < 4; ++r) {
            for (int a = 0; a < 3; ++a) {
                SCOPED_TRACE(testing::Message() << "(" << c.from.x << ", " << c.from.y << ") to ("
                                                << c.to.x << ", " << c.to.y << "), k " << c.k
                                                << ", rounding " << r << ", arithmetic " << a);
                const Traced t =
                    traceOf(c.from.x, c.from.y, c.to.x, c.to.y, ARITHMETICS[a], ROUNDINGS[r]);
                ASSERT_LT(size_t(c.k), t.dda.size());
                const DdaStep &s = t.dda[size_t(c.k)];
                EXPECT_EQ(s.k, c.k);
                EXPECT_EQ(s.steps, c.steps);
                EXPECT_EQ(s.xNum, c.xNum);
                EXPECT_EQ(s.yNum, c.yNum);
                EXPECT_EQ(s.yDouble, c.yDouble);
                EXPECT_EQ(s.ySingle, c.ySingle);
                EXPECT_EQ(s.exact.y, c.exactY[r]);
                EXPECT_EQ(s.fromDouble.y, c.doubleY[r]);
                EXPECT_EQ(s.fromSingle.y, c.singleY[r]);
                const int drawn[] = {c.exactY[r], c.doubleY[r], c.singleY[r]};
                EXPECT_EQ(s.pixel.y, drawn[a]);
            }
        }
    }
}

// A segment and the points the DDA draws, exact and half-up.
struct DrawCase {
    Point from, to;
    std::vector<Vertex> points;
};

const DrawCase DRAW_CASES[] = {
    {{0, 0}, {4, 2}, ints({{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}})},
    {{4, 2}, {0, 0}, ints({{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}})},
    {{10, 120},
     {18, 117},
     ints({{10, 120},
           {11, 120},
           {12, 119},
           {13, 119},
           {14, 119},
           {15, 118},
           {16, 118},
           {17, 117},
           {18, 117}})},
    {{2, 5}, {3, 1}, ints({{2, 5}, {2, 4}, {3, 3}, {3, 2}, {3, 1}})}, // x = 2 + k/4
    {{0, 0}, {3, 0}, ints({{0, 0}, {1, 0}, {2, 0}, {3, 0}})},         // a row: both ends
    {{5, 5}, {5, 3}, ints({{5, 5}, {5, 4}, {5, 3}})},                 // a column
    {{1, 1}, {3, 3}, ints({{1, 1}, {2, 2}, {3, 3}})},                 // 45 degrees
    {{7, 7}, {7, 7}, {}},                                             // nothing
};

// Catches a loop that leaves out an end point, rounds the minor axis the wrong way, swaps the
// end points, or draws for coincident ones; and a trace that is not what is drawn.
TEST(DdaLine, DrawsAndTracesTheTextbooksPoints) {
    for (const DrawCase &c : DRAW_CASES) {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x
                                        << ", " << c.to.y << ")");
        resetCalls();
        drawDda(c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_EQ(pointsOf(calls), c.points);

        const Traced t = traceOf(c.from.x, c.from.y, c.to.x, c.to.y, DDA_EXACT, DDA_HALF_UP);
        ASSERT_EQ(t.setups.size(), 1u);
        std::vector<Vertex> traced;
        for (size_t i = 0; i < t.steps.size(); ++i) {
            const TraceStep &s = t.steps[i];
            EXPECT_EQ(s.kind, i == 0 ? STEP_START : STEP_RUN);
            ASSERT_EQ(s.pointCount, 1);
            traced.push_back({s.points[0].x, double(s.points[0].y), false});
            EXPECT_EQ(s.at.x, t.dda[i].pixel.x);
            EXPECT_EQ(s.at.y, t.dda[i].pixel.y);
        }
        EXPECT_EQ(traced, c.points);
        EXPECT_EQ(t.dda.size(), c.points.size());
    }
}

// Catches a set-up that names the wrong path or extents for the steps.
TEST(DdaLine, SetUpNamesThePathAndTheSteps) {
    struct Case {
        Point from, to;
        TracePath path;
        int dMajor, dMinor;
    } const CASES[] = {
        {{0, 0}, {14, 1}, PATH_X_MAJOR, 14, 1}, {{0, 0}, {-1, -14}, PATH_Y_MAJOR, 14, 1},
        {{1, 1}, {3, 3}, PATH_Y_MAJOR, 2, 2},   {{0, 0}, {3, 0}, PATH_X_MAJOR, 3, 0},
        {{5, 5}, {5, 3}, PATH_Y_MAJOR, 2, 0},   {{7, 7}, {7, 7}, PATH_NOTHING, 0, 0},
    };
    for (const Case &c : CASES) {
        const Traced t = traceOf(c.from.x, c.from.y, c.to.x, c.to.y, DDA_EXACT, DDA_HALF_UP);
        ASSERT_EQ(t.setups.size(), 1u);
        EXPECT_EQ(t.setups[0].path, c.path);
        EXPECT_EQ(t.setups[0].dMajor, c.dMajor);
        EXPECT_EQ(t.setups[0].dMinor, c.dMinor);
    }
}

} // namespace
