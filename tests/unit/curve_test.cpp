// The circle and ellipse against the recording GL: the worked examples and the degenerate and
// thin cases point by point, the radius rounding, and the order and shape checks over sweeps
// of every small radius at several centres.

#include "curve_checks.h"
#include "raster/curve.h"

#include <cctype>
#include <gtest/gtest.h>
#include <utility>

namespace {

std::string nameOf(const char *what) {
    std::string name(what);
    for (char &c : name) {
        c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

struct PathCase {
    const char *what;
    Curve curve;
    // The circle's first octant or the ellipse's first quadrant, as offsets from the centre,
    // in drawing order.
    std::vector<Vertex> expected;
};

void PrintTo(const PathCase &c, std::ostream *os) { *os << c.what; }

const PathCase PATHS[] = {
    {"circle of radius 10",
     {CIRCLE, 0, 0, 10, 0},
     ints({{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 9}, {5, 9}, {6, 8}, {7, 7}})},
    {"circle of radius 10 off the origin, rim off the axes",
     {CIRCLE, 100, 50, 94, 42},
     ints({{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 9}, {5, 9}, {6, 8}, {7, 7}})},
    {"ellipse 8 by 6",
     {ELLIPSE, 0, 0, 8, 6},
     ints(
         {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 5}, {5, 5}, {6, 4}, {7, 3}, {8, 2}, {8, 1}, {8, 0}})},
    {"ellipse 8 by 6 with its rim point up and to the left",
     {ELLIPSE, 50, 40, 42, 34},
     ints(
         {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 5}, {5, 5}, {6, 4}, {7, 3}, {8, 2}, {8, 1}, {8, 0}})},
    // The midpoint loop alone ends at (9, 0); the row is finished out to the rim.
    {"thin ellipse 10 by 1 reaches its rim",
     {ELLIPSE, 0, 0, 10, 1},
     ints({{0, 1},
           {1, 1},
           {2, 1},
           {3, 1},
           {4, 1},
           {5, 1},
           {6, 1},
           {7, 1},
           {8, 1},
           {9, 0},
           {10, 0}})},
    {"thin ellipse 1 by 10",
     {ELLIPSE, 0, 0, 1, 10},
     ints({{0, 10},
           {1, 9},
           {1, 8},
           {1, 7},
           {1, 6},
           {1, 5},
           {1, 4},
           {1, 3},
           {1, 2},
           {1, 1},
           {1, 0}})},
};

class CurvePaths : public testing::TestWithParam<PathCase> {};

// Guards the worked examples: the path itself, in order, and the rest through the checks.
TEST_P(CurvePaths, FollowTheseOffsets) {
    const PathCase &c = GetParam();
    const std::vector<Vertex> points = drawn(c.curve);
    EXPECT_EQ(firstPart(c.curve, points), c.expected);
    EXPECT_EQ(orderFault(c.curve, points), "");
    EXPECT_EQ(shapeFault(c.curve, points), "");
}

INSTANTIATE_TEST_SUITE_P(Table, CurvePaths, testing::ValuesIn(PATHS),
                         [](const testing::TestParamInfo<PathCase> &info) {
                             return nameOf(info.param.what);
                         });

struct ExactCase {
    const char *what;
    Curve curve;
    std::vector<Vertex> expected; // every point, in drawing order
};

void PrintTo(const ExactCase &c, std::ostream *os) { *os << c.what; }

const ExactCase EXACT[] = {
    {"circle of radius 0 is its centre once", {CIRCLE, 5, 7, 5, 7}, ints({{5, 7}})},
    {"circle of radius 1 is four points",
     {CIRCLE, 0, 0, 1, 0},
     ints({{0, 1}, {0, -1}, {1, 0}, {-1, 0}})},
    {"circle of radius 2 draws the axis points once",
     {CIRCLE, 0, 0, 0, -2},
     ints({{0, 2},
           {0, -2},
           {2, 0},
           {-2, 0},
           {1, 2},
           {-1, 2},
           {1, -2},
           {-1, -2},
           {2, 1},
           {-2, 1},
           {2, -1},
           {-2, -1}})},
    {"circle of radius 3 draws the diagonal points once",
     {CIRCLE, 10, 20, 13, 20},
     ints({{10, 23},
           {10, 17},
           {13, 20},
           {7, 20},
           {11, 23},
           {9, 23},
           {11, 17},
           {9, 17},
           {13, 21},
           {7, 21},
           {13, 19},
           {7, 19},
           {12, 22},
           {8, 22},
           {12, 18},
           {8, 18}})},
    {"ellipse with both radii 0 is its centre once", {ELLIPSE, -3, 4, -3, 4}, ints({{-3, 4}})},
    {"ellipse 3 by 0 is the row through the centre",
     {ELLIPSE, 0, 0, -3, 0},
     ints({{0, 0}, {1, 0}, {-1, 0}, {2, 0}, {-2, 0}, {3, 0}, {-3, 0}})},
    {"ellipse 0 by 3 is the column through the centre",
     {ELLIPSE, 0, 0, 0, 3},
     ints({{0, 3}, {0, -3}, {0, 2}, {0, -2}, {0, 1}, {0, -1}, {0, 0}})},
    {"ellipse 1 by 1 is four points",
     {ELLIPSE, 0, 0, 1, 1},
     ints({{0, 1}, {0, -1}, {1, 0}, {-1, 0}})},
};

class CurveExact : public testing::TestWithParam<ExactCase> {};

// Guards the drawing order of the reflections and the skipping of repeats, point by point.
TEST_P(CurveExact, DrawsExactlyTheseVertices) {
    const ExactCase &c = GetParam();
    EXPECT_EQ(drawn(c.curve), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CurveExact, testing::ValuesIn(EXACT),
                         [](const testing::TestParamInfo<ExactCase> &info) {
                             return nameOf(info.param.what);
                         });

// The radius is the distance rounded to the nearest integer, read off the first point drawn
// (straight below the centre, at +r). The rows sit on either side of a half: 1.41, 2.24,
// 8.49 and 4.47 round down, 2.83, 3.61 and 8.54 up; the last is the longest the X11 range
// holds (92680.04).
TEST(CircleRadius, IsTheNearestInteger) {
    const struct {
        Curve curve;
        int r;
    } rows[] = {
        {{CIRCLE, 0, 0, 3, 4}, 5},
        {{CIRCLE, 0, 0, 1, 1}, 1},
        {{CIRCLE, 0, 0, 1, 2}, 2},
        {{CIRCLE, 0, 0, 2, 2}, 3},
        {{CIRCLE, 0, 0, 2, 3}, 4},
        {{CIRCLE, 0, 0, 4, 2}, 4},
        {{CIRCLE, 50, 50, 44, 44}, 8},
        {{CIRCLE, 50, 50, 58, 47}, 9},
        {{CIRCLE, -32768, -32768, 32767, 32767}, 92680},
    };
    for (const auto &row : rows) {
        resetCalls();
        drawCircle(row.curve.xc, row.curve.yc, row.curve.xr, row.curve.yr);
        const std::vector<Vertex> points = pointsOf(calls);
        resetCalls();
        ASSERT_FALSE(points.empty()) << describe(row.curve);
        EXPECT_EQ(points.front(),
                  (Vertex{double(row.curve.xc), double(row.curve.yc + row.r), false}))
            << describe(row.curve);
        EXPECT_EQ(nearestRadius(row.curve), row.r) << describe(row.curve);
    }
}

const std::pair<int, int> CENTRES[] = {{0, 0}, {320, 240}, {-7, 13}, {639, 479}};

// Every radius up to 48 with the rim on an axis, and every rim point within 12 units in any
// direction, about each centre.
TEST(CircleSweep, EveryRadiusFollowsItsPathAndKeepsItsShape) {
    for (const auto &c : CENTRES) {
        std::vector<Curve> curves;
        for (int r = 0; r <= 48; ++r) {
            curves.push_back({CIRCLE, c.first, c.second, c.first + r, c.second});
        }
        for (int dx = -12; dx <= 12; ++dx) {
            for (int dy = -12; dy <= 12; ++dy) {
                curves.push_back({CIRCLE, c.first, c.second, c.first + dx, c.second + dy});
            }
        }
        for (const Curve &curve : curves) {
            const std::vector<Vertex> points = drawn(curve);
            EXPECT_EQ(orderFault(curve, points), "") << describe(curve);
            EXPECT_EQ(shapeFault(curve, points), "") << describe(curve);
        }
    }
}

// Every rx by ry up to 40 about each centre, with the rim point in each of the four
// directions in turn.
TEST(EllipseSweep, EveryPairOfRadiiFollowsItsPathAndKeepsItsShape) {
    for (const auto &c : CENTRES) {
        for (int rx = 0; rx <= 40; ++rx) {
            for (int ry = 0; ry <= 40; ++ry) {
                const int turn = (rx + ry + c.first) & 3;
                const Curve curve{ELLIPSE, c.first, c.second, c.first + (turn & 1 ? -rx : rx),
                                  c.second + (turn & 2 ? -ry : ry)};
                const std::vector<Vertex> points = drawn(curve);
                EXPECT_EQ(orderFault(curve, points), "") << describe(curve);
                EXPECT_EQ(shapeFault(curve, points), "") << describe(curve);
            }
        }
    }
}

// Each point is its own batch with its own flush, and nothing else reaches GL: neither colour
// nor size nor a wipe is the rasteriser's business.
TEST(CurveBatches, EveryPointIsFlushedAlone) {
    const Curve curves[] = {{CIRCLE, 3, 4, 40, 17}, {ELLIPSE, 3, 4, 40, 17}};
    for (const Curve &curve : curves) {
        resetCalls();
        if (curve.kind == CIRCLE) {
            drawCircle(curve.xc, curve.yc, curve.xr, curve.yr);
        } else {
            drawEllipse(curve.xc, curve.yc, curve.xr, curve.yr);
        }
        const std::vector<Call> recorded = calls;
        const std::vector<Vertex> points = pointsOf(recorded);
        EXPECT_GT(points.size(), 100u) << describe(curve);
        EXPECT_EQ(recorded.size(), 4 * points.size()) << describe(curve);
        for (const Call &c : recorded) {
            EXPECT_TRUE(c.fn != Fn::Color3f && c.fn != Fn::PointSize && c.fn != Fn::Clear)
                << describe(curve);
        }
    }
}

} // namespace
