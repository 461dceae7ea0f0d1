// Random segments over the whole X11 coordinate range, both placements, checked for the
// rasteriser's properties and traced: the trace must be the drawing, decision for decision. In the
// sanitizer build the same run is the overflow check: the rasteriser is compiled with
// UndefinedBehaviorSanitizer there, so a signed overflow or an out-of-range cast anywhere in its
// arithmetic ends the run.
//
// The seed comes from RANDOM_SEGMENTS_SEED when set, otherwise from the clock; every failure
// prints it, and setting RANDOM_SEGMENTS_SEED to it replays the same segments.

#include "line_properties.h"
#include "range_random.h"
#include "trace_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

const int SEGMENTS = 20000;

// Segments of every kind: mostly short ones anywhere in the range (many points near its
// edges), some hundreds of units long, a few across the whole range (up to 65536 points),
// and rows, columns and 45-degree diagonals on purpose, since each takes its own branch.
struct SegmentSource : RangeRandom {
    Segment next() {
        const int kind = uniform(0, 999);
        if (kind < 2) {
            return {coordinate(), coordinate(), coordinate(), coordinate()};
        }
        if (kind < 3) {
            // Corner to corner: the longest extents there are.
            const int a = corner(), b = corner(), c = corner(), d = corner();
            return {a, b, c, d};
        }
        const int reach = kind < 100 ? 600 : 40;
        const int x1 = coordinate(), y1 = coordinate();
        const auto [dx, dy] = offset(reach);
        return {x1, y1, clampToRange(long(x1) + dx), clampToRange(long(y1) + dy)};
    }
};

TEST(RandomSegments, BothPlacementsKeepTheLinePropertiesOverTheWholeRange) {
    const uint64_t seed = seedOfRun("RANDOM_SEGMENTS_SEED");
    SCOPED_TRACE("seed " + std::to_string(seed) +
                 ", replay with RANDOM_SEGMENTS_SEED=" + std::to_string(seed));
    SegmentSource source{{std::mt19937_64(seed)}};
    int failures = 0;
    int64_t longest = 0;
    for (int n = 0; n < SEGMENTS && failures < 10; ++n) {
        const Segment s = source.next();
        const std::vector<Vertex> plain = drawn(s, PLAIN);
        longest = std::max<int64_t>(longest, plain.size());
        const std::string plainProblem = plainFault(s, plain);
        if (!plainProblem.empty()) {
            ADD_FAILURE() << "segment " << n << " " << describe(s) << ": " << plainProblem;
            ++failures;
            continue;
        }
        const std::vector<Vertex> spread = drawn(s, DASHED);
        std::string problem = dashedFault(s, plain, spread);
        if (problem.empty()) {
            problem = traceFault(s, PLAIN, plain);
        }
        if (problem.empty()) {
            problem = traceFault(s, DASHED, spread);
        }
        if (!problem.empty()) {
            ADD_FAILURE() << "segment " << n << " " << describe(s) << ": " << problem;
            ++failures;
        }
    }
    // The mix reaches the longest extents, where an overflow would show first: catches a
    // source that only ever made short segments.
    EXPECT_GT(longest, 60000);
}

} // namespace
