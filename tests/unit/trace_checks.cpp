// The trace checks. Every decision value is evaluated afresh from the position the step left,
// in 128-bit integers: the line's from the closed form p_k = 2 dMinor (k + 1) - dMajor (2 j + 1)
// (j diagonal steps so far), the curves' from the midpoint function itself. None of it shares
// arithmetic with the rasterisers' running differences.

#include "trace_checks.h"

#include "raster/curve.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

std::string text(Int128 v) {
    const bool negative = v < 0;
    std::string digits;
    do {
        const int digit = int(v % 10);
        digits.insert(digits.begin(), char('0' + (digit < 0 ? -digit : digit)));
        v /= 10;
    } while (v != 0);
    return negative ? "-" + digits : digits;
}

namespace {

using ::text; // the 128-bit one (trace_checks.h), beside this file's own

void collectSetup(void *context, const TraceSetup &setup) {
    static_cast<Trace *>(context)->setups.push_back(setup);
}

void collectStep(void *context, const TraceStep &step) {
    static_cast<Trace *>(context)->steps.push_back(step);
}

// Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "(" + a string.
std::string text(Point p) {
    std::string s = "(";
    s += std::to_string(p.x);
    s += ", ";
    s += std::to_string(p.y);
    s += ")";
    return s;
}

bool same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// The path a segment must take, by how its extents dx = |x2 - x1| and dy = |y2 - y1| compare
// with 0 and with each other: written out as a table, not worked out as the loop works it.
struct PathRow {
    bool dxZero, dyZero;
    int dxAgainstDy; // -1, 0 or 1 as dx < dy, dx == dy, dx > dy
    TracePath path;
};

const PathRow PATHS[] = {
    {true, true, 0, PATH_NOTHING},    // coincident end points: the column's branch, empty
    {true, false, -1, PATH_COLUMN},   // along a column
    {false, true, 1, PATH_ROW},       // along a row
    {false, false, 1, PATH_X_MAJOR},  // wider than tall
    {false, false, 0, PATH_Y_MAJOR},  // 45 degrees steps along y
    {false, false, -1, PATH_Y_MAJOR}, // taller than wide
};

// The path of a segment of extents dx and dy, or -1 where the table has no row.
int pathOf(int64_t dx, int64_t dy) {
    const int against = dx < dy ? -1 : dx > dy ? 1 : 0;
    for (const PathRow &row : PATHS) {
        if (row.dxZero == (dx == 0) && row.dyZero == (dy == 0) && row.dxAgainstDy == against) {
            return row.path;
        }
    }
    return -1;
}

// What the checker knows of the loop it follows: the input, the points drawLine or the curve
// drew, and what the steps so far have shown. Each kind of step has its own check.
struct Follow {
    enum Shape { LINE, CIRCLE_SHAPE, ELLIPSE_SHAPE } shape = LINE;
    Segment segment = {};
    PointPlacement placement = PLAIN;
    Curve curve = {};
    const std::vector<Vertex> *drawn = nullptr;

    TraceSetup setup = {};
    int setups = 0;
    size_t nextPoint = 0;
    int64_t nextK = 0;
    int64_t diagonals = 0; // the line's minor steps so far
    bool started = false;
    Point at = {0, 0}; // where the last step went
    std::ostringstream fault;

    bool failed() const { return !fault.str().empty(); }
    bool lineRun() const {
        return shape == LINE && (setup.path == PATH_ROW || setup.path == PATH_COLUMN);
    }

    // The path an input must take, and its sizes.
    void checkSetup(const TraceSetup &s) {
        if (++setups != 1 || started) {
            fault << "a set-up after the first, or after a step";
            return;
        }
        setup = s;
        if (shape == LINE) {
            checkLineSetup(s);
        } else if (shape == CIRCLE_SHAPE) {
            if (s.path != PATH_CIRCLE || s.radius != nearestRadius(curve)) {
                fault << "the set-up says path " << s.path << " radius " << s.radius;
            }
        } else if (s.path != PATH_ELLIPSE || s.rx != std::abs(curve.xr - curve.xc) ||
                   s.ry != std::abs(curve.yr - curve.yc)) {
            fault << "the set-up says path " << s.path << " radii " << s.rx << ", " << s.ry;
        }
    }

    void checkLineSetup(const TraceSetup &s) {
        const int64_t dx = std::llabs(int64_t(segment.x2) - segment.x1);
        const int64_t dy = std::llabs(int64_t(segment.y2) - segment.y1);
        const int path = pathOf(dx, dy);
        if (s.path != path || s.placement != placement || s.dMajor != std::max(dx, dy) ||
            s.dMinor != std::min(dx, dy) || !same(s.from, {segment.x1, segment.y1}) ||
            !same(s.to, {segment.x2, segment.y2})) {
            fault << "the set-up says path " << s.path << ", " << s.dMajor << " by " << s.dMinor
                  << "; expected path " << path;
        }
    }

    // Four times the textbook's value for a decision taken at `from` (in region `region`).
    Int128 valueAt(Point from, TraceRegion region, int64_t k, int64_t j) const {
        if (shape == LINE) {
            return 4 * (Int128(2) * setup.dMinor * (k + 1) - Int128(setup.dMajor) * (2 * j + 1));
        }
        const Int128 x = from.x, y = from.y;
        if (shape == CIRCLE_SHAPE) {
            const Int128 r = setup.radius;
            return 4 * (x + 1) * (x + 1) + (2 * y - 1) * (2 * y - 1) - 4 * r * r - 1;
        }
        const Int128 rx2 = Int128(setup.rx) * setup.rx, ry2 = Int128(setup.ry) * setup.ry;
        if (region == ELLIPSE_REGION_1) {
            return 4 * ry2 * (x + 1) * (x + 1) + rx2 * (2 * y - 1) * (2 * y - 1) - 4 * rx2 * ry2;
        }
        return ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    }

    // The two pixels a decision at `from` chooses between.
    void candidates(Point from, TraceRegion region, Point &straight, Point &diagonal) const {
        if (shape == LINE) {
            const int sx = segment.x2 > segment.x1 ? 1 : -1, sy = segment.y2 > segment.y1 ? 1 : -1;
            if (setup.path == PATH_X_MAJOR) {
                straight = {from.x + sx, from.y};
            } else {
                straight = {from.x, from.y + sy};
            }
            diagonal = {from.x + sx, from.y + sy};
        } else if (shape == ELLIPSE_SHAPE && region == ELLIPSE_REGION_2) {
            straight = {from.x, from.y - 1};
            diagonal = {from.x + 1, from.y - 1};
        } else {
            straight = {from.x + 1, from.y};
            diagonal = {from.x + 1, from.y - 1};
        }
    }

    // The region an ellipse's step from `from` belongs to, by the slope test and the axis.
    TraceRegion regionFrom(Point from) const {
        const Int128 rx2 = Int128(setup.rx) * setup.rx, ry2 = Int128(setup.ry) * setup.ry;
        if (ry2 * from.x < rx2 * from.y) {
            return ELLIPSE_REGION_1;
        }
        return from.y > 0 ? ELLIPSE_REGION_2 : ELLIPSE_CLOSING_RUN;
    }

    // START: first, from the line's first end point or the curve's (0, r) or (0, ry); runs
    // have none.
    void checkStart(const TraceStep &step) {
        if (started || lineRun()) {
            fault << "a start after step " << nextK << ", or in a run";
            return;
        }
        Point from = {segment.x1, segment.y1};
        if (shape != LINE) {
            from = {0, shape == CIRCLE_SHAPE ? setup.radius : setup.ry};
        }
        if (!same(step.at, from)) {
            fault << "the start is " << text(step.at) << ", not " << text(from);
        }
    }

    // RUN: a row's or a column's point, one further along each step, or the ellipse's closing
    // run along its axis to (rx, 0).
    void checkRun(const TraceStep &step) {
        if (lineRun()) {
            const int along = setup.path == PATH_ROW ? 0 : 1;
            const Point from = {segment.x1, segment.y1};
            const int sx = segment.x2 > segment.x1 ? 1 : -1, sy = segment.y2 > segment.y1 ? 1 : -1;
            const Point expected = {from.x + (along == 0 ? sx * int(step.k) : 0),
                                    from.y + (along == 1 ? sy * int(step.k) : 0)};
            if (step.region != NO_REGION || !same(step.at, expected)) {
                fault << "run step k = " << step.k << " at " << text(step.at) << ", not "
                      << text(expected);
            }
            return;
        }
        const bool closing = shape == ELLIPSE_SHAPE && started && at.y == 0 &&
                             same(step.at, {at.x + 1, 0}) && step.region == ELLIPSE_CLOSING_RUN;
        if (!closing) {
            fault << "a run step at " << text(step.at) << " where the path has none";
        }
    }

    // STRAIGHT or DIAGONAL: from where the last step went, between the right candidates, with
    // the textbook's value, rule and update.
    void checkDecision(const TraceStep &step) {
        if (!started || lineRun()) {
            fault << "a decision where the path takes none";
            return;
        }
        const TraceRegion region = shape == ELLIPSE_SHAPE ? regionFrom(at) : NO_REGION;
        if (step.region != region) {
            fault << "step k = " << step.k << " is labelled region " << step.region << ", not "
                  << region;
            return;
        }
        Point straight, diagonal;
        candidates(at, region, straight, diagonal);
        if (!same(step.straight, straight) || !same(step.diagonal, diagonal)) {
            fault << "step k = " << step.k << " from " << text(at) << " gives candidates "
                  << text(step.straight) << " and " << text(step.diagonal) << ", not "
                  << text(straight) << " and " << text(diagonal);
            return;
        }
        const bool tookDiagonal = same(step.at, diagonal);
        if (!tookDiagonal && !same(step.at, straight)) {
            fault << "step k = " << step.k << " went to " << text(step.at) << ", neither candidate";
            return;
        }
        if ((step.kind == STEP_DIAGONAL) != tookDiagonal) {
            fault << "step k = " << step.k << " is called " << step.kind << " but went to "
                  << text(step.at);
            return;
        }
        const Int128 value = valueAt(at, region, step.k, diagonals);
        if (Int128(step.value4) != value) {
            fault << "step k = " << step.k << " tested 4p = " << step.value4 << ", not "
                  << text(value);
            return;
        }
        // The rule: p < 0 keeps straight (line, circle, ellipse region 1); region 2 steps x
        // while f <= 0.
        const bool wantDiagonal = region == ELLIPSE_REGION_2 ? step.value4 <= 0 : step.value4 >= 0;
        if (wantDiagonal != tookDiagonal) {
            fault << "step k = " << step.k << " with 4p = " << step.value4
                  << " took the other candidate";
            return;
        }
        const int64_t j = diagonals + (tookDiagonal && shape == LINE ? 1 : 0);
        const Int128 next = valueAt(step.at, region, step.k + 1, j);
        if (Int128(step.next4) != next) {
            fault << "step k = " << step.k << " updates 4p to " << step.next4 << ", not "
                  << text(next);
        }
    }

    // Where the step's points must lie: the line's at its position (a dashed loop point moved
    // 50 k to the right), a curve's first reflection at its offset from the centre.
    void checkPointsFollowAt(const TraceStep &step) {
        if (shape == LINE) {
            const bool moved =
                placement == DASHED && step.kind != STEP_RUN && step.kind != STEP_START;
            const double x = step.at.x + (moved ? DASH_SPACING * double(step.k) : 0.0);
            if (step.pointCount != 1 || step.points[0].x != x || step.points[0].y != step.at.y) {
                fault << "step k = " << step.k << " at " << text(step.at) << " drew "
                      << step.pointCount << " points, the first at x " << step.points[0].x;
            }
            return;
        }
        if (step.pointCount == 0) {
            // Only the circle's step past the diagonal draws nothing.
            if (!(shape == CIRCLE_SHAPE && step.at.x > step.at.y)) {
                fault << "step k = " << step.k << " at " << text(step.at) << " drew nothing";
            }
            return;
        }
        if (step.points[0].x != double(int64_t(curve.xc) + step.at.x) ||
            step.points[0].y != curve.yc + step.at.y) {
            fault << "step k = " << step.k << " at " << text(step.at)
                  << " drew its first point elsewhere";
        }
    }

    // The step's points are the next ones drawn, in order and type.
    void checkPointsDrawn(const TraceStep &step) {
        for (int i = 0; i < step.pointCount && !failed(); ++i) {
            const TracePoint &p = step.points[i];
            if (nextPoint >= drawn->size() ||
                !(Vertex{p.x, double(p.y), p.isFloat} == (*drawn)[nextPoint])) {
                fault << "traced point " << nextPoint << " (" << p.x << ", " << p.y << ")"
                      << (p.isFloat ? " float" : "") << " is not the drawn one";
            }
            ++nextPoint;
        }
    }

    void checkStep(const TraceStep &step) {
        if (setups != 1) {
            fault << "a step before the set-up";
            return;
        }
        if (step.k != (step.kind == STEP_START ? -1 : nextK)) {
            fault << "step " << nextK << " has k = " << step.k << " and kind " << step.kind;
            return;
        }
        switch (step.kind) {
        case STEP_START:
            checkStart(step);
            break;
        case STEP_RUN:
            checkRun(step);
            break;
        case STEP_STRAIGHT:
        case STEP_DIAGONAL:
            checkDecision(step);
            break;
        default:
            fault << "step " << nextK << " has no kind, " << step.kind;
        }
        if (!started && step.kind != STEP_START && !lineRun() && !failed()) {
            fault << "step " << nextK << " comes before the start";
        }
        if (failed()) {
            return;
        }
        checkPointsFollowAt(step);
        checkPointsDrawn(step);
        if (step.kind == STEP_DIAGONAL) {
            ++diagonals;
        }
        started = true;
        if (step.kind != STEP_START) {
            ++nextK;
        }
        at = step.at;
    }

    void checkEnd() {
        if (failed()) {
            return;
        }
        if (setups != 1) {
            fault << setups << " set-ups";
        } else if (nextPoint != drawn->size()) {
            fault << "the trace has " << nextPoint << " points, the drawing " << drawn->size();
        } else if (shape == ELLIPSE_SHAPE && !same(at, {setup.rx, 0})) {
            fault << "the ellipse's trace ends at " << text(at);
        } else if (shape == CIRCLE_SHAPE && at.x < at.y) {
            fault << "the circle's trace ends inside the octant, at " << text(at);
        } else if (shape == LINE && !lineRun() && setup.path != PATH_NOTHING &&
                   !same(at, {segment.x2, segment.y2})) {
            fault << "the segment's trace ends at " << text(at);
        }
    }
};

void followSetup(void *context, const TraceSetup &setup) {
    Follow &follow = *static_cast<Follow *>(context);
    if (!follow.failed()) {
        follow.checkSetup(setup);
    }
}

void followStep(void *context, const TraceStep &step) {
    Follow &follow = *static_cast<Follow *>(context);
    if (!follow.failed()) {
        follow.checkStep(step);
    }
}

} // namespace

Trace traced(const Segment &s, PointPlacement placement) {
    Trace trace;
    traceLine(s.x1, s.y1, s.x2, s.y2, placement, {collectSetup, collectStep, &trace});
    return trace;
}

Trace traced(const Curve &c) {
    Trace trace;
    const TraceSink sink = {collectSetup, collectStep, &trace};
    if (c.kind == CIRCLE) {
        traceCircle(c.xc, c.yc, c.xr, c.yr, sink);
    } else {
        traceEllipse(c.xc, c.yc, c.xr, c.yr, sink);
    }
    return trace;
}

std::vector<Vertex> pointsOf(const Trace &trace) {
    std::vector<Vertex> out;
    for (const TraceStep &step : trace.steps) {
        for (int i = 0; i < step.pointCount; ++i) {
            out.push_back({step.points[i].x, double(step.points[i].y), step.points[i].isFloat});
        }
    }
    return out;
}

std::string traceFault(const Segment &s, PointPlacement placement,
                       const std::vector<Vertex> &drawn) {
    Follow follow;
    follow.segment = s;
    follow.placement = placement;
    follow.drawn = &drawn;
    // Tracing must not draw: the recording double would see it.
    resetCalls();
    traceLine(s.x1, s.y1, s.x2, s.y2, placement, {followSetup, followStep, &follow});
    if (!calls.empty()) {
        return "tracing made GL calls";
    }
    follow.checkEnd();
    return follow.fault.str();
}

std::string traceFault(const Curve &c, const std::vector<Vertex> &drawn) {
    Follow follow;
    follow.shape = c.kind == CIRCLE ? Follow::CIRCLE_SHAPE : Follow::ELLIPSE_SHAPE;
    follow.curve = c;
    follow.drawn = &drawn;
    resetCalls();
    const TraceSink sink = {followSetup, followStep, &follow};
    if (c.kind == CIRCLE) {
        traceCircle(c.xc, c.yc, c.xr, c.yr, sink);
    } else {
        traceEllipse(c.xc, c.yc, c.xr, c.yr, sink);
    }
    if (!calls.empty()) {
        return "tracing made GL calls";
    }
    follow.checkEnd();
    return follow.fault.str();
}

void PrintTo(const StepCase &c, std::ostream *os) {
    const char *const SHAPES[] = {"line", "dashed line", "circle", "ellipse"};
    *os << SHAPES[c.shape] << " " << c.a << " " << c.b << " " << c.c << " " << c.d;
}

Trace traceOf(const StepCase &c) {
    switch (c.shape) {
    case LINE:
        return traced(Segment{c.a, c.b, c.c, c.d}, PLAIN);
    case DASHED_LINE:
        return traced(Segment{c.a, c.b, c.c, c.d}, DASHED);
    case CIRCLE_CASE:
        return traced(Curve{CIRCLE, c.a, c.b, c.c, c.d});
    case ELLIPSE_CASE:
        break;
    }
    return traced(Curve{ELLIPSE, c.a, c.b, c.c, c.d});
}
