// The picture model checked once against the rasteriser and against measured Mesa squares,
// so the end-to-end tests can trust it as an independent expectation.

#include "picture_model.h"

#include "line_properties.h"
#include "raster/line.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

// Catches a model that rounds, orders, ends or spreads its points differently from drawLine
// (and so would pass a faulty window or fail a right one).
TEST(PictureModel, AgreesWithTheRasteriserOverASweep) {
    for (const Segment &s : segmentSweep()) {
        for (const Placement placement : {Placement::PLAIN, Placement::DASHED}) {
            resetCalls();
            drawLine(s.x1, s.y1, s.x2, s.y2, placement == Placement::DASHED ? DASHED : PLAIN);
            const std::vector<Vertex> drawn = pointsOf(calls);
            const std::vector<WorldPoint> model = linePoints(s.x1, s.y1, s.x2, s.y2, placement);
            ASSERT_EQ(model.size(), drawn.size()) << describe(s);
            for (size_t i = 0; i < model.size(); ++i) {
                ASSERT_TRUE(model[i].x == drawn[i].x && model[i].y == drawn[i].y)
                    << describe(s) << (placement == Placement::DASHED ? " dashed" : " plain")
                    << ", point " << i << ": model (" << model[i].x << "," << model[i].y
                    << "), drawLine (" << drawn[i].x << "," << drawn[i].y << ")";
            }
        }
    }
    resetCalls();
}

struct SquareCase {
    const char *what;
    int width, height, pointSize;
    WorldPoint point;
    PixelRect expected; // left >= right: nothing visible, the rest not looked at
};

void PrintTo(const SquareCase &c, std::ostream *os) { *os << c.what; }

// Measured on Mesa's llvmpipe under Xvfb: a 4-pixel point at (x, y) in the 640 x 480 window
// covers x - 2 .. x + 1 by y - 2 .. y + 1; squares are cut at the window's edges, not
// dropped; in the 600 x 300 window a pixel centre on a square's edge is kept on the right and
// upper edges and dropped on the left and lower ones.
const SquareCase SQUARES[] = {
    {"unscaled 4-pixel point", 640, 480, 4, {100, 50}, {98, 48, 102, 52}},
    {"cut at the top-left corner", 640, 480, 4, {0, 0}, {0, 0, 2, 2}},
    {"just above the window shows its last row", 640, 480, 4, {100, -1}, {98, 0, 102, 1}},
    {"half past the right edge", 640, 480, 4, {641, 300}, {639, 298, 640, 302}},
    {"wholly past the right edge", 640, 480, 4, {700, 300}, {640, 0, 640, 0}},
    {"wholly below the window", 640, 480, 4, {100, 500}, {98, 0, 98, 0}},
    {"scaled 10-pixel point", 600, 300, 10, {100, 100}, {89, 57, 99, 67}},
    {"scaled, pixel centres on all four edges", 600, 300, 10, {8, 4}, {3, 0, 13, 7}},
    {"scaled, centres on the edges further in", 600, 300, 10, {328, 244}, {303, 147, 313, 157}},
    {"twice the world's size", 1280, 960, 4, {100, 100}, {198, 198, 202, 202}},
};

class Squares : public testing::TestWithParam<SquareCase> {};

// Catches an off-by-one square, a wrong edge rule in scaled windows, and squares that are
// dropped instead of cut or cut wrongly at the window's edges.
TEST_P(Squares, CoverTheMeasuredPixels) {
    const SquareCase &c = GetParam();
    const PixelRect r = squareOf(c.point, c.pointSize, c.width, c.height);
    if (c.expected.left >= c.expected.right) {
        EXPECT_GE(r.left, r.right) << "a square that cannot be seen";
        return;
    }
    EXPECT_EQ(
        std::vector<int>({r.left, r.top, r.right, r.bottom}),
        std::vector<int>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
}

INSTANTIATE_TEST_SUITE_P(Measured, Squares, testing::ValuesIn(SQUARES));

// A row of 10 unscaled points overlaps into one 13 x 4 band of green: catches a picture that
// paints squares at the wrong place or size, or leaves stray pixels.
TEST(PictureModel, RowOfPointsPaintsOneBand) {
    const Picture p = expectedPicture(640, 480, linePoints(10, 20, 20, 20, Placement::PLAIN), 4);
    int green = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool inBand = x >= 8 && x < 21 && y >= 18 && y < 22;
            EXPECT_EQ(p.at(x, y), inBand ? INK : PAPER) << x << "," << y;
            green += p.at(x, y) == INK;
        }
    }
    EXPECT_EQ(green, 13 * 4);
}

// The tool's output, and its exit status.
struct ToolRun {
    std::string out;
    int status;
};

ToolRun runTool(const std::string &args) {
    const std::string command = std::string(EXPECTED_PICTURE_BINARY) + " " + args + " 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    ToolRun run{"", -1};
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct ToolCase {
    const char *args;
    const char *json; // "" when the arguments must be refused
};

void PrintTo(const ToolCase &c, std::ostream *os) { *os << c.args; }

// The browser tests read this output: the points in order and their squares, cut to the
// window (the first two cut at its top-left corner, a dashed point past the right edge empty).
const ToolCase TOOL_CASES[] = {
    {"640 480 4 plain 0 0 2 1",
     "{\"points\":[[0,0],[1,1],[2,1]],\"squares\":[[0,0,2,2],[0,0,3,3],[0,0,4,3]]}\n"},
    {"600 300 10 dashed 600 100 603 101",
     "{\"points\":[[600,100],[601,100],[652,101],[703,101]],"
     "\"squares\":[[558,57,568,67],[558,57,568,67],[606,58,606,58],[654,58,654,58]]}\n"},
    {"640 480 4 plain 5 5 5 5", "{\"points\":[],\"squares\":[]}\n"},
    {"640 480 4 plain 5 5 5", ""},
    {"640 480 4 dotted 0 0 2 1", ""},
    {"0 480 4 plain 0 0 2 1", ""},
    {"640 480 4 plain 0 0 2 1x", ""},
    {"640 480 4 plain 0 0 40000 1", ""},
};

class Tool : public testing::TestWithParam<ToolCase> {};

// Catches a change to the fixed output format, a wrong square in it, and bad arguments
// taken as numbers instead of refused with status 2.
TEST_P(Tool, PrintsTheJsonLineOrRefuses) {
    const ToolCase &c = GetParam();
    const ToolRun run = runTool(c.args);
    if (*c.json) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.json);
    } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Tool, testing::ValuesIn(TOOL_CASES));

} // namespace
