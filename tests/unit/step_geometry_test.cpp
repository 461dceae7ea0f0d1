// The geometry of each decision: the textbook's worked steps as the learner reads them, and
// over the sweeps and random runs across the whole coordinate range, every decided step's
// midpoint, ideal line or curve and f checked against the positions afresh, and the value
// tested rebuilt from them, all in exact 128-bit integers. In the sanitizer build the same
// runs are the overflow check of the geometry's arithmetic.
//
// The seed comes from RANDOM_GEOMETRY_SEED when set, otherwise from the clock; every failure
// prints it, and setting RANDOM_GEOMETRY_SEED to it replays the same cases.

#include "line_properties.h"
#include "range_random.h"
#include "steps/step_geometry.h"
#include "steps/step_sentences.h"
#include "steps/step_table.h"
#include "trace_checks.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using ::text; // the 128-bit one (trace_checks.h), beside this file's own

std::string text(Fraction v) { return text(v.num) + "/" + std::to_string(v.den); }

// a == b exactly, as fractions.
bool same(Fraction a, Fraction b) { return a.num * b.den == b.num * a.den; }

// The first way the geometry of `step` breaks from its positions or its value, or "".
std::string geometryFault(const TraceSetup &setup, const TraceStep &step, const TraceStep *next) {
    const StepGeometry g = stepGeometry(setup, step);
    std::ostringstream fault;
    const bool decided = step.kind == STEP_STRAIGHT || step.kind == STEP_DIAGONAL;
    if (g.decided != decided) {
        return "decided is " + std::to_string(g.decided);
    }
    if (!decided) {
        return "";
    }
    if (g.text.empty()) {
        return "no text";
    }
    if (!same(g.p, {step.value4, 4})) {
        return "p is " + text(g.p);
    }
    // The midpoint halves the candidates.
    if (!same(g.midX, {Int128(step.straight.x) + step.diagonal.x, 2}) ||
        !same(g.midY, {Int128(step.straight.y) + step.diagonal.y, 2})) {
        return "midpoint (" + text(g.midX) + ", " + text(g.midY) + ")";
    }
    const Int128 p4 = step.value4;
    if (setup.path == PATH_X_MAJOR || setup.path == PATH_Y_MAJOR) {
        const bool xMajor = setup.path == PATH_X_MAJOR;
        auto major = [&](Point q) { return Int128(xMajor ? q.x : q.y); };
        auto minor = [&](Point q) { return Int128(xMajor ? q.y : q.x); };
        // The ideal line through the end points, at the step's major coordinate.
        const Fraction at = g.lineAt;
        if ((at.num - minor(setup.from) * at.den) * (major(setup.to) - major(setup.from)) !=
            (major(step.at) - major(setup.from)) * (minor(setup.to) - minor(setup.from)) * at.den) {
            return "the line is not at " + text(at);
        }
        // The offset is counted from the midpoint towards the diagonal candidate.
        const Fraction mid = xMajor ? g.midY : g.midX;
        const Int128 towards = minor(step.diagonal) - minor(step.straight);
        const Fraction expected = {towards * (at.num * mid.den - mid.num * at.den),
                                   int64_t(at.den * mid.den)};
        if (!same(g.offset, expected)) {
            return "offset " + text(g.offset) + ", not " + text(expected);
        }
        // p = 2 dMajor offset.
        if (p4 * g.offset.den != 8 * Int128(setup.dMajor) * g.offset.num) {
            return "p is not 2 dMajor offset: " + text(p4) + "/4, offset " + text(g.offset);
        }
        return "";
    }
    const Int128 x2 = Int128(step.straight.x) + step.diagonal.x;
    const Int128 y2 = Int128(step.straight.y) + step.diagonal.y;
    Int128 terms[3];
    if (setup.path == PATH_CIRCLE) {
        const Int128 r = setup.radius;
        terms[0] = x2 * x2, terms[1] = y2 * y2, terms[2] = -4 * r * r;
    } else {
        const Int128 a2 = Int128(setup.rx) * setup.rx, b2 = Int128(setup.ry) * setup.ry;
        terms[0] = b2 * x2 * x2, terms[1] = a2 * y2 * y2, terms[2] = -4 * a2 * b2;
    }
    for (int i = 0; i < 3; ++i) {
        if (!same(g.terms[i], {terms[i], 4})) {
            return "term " + std::to_string(i) + " is " + text(g.terms[i]);
        }
    }
    if (!same(g.f, {terms[0] + terms[1] + terms[2], 4})) {
        return "f is " + text(g.f);
    }
    if (setup.path == PATH_CIRCLE) {
        // p = f - 1/4.
        if (p4 * g.f.den != 4 * g.f.num - g.f.den) {
            return "p is not f - 1/4: " + text(p4) + "/4, f " + text(g.f);
        }
        const int64_t x = int64_t(x2 / 2);
        if (g.circleY2 != int64_t(setup.radius) * setup.radius - x * x) {
            return "circle y squared is " + std::to_string(g.circleY2);
        }
        return "";
    }
    // p = f.
    if (p4 * g.f.den != 4 * g.f.num) {
        return "p is not f: " + text(p4) + "/4, f " + text(g.f);
    }
    // Region 1's slope test, at the step's point, ends region 1 exactly where it holds.
    if (g.slopeTested != (step.region == 1)) {
        return "slope tested in region " + std::to_string(step.region);
    }
    if (g.slopeTested) {
        if (g.slopeX != 2 * int64_t(setup.ry) * setup.ry * step.at.x ||
            g.slopeY != 2 * int64_t(setup.rx) * setup.rx * step.at.y) {
            return "slope " + std::to_string(g.slopeX) + " against " + std::to_string(g.slopeY);
        }
        const bool ends = !next || next->region != 1;
        if ((g.slopeX >= g.slopeY) != ends) {
            return std::string("the slope test says region 1 ") +
                   (ends ? "goes on, but it ends" : "ends, but it goes on");
        }
    }
    return "";
}

// Walks a trace as it is made, checking each step with the one after it, and keeps no step.
struct GeometryCheck {
    TraceSetup setup = {};
    TraceStep previous = {};
    bool havePrevious = false;
    int64_t decided = 0;
    std::string fault;

    void check(const TraceStep *next) {
        if (havePrevious && fault.empty()) {
            fault = geometryFault(setup, previous, next);
            if (!fault.empty()) {
                fault = "k = " + std::to_string(previous.k) + ": " + fault;
            }
            decided += previous.kind == STEP_STRAIGHT || previous.kind == STEP_DIAGONAL;
        }
    }
    static void onSetup(void *context, const TraceSetup &s) {
        static_cast<GeometryCheck *>(context)->setup = s;
    }
    static void onStep(void *context, const TraceStep &step) {
        GeometryCheck &c = *static_cast<GeometryCheck *>(context);
        c.check(&step);
        c.previous = step;
        c.havePrevious = true;
    }
    TraceSink sink() { return {onSetup, onStep, this}; }
    std::string finish() {
        check(nullptr);
        return fault;
    }
};

std::string lineGeometryFault(const Segment &s, PointPlacement placement) {
    GeometryCheck check;
    traceLine(s.x1, s.y1, s.x2, s.y2, placement, check.sink());
    return check.finish();
}

std::string curveGeometryFault(const Curve &c) {
    GeometryCheck check;
    if (c.kind == CIRCLE) {
        traceCircle(c.xc, c.yc, c.xr, c.yr, check.sink());
    } else {
        traceEllipse(c.xc, c.yc, c.xr, c.yr, check.sink());
    }
    return check.finish();
}

TEST(StepGeometrySweep, SegmentsBothPlacements) {
    for (const Segment &s : segmentSweep()) {
        for (PointPlacement placement : {PLAIN, DASHED}) {
            EXPECT_EQ(lineGeometryFault(s, placement), "")
                << describe(s) << (placement == DASHED ? ", dashed" : "");
        }
    }
}

TEST(StepGeometrySweep, CurvesAboutEachCentre) {
    const std::pair<int, int> centres[] = {{0, 0}, {320, 240}, {-7, 13}, {639, 479}};
    for (const auto &c : centres) {
        for (int dx = -14; dx <= 14; ++dx) {
            for (int dy = -14; dy <= 14; ++dy) {
                for (CurveKind kind : {CIRCLE, ELLIPSE}) {
                    const Curve curve{kind, c.first, c.second, c.first + dx, c.second + dy};
                    EXPECT_EQ(curveGeometryFault(curve), "") << describe(curve);
                }
            }
        }
        for (int r = 15; r <= 48; ++r) {
            const Curve circle{CIRCLE, c.first, c.second, c.first + r, c.second};
            const Curve ellipse{ELLIPSE, c.first, c.second, c.first + r, c.second + 40 - r / 2};
            EXPECT_EQ(curveGeometryFault(circle), "") << describe(circle);
            EXPECT_EQ(curveGeometryFault(ellipse), "") << describe(ellipse);
        }
    }
}

// Random lines and curves over the whole range, the largest ones corner to corner, where the
// terms of f pass 2^64.
TEST(StepGeometryRandom, HoldsOverTheWholeRange) {
    const uint64_t seed = seedOfRun("RANDOM_GEOMETRY_SEED");
    SCOPED_TRACE("seed " + std::to_string(seed) +
                 ", replay with RANDOM_GEOMETRY_SEED=" + std::to_string(seed));
    RangeRandom random{std::mt19937_64(seed)};
    int failures = 0;
    for (int n = 0; n < 2000 && failures < 10; ++n) {
        // Mostly short cases anywhere, some hundreds of units long, one in 250 with
        // both points anywhere, and every 1000th corner to corner.
        int x1 = random.coordinate(), y1 = random.coordinate();
        int x2 = random.coordinate(), y2 = random.coordinate();
        if (n % 1000 == 0) {
            x1 = random.corner(), y1 = random.corner(), x2 = random.corner(), y2 = random.corner();
        } else if (n % 250 != 1) {
            const auto [dx, dy] = random.offset(n % 4 ? 40 : 600);
            x2 = random.clampToRange(long(x1) + dx), y2 = random.clampToRange(long(y1) + dy);
        }
        const Segment s{x1, y1, x2, y2};
        const Curve circle{CIRCLE, x1, y1, x2, y2}, ellipse{ELLIPSE, x1, y1, x2, y2};
        const std::string faults[] = {lineGeometryFault(s, PLAIN), lineGeometryFault(s, DASHED),
                                      curveGeometryFault(circle), curveGeometryFault(ellipse)};
        for (const std::string &fault : faults) {
            if (!fault.empty()) {
                ADD_FAILURE() << "case " << n << " " << describe(s) << ": " << fault;
                ++failures;
            }
        }
    }
    // The corner cases alone reach the largest radii: the extreme values were met.
    GeometryCheck largest;
    traceEllipse(-32768, -32768, 32767, 32767, largest.sink());
    EXPECT_EQ(largest.finish(), "");
    EXPECT_GT(largest.decided, 90000);
}

struct WorkedStep {
    const char *what;
    Trace trace;
    size_t row;
    const char *text;
};

void PrintTo(const WorkedStep &w, std::ostream *os) { *os << w.what << ", row " << w.row; }

// The worked steps as the page and the command give them: a wrong number, a fraction written
// as a decimal that does not end, a wrong side, or a wrong word.
TEST(StepGeometryText, WorkedStepsReadAsTheTextbook) {
    const Trace textbook = traced(Segment{20, 10, 30, 18}, PLAIN);
    const Trace circle = traced(Curve{CIRCLE, 0, 0, 10, 0});
    const Trace ellipse = traced(Curve{ELLIPSE, 0, 0, 8, 6});
    const Trace ellipse53 = traced(Curve{ELLIPSE, 0, 0, 5, 3});
    const WorkedStep WORKED[] = {
        {"line k = 3", textbook, 4,
         "At x = 24 the line is at y = 13 1/5 = 13.2; the midpoint is at 12.5; the line passes "
         "0.7 beyond it, towards the diagonal candidate at y = 13; p = 2 · 10 · 0.7 = 14 ≥ 0"},
        {"line k = 2", textbook, 3,
         "At x = 23 the line is at y = 12 2/5 = 12.4; the midpoint is at 12.5; the line passes "
         "0.1 short of it, towards the straight candidate at y = 12; p = 2 · 10 · (−0.1) = −2 "
         "< 0"},
        {"line k = 0", textbook, 1,
         "At x = 21 the line is at y = 10 4/5 = 10.8; the midpoint is at 10.5; the line passes "
         "0.3 beyond it, towards the diagonal candidate at y = 11; p = 2 · 10 · 0.3 = 6 ≥ 0"},
        {"line on a whole y", textbook, 5,
         "At x = 25 the line is at y = 14; the midpoint is at 13.5; the line passes 0.5 beyond "
         "it, towards the diagonal candidate at y = 14; p = 2 · 10 · 0.5 = 10 ≥ 0"},
        {"steep line, a tie", traced(Segment{100, 100, 103, 110}, PLAIN), 5,
         "At y = 105 the line is at x = 101 1/2 = 101.5; the midpoint is at 101.5; the line "
         "passes through it exactly, a tie; p = 2 · 10 · 0 = 0 ≥ 0"},
        {"thirds", traced(Segment{0, 0, 3, 1}, PLAIN), 1,
         "At x = 1 the line is at y = 1/3 ≈ 0.333; the midpoint is at 0.5; the line passes 1/6 "
         "≈ 0.167 short of it, towards the straight candidate at y = 0; p = 2 · 3 · (−1/6) = −1 "
         "< 0"},
        {"negative, leftwards", traced(Segment{5, -2, -1, -6}, PLAIN), 1,
         "At x = 4 the line is at y = −2 2/3 ≈ −2.667; the midpoint is at −2.5; the line passes "
         "1/6 ≈ 0.167 beyond it, towards the diagonal candidate at y = −3; p = 2 · 6 · 1/6 = 2 "
         "≥ 0"},
        // y decreasing: the line at 8 5/12 is below the midpoint 8.5, beyond it towards the
        // diagonal candidate, which is below too.
        {"y decreasing, beyond towards a smaller y", traced(Segment{19, 9, 31, 2}, PLAIN), 1,
         "At x = 20 the line is at y = 8 5/12 ≈ 8.417; the midpoint is at 8.5; the line passes "
         "1/12 ≈ 0.083 beyond it, towards the diagonal candidate at y = 8; p = 2 · 12 · 1/12 = "
         "2 ≥ 0"},
        {"circle k = 0", circle, 1,
         "The midpoint (1, 9.5): f = x² + y² − r² = 1 + 90.25 − 100 = −8.75 < 0, inside the "
         "circle; p = f − ¼ = −9; the circle is at y ≈ 9.95 there"},
        {"circle outside, on a whole y", circle, 6,
         "The midpoint (6, 8.5): f = x² + y² − r² = 36 + 72.25 − 100 = 8.25 > 0, outside the "
         "circle; p = f − ¼ = 8; the circle is at y = 8 there"},
        {"circle, the second decimal a 0", circle, 2,
         "The midpoint (2, 9.5): f = x² + y² − r² = 4 + 90.25 − 100 = −5.75 < 0, inside the "
         "circle; p = f − ¼ = −6; the circle is at y ≈ 9.80 there"},
        {"ellipse k = 0", ellipse, 1,
         "The midpoint (1, 5.5): f = ry²·x² + rx²·y² − rx²·ry² = 36 + 1936 − 2304 = −332 < 0, "
         "inside the ellipse; p = f = −332; the ellipse is at y ≈ 5.95 there"},
        {"ellipse, region 1 goes on", ellipse, 6,
         "The midpoint (6, 4.5): f = ry²·x² + rx²·y² − rx²·ry² = 1296 + 1296 − 2304 = 288 > 0, "
         "outside the ellipse; p = f = 288; the ellipse is at y ≈ 3.97 there"},
        {"ellipse, the hand-over", ellipse, 7,
         "The midpoint (7, 3.5): f = ry²·x² + rx²·y² − rx²·ry² = 1764 + 784 − 2304 = 244 > 0, "
         "outside the ellipse; p = f = 244; the ellipse is at y ≈ 2.90 there; at (7, 3): "
         "2·ry²·x = 2·36·7 = 504 ≥ 2·rx²·y = 2·64·3 = 384, so region 1 ends and region 2 takes "
         "over"},
        {"ellipse, region 2", ellipse, 8,
         "The midpoint (7.5, 2): f = ry²·x² + rx²·y² − rx²·ry² = 2025 + 256 − 2304 = −23 ≤ 0, "
         "inside the ellipse; p = f = −23; the ellipse is at x ≈ 7.54 there"},
        {"round ellipse, the slopes equal", traced(Curve{ELLIPSE, 0, 0, 4, 4}), 3,
         "The midpoint (3, 2.5): f = ry²·x² + rx²·y² − rx²·ry² = 144 + 100 − 256 = −12 < 0, "
         "inside the ellipse; p = f = −12; the ellipse is at y ≈ 2.65 there; at (3, 3): "
         "2·ry²·x = 2·16·3 = 96 ≥ 2·rx²·y = 2·16·3 = 96, so region 1 ends and region 2 takes "
         "over"},
        {"ellipse, an exact crossing", ellipse53, 3,
         "The midpoint (3, 2.5): f = ry²·x² + rx²·y² − rx²·ry² = 81 + 156.25 − 225 = 12.25 > 0, "
         "outside the ellipse; p = f = 12.25; the ellipse is at y = 2.4 there"},
        {"ellipse, region 1 ends at y = 1", ellipse53, 5,
         "The midpoint (5, 1.5): f = ry²·x² + rx²·y² − rx²·ry² = 225 + 56.25 − 225 = 56.25 > 0, "
         "outside the ellipse; p = f = 56.25; the ellipse is at y = 0 there; at (5, 1): "
         "2·ry²·x = 2·9·5 = 90 ≥ 2·rx²·y = 2·25·1 = 50, so region 1 ends and region 2 takes "
         "over"},
        {"thin ellipse, region 1 reaches y = 0", traced(Curve{ELLIPSE, 0, 0, 10, 1}), 9,
         "The midpoint (9, 0.5): f = ry²·x² + rx²·y² − rx²·ry² = 81 + 25 − 100 = 6 > 0, outside "
         "the ellipse; p = f = 6; the ellipse is at y ≈ 0.44 there; at (9, 0): 2·ry²·x = 2·1·9 "
         "= 18 ≥ 2·rx²·y = 2·100·0 = 0, so region 1 ends, at y = 0, leaving region 2 nothing "
         "to do"},
        {"odd radii, quarters", traced(Curve{ELLIPSE, 0, 0, 3, 1}), 1,
         "The midpoint (1, 0.5): f = ry²·x² + rx²·y² − rx²·ry² = 1 + 2.25 − 9 = −5.75 < 0, "
         "inside the ellipse; p = f = −5.75; the ellipse is at y ≈ 0.94 there"},
    };
    for (const WorkedStep &w : WORKED) {
        const StepGeometry g = stepGeometry(w.trace.setups.at(0), w.trace.steps.at(w.row));
        EXPECT_EQ(g.text, w.text) << testing::PrintToString(w);
    }
    // Steps that decide nothing have no geometry.
    EXPECT_FALSE(stepGeometry(textbook.setups.at(0), textbook.steps.at(0)).decided);
    EXPECT_EQ(stepGeometry(textbook.setups.at(0), textbook.steps.at(0)).text, "");
}

} // namespace
