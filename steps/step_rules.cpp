// The rules' loops: one loop a shape, as the textbook writes it, whose start value, test and
// update are each asked of the rule, so a variant differs from the programs' loop in its one
// rule and nowhere else. The loops carry 4p, so the conventions' halves and quarters stay
// whole; raster/'s loops, the programs' own, are not touched.

#include "steps/step_rules.h"

#include "raster/line.h"
#include "raster/wide.h"

#include <cstdlib>
#include <cstring>

static const RuleInfo RULES[RULE_COUNT] = {
    {RULE_OWN, "own", false, "the programs' rule: p = 0 diagonal, 1 \u2212 r, p scaled by 2"},
    {RULE_TIE_STRAIGHT, "tie-straight", true, "the line's p = 0 goes straight (diagonal if p > 0)"},
    {RULE_FIVE_QUARTERS_MINUS_R, "five-quarters-minus-r", true,
     "the circle's p starts at 5/4 \u2212 r (the same pixels, p a quarter higher)"},
    {RULE_HALVES, "halves", true,
     "the line's p unscaled, in halves: p\u2080 = dMinor \u2212 dMajor/2"},
    {RULE_THREE_MINUS_2R, "three-minus-2r", true,
     "the classic circle: d\u2080 = 3 \u2212 2r, d + 4x + 6 or d + 4(x \u2212 y) + 10"},
    {RULE_START_UNSCALED, "start-unscaled", false,
     "p\u2080 = dMinor \u2212 dMajor (the factor 2 dropped from the start)"},
    {RULE_STEPS_UNSCALED, "steps-unscaled", false,
     "p\u2080 = 2\u00b7dMinor \u2212 dMajor, then + dMinor or + dMinor \u2212 dMajor"},
    {RULE_STEEP_NOT_SWAPPED, "steep-not-swapped", false, "a steep line stepped along x"},
    {RULE_START_NOT_SWAPPED, "start-not-swapped", false,
     "stepped along y, but p\u2080 kept as 2\u00b7dy \u2212 dx"},
    {RULE_SIGNED_MINOR, "signed-minor", false,
     "the minor extent taken with its sign on a falling line"},
    {RULE_P_SHIFTED, "p-shifted", false, "the next p written on the row of the step"},
    {RULE_END_LEFT_OUT, "end-left-out", false, "the loop stops one step short"},
    {RULE_CIRCLE_TIE_INSIDE, "circle-tie-inside", false, "p = 0 taken as inside (y stays)"},
    {RULE_CIRCLE_OLD_X, "circle-old-x", false, "the update uses the old x (2x\u2096 + 1)"},
    {RULE_CIRCLE_OLD_Y, "circle-old-y", false, "the drop uses the old y (\u2212 2y\u2096)"},
    {RULE_CIRCLE_THREE_MINUS_2R, "circle-three-minus-2r", false,
     "d\u2080 = 3 \u2212 2r with the midpoint's updates"},
    {RULE_CIRCLE_MIDPOINT_ABOVE, "circle-midpoint-above", false,
     "the midpoint taken at y + \u00bd"},
    {RULE_CIRCLE_PAST_DIAGONAL, "circle-past-diagonal", false,
     "the loop run while x \u2264 y (one row too many)"},
    {RULE_ELLIPSE_START_QUARTER, "ellipse-start-quarter", false,
     "ry\u00b7rx\u00b2 divided by 4 in p\u2081"},
    {RULE_ELLIPSE_HALF_IN_INTEGERS, "ellipse-half-in-integers", false,
     "x + \u00bd computed in integers in region 2's start"},
    {RULE_ELLIPSE_REGION2_RULE, "ellipse-region2-rule", false,
     "region 2 decided with region 1's rule"},
    {RULE_ELLIPSE_START_TRUNCATED, "ellipse-start-truncated", false,
     "a fractional p\u2081 cut towards zero"},
};

const RuleInfo *findRule(const char *id) {
    for (const RuleInfo &info : RULES) {
        if (id && std::strcmp(info.id, id) == 0) {
            return &info;
        }
    }
    return nullptr;
}

const RuleInfo *allRules(int &count) {
    count = RULE_COUNT;
    return RULES;
}

const RuleInfo &ruleInfo(StepRule rule) { return RULES[rule]; }

static bool isLinePath(TracePath path) { return path == PATH_X_MAJOR || path == PATH_Y_MAJOR; }

bool ruleAppliesTo(StepRule rule, const TraceSetup &setup) {
    switch (rule) {
    case RULE_OWN:
        return true;
    case RULE_TIE_STRAIGHT:
    case RULE_HALVES:
    case RULE_START_UNSCALED:
    case RULE_STEPS_UNSCALED:
    case RULE_STEEP_NOT_SWAPPED:
    case RULE_START_NOT_SWAPPED:
    case RULE_SIGNED_MINOR:
    case RULE_P_SHIFTED:
    case RULE_END_LEFT_OUT:
        return isLinePath(setup.path);
    case RULE_FIVE_QUARTERS_MINUS_R:
    case RULE_THREE_MINUS_2R:
    case RULE_CIRCLE_TIE_INSIDE:
    case RULE_CIRCLE_OLD_X:
    case RULE_CIRCLE_OLD_Y:
    case RULE_CIRCLE_THREE_MINUS_2R:
    case RULE_CIRCLE_MIDPOINT_ABOVE:
    case RULE_CIRCLE_PAST_DIAGONAL:
        return setup.path == PATH_CIRCLE;
    case RULE_ELLIPSE_START_QUARTER:
    case RULE_ELLIPSE_HALF_IN_INTEGERS:
    case RULE_ELLIPSE_REGION2_RULE:
    case RULE_ELLIPSE_START_TRUNCATED:
        return setup.path == PATH_ELLIPSE;
    case RULE_COUNT:
        break;
    }
    return false;
}

// Where a loop's steps go: to a sink, all of them; or, for the next worked row, only the
// first one after where the loop was picked up.
struct Walk {
    const TraceSink *sink;
    bool oneStep;  // stop after the first step that is not the start
    int64_t nextK; // the k of the next step
    bool gotOne;
    TraceStep taken; // oneStep: that step
};

static bool goesOn(const Walk &walk) { return !(walk.oneStep && walk.gotOne); }

static void hand(Walk &walk, TraceStep &step) {
    step.k = step.kind == STEP_START ? -1 : walk.nextK++;
    if (walk.oneStep) {
        if (step.kind != STEP_START && !walk.gotOne) {
            walk.taken = step;
            walk.gotOne = true;
        }
        return;
    }
    walk.sink->onStep(walk.sink->context, step);
}

static void setUp(Walk &walk, const TraceSetup &setup) {
    if (!walk.oneStep) {
        walk.sink->onSetup(walk.sink->context, setup);
    }
}

static TraceStep newStep(StepKind kind, TraceRegion region, Point at) {
    TraceStep step = {};
    step.kind = kind;
    step.region = region;
    step.at = at;
    return step;
}

static void decided(TraceStep &step, int64_t tested4, int64_t next4, Point straight,
                    Point diagonal) {
    step.value4 = tested4;
    step.next4 = next4;
    step.straight = straight;
    step.diagonal = diagonal;
}

static void addPoint(TraceStep &step, double x, int y, bool isFloat) {
    step.points[step.pointCount++] = {x, y, isFloat};
}

// Where a learner's previous row leaves a loop: the step count, the pixel and the value the
// next decision tests (four times it), and the region.
struct Resume {
    int64_t k;
    Point at;
    int64_t p4;
    TraceRegion region;
};

// The line

// The extents a line's loop works with, as the rule takes them.
struct LineFrame {
    int dMajor, dMinor; // dMinor carries its sign where the rule keeps it
    int sx, sy;
    bool xMajor;
    int steps; // how many decisions the loop makes
};

static LineFrame lineFrame(StepRule rule, const TraceSetup &setup) {
    const int x1 = setup.from.x, y1 = setup.from.y, x2 = setup.to.x, y2 = setup.to.y;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    LineFrame frame = {};
    frame.sx = x1 < x2 ? 1 : -1;
    frame.sy = y1 < y2 ? 1 : -1;
    frame.xMajor = rule == RULE_STEEP_NOT_SWAPPED ? true : dx > dy;
    frame.dMajor = frame.xMajor ? dx : dy;
    frame.dMinor = frame.xMajor ? dy : dx;
    if (rule == RULE_SIGNED_MINOR) {
        frame.dMinor = frame.xMajor ? y2 - y1 : x2 - x1;
    }
    frame.steps = rule == RULE_END_LEFT_OUT ? frame.dMajor - 1 : frame.dMajor;
    return frame;
}

static int64_t lineStart4(StepRule rule, const LineFrame &f) {
    const int64_t dMajor = f.dMajor, dMinor = f.dMinor;
    switch (rule) {
    case RULE_START_UNSCALED:
        return 4 * (dMinor - dMajor);
    case RULE_HALVES:
        return 4 * dMinor - 2 * dMajor;
    case RULE_START_NOT_SWAPPED: // 2 dy - dx, whichever axis the loop steps along
        return f.xMajor ? 4 * (2 * dMinor - dMajor) : 4 * (2 * dMajor - dMinor);
    default:
        return 4 * (2 * dMinor - dMajor);
    }
}

static bool lineDiagonal(StepRule rule, int64_t p4) {
    return rule == RULE_TIE_STRAIGHT ? p4 > 0 : p4 >= 0;
}

static int64_t lineNext4(StepRule rule, const LineFrame &f, int64_t p4, bool diagonal) {
    const int64_t dMajor = f.dMajor, dMinor = f.dMinor;
    if (rule == RULE_STEPS_UNSCALED || rule == RULE_HALVES) {
        // Both add dMinor (less dMajor): the halves because their p is half the programs',
        // the mistake because it dropped the 2 from the steps.
        return p4 + 4 * (diagonal ? dMinor - dMajor : dMinor);
    }
    return p4 + 4 * (diagonal ? 2 * dMinor - 2 * dMajor : 2 * dMinor);
}

static void lineLoop(StepRule rule, const TraceSetup &setup, const Resume *resume, Walk &walk) {
    const LineFrame f = lineFrame(rule, setup);
    const Point alongMajor = f.xMajor ? Point{f.sx, 0} : Point{0, f.sy};
    const bool dashed = setup.placement == DASHED;
    setUp(walk, setup);
    Point at = setup.from;
    int64_t p4 = lineStart4(rule, f);
    int64_t i = 0; // a learner's k may be any count
    if (resume) {
        at = resume->at;
        p4 = resume->p4;
        i = resume->k;
    } else {
        TraceStep start = newStep(STEP_START, NO_REGION, at);
        addPoint(start, at.x, at.y, false);
        hand(walk, start);
    }
    for (; i < f.steps && goesOn(walk); ++i) {
        const Point straight = {at.x + alongMajor.x, at.y + alongMajor.y};
        const Point diagonal = {at.x + f.sx, at.y + f.sy};
        const int64_t tested = p4;
        const bool diagonalStep = lineDiagonal(rule, p4);
        at = diagonalStep ? diagonal : straight;
        p4 = lineNext4(rule, f, p4, diagonalStep);
        TraceStep step = newStep(diagonalStep ? STEP_DIAGONAL : STEP_STRAIGHT, NO_REGION, at);
        // The row shows the value tested, or where the rule writes it, the next one.
        decided(step, rule == RULE_P_SHIFTED ? p4 : tested,
                rule == RULE_P_SHIFTED ? lineNext4(rule, f, p4, lineDiagonal(rule, p4)) : p4,
                straight, diagonal);
        const double drawnX = dashed ? double(at.x) + DASH_SPACING * double(i) : double(at.x);
        addPoint(step, f.xMajor ? double(static_cast<float>(drawnX)) : drawnX, at.y,
                 dashed && f.xMajor);
        hand(walk, step);
    }
}

// The value a line's next decision tests, after the learner's row: p-shifted rows show it.
static int64_t lineResume4(StepRule rule, const TraceSetup &setup, const WorkedRow &row) {
    if (rule == RULE_P_SHIFTED) {
        return row.p4;
    }
    const LineFrame f = lineFrame(rule, setup);
    return lineNext4(rule, f, row.p4, lineDiagonal(rule, row.p4));
}

// The circle

// The reflections of the first-octant point (x, y) about the centre c, each distinct one once,
// as the drawing gives them.
static void eightWays(TraceStep &step, Point c, int x, int y) {
    const auto four = [&](int a, int b) {
        addPoint(step, c.x + a, c.y + b, false);
        if (a != 0) {
            addPoint(step, c.x - a, c.y + b, false);
        }
        if (b != 0) {
            addPoint(step, c.x + a, c.y - b, false);
            if (a != 0) {
                addPoint(step, c.x - a, c.y - b, false);
            }
        }
    };
    if (x <= y) {
        four(x, y);
    }
    if (x < y) {
        four(y, x);
    }
}

static int64_t circleStart4(StepRule rule, int64_t r) {
    switch (rule) {
    case RULE_FIVE_QUARTERS_MINUS_R:
        return 5 - 4 * r;
    case RULE_THREE_MINUS_2R:
    case RULE_CIRCLE_THREE_MINUS_2R:
        return 4 * (3 - 2 * r);
    case RULE_CIRCLE_MIDPOINT_ABOVE: // f(1, r + 1/2) = 1 + r + 1/4
        return 4 + 4 * r + 1;
    default:
        return 4 * (1 - r);
    }
}

static bool circleDrops(StepRule rule, int64_t p4) {
    return rule == RULE_CIRCLE_TIE_INSIDE ? p4 > 0 : p4 >= 0;
}

// The update after the step to (x, y), from (x - 1, y) or (x - 1, y + 1).
static int64_t circleNext4(StepRule rule, int64_t p4, bool drop, int64_t x, int64_t y) {
    switch (rule) {
    case RULE_THREE_MINUS_2R: // in the old x and y: d + 4x + 6, d + 4(x - y) + 10
        return p4 + 4 * (drop ? 4 * ((x - 1) - (y + 1)) + 10 : 4 * (x - 1) + 6);
    case RULE_CIRCLE_OLD_X:
        return p4 + 4 * (drop ? 2 * (x - 1) + 1 - 2 * y : 2 * (x - 1) + 1);
    case RULE_CIRCLE_OLD_Y:
        return p4 + 4 * (drop ? 2 * x + 1 - 2 * (y + 1) : 2 * x + 1);
    case RULE_CIRCLE_MIDPOINT_ABOVE: // the next midpoint (x + 1, y + 1/2)
        return p4 + 4 * (drop ? 2 * x + 1 - 2 * y - 2 : 2 * x + 1);
    default:
        return p4 + 4 * (drop ? 2 * x + 1 - 2 * y : 2 * x + 1);
    }
}

static bool circleGoesOn(StepRule rule, int x, int y) {
    return rule == RULE_CIRCLE_PAST_DIAGONAL ? x <= y : x < y;
}

static void circleLoop(StepRule rule, const TraceSetup &setup, const Resume *resume, Walk &walk) {
    const Point c = setup.from;
    setUp(walk, setup);
    int x = 0, y = setup.radius;
    int64_t p4 = circleStart4(rule, setup.radius);
    if (resume) {
        x = resume->at.x;
        y = resume->at.y;
        p4 = resume->p4;
    } else {
        TraceStep start = newStep(STEP_START, NO_REGION, {x, y});
        eightWays(start, c, x, y);
        hand(walk, start);
    }
    while (circleGoesOn(rule, x, y) && goesOn(walk)) {
        const Point straight = {x + 1, y}, diagonal = {x + 1, y - 1};
        const int64_t tested = p4;
        const bool drop = circleDrops(rule, p4);
        ++x;
        if (drop) {
            --y;
        }
        p4 = circleNext4(rule, p4, drop, x, y);
        TraceStep step = newStep(drop ? STEP_DIAGONAL : STEP_STRAIGHT, NO_REGION, {x, y});
        decided(step, tested, p4, straight, diagonal);
        eightWays(step, c, x, y);
        hand(walk, step);
    }
}

// The ellipse

static void fourWays(TraceStep &step, Point c, int x, int y) {
    addPoint(step, c.x + x, c.y + y, false);
    if (x != 0) {
        addPoint(step, c.x - x, c.y + y, false);
    }
    if (y != 0) {
        addPoint(step, c.x + x, c.y - y, false);
        if (x != 0) {
            addPoint(step, c.x - x, c.y - y, false);
        }
    }
}

// 4 f(1, ry - 1/2) = 4 ry^2 - 4 rx^2 ry + rx^2, as the rule forms it.
static int64_t ellipseStart4(StepRule rule, int64_t rx2, int64_t ry2, int64_t ry) {
    switch (rule) {
    case RULE_ELLIPSE_START_QUARTER:
        return 4 * ry2 - rx2 * ry + rx2;
    case RULE_ELLIPSE_START_TRUNCATED: // p1 cut towards zero, as integer division does
        return 4 * ((4 * ry2 - 4 * rx2 * ry + rx2) / 4);
    default:
        return 4 * ry2 - 4 * rx2 * ry + rx2;
    }
}

// Region 2's start, 4 f(x + 1/2, y - 1) = ry^2 (2x + 1)^2 + 4 rx^2 (y - 1)^2 - 4 rx^2 ry^2.
static int64_t ellipseRegion2Start4(StepRule rule, int64_t rx2, int64_t ry2, int64_t x, int64_t y) {
    // x + 1/2 in integers is x itself.
    const int64_t twoX1 = rule == RULE_ELLIPSE_HALF_IN_INTEGERS ? 2 * x : 2 * x + 1;
    const int64_t y1 = y - 1;
    return static_cast<int64_t>(Int128(ry2) * twoX1 * twoX1 + 4 * Int128(rx2) * y1 * y1 -
                                4 * Int128(rx2) * ry2);
}

// Region 2 steps x where p <= 0; the mistake asks region 1's question, p < 0 keeps x.
static bool region2StepsX(StepRule rule, int64_t p4) {
    return rule == RULE_ELLIPSE_REGION2_RULE ? p4 >= 0 : p4 <= 0;
}

// The updates at the new (x, y), with the slopes' terms 2 ry^2 x and 2 rx^2 y.
static int64_t region1Next4(int64_t p4, bool drop, int64_t px, int64_t py, int64_t ry2) {
    return p4 + 4 * (drop ? px - py + ry2 : px + ry2);
}

static int64_t region2Next4(int64_t p4, bool stepX, int64_t px, int64_t py, int64_t rx2) {
    return p4 + 4 * (stepX ? px - py + rx2 : rx2 - py);
}

static void ellipseLoop(StepRule rule, const TraceSetup &setup, const Resume *resume, Walk &walk) {
    const Point c = setup.from;
    const int rx = setup.rx, ry = setup.ry;
    const int64_t rx2 = int64_t(rx) * rx, ry2 = int64_t(ry) * ry;
    setUp(walk, setup);
    int x = 0, y = ry;
    int64_t p4 = ellipseStart4(rule, rx2, ry2, ry);
    TraceRegion region = ELLIPSE_REGION_1;
    if (resume) {
        x = resume->at.x;
        y = resume->at.y;
        p4 = resume->p4;
        region = resume->region;
    } else {
        TraceStep start = newStep(STEP_START, NO_REGION, {x, y});
        fourWays(start, c, x, y);
        hand(walk, start);
    }
    int64_t px = 2 * ry2 * x, py = 2 * rx2 * y;
    if (region == ELLIPSE_REGION_1) {
        while (px < py && goesOn(walk)) {
            const Point straight = {x + 1, y}, diagonal = {x + 1, y - 1};
            const int64_t tested = p4;
            const bool drop = p4 >= 0;
            ++x;
            px += 2 * ry2;
            if (drop) {
                --y;
                py -= 2 * rx2;
            }
            p4 = region1Next4(p4, drop, px, py, ry2);
            TraceStep step =
                newStep(drop ? STEP_DIAGONAL : STEP_STRAIGHT, ELLIPSE_REGION_1, {x, y});
            decided(step, tested, p4, straight, diagonal);
            fourWays(step, c, x, y);
            hand(walk, step);
        }
        if (goesOn(walk)) {
            p4 = ellipseRegion2Start4(rule, rx2, ry2, x, y);
            region = ELLIPSE_REGION_2;
        }
    }
    if (region == ELLIPSE_REGION_2) {
        while (y > 0 && goesOn(walk)) {
            const Point straight = {x, y - 1}, diagonal = {x + 1, y - 1};
            const int64_t tested = p4;
            const bool stepX = region2StepsX(rule, p4);
            --y;
            py -= 2 * rx2;
            if (stepX) {
                ++x;
                px += 2 * ry2;
            }
            p4 = region2Next4(p4, stepX, px, py, rx2);
            TraceStep step =
                newStep(stepX ? STEP_DIAGONAL : STEP_STRAIGHT, ELLIPSE_REGION_2, {x, y});
            decided(step, tested, p4, straight, diagonal);
            fourWays(step, c, x, y);
            hand(walk, step);
        }
    }
    while (x < rx && goesOn(walk)) {
        ++x;
        TraceStep step = newStep(STEP_RUN, ELLIPSE_CLOSING_RUN, {x, y});
        fourWays(step, c, x, y);
        hand(walk, step);
    }
}

// Where the ellipse's loop goes on after a learner's row: region 1 while its slope test
// holds at the row's (x, y), else region 2 afresh while y > 0, else the closing run.
static Resume ellipseResume(StepRule rule, const TraceSetup &setup, const WorkedRow &row) {
    const int64_t rx2 = int64_t(setup.rx) * setup.rx, ry2 = int64_t(setup.ry) * setup.ry;
    const int64_t px = 2 * ry2 * row.x, py = 2 * rx2 * row.y;
    Resume resume = {row.k + 1, {row.x, row.y}, 0, ELLIPSE_CLOSING_RUN};
    if (row.region == ELLIPSE_REGION_1 && px < py) {
        resume.region = ELLIPSE_REGION_1;
        resume.p4 = region1Next4(row.p4, row.p4 >= 0, px, py, ry2);
    } else if (row.region == ELLIPSE_REGION_1 && row.y > 0) {
        resume.region = ELLIPSE_REGION_2;
        resume.p4 = ellipseRegion2Start4(rule, rx2, ry2, row.x, row.y);
    } else if (row.region == ELLIPSE_REGION_2 && row.y > 0) {
        resume.region = ELLIPSE_REGION_2;
        resume.p4 = region2Next4(row.p4, region2StepsX(rule, row.p4), px, py, rx2);
    }
    return resume;
}

static void runRule(StepRule rule, const TraceSetup &setup, const Resume *resume, Walk &walk) {
    if (setup.path == PATH_CIRCLE) {
        circleLoop(rule, setup, resume, walk);
    } else if (setup.path == PATH_ELLIPSE) {
        ellipseLoop(rule, setup, resume, walk);
    } else {
        lineLoop(rule, setup, resume, walk);
    }
}

void traceByRule(StepRule rule, const TraceSetup &setup, const TraceSink &sink) {
    if (rule == RULE_OWN || !ruleAppliesTo(rule, setup)) {
        const Point a = setup.from, b = setup.to;
        if (setup.path == PATH_CIRCLE) {
            traceCircle(a.x, a.y, b.x, b.y, sink);
        } else if (setup.path == PATH_ELLIPSE) {
            traceEllipse(a.x, a.y, b.x, b.y, sink);
        } else {
            traceLine(a.x, a.y, b.x, b.y, setup.placement, sink);
        }
        return;
    }
    Walk walk = {&sink, false, 0, false, {}};
    runRule(rule, setup, nullptr, walk);
}

// A sink that keeps the set-up and lets the steps go by.
static TraceSink setupKeeper(TraceSetup &setup) {
    return {[](void *context, const TraceSetup &s) { *static_cast<TraceSetup *>(context) = s; },
            [](void *, const TraceStep &) {}, &setup};
}

TraceSetup lineSetup(int x1, int y1, int x2, int y2, PointPlacement placement) {
    TraceSetup setup;
    traceLine(x1, y1, x2, y2, placement, setupKeeper(setup));
    return setup;
}

TraceSetup circleSetup(int xc, int yc, int xr, int yr) {
    TraceSetup setup;
    traceCircle(xc, yc, xr, yr, setupKeeper(setup));
    return setup;
}

TraceSetup ellipseSetup(int xc, int yc, int xe, int ye) {
    TraceSetup setup;
    traceEllipse(xc, yc, xe, ye, setupKeeper(setup));
    return setup;
}

static WorkedRow workedRow(const TraceSetup &setup, const TraceStep &step) {
    WorkedRow row;
    row.start = step.kind == STEP_START;
    row.k = step.k;
    row.hasP = step.kind == STEP_STRAIGHT || step.kind == STEP_DIAGONAL;
    row.p4 = row.hasP ? step.value4 : 0;
    row.x = step.at.x;
    row.y = step.at.y;
    const bool dashedLine = setup.placement == DASHED && isLinePath(setup.path);
    row.xDrawn = dashedLine && step.pointCount ? static_cast<int>(step.points[0].x) : step.at.x;
    row.region = step.region;
    return row;
}

bool nextWorkedRow(StepRule rule, const TraceSetup &setup, const WorkedRow &previous,
                   WorkedRow &next) {
    const bool curve = setup.path == PATH_CIRCLE || setup.path == PATH_ELLIPSE;
    if (!curve && !isLinePath(setup.path)) {
        return false; // runs and coincident end points decide nothing
    }
    if (!ruleAppliesTo(rule, setup)) {
        rule = RULE_OWN;
    }
    Walk walk = {nullptr, true, previous.start ? 0 : previous.k + 1, false, {}};
    if (previous.start) {
        runRule(rule, setup, nullptr, walk);
    } else {
        Resume resume = {previous.k + 1, {previous.x, previous.y}, 0, previous.region};
        if (setup.path == PATH_CIRCLE) {
            resume.p4 = circleNext4(rule, previous.p4, circleDrops(rule, previous.p4), previous.x,
                                    previous.y);
        } else if (setup.path == PATH_ELLIPSE) {
            resume = ellipseResume(rule, setup, previous);
        } else {
            resume.p4 = lineResume4(rule, setup, previous);
        }
        runRule(rule, setup, &resume, walk);
    }
    if (!walk.gotOne) {
        return false;
    }
    next = workedRow(setup, walk.taken);
    return true;
}
