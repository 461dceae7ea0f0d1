// The rules a worked table may follow (steps/step_rules.h): each rule's table for its cases,
// written out here by hand, row by row; the programs' own rule against raster/'s trace; the
// next row a rule writes after a learner's own row.

#include "steps/step_rules.h"
#include "steps/step_sentences.h"
#include "trace_checks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A value four times over, as the row shows it: whole, or in quarters ("-143/4"), or halves.
std::string valueText(int64_t p4) {
    if (p4 % 4 == 0) {
        return std::to_string(p4 / 4);
    }
    if (p4 % 2 == 0) {
        return std::to_string(p4 / 2) + "/2";
    }
    return std::to_string(p4) + "/4";
}

// A worked row as a line of the expected tables: "start 0 10", "3 -2 23 12", "5 r2 7 3 -23",
// "8 closing 8 0"; a dashed line's drawn x follows in brackets.
std::string rowText(const TraceSetup &setup, const WorkedRow &row) {
    std::string text;
    if (row.start) {
        text = "start";
    } else {
        text = std::to_string(row.k);
        if (row.region == ELLIPSE_REGION_2) {
            text += " r2";
        } else if (row.region == ELLIPSE_CLOSING_RUN) {
            text += " closing";
        }
        if (row.hasP) {
            text += " " + valueText(row.p4);
        }
    }
    text += " " + std::to_string(row.x) + " " + std::to_string(row.y);
    if (setup.placement == DASHED && setup.path != PATH_CIRCLE && setup.path != PATH_ELLIPSE &&
        row.xDrawn != row.x) {
        text += " [" + std::to_string(row.xDrawn) + "]";
    }
    return text;
}

struct Collected {
    std::vector<TraceSetup> setups;
    std::vector<TraceStep> steps;
};

TraceSink collector(Collected &into) {
    return {[](void *c, const TraceSetup &s) { static_cast<Collected *>(c)->setups.push_back(s); },
            [](void *c, const TraceStep &s) { static_cast<Collected *>(c)->steps.push_back(s); },
            &into};
}

WorkedRow rowOf(const TraceSetup &setup, const TraceStep &step) {
    WorkedRow row;
    row.start = step.kind == STEP_START;
    row.k = step.k;
    row.hasP = step.kind == STEP_STRAIGHT || step.kind == STEP_DIAGONAL;
    row.p4 = row.hasP ? step.value4 : 0;
    row.x = step.at.x;
    row.y = step.at.y;
    row.xDrawn = step.pointCount ? static_cast<int>(step.points[0].x) : step.at.x;
    if (setup.path == PATH_CIRCLE || setup.path == PATH_ELLIPSE) {
        row.xDrawn = step.at.x;
    }
    row.region = step.region;
    return row;
}

TraceSetup setupOf(const StepCase &c) { return traceOf(c).setups.at(0); }

// Field by field: the structures' padding holds whatever was there.
bool samePoints(const TraceStep &a, const TraceStep &b) {
    if (a.pointCount != b.pointCount) {
        return false;
    }
    for (int i = 0; i < a.pointCount; ++i) {
        const TracePoint &p = a.points[i], &q = b.points[i];
        if (p.x != q.x || p.y != q.y || p.isFloat != q.isFloat) {
            return false;
        }
    }
    return true;
}

bool sameStep(const TraceStep &a, const TraceStep &b) {
    return a.kind == b.kind && a.region == b.region && a.k == b.k && a.value4 == b.value4 &&
           a.next4 == b.next4 && a.at.x == b.at.x && a.at.y == b.at.y &&
           a.straight.x == b.straight.x && a.straight.y == b.straight.y &&
           a.diagonal.x == b.diagonal.x && a.diagonal.y == b.diagonal.y && samePoints(a, b);
}

// The rule's table as the expected tables write it, its rows apart by "; ".
std::string tableByRule(StepRule rule, const StepCase &c) {
    const TraceSetup setup = setupOf(c);
    Collected got;
    traceByRule(rule, setup, collector(got));
    std::string text;
    for (const TraceStep &step : got.steps) {
        text += (text.empty() ? "" : "; ") + rowText(setup, rowOf(setup, step));
    }
    return text;
}

TEST(StepRules, EveryRuleIsFoundByItsOwnIdentifierAndNoOtherIs) {
    int count = 0;
    const RuleInfo *rules = allRules(count);
    ASSERT_EQ(count, RULE_COUNT);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(rules[i].rule, StepRule(i)) << rules[i].id;
        EXPECT_EQ(findRule(rules[i].id), &rules[i]) << rules[i].id;
        EXPECT_GT(std::strlen(rules[i].brief), 0u) << rules[i].id;
    }
    EXPECT_EQ(findRule("tie-Straight"), nullptr);
    EXPECT_EQ(findRule(""), nullptr);
    EXPECT_EQ(findRule(nullptr), nullptr);
    EXPECT_EQ(findRule("tie-straight")->rule, RULE_TIE_STRAIGHT);
    EXPECT_EQ(findRule("three-minus-2r")->rule, RULE_THREE_MINUS_2R);
    EXPECT_EQ(findRule("circle-three-minus-2r")->rule, RULE_CIRCLE_THREE_MINUS_2R);
}

TEST(StepRules, TheConventionsAreTheFourACourseMayDeclare) {
    int count = 0;
    const RuleInfo *rules = allRules(count);
    std::string conventions;
    for (int i = 0; i < count; ++i) {
        if (rules[i].convention) {
            conventions += std::string(rules[i].id) + " ";
        }
    }
    EXPECT_EQ(conventions, "tie-straight five-quarters-minus-r halves three-minus-2r ");
}

struct AppliesRow {
    StepRule rule;
    bool line, row, circle, ellipse;
};

TEST(StepRules, EachRuleAppliesToItsOwnShape) {
    const AppliesRow rows[] = {
        {RULE_OWN, true, true, true, true},
        {RULE_TIE_STRAIGHT, true, false, false, false},
        {RULE_HALVES, true, false, false, false},
        {RULE_END_LEFT_OUT, true, false, false, false},
        {RULE_FIVE_QUARTERS_MINUS_R, false, false, true, false},
        {RULE_THREE_MINUS_2R, false, false, true, false},
        {RULE_CIRCLE_PAST_DIAGONAL, false, false, true, false},
        {RULE_ELLIPSE_START_TRUNCATED, false, false, false, true},
    };
    for (const AppliesRow &r : rows) {
        const char *id = ruleInfo(r.rule).id;
        EXPECT_EQ(ruleAppliesTo(r.rule, setupOf({LINE, 0, 0, 4, 2})), r.line) << id;
        EXPECT_EQ(ruleAppliesTo(r.rule, setupOf({LINE, 0, 0, 4, 0})), r.row) << id;
        EXPECT_EQ(ruleAppliesTo(r.rule, setupOf({CIRCLE_CASE, 0, 0, 4, 0})), r.circle) << id;
        EXPECT_EQ(ruleAppliesTo(r.rule, setupOf({ELLIPSE_CASE, 0, 0, 8, 6})), r.ellipse) << id;
    }
}

// The programs' rule is the trace itself, step for step.
TEST(StepRules, TheOwnRuleIsTheTrace) {
    const StepCase cases[] = {{LINE, 20, 10, 30, 18},     {DASHED_LINE, 100, 100, 110, 103},
                              {LINE, 0, 0, 0, 5},         {LINE, 3, 3, 3, 3},
                              {CIRCLE_CASE, 0, 0, 10, 0}, {ELLIPSE_CASE, 0, 0, 8, 6}};
    for (const StepCase &c : cases) {
        const Trace trace = traceOf(c);
        Collected got;
        traceByRule(RULE_OWN, trace.setups.at(0), collector(got));
        ASSERT_EQ(got.setups.size(), 1u);
        ASSERT_EQ(got.steps.size(), trace.steps.size());
        for (size_t i = 0; i < got.steps.size(); ++i) {
            EXPECT_TRUE(sameStep(got.steps[i], trace.steps[i])) << "step " << i;
        }
    }
}

// The own rule's next row after each of the trace's own rows is the trace's next row, and
// after the last there is none: over lines in every octant, dashed ones, circles and
// ellipses, the rule's loop picked up where each row leaves it.
TEST(StepRules, TheOwnRuleGoesOnFromEachRowOfTheTraceAsTheTraceDoes) {
    std::vector<StepCase> cases;
    for (int x = -7; x <= 7; ++x) {
        for (int y = -7; y <= 7; ++y) {
            cases.push_back({LINE, 0, 0, x, y});
            cases.push_back({DASHED_LINE, 5, -3, 5 + 2 * x, -3 + y});
        }
    }
    for (int r = 0; r <= 40; ++r) {
        cases.push_back({CIRCLE_CASE, 3, -2, 3 + r, -2});
    }
    for (int rx = 0; rx <= 12; ++rx) {
        for (int ry = 0; ry <= 12; ++ry) {
            cases.push_back({ELLIPSE_CASE, 1, 1, 1 + rx, 1 + ry});
        }
    }
    for (const StepCase &c : cases) {
        const Trace trace = traceOf(c);
        const TraceSetup &setup = trace.setups.at(0);
        if (setup.path == PATH_NOTHING || setup.path == PATH_ROW || setup.path == PATH_COLUMN) {
            continue;
        }
        for (size_t i = 0; i < trace.steps.size(); ++i) {
            WorkedRow next;
            const bool more = nextWorkedRow(RULE_OWN, setup, rowOf(setup, trace.steps[i]), next);
            ASSERT_EQ(more, i + 1 < trace.steps.size())
                << ::testing::PrintToString(c) << " row " << i;
            if (more) {
                EXPECT_EQ(rowText(setup, next), rowText(setup, rowOf(setup, trace.steps[i + 1])))
                    << ::testing::PrintToString(c) << " row " << i;
            }
        }
    }
}

struct CarriedRow {
    StepRule rule;
    StepCase what;
    WorkedRow previous;
    const char *next; // "" where the loop ends after it
};

WorkedRow row(int64_t k, int64_t p4, int x, int y, TraceRegion region = NO_REGION) {
    WorkedRow r;
    r.k = k;
    r.hasP = true;
    r.p4 = p4;
    r.x = x;
    r.y = y;
    r.xDrawn = x;
    r.region = region;
    return r;
}

WorkedRow startRow(int x, int y) {
    WorkedRow r;
    r.start = true;
    r.x = x;
    r.y = y;
    r.xDrawn = x;
    return r;
}

// Credit carried forward: from a learner's row, right or wrong, the row the rule writes next,
// worked by hand.
TEST(StepRules, TheNextRowIsWorkedFromTheLearnersOwnRow) {
    const CarriedRow rows[] = {
        // (20, 10)-(30, 18): 2 dMinor = 16, 2 dMajor = 20.
        {RULE_OWN, {LINE, 20, 10, 30, 18}, startRow(20, 10), "0 6 21 11"},
        // k = 2 p = -2 should go to (23, 12); the learner wrote (23, 13): p + 16 = 14, diagonal.
        {RULE_OWN, {LINE, 20, 10, 30, 18}, row(2, -8, 23, 13), "3 14 24 14"},
        // A wrong p carried on: p = 4 >= 0, p + 16 - 20 = 0, a tie, diagonal.
        {RULE_OWN, {LINE, 20, 10, 30, 18}, row(3, 16, 24, 13), "4 0 25 14"},
        {RULE_TIE_STRAIGHT, {LINE, 20, 10, 30, 18}, row(3, 16, 24, 13), "4 0 25 13"},
        {RULE_OWN, {LINE, 20, 10, 30, 18}, row(9, 24, 30, 18), ""},
        // A k far past the loop's last, as a learner may type it, ends the line there too.
        {RULE_OWN, {LINE, 20, 10, 30, 18}, row(2147483647, 24, 30, 18), ""},
        {RULE_END_LEFT_OUT, {LINE, 20, 10, 30, 18}, row(8, 56, 29, 17), ""},
        // Dashed, x-major: the k-th point drawn 50 k further right.
        {RULE_OWN, {DASHED_LINE, 100, 100, 110, 103}, row(1, 8, 102, 101), "2 -12 103 101 [203]"},
        // Circle r = 10, the learner at k = 3 with p = 6 but at (4, 10): p >= 0 drops, and the
        // update is taken at the learner's (4, 10): 6 + 2*4 + 1 - 2*10 = -5.
        {RULE_OWN, {CIRCLE_CASE, 0, 0, 10, 0}, row(3, 24, 4, 10), "4 -5 5 10"},
        {RULE_OWN, {CIRCLE_CASE, 0, 0, 10, 0}, row(6, 20, 7, 7), ""},
        {RULE_CIRCLE_PAST_DIAGONAL, {CIRCLE_CASE, 0, 0, 10, 0}, row(6, 20, 7, 7), "7 6 8 6"},
        // Ellipse 8 x 6 (rx^2 = 64, ry^2 = 36): region 1's last row (7, 3) starts region 2
        // afresh: f(7.5, 2) = 36 * 56.25 + 64 * 4 - 2304 = -23.
        {RULE_OWN,
         {ELLIPSE_CASE, 0, 0, 8, 6},
         row(6, 1600, 7, 3, ELLIPSE_REGION_1),
         "7 r2 -23 8 2"},
        // p-shifted rows show the next p: after k = 0's 2 at (21, 11), p = 2 is tested, goes
        // diagonal, and the row shows 2 + 16 - 20.
        {RULE_P_SHIFTED, {LINE, 20, 10, 30, 18}, row(0, 8, 21, 11), "1 -2 22 12"},
        {RULE_STEPS_UNSCALED, {LINE, 0, 0, 3, 2}, row(0, 4, 1, 1), "1 0 2 2"},
        // -11 + 2*4 + 1, the old x.
        {RULE_CIRCLE_OLD_X, {CIRCLE_CASE, 0, 0, 10, 0}, row(4, -44, 5, 9), "5 -2 6 9"},
        {RULE_THREE_MINUS_2R, {CIRCLE_CASE, 0, 0, 10, 0}, row(2, -4, 3, 10), "3 13 4 9"},
        // Region 2 by region 1's rule: -23 < 0 keeps x, -23 + 64 - 256 = -215 keeps it too.
        {RULE_ELLIPSE_REGION2_RULE,
         {ELLIPSE_CASE, 0, 0, 8, 6},
         row(7, -92, 7, 2, ELLIPSE_REGION_2),
         "8 r2 -215 7 1"},
        {RULE_ELLIPSE_HALF_IN_INTEGERS,
         {ELLIPSE_CASE, 0, 0, 8, 6},
         row(6, 1600, 7, 3, ELLIPSE_REGION_1),
         "7 r2 -284 8 2"},
    };
    for (const CarriedRow &r : rows) {
        const TraceSetup setup = setupOf(r.what);
        WorkedRow next;
        const bool more = nextWorkedRow(r.rule, setup, r.previous, next);
        const std::string where = ruleInfo(r.rule).id + std::string(" ") +
                                  ::testing::PrintToString(r.what) + " after " +
                                  rowText(setup, r.previous);
        ASSERT_EQ(more, std::strlen(r.next) > 0) << where;
        if (more) {
            EXPECT_EQ(rowText(setup, next), r.next) << where;
        }
    }
}

struct RuleWordsRow {
    StepCase what;
    int region;
    StepRule convention;
    const char *words;
};

// The decision's words follow a declared convention, and only the line's tie-straight
// changes them.
TEST(StepRules, TheDecisionRuleFollowsTheDeclaredConvention) {
    const RuleWordsRow rows[] = {
        {{LINE, 0, 0, 4, 2}, NO_REGION, RULE_OWN, "straight if p < 0, diagonal if p ≥ 0"},
        {{LINE, 0, 0, 4, 2}, NO_REGION, RULE_TIE_STRAIGHT, "straight if p ≤ 0, diagonal if p > 0"},
        {{LINE, 0, 0, 2, 4}, NO_REGION, RULE_TIE_STRAIGHT, "straight if p ≤ 0, diagonal if p > 0"},
        {{LINE, 0, 0, 4, 2}, NO_REGION, RULE_HALVES, "straight if p < 0, diagonal if p ≥ 0"},
        {{CIRCLE_CASE, 0, 0, 4, 0},
         NO_REGION,
         RULE_TIE_STRAIGHT,
         "y stays if p < 0, y drops if p ≥ 0"},
        {{CIRCLE_CASE, 0, 0, 4, 0},
         NO_REGION,
         RULE_FIVE_QUARTERS_MINUS_R,
         "y stays if p < 0, y drops if p ≥ 0"},
        {{CIRCLE_CASE, 0, 0, 4, 0},
         NO_REGION,
         RULE_THREE_MINUS_2R,
         "y stays if p < 0, y drops if p ≥ 0"},
        {{ELLIPSE_CASE, 0, 0, 8, 6},
         ELLIPSE_REGION_2,
         RULE_TIE_STRAIGHT,
         "x steps if p ≤ 0, x stays if p > 0"},
    };
    for (const RuleWordsRow &r : rows) {
        EXPECT_EQ(ruleText(decisionRule(setupOf(r.what), r.region, r.convention)), r.words)
            << ruleInfo(r.convention).id << " " << ::testing::PrintToString(r.what);
    }
}

// Under each convention every step of its loop goes the way the convention's words say of
// its value, over a sweep of its shape's cases.
TEST(StepRules, EachConventionsStepsGoAsItsDecisionRuleSays) {
    std::vector<StepCase> lines, circles;
    for (int x = -9; x <= 9; ++x) {
        for (int y = -9; y <= 9; ++y) {
            lines.push_back({LINE, 0, 0, x, y});
        }
    }
    for (int r = 0; r <= 60; ++r) {
        circles.push_back({CIRCLE_CASE, 0, 0, r, 0});
    }
    const StepRule conventions[] = {RULE_TIE_STRAIGHT, RULE_HALVES, RULE_FIVE_QUARTERS_MINUS_R,
                                    RULE_THREE_MINUS_2R};
    int ties = 0;
    for (StepRule convention : conventions) {
        const bool line = convention == RULE_TIE_STRAIGHT || convention == RULE_HALVES;
        for (const StepCase &c : line ? lines : circles) {
            const TraceSetup setup = setupOf(c);
            Collected got;
            traceByRule(convention, setup, collector(got));
            for (const TraceStep &step : got.steps) {
                if (step.kind != STEP_STRAIGHT && step.kind != STEP_DIAGONAL) {
                    continue;
                }
                const DecisionRule rule = decisionRule(setup, step.region, convention);
                const bool low = step.value4 < 0 || (rule.zeroIsLow && step.value4 == 0);
                ties += step.value4 == 0;
                EXPECT_EQ(step.kind, low ? rule.low : rule.high)
                    << ruleInfo(convention).id << " " << ::testing::PrintToString(c) << " k "
                    << step.k;
            }
        }
    }
    EXPECT_GT(ties, 0); // the sweep meets the tie the conventions differ on
}

// The classic circle against the programs' midpoint circle, radius by radius: the same
// steps to the same pixels with the same points drawn, and d = 2p + 1 at every one.
TEST(StepRules, TheClassicCircleDrawsTheMidpointCirclesPixelsAtEveryRadiusSwept) {
    int differing = 0;
    for (int r = 0; r <= 2000; ++r) {
        const Trace own = traceOf({CIRCLE_CASE, 7, -3, 7, -3 + r});
        Collected classic;
        traceByRule(RULE_THREE_MINUS_2R, own.setups.at(0), collector(classic));
        bool same = classic.steps.size() == own.steps.size();
        for (size_t i = 0; same && i < own.steps.size(); ++i) {
            const TraceStep &a = own.steps[i], &b = classic.steps[i];
            same = a.kind == b.kind && a.at.x == b.at.x && a.at.y == b.at.y && samePoints(a, b);
            if (a.kind == STEP_STRAIGHT || a.kind == STEP_DIAGONAL) {
                same = same && b.value4 == 2 * a.value4 + 4 && b.next4 == 2 * a.next4 + 4;
            }
        }
        if (!same) {
            ADD_FAILURE() << "r = " << r << ": the classic circle's steps differ";
            if (++differing == 5) {
                break;
            }
        }
    }
}

// The conventions that keep the programs' pixels: the halves' values are half the programs',
// 5/4 - r's a quarter above, step for step, over a sweep and out to the range's corners.
TEST(StepRules, TheHalvesAndFiveQuartersKeepThePixelsWithTheirOwnValues) {
    struct Convention {
        StepRule rule;
        int64_t (*fromOwn4)(int64_t);
        std::vector<StepCase> cases;
    };
    std::vector<StepCase> lines = {{LINE, -32768, -32768, 32767, 32767},
                                   {LINE, -32768, 32767, 32767, -32768},
                                   {LINE, -32768, 0, 32767, 1},
                                   {DASHED_LINE, 0, 0, 1000, 999}};
    for (int x = -9; x <= 9; ++x) {
        for (int y = -9; y <= 9; ++y) {
            lines.push_back({LINE, 0, 0, x, y});
        }
    }
    std::vector<StepCase> circles = {{CIRCLE_CASE, -32768, -32768, 32767, 32767}};
    for (int r = 0; r <= 300; ++r) {
        circles.push_back({CIRCLE_CASE, 0, 0, 0, r});
    }
    const Convention conventions[] = {
        {RULE_HALVES, [](int64_t own4) { return own4 / 2; }, lines},
        {RULE_FIVE_QUARTERS_MINUS_R, [](int64_t own4) { return own4 + 1; }, circles},
    };
    for (const Convention &convention : conventions) {
        for (const StepCase &c : convention.cases) {
            const Trace own = traceOf(c);
            Collected got;
            traceByRule(convention.rule, own.setups.at(0), collector(got));
            ASSERT_EQ(got.steps.size(), own.steps.size()) << ::testing::PrintToString(c);
            for (size_t i = 0; i < own.steps.size(); ++i) {
                TraceStep expected = own.steps[i];
                if (expected.kind == STEP_STRAIGHT || expected.kind == STEP_DIAGONAL) {
                    expected.value4 = convention.fromOwn4(expected.value4);
                    expected.next4 = convention.fromOwn4(expected.next4);
                }
                ASSERT_TRUE(sameStep(got.steps[i], expected))
                    << ruleInfo(convention.rule).id << " " << ::testing::PrintToString(c)
                    << " step " << i;
            }
        }
    }
}

// A rule for another shape leaves the case to the programs' rule; runs decide nothing.
TEST(StepRules, ARuleForAnotherShapeRunsTheProgramsLoop) {
    const StepCase cases[] = {{LINE, 0, 0, 4, 2},
                              {LINE, 0, 0, 4, 0},
                              {CIRCLE_CASE, 0, 0, 4, 0},
                              {ELLIPSE_CASE, 0, 0, 8, 6}};
    const StepRule others[] = {RULE_CIRCLE_OLD_X, RULE_TIE_STRAIGHT, RULE_ELLIPSE_REGION2_RULE,
                               RULE_HALVES};
    for (size_t i = 0; i < 4; ++i) {
        const Trace own = traceOf(cases[i]);
        Collected got;
        traceByRule(others[i], own.setups.at(0), collector(got));
        ASSERT_EQ(got.steps.size(), own.steps.size()) << i;
        for (size_t j = 0; j < own.steps.size(); ++j) {
            EXPECT_TRUE(sameStep(got.steps[j], own.steps[j])) << i << " step " << j;
        }
    }
    WorkedRow next;
    EXPECT_FALSE(nextWorkedRow(RULE_OWN, setupOf({LINE, 0, 0, 4, 0}), startRow(0, 0), next));
    EXPECT_FALSE(nextWorkedRow(RULE_OWN, setupOf({LINE, 3, 3, 3, 3}), startRow(3, 3), next));
}

struct RuleTable {
    StepRule rule;
    StepCase what;
    const char *rows; // as rowText writes them, apart by "; "
};

void PrintTo(const RuleTable &t, std::ostream *os) {
    *os << ruleInfo(t.rule).id << " ";
    PrintTo(t.what, os);
}

class RuleTables : public ::testing::TestWithParam<RuleTable> {};

// Each rule's whole table for a case, worked by hand.
TEST_P(RuleTables, AreAsWorkedByHand) {
    EXPECT_EQ(tableByRule(GetParam().rule, GetParam().what), GetParam().rows);
}

// Lines: each mistake on the case it is known by and on one other. 2 dMinor and 2 dMajor
// are the programs' updates; a y-major line's straight step is along y.
const RuleTable TABLES[] = {
    // (0, 0)-(4, 2): p0 = 0, + 4 or + 4 - 8.
    {RULE_OWN, {LINE, 0, 0, 4, 2}, "start 0 0; 0 0 1 1; 1 -4 2 1; 2 0 3 2; 3 -4 4 2"},
    {RULE_TIE_STRAIGHT, {LINE, 0, 0, 4, 2}, "start 0 0; 0 0 1 0; 1 4 2 1; 2 0 3 1; 3 4 4 2"},
    // (0, 0)-(2, 4), y-major: p0 = 0, + 4 or + 4 - 8.
    {RULE_TIE_STRAIGHT, {LINE, 0, 0, 2, 4}, "start 0 0; 0 0 0 1; 1 4 1 2; 2 0 1 3; 3 4 2 4"},
    // p0 = dMinor - dMajor, the updates + 2 dMinor and + 2 dMinor - 2 dMajor kept.
    {RULE_START_UNSCALED, {LINE, 0, 0, 3, 2}, "start 0 0; 0 -1 1 0; 1 3 2 1; 2 1 3 2"},
    {RULE_START_UNSCALED,
     {LINE, 0, 0, 5, 1},
     "start 0 0; 0 -4 1 0; 1 -2 2 0; 2 0 3 1; 3 -8 4 1; 4 -6 5 1"},
    // p0 = 2 dMinor - dMajor, then + dMinor or + dMinor - dMajor.
    {RULE_STEPS_UNSCALED, {LINE, 0, 0, 3, 2}, "start 0 0; 0 1 1 1; 1 0 2 2; 2 -1 3 2"},
    {RULE_STEPS_UNSCALED, {LINE, 0, 0, 4, 1}, "start 0 0; 0 -2 1 0; 1 -1 2 0; 2 0 3 1; 3 -3 4 1"},
    // Stepped along x: dMajor = dx = 2, dMinor = dy = 5, two steps.
    {RULE_STEEP_NOT_SWAPPED, {LINE, 0, 0, 2, 5}, "start 0 0; 0 8 1 1; 1 14 2 2"},
    {RULE_STEEP_NOT_SWAPPED, {LINE, 3, 0, 1, -6}, "start 3 0; 0 10 2 -1; 1 18 1 -2"},
    // Stepped along y with p0 = 2 dy - dx, then y-major's + 2 dx and + 2 dx - 2 dy.
    {RULE_START_NOT_SWAPPED,
     {LINE, 0, 0, 2, 5},
     "start 0 0; 0 8 1 1; 1 2 2 2; 2 -4 2 3; 3 0 3 4; 4 -6 3 5"},
    {RULE_START_NOT_SWAPPED,
     {LINE, 0, 0, -1, -4},
     "start 0 0; 0 7 -1 -1; 1 1 -2 -2; 2 -5 -2 -3; 3 -3 -2 -4"},
    // dMinor = -3: p0 = -14, then - 6 each step.
    {RULE_SIGNED_MINOR,
     {LINE, 10, 120, 18, 117},
     "start 10 120; 0 -14 11 120; 1 -20 12 120; 2 -26 13 120; 3 -32 14 120; 4 -38 15 120; "
     "5 -44 16 120; 6 -50 17 120; 7 -56 18 120"},
    // y-major with x falling: dMinor = -2, p0 = -9, then - 4.
    {RULE_SIGNED_MINOR,
     {LINE, 0, 0, -2, 5},
     "start 0 0; 0 -9 0 1; 1 -13 0 2; 2 -17 0 3; 3 -21 0 4; 4 -25 0 5"},
    // Each row shows the p after its own step's update.
    {RULE_P_SHIFTED,
     {LINE, 20, 10, 30, 18},
     "start 20 10; 0 2 21 11; 1 -2 22 12; 2 14 23 12; 3 10 24 13; 4 6 25 14; 5 2 26 15; "
     "6 -2 27 16; 7 14 28 16; 8 10 29 17; 9 6 30 18"},
    {RULE_P_SHIFTED, {LINE, 0, 0, 4, 2}, "start 0 0; 0 -4 1 1; 1 0 2 1; 2 -4 3 2; 3 0 4 2"},
    {RULE_END_LEFT_OUT, {LINE, 0, 0, 3, 2}, "start 0 0; 0 1 1 1; 1 -1 2 1"},
    {RULE_END_LEFT_OUT, {LINE, 0, 0, -3, -3}, "start 0 0; 0 3 -1 -1; 1 3 -2 -2"},
    // The halves: p0 = dMinor - dMajor/2, then + dMinor or + dMinor - dMajor; the same pixels.
    {RULE_HALVES, {LINE, 0, 0, 3, 2}, "start 0 0; 0 1/2 1 1; 1 -1/2 2 1; 2 3/2 3 2"},
    {RULE_HALVES,
     {LINE, 20, 10, 30, 18},
     "start 20 10; 0 3 21 11; 1 1 22 12; 2 -1 23 12; 3 7 24 13; 4 5 25 14; 5 3 26 15; "
     "6 1 27 16; 7 -1 28 16; 8 7 29 17; 9 5 30 18"},
    // A dashed line under a rule: the k-th point drawn 50 k further right.
    {RULE_TIE_STRAIGHT,
     {DASHED_LINE, 0, 0, 4, 2},
     "start 0 0; 0 0 1 0; 1 4 2 1 [52]; 2 0 3 1 [103]; 3 4 4 2 [154]"},

    // Circles: r = 4's own table is start 0 4; 0 -3 1 4; 1 0 2 3; 2 -1 3 3.
    {RULE_CIRCLE_TIE_INSIDE, {CIRCLE_CASE, 0, 0, 4, 0}, "start 0 4; 0 -3 1 4; 1 0 2 4; 2 5 3 3"},
    // r = 1: p0 = 0 stays, at (1, 1), where the programs drop past the diagonal.
    {RULE_CIRCLE_TIE_INSIDE, {CIRCLE_CASE, 0, 0, 1, 0}, "start 0 1; 0 0 1 1"},
    // p + 2 (x - 1) + 1 (- 2y): the first pixel off the programs' is (6, 9) at k = 5.
    {RULE_CIRCLE_OLD_X,
     {CIRCLE_CASE, 0, 0, 10, 0},
     "start 0 10; 0 -9 1 10; 1 -8 2 10; 2 -5 3 10; 3 0 4 9; 4 -11 5 9; 5 -2 6 9; 6 9 7 8; "
     "7 6 8 7"},
    {RULE_CIRCLE_OLD_X,
     {CIRCLE_CASE, 0, 0, 5, 0},
     "start 0 5; 0 -4 1 5; 1 -3 2 5; 2 0 3 4; 3 -3 4 4"},
    // p + 2x + 1 - 2 (y + 1) on a drop: (4, 5) at k = 3, where the programs go to (4, 4).
    {RULE_CIRCLE_OLD_Y,
     {CIRCLE_CASE, 0, 0, 6, 0},
     "start 0 6; 0 -5 1 6; 1 -2 2 6; 2 3 3 5; 3 -2 4 5; 4 7 5 4"},
    {RULE_CIRCLE_OLD_Y,
     {CIRCLE_CASE, 0, 0, 8, 0},
     "start 0 8; 0 -7 1 8; 1 -4 2 8; 2 1 3 7; 3 -8 4 7; 4 1 5 6; 5 -2 6 6"},
    // d0 = 3 - 2r = -17, then the midpoint's + 2x + 1 (- 2y).
    {RULE_CIRCLE_THREE_MINUS_2R,
     {CIRCLE_CASE, 0, 0, 10, 0},
     "start 0 10; 0 -17 1 10; 1 -14 2 10; 2 -9 3 10; 3 -2 4 10; 4 7 5 9; 5 0 6 8; 6 -3 7 8; "
     "7 12 8 7"},
    {RULE_CIRCLE_THREE_MINUS_2R, {CIRCLE_CASE, 0, 0, 3, 0}, "start 0 3; 0 -3 1 3; 1 0 2 2"},
    // f(x + 1, y + 1/2): 1 + 110 1/4 - 100 = 45/4 at first.
    {RULE_CIRCLE_MIDPOINT_ABOVE,
     {CIRCLE_CASE, 0, 0, 10, 0},
     "start 0 10; 0 45/4 1 9; 1 -23/4 2 9; 2 -3/4 3 9; 3 25/4 4 8; 4 -11/4 5 8; 5 33/4 6 7; "
     "6 21/4 7 6"},
    {RULE_CIRCLE_MIDPOINT_ABOVE, {CIRCLE_CASE, 0, 0, 2, 0}, "start 0 2; 0 13/4 1 1"},
    {RULE_CIRCLE_PAST_DIAGONAL,
     {CIRCLE_CASE, 0, 0, 10, 0},
     "start 0 10; 0 -9 1 10; 1 -6 2 10; 2 -1 3 10; 3 6 4 9; 4 -3 5 9; 5 8 6 8; 6 5 7 7; "
     "7 6 8 6"},
    {RULE_CIRCLE_PAST_DIAGONAL,
     {CIRCLE_CASE, 0, 0, 4, 0},
     "start 0 4; 0 -3 1 4; 1 0 2 3; 2 -1 3 3; 3 6 4 2"},
    // The conventions: 5/4 - r, the programs' p and a quarter.
    {RULE_FIVE_QUARTERS_MINUS_R,
     {CIRCLE_CASE, 0, 0, 10, 0},
     "start 0 10; 0 -35/4 1 10; 1 -23/4 2 10; 2 -3/4 3 10; 3 25/4 4 9; 4 -11/4 5 9; "
     "5 33/4 6 8; 6 21/4 7 7"},
    {RULE_FIVE_QUARTERS_MINUS_R,
     {CIRCLE_CASE, 0, 0, 4, 0},
     "start 0 4; 0 -11/4 1 4; 1 1/4 2 3; 2 -3/4 3 3"},
    // d0 = 3 - 2r, d + 4x + 6 or d + 4 (x - y) + 10 in the old x and y.
    {RULE_THREE_MINUS_2R,
     {CIRCLE_CASE, 0, 0, 10, 0},
     "start 0 10; 0 -17 1 10; 1 -11 2 10; 2 -1 3 10; 3 13 4 9; 4 -5 5 9; 5 17 6 8; 6 11 7 7"},
    {RULE_THREE_MINUS_2R, {CIRCLE_CASE, 0, 0, 3, 0}, "start 0 3; 0 -3 1 3; 1 3 2 2"},

    // Ellipses. 8 x 6: rx^2 = 64, ry^2 = 36; the programs' region 1 is
    // -332 (1, 6), -224 (2, 6), -44 (3, 6), 208 (4, 5), -108 (5, 5), 288 (6, 4), 244 (7, 3).
    // p1 = 36 - 384/4 + 16 = -44; region 2 afresh at (6, 3): f(6.5, 2) = -527.
    {RULE_ELLIPSE_START_QUARTER,
     {ELLIPSE_CASE, 0, 0, 8, 6},
     "start 0 6; 0 -44 1 6; 1 64 2 5; 2 -396 3 5; 3 -144 4 5; 4 180 5 4; 5 64 6 3; "
     "6 r2 -527 7 2; 7 r2 -215 8 1; 8 r2 297 8 0"},
    // 4 x 2: p1 = 4 - 32/4 + 4 = 0; region 1 reaches y = 0 at (3, 0), the closing run ends it.
    {RULE_ELLIPSE_START_QUARTER,
     {ELLIPSE_CASE, 0, 0, 4, 2},
     "start 0 2; 0 0 1 1; 1 -20 2 1; 2 0 3 0; 3 closing 4 0"},
    // Region 2 from f(7, 2) = 1764 + 256 - 2304 = -284.
    {RULE_ELLIPSE_HALF_IN_INTEGERS,
     {ELLIPSE_CASE, 0, 0, 8, 6},
     "start 0 6; 0 -332 1 6; 1 -224 2 6; 2 -44 3 6; 3 208 4 5; 4 -108 5 5; 5 288 6 4; "
     "6 244 7 3; 7 r2 -284 8 2; 8 r2 100 8 1; 9 r2 36 8 0"},
    // 5 x 3: region 2 from f(5, 0) = 0 instead of f(5.5, 0) = 189/4, so x steps past rx.
    {RULE_ELLIPSE_HALF_IN_INTEGERS,
     {ELLIPSE_CASE, 0, 0, 5, 3},
     "start 0 3; 0 -239/4 1 3; 1 -131/4 2 3; 2 49/4 3 2; 3 -99/4 4 2; 4 225/4 5 1; "
     "5 r2 0 6 0"},
    // Region 2 by p < 0 keeps x: down the column x = 7, closed by the run.
    {RULE_ELLIPSE_REGION2_RULE,
     {ELLIPSE_CASE, 0, 0, 8, 6},
     "start 0 6; 0 -332 1 6; 1 -224 2 6; 2 -44 3 6; 3 208 4 5; 4 -108 5 5; 5 288 6 4; "
     "6 244 7 3; 7 r2 -23 7 2; 8 r2 -215 7 1; 9 r2 -279 7 0; 10 closing 8 0"},
    {RULE_ELLIPSE_REGION2_RULE,
     {ELLIPSE_CASE, 0, 0, 5, 3},
     "start 0 3; 0 -239/4 1 3; 1 -131/4 2 3; 2 49/4 3 2; 3 -99/4 4 2; 4 225/4 5 1; "
     "5 r2 189/4 6 0"},
    // 7 x 1: p1 = -143/4 cut to -35 meets 0 at k = 5, and the decisions end at (6, 0).
    {RULE_ELLIPSE_START_TRUNCATED,
     {ELLIPSE_CASE, 0, 0, 7, 1},
     "start 0 1; 0 -35 1 1; 1 -32 2 1; 2 -27 3 1; 3 -20 4 1; 4 -11 5 1; 5 0 6 0; "
     "6 closing 7 0"},
    {RULE_ELLIPSE_START_TRUNCATED,
     {ELLIPSE_CASE, 0, 0, 5, 3},
     "start 0 3; 0 -59 1 3; 1 -32 2 3; 2 13 3 2; 3 -24 4 2; 4 57 5 1; 5 r2 189/4 5 0"},
};

INSTANTIATE_TEST_SUITE_P(Worked, RuleTables, ::testing::ValuesIn(TABLES));

struct SentenceCase {
    StepRule rule;
    StepCase what;
    WorkedRow previous;
    const char *sentence;
};

void PrintTo(const SentenceCase &c, std::ostream *os) {
    *os << ruleInfo(c.rule).id << " ";
    PrintTo(c.what, os);
    *os << " after k = " << c.previous.k;
}

class RuleSentences : public ::testing::TestWithParam<SentenceCase> {};

// The rule's sentence for the row it gives after `previous`, with the case's numbers.
TEST_P(RuleSentences, SayWhatTheRuleDidWithTheCasesNumbers) {
    const SentenceCase &c = GetParam();
    const TraceSetup setup = setupOf(c.what);
    WorkedRow given;
    ASSERT_TRUE(nextWorkedRow(c.rule, setup, c.previous, given));
    EXPECT_EQ(ruleSentence(c.rule, setup, c.previous, given), c.sentence);
}

const SentenceCase SENTENCES[] = {
    {RULE_TIE_STRAIGHT,
     {LINE, 0, 0, 4, 2},
     startRow(0, 0),
     "(1, 0) is what you get if p = 0 goes straight (the test written p > 0), as some courses "
     "teach; here p = 0 is a tie, the line passes through the midpoint, and the programs' rule "
     "takes the diagonal, to (1, 1)"},
    {RULE_TIE_STRAIGHT,
     {LINE, 0, 0, 2, 4},
     startRow(0, 0),
     "(0, 1) is what you get if p = 0 goes straight (the test written p > 0), as some courses "
     "teach; here p = 0 is a tie, the line passes through the midpoint, and the programs' rule "
     "takes the diagonal, to (1, 1)"},
    {RULE_START_UNSCALED,
     {LINE, 0, 0, 3, 2},
     startRow(0, 0),
     "p₀ = −1 is dMinor − dMajor = 2 − 3 = −1, the start without its factor 2; p₀ = 2·dMinor − "
     "dMajor = 2·2 − 3 = 1; the step goes to (1, 1), not (1, 0)"},
    {RULE_START_UNSCALED,
     {LINE, 0, 0, 5, 1},
     startRow(0, 0),
     "p₀ = −4 is dMinor − dMajor = 1 − 5 = −4, the start without its factor 2; p₀ = 2·dMinor − "
     "dMajor = 2·1 − 5 = −3"},
    {RULE_STEPS_UNSCALED,
     {LINE, 0, 0, 3, 2},
     row(0, 4, 1, 1),
     "p = 0 is 1 + 2 − 3, the update without its factor 2; the update is 1 + 4 − 6 = −1; the "
     "step goes to (2, 1), not (2, 2)"},
    {RULE_STEEP_NOT_SWAPPED,
     {LINE, 0, 0, 2, 5},
     startRow(0, 0),
     "(1, 1) is what stepping along x gives; the line is steep (dy = 5 > dx = 2), so y steps, "
     "with dMajor = dy, dMinor = dx and p₀ = 2·2 − 5 = −1, and the line ends at (2, 5)"},
    {RULE_START_NOT_SWAPPED,
     {LINE, 0, 0, 2, 5},
     startRow(0, 0),
     "p₀ = 8 is 2·dy − dx = 2·5 − 2 = 8, the start of a loop along x; this loop steps along y "
     "(dy > dx), so p₀ = 2·dx − dy = 2·2 − 5 = −1; the step goes to (0, 1), not (1, 1)"},
    {RULE_SIGNED_MINOR,
     {LINE, 10, 120, 18, 117},
     startRow(10, 120),
     "p = −14 comes from dMinor taken with its sign, −3: p only falls, and y never changes. "
     "dMinor is the extent 3; the direction is kept apart, for the diagonal step"},
    {RULE_P_SHIFTED,
     {LINE, 20, 10, 30, 18},
     startRow(20, 10),
     "p = 2 is the value after this step's update, written on the row of the step: row k = 0 "
     "tests p = 6, which goes to (21, 11), and 2 is the next row's p"},
    {RULE_END_LEFT_OUT,
     {LINE, 0, 0, 3, 2},
     row(0, 4, 1, 1),
     "The loop stops one step short, at (2, 1): it must run dMajor = 3 times, k = 0 to 2, its "
     "last step drawing the end point (3, 2)"},
    {RULE_HALVES,
     {LINE, 0, 0, 3, 2},
     startRow(0, 0),
     "p = 0.5 is in halves, from p₀ = dMinor − dMajor/2: half the programs' 1, with the same "
     "sign, so the same pixel (1, 1)"},
    {RULE_CIRCLE_TIE_INSIDE,
     {CIRCLE_CASE, 0, 0, 4, 0},
     row(0, -12, 1, 4),
     "(2, 4) is what you get if p = 0 counts as inside; here p = 0 means f(2, 7/2) = +¼, the "
     "midpoint is outside, so y drops to 3"},
    {RULE_CIRCLE_TIE_INSIDE,
     {CIRCLE_CASE, 0, 0, 1, 0},
     startRow(0, 1),
     "(1, 1) is what you get if p = 0 counts as inside; here p = 0 means f(1, 1/2) = +¼, the "
     "midpoint is outside, so y drops to 0"},
    {RULE_CIRCLE_OLD_X,
     {CIRCLE_CASE, 0, 0, 10, 0},
     row(4, -44, 5, 9),
     "p = −2 is −11 + 2·4 + 1, the update with the old x; with the new one, −11 + 2·5 + 1 = 0; "
     "the step goes to (6, 8), not (6, 9)"},
    {RULE_CIRCLE_OLD_Y,
     {CIRCLE_CASE, 0, 0, 6, 0},
     row(2, 12, 3, 5),
     "p = −2 is 3 + 2·3 + 1 − 2·6, the update with the old y; with the new one, 3 + 2·3 + 1 − "
     "2·5 = 0; the step goes to (4, 4), not (4, 5)"},
    {RULE_CIRCLE_THREE_MINUS_2R,
     {CIRCLE_CASE, 0, 0, 10, 0},
     startRow(0, 10),
     "p₀ = −17 is d₀ = 3 − 2r = 3 − 2·10 = −17, the classic loop's start, which goes with the "
     "classic updates, 4x + 6 and 4(x − y) + 10; the midpoint's updates go with its start, 1 − r "
     "= −9"},
    {RULE_CIRCLE_MIDPOINT_ABOVE,
     {CIRCLE_CASE, 0, 0, 10, 0},
     startRow(0, 10),
     "p = 11.25 is f(1, 21/2), at a midpoint above the row; the candidates are y and y − 1, "
     "whose midpoint is (1, 19/2), where p = f − ¼ = −9; the step goes to (1, 10), not (1, 9)"},
    {RULE_CIRCLE_PAST_DIAGONAL,
     {CIRCLE_CASE, 0, 0, 10, 0},
     row(6, 20, 7, 7),
     "Row k = 7 is one too many: the loop runs while x < y, so at (7, 7) the octant is done; "
     "(8, 6) mirrors (6, 8), drawn already"},
    {RULE_FIVE_QUARTERS_MINUS_R,
     {CIRCLE_CASE, 0, 0, 10, 0},
     startRow(0, 10),
     "p = −8.75 is the midpoint value itself, 5/4 − r at the start: a quarter above the "
     "programs' 1 − r form, −9, with the same sign, so the same pixel (1, 10)"},
    {RULE_THREE_MINUS_2R,
     {CIRCLE_CASE, 0, 0, 10, 0},
     row(2, -4, 3, 10),
     "d = 13 is the classic loop's, from d₀ = 3 − 2r with 4x + 6 or 4(x − y) + 10: d = 2p + 1 = "
     "2·6 + 1, with p's sign, so the same pixel (4, 9)"},
    {RULE_ELLIPSE_START_QUARTER,
     {ELLIPSE_CASE, 0, 0, 8, 6},
     startRow(0, 6),
     "p₁ = −44 is 36 − 384/4 + 16, with ry·rx² divided by 4 too; p₁ = f(1, ry − ½) = ry² − "
     "rx²·ry + rx²/4 = 36 − 384 + 16 = −332"},
    {RULE_ELLIPSE_HALF_IN_INTEGERS,
     {ELLIPSE_CASE, 0, 0, 8, 6},
     row(6, 976, 7, 3, ELLIPSE_REGION_1),
     "p = −284 is f(7, 2): x + ½ computed in integers is 7; region 2 starts at f(15/2, 2) = −23"},
    {RULE_ELLIPSE_HALF_IN_INTEGERS,
     {ELLIPSE_CASE, 0, 0, 5, 3},
     row(4, 225, 5, 1, ELLIPSE_REGION_1),
     "p = 0 is f(5, 0): x + ½ computed in integers is 5; region 2 starts at f(11/2, 0) = 47.25; "
     "the step goes to (5, 0), not (6, 0)"},
    {RULE_ELLIPSE_REGION2_RULE,
     {ELLIPSE_CASE, 0, 0, 8, 6},
     row(6, 976, 7, 3, ELLIPSE_REGION_1),
     "(7, 2) is what region 1's rule gives, x stays if p < 0; in region 2 x steps if p ≤ 0 and "
     "stays if p > 0, so p = −23 steps x, to (8, 2)"},
    {RULE_ELLIPSE_START_TRUNCATED,
     {ELLIPSE_CASE, 0, 0, 7, 1},
     startRow(0, 1),
     "p₁ = −35 is −35.75 cut towards zero; p₁ = ry² − rx²·ry + rx²/4 = −35.75 exactly: its "
     "quarter is part of it"},
};

INSTANTIATE_TEST_SUITE_P(Worked, RuleSentences, ::testing::ValuesIn(SENTENCES));

struct ConventionStepCase {
    StepRule convention;
    StepCase what;
    size_t row; // 0 is the start
    const char *sentence;
};

// The step sentences under a declared convention: its test, start and increments, with the
// convention's values; where its words are the programs', the programs' sentence.
TEST(StepRules, TheStepSentencesFollowTheDeclaredConvention) {
    const ConventionStepCase rows[] = {
        {RULE_TIE_STRAIGHT,
         {LINE, 0, 0, 4, 2},
         0,
         "Start: (0, 0) is drawn first; x steps (dx = 4 > dy = 2), and p starts at 2·dMinor − "
         "dMajor = 2·2 − 4 = 0"},
        {RULE_TIE_STRAIGHT,
         {LINE, 0, 0, 4, 2},
         1,
         "p = 0 ≤ 0: straight to (1, 0); p + 4 = 4; p = 0 is a tie: the line passes through the "
         "midpoint, and this convention takes the straight step"},
        {RULE_TIE_STRAIGHT, {LINE, 0, 0, 4, 2}, 2, "p = 4 > 0: diagonal to (2, 1); p + 4 − 8 = 0"},
        {RULE_HALVES,
         {LINE, 0, 0, 3, 2},
         0,
         "Start: (0, 0) is drawn first; x steps (dx = 3 > dy = 2), and p starts at dMinor − "
         "dMajor/2 = 2 − 3/2 = 0.5"},
        {RULE_HALVES, {LINE, 0, 0, 3, 2}, 2, "p = −0.5 < 0: straight to (2, 1); p + 2 = 1.5"},
        {RULE_HALVES,
         {DASHED_LINE, 0, 0, 3, 2},
         3,
         "p = 1.5 ≥ 0: diagonal to (3, 2); p + 2 − 3 = 0.5; drawn 50·2 further right, at x = 103"},
        {RULE_FIVE_QUARTERS_MINUS_R,
         {CIRCLE_CASE, 0, 0, 4, 0},
         0,
         "Start at (0, 4), r = 4, drawn with its reflections on the axes; p starts at 5/4 − r = "
         "−2.75"},
        {RULE_FIVE_QUARTERS_MINUS_R,
         {CIRCLE_CASE, 0, 0, 4, 0},
         2,
         "p = 0.25 ≥ 0: y drops to (2, 3); p + 2·2 + 1 − 2·3 = −0.75"},
        {RULE_THREE_MINUS_2R,
         {CIRCLE_CASE, 0, 0, 10, 0},
         0,
         "Start at (0, 10), r = 10, drawn with its reflections on the axes; d starts at 3 − 2r = "
         "−17"},
        {RULE_THREE_MINUS_2R,
         {CIRCLE_CASE, 0, 0, 10, 0},
         1,
         "d = −17 < 0: y stays, so the step goes straight to (1, 10); d + 4·0 + 6 = −11"},
        {RULE_THREE_MINUS_2R,
         {CIRCLE_CASE, 0, 0, 10, 0},
         7,
         "d = 11 ≥ 0: y drops to (7, 7); d + 4·(6 − 8) + 10 = 13; on the diagonal the octant ends"},
        {RULE_THREE_MINUS_2R,
         {CIRCLE_CASE, 0, 0, 2, 0},
         2,
         "d = 5 ≥ 0: y drops to (2, 1), past the diagonal: it mirrors (1, 2), drawn already, so "
         "the octant ends"},
    };
    for (const ConventionStepCase &r : rows) {
        const TraceSetup setup = setupOf(r.what);
        Collected got;
        traceByRule(r.convention, setup, collector(got));
        ASSERT_LT(r.row, got.steps.size());
        const TraceStep *previous = r.row ? &got.steps[r.row - 1] : nullptr;
        const TraceStep *next = r.row + 1 < got.steps.size() ? &got.steps[r.row + 1] : nullptr;
        EXPECT_EQ(explainStep(setup, got.steps[r.row], previous, next, r.convention), r.sentence)
            << ruleInfo(r.convention).id << " " << ::testing::PrintToString(r.what) << " row "
            << r.row;
    }
    // The programs' trace keeps its own words whatever rule is named for another shape.
    const Trace own = traceOf({LINE, 20, 10, 30, 18});
    EXPECT_EQ(explainStep(own.setups[0], own.steps[3], &own.steps[2], &own.steps[4],
                          RULE_FIVE_QUARTERS_MINUS_R),
              "p = −2 < 0: straight to (23, 12); p + 16 = 14");
}

// A run's point decides nothing, under any rule.
TEST(StepRules, AClosingRunsSentenceSaysNoDecision) {
    const TraceSetup setup = setupOf({ELLIPSE_CASE, 0, 0, 7, 1});
    const WorkedRow previous = row(5, 0, 6, 0, ELLIPSE_REGION_1);
    WorkedRow closing;
    ASSERT_TRUE(nextWorkedRow(RULE_ELLIPSE_START_TRUNCATED, setup, previous, closing));
    EXPECT_EQ(rowText(setup, closing), "6 closing 7 0");
    EXPECT_EQ(ruleSentence(RULE_ELLIPSE_START_TRUNCATED, setup, previous, closing),
              "Closing run, no decision: x steps along the axis to (7, 0)");
}

} // namespace
