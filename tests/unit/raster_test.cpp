// The rasteriser against the recording GL: exact points in order, and properties over many
// segments, for plain and dashed placement.

#include "line_properties.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>

namespace {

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
    // Either stepping axis gives these points: the dashed row below is the one that pins
    // the tie.
    {"45 degrees, plain", {0, 0, 3, 3}, PLAIN, ints({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},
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
    // A y-major dashed point gets an integer x, an x-major one a float x.
    {"dashed 45 degrees steps along y",
     {0, 0, 3, 3},
     DASHED,
     dashed({0, 0}, false, {{1, 1}, {52, 2}, {103, 3}})},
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

// Every segment of the sweep has all the line properties, plain and dashed.
TEST(RasterSweep, SegmentsHaveTheLineProperties) {
    for (const Segment &s : segmentSweep()) {
        const std::vector<Vertex> plain = drawn(s, PLAIN);
        EXPECT_EQ(plainFault(s, plain), "") << describe(s);
        EXPECT_EQ(dashedFault(s, plain, drawn(s, DASHED)), "") << describe(s) << ", dashed";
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
