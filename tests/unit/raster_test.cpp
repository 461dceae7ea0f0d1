// The rasteriser against the recording GL: exact points in order, and properties over many
// segments, for plain and dashed placement.

#include "gl_double.h"
#include "raster/line.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

struct Segment {
    int x1, y1, x2, y2;
};

void PrintTo(const Segment &s, std::ostream *os) {
    *os << "(" << s.x1 << ", " << s.y1 << ") -> (" << s.x2 << ", " << s.y2 << ")";
}

std::vector<Vertex> drawn(const Segment &s, PointPlacement placement) {
    resetCalls();
    drawLine(s.x1, s.y1, s.x2, s.y2, placement);
    return pointsOf(calls);
}

std::vector<Vertex> ints(std::initializer_list<std::pair<int, int>> xy) {
    std::vector<Vertex> out;
    for (const auto &p : xy) {
        out.push_back({double(p.first), double(p.second), false});
    }
    return out;
}

struct Case {
    const char *what;
    Segment segment;
    PointPlacement placement;
    std::vector<Vertex> expected; // in drawing order, with the vertex type GL receives
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.what; }

// Dashed loop points: the start point is an integer vertex; loop points of an x-major
// segment carry a float x, those of a y-major segment an integer x.
std::vector<Vertex> dashed(std::pair<int, int> start, bool xMajor,
                           std::initializer_list<std::pair<int, int>> loop) {
    std::vector<Vertex> out = ints({start});
    for (const auto &p : loop) {
        out.push_back({double(p.first), double(p.second), xMajor});
    }
    return out;
}

const Case CASES[] = {
    {"coincident end points draw nothing", {5, 5, 5, 5}, PLAIN, {}},
    {"row, rightward, end excluded",
     {10, 50, 14, 50},
     PLAIN,
     ints({{10, 50}, {11, 50}, {12, 50}, {13, 50}})},
    {"row, leftward, end excluded",
     {14, 50, 10, 50},
     PLAIN,
     ints({{14, 50}, {13, 50}, {12, 50}, {11, 50}})},
    {"column, upward, end excluded",
     {30, 7, 30, 3},
     PLAIN,
     ints({{30, 7}, {30, 6}, {30, 5}, {30, 4}})},
    {"x-major", {0, 0, 5, 2}, PLAIN, ints({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}})},
    {"x-major reversed",
     {5, 2, 0, 0},
     PLAIN,
     ints({{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}})},
    {"y-major",
     {10, 20, 12, 25},
     PLAIN,
     ints({{10, 20}, {10, 21}, {11, 22}, {11, 23}, {12, 24}, {12, 25}})},
    {"45 degrees steps along y", {0, 0, 3, 3}, PLAIN, ints({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},
    {"negative coordinates",
     {0, 0, -5, 2},
     PLAIN,
     ints({{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 2}, {-5, 2}})},
    {"decision at zero takes the diagonal step",
     {0, 0, 2, 1},
     PLAIN,
     ints({{0, 0}, {1, 1}, {2, 1}})},

    {"dashed x-major rightward",
     {100, 100, 110, 103},
     DASHED,
     dashed({100, 100}, true,
            {{101, 100},
             {152, 101},
             {203, 101},
             {254, 101},
             {305, 102},
             {356, 102},
             {407, 102},
             {458, 102},
             {509, 103},
             {560, 103}})},
    {"dashed x-major leftward still spreads to the right",
     {300, 100, 290, 103},
     DASHED,
     dashed({300, 100}, true,
            {{299, 100},
             {348, 101},
             {397, 101},
             {446, 101},
             {495, 102},
             {544, 102},
             {593, 102},
             {642, 102},
             {691, 103},
             {740, 103}})},
    {"dashed y-major moves x, not y",
     {100, 100, 103, 110},
     DASHED,
     dashed({100, 100}, false,
            {{100, 101},
             {151, 102},
             {201, 103},
             {251, 104},
             {302, 105},
             {352, 106},
             {402, 107},
             {452, 108},
             {503, 109},
             {553, 110}})},
    {"dashed row stays continuous",
     {10, 50, 14, 50},
     DASHED,
     ints({{10, 50}, {11, 50}, {12, 50}, {13, 50}})},
    {"dashed column stays continuous",
     {30, 7, 30, 3},
     DASHED,
     ints({{30, 7}, {30, 6}, {30, 5}, {30, 4}})},
    {"dashed coincident end points draw nothing", {5, 5, 5, 5}, DASHED, {}},
};

class RasterCases : public testing::TestWithParam<Case> {};

// Guards the exact points, their order and the vertex type of every listed segment.
TEST_P(RasterCases, DrawsExactlyTheseVertices) {
    const Case &c = GetParam();
    EXPECT_EQ(drawn(c.segment, c.placement), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RasterCases, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case> &info) {
                             std::string name(info.param.what);
                             for (char &c : name) {
                                 c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The segments of the sweep: every end point within 12 units of a few starts (all octants,
// both axis runs, coincident ends), and long segments across the X11 coordinate range.
std::vector<Segment> sweep() {
    std::vector<Segment> out;
    const std::pair<int, int> starts[] = {{0, 0}, {320, 240}, {-7, 13}, {639, 479}};
    for (const auto &s : starts) {
        for (int dx = -12; dx <= 12; ++dx) {
            for (int dy = -12; dy <= 12; ++dy) {
                out.push_back({s.first, s.second, s.first + dx, s.second + dy});
            }
        }
    }
    const int LO = -32768, HI = 32767;
    const Segment longOnes[] = {
        {LO, LO, HI, HI},
        {HI, HI, LO, LO},
        {LO, HI, HI, LO},
        {LO, 0, HI, 1},
        {0, LO, 1, HI},
        {HI, LO, LO, 77},
        {LO, LO, HI, LO},
        {LO, HI, LO, LO},
        {-30000, 5, 31234, -29999},
        {12345, -32768, -32768, 32767},
    };
    out.insert(out.end(), std::begin(longOnes), std::end(longOnes));
    return out;
}

// Twice the distance, along the minor axis, from (x, y) to the ideal line through s.
int64_t twiceMinorError(const Segment &s, double x, double y, bool xMajor) {
    const int64_t ex = int64_t(s.x2) - s.x1, ey = int64_t(s.y2) - s.y1;
    const int64_t px = int64_t(x) - s.x1, py = int64_t(y) - s.y1;
    // For x-major: |(y - y1) - (x - x1) ey / ex| scaled by |ex|, doubled; likewise for y-major.
    return xMajor ? 2 * std::llabs(py * ex - px * ey) : 2 * std::llabs(px * ey - py * ex);
}

TEST(RasterSweep, PlainSegmentsHaveTheLineProperties) {
    for (const Segment &s : sweep()) {
        SCOPED_TRACE(testing::PrintToString(s));
        const std::vector<Vertex> points = drawn(s, PLAIN);
        const int dx = std::abs(s.x2 - s.x1), dy = std::abs(s.y2 - s.y1);
        const bool run = dx == 0 || dy == 0;
        const bool xMajor = dx > dy;
        const int dMajor = std::max(dx, dy);

        // Count: catches a loop bound off by one, or runs that draw their end point.
        ASSERT_EQ(points.size(), size_t(run ? dMajor : dMajor + 1));
        if (points.empty()) {
            continue;
        }
        // First point: catches a start skipped or drawn after a step.
        EXPECT_EQ(points.front(), (Vertex{double(s.x1), double(s.y1), false}));
        // Last point: runs stop one short of the end, the general loop reaches it exactly.
        const int sx = s.x2 > s.x1 ? 1 : -1, sy = s.y2 > s.y1 ? 1 : -1;
        const Vertex last =
            run ? Vertex{double(dx ? s.x2 - sx : s.x2), double(dy ? s.y2 - sy : s.y2), false}
                : Vertex{double(s.x2), double(s.y2), false};
        EXPECT_EQ(points.back(), last);

        std::set<std::pair<double, double>> seen;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vertex &p = points[i];
            // Integer vertices: catches plain points sent through the float path.
            EXPECT_FALSE(p.isFloat);
            // No point twice: catches the start drawn again by the loop.
            EXPECT_TRUE(seen.insert({p.x, p.y}).second) << "point " << i << " repeated";
            // Within half a unit of the ideal line: catches a wrong decision update.
            EXPECT_LE(twiceMinorError(s, p.x, p.y, xMajor || dy == 0), dMajor)
                << "point " << i << " strays from the line";
            if (i > 0) {
                const Vertex &q = points[i - 1];
                const double stepMajor = std::abs(xMajor || dy == 0 ? p.x - q.x : p.y - q.y);
                const double stepMinor = std::abs(xMajor || dy == 0 ? p.y - q.y : p.x - q.x);
                // One unit along the stepping axis, at most one across: catches gaps, jumps
                // and a stepping axis chosen wrongly.
                ASSERT_EQ(stepMajor, 1) << "at point " << i;
                ASSERT_LE(stepMinor, 1) << "at point " << i;
            }
        }
    }
}

TEST(RasterSweep, DashedPointsAreThePlainOnesMovedAlongX) {
    for (const Segment &s : sweep()) {
        SCOPED_TRACE(testing::PrintToString(s));
        const std::vector<Vertex> plain = drawn(s, PLAIN);
        const std::vector<Vertex> spread = drawn(s, DASHED);
        ASSERT_EQ(spread.size(), plain.size());
        const int dx = std::abs(s.x2 - s.x1), dy = std::abs(s.y2 - s.y1);
        const bool run = dx == 0 || dy == 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            Vertex expected = plain[i];
            // Runs and the start point stay where plain placement puts them; the i-th loop
            // point (point i + 1) moves by 50 i towards larger x, float x when x-major.
            if (!run && i > 0) {
                expected.x += DASH_SPACING * double(i - 1);
                expected.isFloat = dx > dy;
            }
            ASSERT_EQ(spread[i], expected) << "at point " << i;
        }
    }
}

// Each point is its own batch with its own flush, so the segment grows visibly.
TEST(RasterBatches, EveryPointIsFlushedAlone) {
    resetCalls();
    drawLine(3, 4, 40, 17);
    ASSERT_EQ(calls.size(), 4u * 38);
    EXPECT_EQ(pointsOf(calls).size(), 38u);
    // Neither colour nor size is the rasteriser's business.
    for (const Call &c : calls) {
        EXPECT_TRUE(c.fn != Fn::Color3f && c.fn != Fn::PointSize && c.fn != Fn::Clear);
    }
}

} // namespace
