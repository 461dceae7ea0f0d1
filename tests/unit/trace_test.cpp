// The traces of drawLine, drawCircle and drawEllipse: the textbook's worked tables row by row,
// the edge rules as the trace reports them, and over the sweeps, the trace against what is
// drawn and against the decision values evaluated afresh.

#include "fixture.h"
#include "trace_checks.h"

#include "raster/sink.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Row {
    StepKind kind;
    TraceRegion region;
    double p; // the textbook's value: a quarter where a radius is odd
    Point at;
};

bool operator==(const Row &a, const Row &b) {
    return a.kind == b.kind && a.region == b.region && a.p == b.p && a.at.x == b.at.x &&
           a.at.y == b.at.y;
}

void PrintTo(const Row &r, std::ostream *os) {
    *os << "{kind " << r.kind << ", region " << r.region << ", p " << r.p << ", at (" << r.at.x
        << ", " << r.at.y << ")}";
}

// The decided steps of a trace, as the textbook's table lists them.
std::vector<Row> decisions(const Trace &trace) {
    std::vector<Row> rows;
    for (const TraceStep &s : trace.steps) {
        if (s.kind == STEP_STRAIGHT || s.kind == STEP_DIAGONAL) {
            rows.push_back({s.kind, s.region, double(s.value4) / 4, s.at});
        }
    }
    return rows;
}

const StepKind S = STEP_STRAIGHT, D = STEP_DIAGONAL;
const TraceRegion NONE = NO_REGION, R1 = ELLIPSE_REGION_1, R2 = ELLIPSE_REGION_2;

// The three worked examples of the textbook, value for value and point for point.

// The decided rows of a textbook table written out in tests/fixtures; the region is the
// ellipse's, where the table has the column.
std::vector<Row> textbookDecisions(const char *name) {
    const Fixture &table = fixture(name);
    const size_t step = fixtureColumn(table, "step"), p = fixtureColumn(table, "p");
    const size_t x = fixtureColumn(table, "x"), y = fixtureColumn(table, "y");
    const bool regions = std::count(table.headings.begin(), table.headings.end(), "region");
    std::vector<Row> rows;
    for (const FixtureCells &row : table.rows) {
        if (row[step] == "start") {
            continue;
        }
        const std::string region = regions ? row[fixtureColumn(table, "region")] : "";
        rows.push_back({row[step] == "straight" ? S : D,
                        region.empty()  ? NONE
                        : region == "1" ? R1
                                        : R2,
                        std::stod(row[p]),
                        {std::stoi(row[x]), std::stoi(row[y])}});
    }
    return rows;
}

TEST(TraceTextbook, LineFrom20_10To30_18) {
    const Trace trace = traced(Segment{20, 10, 30, 18}, PLAIN);
    ASSERT_EQ(trace.setups.size(), 1u);
    EXPECT_EQ(trace.setups[0].path, PATH_X_MAJOR);
    ASSERT_FALSE(trace.steps.empty());
    EXPECT_EQ(trace.steps[0].kind, STEP_START);
    EXPECT_EQ(trace.steps[0].at.x, 20);
    EXPECT_EQ(trace.steps[0].at.y, 10);
    const std::vector<Row> expected = textbookDecisions("textbook_line.csv");
    ASSERT_EQ(expected.size(), 10u);
    EXPECT_EQ(decisions(trace), expected);
    // "p = -2 < 0: straight to (23, 12); p + 16 = 14": the update is carried with the step.
    EXPECT_EQ(trace.steps[3].next4, 4 * 14);
    EXPECT_EQ(trace.steps[3].straight.x, 23);
    EXPECT_EQ(trace.steps[3].straight.y, 12);
    EXPECT_EQ(trace.steps[3].diagonal.x, 23);
    EXPECT_EQ(trace.steps[3].diagonal.y, 13);
}

TEST(TraceTextbook, CircleOfRadius10) {
    const Trace trace = traced(Curve{CIRCLE, 0, 0, 10, 0});
    ASSERT_EQ(trace.setups.size(), 1u);
    EXPECT_EQ(trace.setups[0].radius, 10);
    const std::vector<Row> expected = textbookDecisions("textbook_circle.csv");
    ASSERT_EQ(expected.size(), 7u);
    EXPECT_EQ(decisions(trace), expected);
}

TEST(TraceTextbook, Ellipse8By6) {
    const Trace trace = traced(Curve{ELLIPSE, 0, 0, 8, 6});
    const std::vector<Row> expected = textbookDecisions("textbook_ellipse.csv");
    ASSERT_EQ(expected.size(), 10u);
    EXPECT_EQ(decisions(trace), expected);
}

// The path each kind of segment takes and its extents, as the set-up reports them.
struct PathCase {
    Segment segment;
    TracePath path;
    int dMajor, dMinor;
};

const PathCase PATH_CASES[] = {
    {{5, 5, 5, 5}, PATH_NOTHING, 0, 0},
    {{30, 7, 30, 3}, PATH_COLUMN, 4, 0},
    {{30, 3, 30, 7}, PATH_COLUMN, 4, 0},
    {{10, 50, 14, 50}, PATH_ROW, 4, 0},
    {{14, 50, 10, 50}, PATH_ROW, 4, 0},
    {{20, 10, 30, 18}, PATH_X_MAJOR, 10, 8},
    {{30, 18, 20, 10}, PATH_X_MAJOR, 10, 8},
    {{0, 0, -9, 8}, PATH_X_MAJOR, 9, 8},
    {{0, 0, 3, 3}, PATH_Y_MAJOR, 3, 3},
    {{0, 0, -3, 3}, PATH_Y_MAJOR, 3, 3},
    {{0, 0, 2, -7}, PATH_Y_MAJOR, 7, 2},
    {{-32768, 0, 32767, 1}, PATH_X_MAJOR, 65535, 1},
    {{-32768, 32767, 32767, -32768}, PATH_Y_MAJOR, 65535, 65535},
};

TEST(TracePaths, EachKindOfSegmentTakesItsPath) {
    for (const PathCase &c : PATH_CASES) {
        const Trace trace = traced(c.segment, PLAIN);
        ASSERT_EQ(trace.setups.size(), 1u) << describe(c.segment);
        EXPECT_EQ(trace.setups[0].path, c.path) << describe(c.segment);
        EXPECT_EQ(trace.setups[0].dMajor, c.dMajor) << describe(c.segment);
        EXPECT_EQ(trace.setups[0].dMinor, c.dMinor) << describe(c.segment);
    }
}

// The edge rules, as a trace reports them.
TEST(TraceEdges, CoincidentEndPointsTakeNoStep) {
    const Trace trace = traced(Segment{5, 5, 5, 5}, DASHED);
    ASSERT_EQ(trace.setups.size(), 1u);
    EXPECT_EQ(trace.setups[0].path, PATH_NOTHING);
    EXPECT_TRUE(trace.steps.empty());
}

TEST(TraceEdges, RunsAreStepsWithoutDecisionsAndStopShort) {
    const Trace trace = traced(Segment{10, 50, 14, 50}, DASHED);
    ASSERT_EQ(trace.setups.size(), 1u);
    EXPECT_EQ(trace.setups[0].path, PATH_ROW);
    ASSERT_EQ(trace.steps.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(trace.steps[k].kind, STEP_RUN);
        EXPECT_EQ(trace.steps[k].k, k);
        EXPECT_EQ(trace.steps[k].at.x, 10 + k);
    }
    EXPECT_EQ(traced(Segment{30, 7, 30, 3}, PLAIN).setups[0].path, PATH_COLUMN);
}

TEST(TraceEdges, FortyFiveDegreesStepsAlongY) {
    const Trace trace = traced(Segment{0, 0, 3, 3}, DASHED);
    EXPECT_EQ(trace.setups[0].path, PATH_Y_MAJOR);
    // Dashed: the step keeps its plain position, the point drawn moves by 50 k.
    ASSERT_EQ(trace.steps.size(), 4u);
    EXPECT_EQ(trace.steps[3].at.x, 3);
    EXPECT_EQ(trace.steps[3].points[0].x, 103);
}

TEST(TraceEdges, CirclePastTheDiagonalDrawsNothing) {
    // Radius 1: the one decision lands on (1, 0), the mirror of the start.
    const Trace trace = traced(Curve{CIRCLE, 0, 0, 1, 0});
    ASSERT_EQ(trace.steps.size(), 2u);
    EXPECT_EQ(trace.steps[1].kind, STEP_DIAGONAL);
    EXPECT_EQ(trace.steps[1].pointCount, 0);
}

TEST(TraceEdges, ThinEllipseEndsWithItsClosingRun) {
    const Trace trace = traced(Curve{ELLIPSE, 0, 0, 10, 1});
    ASSERT_FALSE(trace.steps.empty());
    const TraceStep &last = trace.steps.back();
    EXPECT_EQ(last.kind, STEP_RUN);
    EXPECT_EQ(last.region, ELLIPSE_CLOSING_RUN);
    EXPECT_EQ(last.at.x, 10);
    EXPECT_EQ(last.at.y, 0);
}

TEST(TraceEdges, OddRadiiGiveQuarterValues) {
    // f(1, 1/2) for rx = 3, ry = 1: 1 + 9/4 - 9 = -5.75.
    const std::vector<Row> rows = decisions(traced(Curve{ELLIPSE, 0, 0, 3, 1}));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].p, -5.75);
}

// Over the segment sweep, both placements: the trace is the drawing, and every decision is
// the textbook's.
TEST(TraceSweep, SegmentsTraceWhatTheyDraw) {
    for (const Segment &s : segmentSweep()) {
        for (PointPlacement placement : {PLAIN, DASHED}) {
            EXPECT_EQ(traceFault(s, placement, drawn(s, placement)), "")
                << describe(s) << (placement == DASHED ? ", dashed" : "");
        }
    }
}

TEST(TraceSweep, CurvesTraceWhatTheyDraw) {
    const std::pair<int, int> centres[] = {{0, 0}, {320, 240}, {-7, 13}};
    for (const auto &c : centres) {
        for (int dx = -14; dx <= 14; ++dx) {
            for (int dy = -14; dy <= 14; ++dy) {
                for (CurveKind kind : {CIRCLE, ELLIPSE}) {
                    const Curve curve{kind, c.first, c.second, c.first + dx, c.second + dy};
                    EXPECT_EQ(traceFault(curve, drawn(curve)), "") << describe(curve);
                }
            }
        }
    }
}

// A loop that breaks what a trace promises stops the program with the reason, rather than
// hand on a trace that is no longer the drawing (a ninth point was once dropped silently).
void ignoreSetup(void *, const TraceSetup &) {}
void ignoreStep(void *, const TraceStep &) {}

struct BrokenLoop {
    const char *name;
    void (*run)(TraceRecorder &recorder);
    const char *reason;
};

const BrokenLoop BROKEN_LOOPS[] = {
    {"a ninth point in one step",
     [](TraceRecorder &trace) {
         trace.setup({.path = PATH_CIRCLE});
         trace.start({0, 5});
         for (int i = 0; i < 9; ++i) {
             trace.add({double(i), 0, false});
         }
     },
     "more points in a step"},
    {"a point before any step",
     [](TraceRecorder &trace) {
         trace.setup({.path = PATH_CIRCLE});
         trace.add({0, 0, false});
     },
     "a point before any step"},
    {"a step before the set-up",
     [](TraceRecorder &trace) {
         trace.start({0, 5});
     },
     "a step before the set-up"},
    {"two set-ups",
     [](TraceRecorder &trace) {
         trace.setup({.path = PATH_CIRCLE});
         trace.setup({.path = PATH_CIRCLE});
     },
     "a second set-up"},
    {"a decision taking neither candidate",
     [](TraceRecorder &trace) {
         trace.setup({.path = PATH_CIRCLE});
         trace.start({0, 5});
         trace.decided({P_ITSELF, -4, -1, {1, 5}, {1, 4}, {2, 5}}, NO_REGION);
     },
     "took neither candidate"},
    {"a decision value in a scale the trace does not carry",
     [](TraceRecorder &trace) {
         trace.setup({.path = PATH_CIRCLE});
         trace.start({0, 5});
         trace.decided({ValueScale(3), -4, -1, {1, 5}, {1, 4}, {1, 5}}, NO_REGION);
     },
     "a scale the trace does not carry"},
};

TEST(TraceRecorderDeathTest, StopsWhereALoopBreaksTheTrace) {
    const TraceSink sink = {ignoreSetup, ignoreStep, nullptr};
    for (const BrokenLoop &broken : BROKEN_LOOPS) {
        TraceRecorder recorder{sink};
        EXPECT_DEATH(broken.run(recorder), broken.reason) << broken.name;
    }
}

// The test trees check the loops' invariants as they run. An ellipse of radii 200,000, far
// outside the X11 range the loops promise, starts with 4p at about -3.2e16, past the 2^53 its
// loop's comment states: the first decision finds it.
TEST(LoopInvariantDeathTest, AnEllipseBeyondTheRangeBreaksTheValueBound) {
    const TraceSink sink = {ignoreSetup, ignoreStep, nullptr};
    EXPECT_DEATH(traceEllipse(0, 0, 200000, 200000, sink),
                 "the invariant std::abs\\(p4\\) < P4_BOUND does not hold");
}

} // namespace
