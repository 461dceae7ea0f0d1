// Random circles and ellipses over the whole X11 coordinate range, checked for their order,
// their midpoint decisions (evaluated exactly, afresh at each step), their shape and their
// traces. In the
// sanitizer build the same run is the overflow check for the curves' arithmetic.
//
// The seed comes from RANDOM_CURVES_SEED when set, otherwise from the clock; every failure
// prints it, and setting RANDOM_CURVES_SEED to it replays the same curves.

#include "curve_checks.h"
#include "range_random.h"
#include "trace_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

const int CURVES = 3000;
const int CORNER_EVERY = 300;

// Mostly small curves anywhere in the range (many about centres at its edges), some hundreds
// of units across, a few with centre and rim anywhere, and every CORNER_EVERY-th one as large
// as the range allows, corner to corner: the largest radii are where an overflow would show,
// and each of those draws some 400,000 points.
struct CurveSource : RangeRandom {
    Curve next(int n) {
        const CurveKind kind = uniform(0, 1) ? CIRCLE : ELLIPSE;
        if (n % CORNER_EVERY == 0) {
            return {kind, corner(), corner(), corner(), corner()};
        }
        const int size = uniform(0, 999);
        if (size < 3) {
            return {kind, coordinate(), coordinate(), coordinate(), coordinate()};
        }
        const int reach = size < 100 ? 600 : 40;
        const int xc = coordinate(), yc = coordinate();
        // Rims on an axis or the diagonal on purpose: flat ellipses, round ones.
        const auto [dx, dy] = offset(reach);
        return {kind, xc, yc, clampToRange(long(xc) + dx), clampToRange(long(yc) + dy)};
    }
};

TEST(RandomCurves, KeepTheirOrderAndShapeOverTheWholeRange) {
    const uint64_t seed = seedOfRun("RANDOM_CURVES_SEED");
    SCOPED_TRACE("seed " + std::to_string(seed) +
                 ", replay with RANDOM_CURVES_SEED=" + std::to_string(seed));
    CurveSource source{{std::mt19937_64(seed)}};
    int failures = 0;
    long widest = 0;
    for (int n = 0; n < CURVES && failures < 10; ++n) {
        const Curve c = source.next(n);
        const std::vector<Vertex> points = drawn(c);
        widest =
            std::max(widest, std::max(std::labs(long(c.xr) - c.xc), std::labs(long(c.yr) - c.yc)));
        std::string problem = orderFault(c, points);
        if (problem.empty()) {
            problem = shapeFault(c, points);
        }
        if (problem.empty()) {
            problem = traceFault(c, points);
        }
        if (!problem.empty()) {
            ADD_FAILURE() << "curve " << n << " " << describe(c) << ": " << problem;
            ++failures;
        }
    }
    // The mix reaches radii near 65535, where the products pass 2^63: catches a source that
    // never made the largest curves.
    EXPECT_GT(widest, 60000);
}

// The largest curves the range holds, every time: radius 92680 corner to corner, and the
// ellipse with both radii 65535, where rx^2 ry^2 passes 2^63.
TEST(RangeLimits, LargestCurvesAreExact) {
    const Curve curves[] = {
        {CIRCLE, LO, LO, HI, HI},  {CIRCLE, HI, LO, LO, HI}, {ELLIPSE, LO, LO, HI, HI},
        {ELLIPSE, HI, HI, LO, LO}, {ELLIPSE, LO, 0, HI, 1},  {ELLIPSE, 0, HI, 1, LO},
    };
    for (const Curve &c : curves) {
        const std::vector<Vertex> points = drawn(c);
        EXPECT_EQ(orderFault(c, points), "") << describe(c);
        EXPECT_EQ(shapeFault(c, points), "") << describe(c);
        EXPECT_EQ(traceFault(c, points), "") << describe(c);
    }
}

} // namespace
