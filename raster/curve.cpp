// The midpoint circle and ellipse, their decision values updated by differences at each step.
// drawCircle and drawEllipse (raster/plot.cpp), traceCircle and traceEllipse
// (raster/trace.cpp) are each one call of the loop here, with a sink that draws or one that
// records (raster/sink.h).

#include "raster/curve.h"

#include "raster/line.h"
#include "raster/sink.h"
#include "raster/trace.h"
#include "raster/wide.h"

#include <cstdint>
#include <cstdlib>

// The reflections of the first-quadrant point (x, y), each distinct one once.
static void plotFourWays(const LoopSink &sink, int xc, int yc, int x, int y) {
    sink.point(xc + x, yc + y);
    if (x != 0) {
        sink.point(xc - x, yc + y);
    }
    if (y != 0) {
        sink.point(xc + x, yc - y);
        if (x != 0) {
            sink.point(xc - x, yc - y);
        }
    }
}

// The reflections of the first-octant point (x, y), each distinct one once: on the axis and
// on the diagonal they meet in pairs, and a point past the diagonal mirrors one drawn before.
static void plotEightWays(const LoopSink &sink, int xc, int yc, int x, int y) {
    if (x <= y) {
        plotFourWays(sink, xc, yc, x, y);
    }
    if (x < y) {
        plotFourWays(sink, xc, yc, y, x);
    }
}

void midpointCircle(LoopSink sink, int xc, int yc, int xr, int yr) {
    const int64_t dx = int64_t(xr) - xc, dy = int64_t(yr) - yc;
    const int r = static_cast<int>(nearestRoot(dx * dx + dy * dy));
    sink.setUp({.path = PATH_CIRCLE, .from = {xc, yc}, .to = {xr, yr}, .radius = r});

    // p is the midpoint value (x + 1)^2 + (y - 1/2)^2 - r^2 less 1/4. That value is a whole
    // number and a quarter, so p is whole, has its sign, and no tie needs breaking. The
    // midpoint lies within a unit of the circle, so |p| <= 2r.
    int x = 0, y = r;
    int p = 1 - r;
    sink.started({x, y});
    plotEightWays(sink, xc, yc, x, y);
    while (x < y) {
        RASTER_INVARIANT(std::abs(p) <= 2 * r);
        const Point straight = {x + 1, y}, diagonal = {x + 1, y - 1};
        const int tested = p;
        ++x;
        if (p < 0) {
            p += 2 * x + 1;
        } else {
            --y;
            p += 2 * x + 1 - 2 * y;
        }
        // The last step may pass the diagonal, by one column: that point is not drawn.
        RASTER_INVARIANT(x <= y + 1);
        sink.decided({P_ITSELF, tested, p, straight, diagonal, {x, y}});
        plotEightWays(sink, xc, yc, x, y);
    }
}

// The ellipse's decision values are taken within a unit of the curve, so however far their
// terms pass 2^63, |4p| stays within 4 (|df/dx| + |df/dy|), below this.
const int64_t P4_BOUND = int64_t(1) << 53;

// Neither of the ellipse's decision values is ever 0: a midpoint on the ellipse would make a
// Pythagorean triple (2 ry X)^2 + (rx Y)^2 = (2 rx ry)^2 with Y odd (or the same with the axes
// swapped), whose leg over hypotenuse, Y / (2 ry), has an even denominator in lowest terms,
// where every triple's is odd. So no tie needs breaking.
void midpointEllipse(LoopSink sink, int xc, int yc, int xe, int ye) {
    const int rx = std::abs(xe - xc), ry = std::abs(ye - yc);
    const int64_t rx2 = int64_t(rx) * rx, ry2 = int64_t(ry) * ry; // rx^2 and ry^2, below 2^32
    sink.setUp({.path = PATH_ELLIPSE, .from = {xc, yc}, .to = {xe, ye}, .rx = rx, .ry = ry});
    int x = 0, y = ry;
    sink.started({x, y});
    plotFourWays(sink, xc, yc, x, y);

    // The slopes' terms 2 ry^2 x and 2 rx^2 y, below 2^50, kept as running values.
    int64_t px = 0, py = 2 * rx2 * y;
    // Where a radius is odd the midpoint values have quarters, so p4 is four times the
    // textbook's p: at first 4 f(1, ry - 1/2) = 4 ry^2 - 4 rx^2 ry + rx^2.
    int64_t p4 = 4 * ry2 - 4 * rx2 * ry + rx2;
    while (px < py) { // region 1, while the slope ry^2 x / (rx^2 y) is below 1
        RASTER_INVARIANT(std::abs(p4) < P4_BOUND);
        const Point straight = {x + 1, y}, diagonal = {x + 1, y - 1};
        const int64_t tested = p4;
        ++x;
        px += 2 * ry2;
        if (p4 < 0) {
            p4 += 4 * (px + ry2);
        } else {
            --y;
            py -= 2 * rx2;
            p4 += 4 * (px - py + ry2);
        }
        sink.decided({FOUR_P, tested, p4, straight, diagonal, {x, y}}, ELLIPSE_REGION_1);
        plotFourWays(sink, xc, yc, x, y);
    }

    // Region 2 starts afresh from 4 f(x + 1/2, y - 1) = ry^2 (2x + 1)^2 + 4 rx^2 (y - 1)^2 -
    // 4 rx^2 ry^2, whose terms reach 2^66 and are summed in the wide type.
    const int64_t twoX1 = 2 * int64_t(x) + 1, y1 = int64_t(y) - 1;
    p4 = static_cast<int64_t>(Int128(ry2) * twoX1 * twoX1 + 4 * Int128(rx2) * y1 * y1 -
                              4 * Int128(rx2) * ry2);
    while (y > 0) {
        RASTER_INVARIANT(std::abs(p4) < P4_BOUND);
        const Point straight = {x, y - 1}, diagonal = {x + 1, y - 1};
        const int64_t tested = p4;
        --y;
        py -= 2 * rx2;
        if (p4 > 0) {
            p4 += 4 * (rx2 - py);
        } else {
            ++x;
            px += 2 * ry2;
            p4 += 4 * (px - py + rx2);
        }
        sink.decided({FOUR_P, tested, p4, straight, diagonal, {x, y}}, ELLIPSE_REGION_2);
        plotFourWays(sink, xc, yc, x, y);
    }

    // The classic loop can stop short of (rx, 0) on thin ellipses; the rest of the row closes them.
    while (x < rx) {
        ++x;
        sink.ran({x, y}, ELLIPSE_CLOSING_RUN);
        plotFourWays(sink, xc, yc, x, y);
    }
}
