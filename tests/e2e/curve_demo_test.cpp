// The curve demo on a private X server: real binary, real XTest drags, pixels read back and
// compared with squares the picture model works out from the midpoint rules, not by the
// rasteriser, or for the DDA with points worked out by hand.

#include "program_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const ProgramUnderTest CIRCLE_DEMO = {
    CURVE_DEMO_BINARY, "Torvenne - CIRCLE - DEMO", 640, 480, 10, 30, 4, Placement::PLAIN};
const ProgramUnderTest ELLIPSE_DEMO = {
    CURVE_DEMO_BINARY, "Torvenne - ELLIPSE - DEMO", 640, 480, 10, 30, 4, Placement::PLAIN};
const ProgramUnderTest DDA_DEMO = {CURVE_DEMO_BINARY, "Torvenne - DDA - DEMO", 640, 480, 10, 30, 4,
                                   Placement::PLAIN};

// The DDA's points for the drags below, worked by hand: x and y advance by dx/steps and
// dy/steps from the press, each point rounded half up, both ends drawn.
struct DdaDrawn {
    int x1, y1, x2, y2;
    std::vector<WorldPoint> points;
};

const DdaDrawn DDA_DRAWN[] = {
    // y = 100 + 3k/8
    {100,
     100,
     108,
     103,
     {{100, 100},
      {101, 100},
      {102, 101},
      {103, 101},
      {104, 102},
      {105, 102},
      {106, 102},
      {107, 103},
      {108, 103}}},
    // y = 220 - 3k/8: 218.5 at x = 214 rounds up, where Bresenham's loop goes down
    {210,
     220,
     218,
     217,
     {{210, 220},
      {211, 220},
      {212, 219},
      {213, 219},
      {214, 219},
      {215, 218},
      {216, 218},
      {217, 217},
      {218, 217}}},
    // x = 400 - k/2
    {400, 400, 398, 404, {{400, 400}, {400, 401}, {399, 402}, {399, 403}, {398, 404}}},
    // a column: both ends drawn
    {300, 300, 300, 303, {{300, 300}, {300, 301}, {300, 302}, {300, 303}}},
    // press and release at one point: nothing
    {500, 100, 500, 100, {}},
};

std::vector<WorldPoint> ddaPoints(int x1, int y1, int x2, int y2) {
    for (const DdaDrawn &d : DDA_DRAWN) {
        if (d.x1 == x1 && d.y1 == y1 && d.x2 == x2 && d.y2 == y2) {
            return d.points;
        }
    }
    ADD_FAILURE() << "no points worked out for this drag";
    return {};
}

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
    {"dda",
     &DDA_DEMO,
     ddaPoints,
     {
         {100, 100, 108, 103, "x-major, y growing"},
         {210, 220, 218, 217, "x-major, y shrinking, through an exact half"},
         {400, 400, 398, 404, "y-major, x shrinking"},
         {300, 300, 300, 303, "a column"},
         {500, 100, 500, 100, "press and release at one point: nothing"},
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

INSTANTIATE_TEST_SUITE_P(CircleEllipseAndDda, CurveDemo, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<CurveDemoCase> &info) {
                             return std::string(info.param.curve);
                         });

} // namespace
