// The curve demo on a private X server: real binary, real XTest drags, pixels read back and
// compared with squares the picture model works out from the midpoint rules, not by the
// rasteriser.

#include "program_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const ProgramUnderTest CIRCLE_DEMO = {
    CURVE_DEMO_BINARY, "Torvenne - CIRCLE - DEMO", 640, 480, 10, 30, 4, Placement::PLAIN};
const ProgramUnderTest ELLIPSE_DEMO = {
    CURVE_DEMO_BINARY, "Torvenne - ELLIPSE - DEMO", 640, 480, 10, 30, 4, Placement::PLAIN};

struct CurveDrag {
    int x1, y1, x2, y2; // press at the centre, release on the rim or the box's corner
    const char *what;
};

struct CurveDemoCase {
    const char *curve; // the demo's argument
    const ProgramUnderTest *demo;
    std::vector<WorldPoint> (*expectedPoints)(int xc, int yc, int x, int y);
    std::vector<CurveDrag> drags;
};

void PrintTo(const CurveDemoCase &c, std::ostream *os) { *os << c.curve; }

// Each drag in turn, in one window: a later curve must replace the one before.
const CurveDemoCase CASES[] = {
    {"circle",
     &CIRCLE_DEMO,
     circlePoints,
     {
         {320, 240, 420, 240, "radius 100 from a rim point on the x axis"},
         {200, 150, 237, 112, "a rim point off the axes: radius 53.04, 53"},
         {300, 300, 307, 304, "a distance of 8.06 rounds down to 8"},
         {300, 300, 307, 307, "a distance of 9.90 rounds up to 10"},
         {330, 250, 330, 249, "radius 1"},
         {100, 100, 100, 100, "press and release at one point: the centre alone"},
         {600, 440, 600, 340, "cut at the window's edges"},
     }},
    {"ellipse",
     &ELLIPSE_DEMO,
     ellipsePoints,
     {
         {320, 240, 560, 340, "wide, 240 by 100"},
         {320, 240, 270, 60, "tall, 50 by 180, corner up and to the left"},
         {320, 240, 620, 250, "thin, 300 by 10"},
         {320, 240, 620, 243, "thinner, 300 by 3: the closing run reaches the ends"},
         {320, 240, 440, 240, "no height: the straight run through the centre"},
         {320, 240, 320, 170, "no width: the upright run through the centre"},
         {100, 400, 100, 400, "no size at all: the centre alone"},
     }},
};

class CurveDemo : public ProgramFixture, public testing::WithParamInterface<CurveDemoCase> {};

// The demo's window, its white start, the curve of each drag in exact 4 x 4 squares with
// nothing left of the last, and the right press that ends it.
TEST_P(CurveDemo, DrawsTheCurveOfEachDrag) {
    const CurveDemoCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(*c.demo, {c.curve}));
    expectItsOwnWindow();
    expectPicture(white(), "white at start");
    for (const CurveDrag &d : c.drags) {
        drag(server, window, d.x1, d.y1, d.x2, d.y2);
        expectPicture(expectedPicture(640, 480, c.expectedPoints(d.x1, d.y1, d.x2, d.y2), 4),
                      d.what);
        // Stop at the first wrong picture: every later one would wait out its full deadline,
        // together longer than the test may take.
        if (HasFailure()) {
            return;
        }
    }
    expectRightPressEndsIt();
}

INSTANTIATE_TEST_SUITE_P(CircleAndEllipse, CurveDemo, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<CurveDemoCase> &info) {
                             return std::string(info.param.curve);
                         });

} // namespace
