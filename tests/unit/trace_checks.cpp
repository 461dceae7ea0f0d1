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

// What the checker knows of the walk it follows: the input, the points drawLine or the curve
// drew, and what the steps so far have shown.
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
    int lastRegion = NO_REGION;
    Point at = {0, 0}; // where the last step went
    std::ostringstream fault;

    bool failed() const { return !fault.str().empty(); }

    // The walk an input must take, and its sizes.
    void checkSetup(const TraceSetup &s) {
        if (++setups != 1 || started) {
            fault << "a set-up after the first, or after a step";
            return;
        }
        setup = s;
        if (shape == LINE) {
            const int64_t dx = std::llabs(int64_t(segment.x2) - segment.x1);
            const int64_t dy = std::llabs(int64_t(segment.y2) - segment.y1);
            // Coincident ends draw nothing, runs go along a column or a row, and a tie steps
            // along y.
            const TraceWalk walk = dx == 0   ? (dy == 0 ? WALK_NOTHING : WALK_COLUMN)
                                   : dy == 0 ? WALK_ROW
                                   : dx > dy ? WALK_X_MAJOR
                                             : WALK_Y_MAJOR;
            const bool general = walk == WALK_X_MAJOR || walk == WALK_Y_MAJOR;
            if (s.walk != walk || s.placement != placement || s.dMajor != std::max(dx, dy) ||
                s.dMinor != (general ? std::min(dx, dy) : 0) || s.from.x != segment.x1 ||
                s.from.y != segment.y1 || s.to.x != segment.x2 || s.to.y != segment.y2) {
                fault << "the set-up says walk " << s.walk << ", " << s.dMajor << " by " << s.dMinor
                      << "; expected walk " << walk;
            }
        } else if (shape == CIRCLE_SHAPE) {
            if (s.walk != WALK_CIRCLE || s.radius != nearestRadius(curve)) {
                fault << "the set-up says walk " << s.walk << " radius " << s.radius;
            }
        } else {
            if (s.walk != WALK_ELLIPSE || s.rx != std::abs(curve.xr - curve.xc) ||
                s.ry != std::abs(curve.yr - curve.yc)) {
                fault << "the set-up says walk " << s.walk << " radii " << s.rx << ", " << s.ry;
            }
        }
    }

    // Four times the textbook's value for a decision taken at `from` (in region `region`).
    Int128 valueAt(Point from, int region, int64_t k, int64_t j) const {
        if (shape == LINE) {
            return 4 * (Int128(2) * setup.dMinor * (k + 1) - Int128(setup.dMajor) * (2 * j + 1));
        }
        const Int128 x = from.x, y = from.y;
        if (shape == CIRCLE_SHAPE) {
            const Int128 r = setup.radius;
            return 4 * (x + 1) * (x + 1) + (2 * y - 1) * (2 * y - 1) - 4 * r * r - 1;
        }
        const Int128 a2 = Int128(setup.rx) * setup.rx, b2 = Int128(setup.ry) * setup.ry;
        if (region == ELLIPSE_REGION_1) {
            return 4 * b2 * (x + 1) * (x + 1) + a2 * (2 * y - 1) * (2 * y - 1) - 4 * a2 * b2;
        }
        return b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    }

    // The two pixels a decision at `from` chooses between.
    void candidates(Point from, int region, Point &straight, Point &diagonal) const {
        if (shape == LINE) {
            const int sx = segment.x2 > segment.x1 ? 1 : -1, sy = segment.y2 > segment.y1 ? 1 : -1;
            if (setup.walk == WALK_X_MAJOR) {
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
    int regionFrom(Point from) const {
        const Int128 a2 = Int128(setup.rx) * setup.rx, b2 = Int128(setup.ry) * setup.ry;
        if (b2 * from.x < a2 * from.y) {
            return ELLIPSE_REGION_1;
        }
        return from.y > 0 ? ELLIPSE_REGION_2 : ELLIPSE_CLOSING_RUN;
    }

    void checkDecision(const TraceStep &step) {
        const int region = shape == ELLIPSE_SHAPE ? regionFrom(at) : NO_REGION;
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

    // Where the step's points must lie: the line's at its position (moved when dashed), a
    // curve's first reflection at its offset from the centre.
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

    void checkStep(const TraceStep &step) {
        if (setups != 1) {
            fault << "a step before the set-up";
            return;
        }
        const bool isStart = step.kind == STEP_START;
        const bool lineRun = shape == LINE && (setup.walk == WALK_ROW || setup.walk == WALK_COLUMN);
        // A START comes first, but for runs, which have none.
        if ((isStart && (started || lineRun)) || (!started && !isStart && !lineRun) ||
            step.k != (isStart ? -1 : nextK)) {
            fault << "step " << nextK << " has k = " << step.k << " and kind " << step.kind;
            return;
        }
        if (step.kind == STEP_STRAIGHT || step.kind == STEP_DIAGONAL) {
            const bool general = setup.walk != WALK_ROW && setup.walk != WALK_COLUMN;
            if (!started || !general) {
                fault << "a decision where the walk takes none";
                return;
            }
            checkDecision(step);
        } else if (step.kind == STEP_RUN) {
            // The runs of a row or a column, and the ellipse's closing run along its axis.
            const bool closing = shape == ELLIPSE_SHAPE && started && at.y == 0 &&
                                 step.at.x == at.x + 1 && step.at.y == 0 &&
                                 step.region == ELLIPSE_CLOSING_RUN;
            if (!lineRun && !closing) {
                fault << "a run step at " << text(step.at) << " where the walk has none";
                return;
            }
        } else if (shape != LINE &&
                   !same(step.at, {0, shape == CIRCLE_SHAPE ? setup.radius : setup.ry})) {
            if (!(shape == CIRCLE_SHAPE && setup.radius == 0 && same(step.at, {0, 0}))) {
                fault << "the start is " << text(step.at);
                return;
            }
        }
        if (failed()) {
            return;
        }
        checkPointsFollowAt(step);
        for (int i = 0; i < step.pointCount && !failed(); ++i) {
            const TracePoint &p = step.points[i];
            if (nextPoint >= drawn->size() ||
                !(Vertex{p.x, double(p.y), p.isFloat} == (*drawn)[nextPoint])) {
                fault << "traced point " << nextPoint << " (" << p.x << ", " << p.y << ")"
                      << (p.isFloat ? " float" : "") << " is not the drawn one";
            }
            ++nextPoint;
        }
        if (step.kind == STEP_DIAGONAL) {
            ++diagonals;
        }
        started = true;
        if (!isStart) {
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
