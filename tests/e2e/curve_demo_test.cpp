// The curve demo on a private X server: real binary, real XTest drags, pixels read back and
// compared with squares worked out here from the midpoint rules, not by the rasteriser.

#include "program_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const ProgramUnderTest CIRCLE_DEMO = {
    CURVE_DEMO_BINARY, "Torvenne - CIRCLE - DEMO", 640, 480, 10, 30, 4, PLAIN};
const ProgramUnderTest ELLIPSE_DEMO = {
    CURVE_DEMO_BINARY, "Torvenne - ELLIPSE - DEMO", 640, 480, 10, 30, 4, PLAIN};

// The four reflections of (x, y) about the centre.
void addFour(std::vector<Point> &points, int xc, int yc, long x, long y) {
    points.push_back({int(xc + x), int(yc + y)});
    points.push_back({int(xc - x), int(yc + y)});
    points.push_back({int(xc + x), int(yc - y)});
    points.push_back({int(xc - x), int(yc - y)});
}

// The circle through (xr, yr), by brute force: its radius is the smallest r with
// d^2 < (r + 1/2)^2, and in each column x of the first octant the midpoint rule keeps the
// highest y whose midpoint (x, y - 1/2) lies inside, 4x^2 + (2y - 1)^2 < 4r^2. The octant
// ends at the first column where that y falls below x. Halves are kept exact by doubling.
std::vector<Point> circlePoints(int xc, int yc, int xr, int yr) {
    const long d2 = long(xr - xc) * (xr - xc) + long(yr - yc) * (yr - yc);
    long r = 0;
    while (4 * d2 >= (2 * r + 1) * (2 * r + 1)) {
        ++r;
    }
    std::vector<Point> points;
    for (long x = 0;; ++x) {
        long y = r;
        while (y >= 0 && 4 * x * x + (2 * y - 1) * (2 * y - 1) >= 4 * r * r) {
            --y;
        }
        if (x > y) {
            break;
        }
        addFour(points, xc, yc, x, y);
        addFour(points, xc, yc, y, x);
    }
    if (r == 0) {
        points.push_back({xc, yc});
    }
    return points;
}

// The axis-aligned ellipse whose bounding box has (xe, ye) for a corner, by the midpoint
// rule walked from (0, ry) with the ellipse function at doubled coordinates,
// 4 f(X/2, Y/2) = ry^2 X^2 + rx^2 Y^2 - 4 rx^2 ry^2: steps along x while the slope is above
// -1, then along y, then the run along x that closes a thin ellipse.
std::vector<Point> ellipsePoints(int xc, int yc, int xe, int ye) {
    const long rx = std::abs(xe - xc), ry = std::abs(ye - yc);
    const auto f4 = [&](long X, long Y) {
        return ry * ry * X * X + rx * rx * Y * Y - 4 * rx * rx * ry * ry;
    };
    std::vector<Point> points;
    long x = 0, y = ry;
    addFour(points, xc, yc, x, y);
    while (ry * ry * x < rx * rx * y) {
        y -= f4(2 * x + 2, 2 * y - 1) < 0 ? 0 : 1;
        ++x;
        addFour(points, xc, yc, x, y);
    }
    while (y > 0) {
        x += f4(2 * x + 1, 2 * y - 2) <= 0 ? 1 : 0;
        --y;
        addFour(points, xc, yc, x, y);
    }
    while (x < rx) {
        ++x;
        addFour(points, xc, yc, x, y);
    }
    return points;
}

struct CurveDrag {
    int x1, y1, x2, y2; // press at the centre, release on the rim or the box's corner
    const char *what;
};

struct CurveDemoCase {
    const char *curve; // the demo's argument
    const ProgramUnderTest *demo;
    std::vector<Point> (*expectedPoints)(int xc, int yc, int x, int y);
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
