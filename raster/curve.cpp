// The midpoint circle and ellipse: decision variables kept as four times the midpoint value,
// so every decision is an exact integer sign test, updated by differences at each step. Each
// walk is written once, over a walk (raster/walk.h): drawCircle and drawEllipse run it with
// DrawWalk, traceCircle and traceEllipse with TracingWalk.

#include "raster/curve.h"

#include "raster/line.h"
#include "raster/trace.h"
#include "raster/walk.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Wide enough for the terms of the ellipse's midpoint function: four times rx^2 ry^2 reaches
// 2^66 when both radii are 65535. __extension__ keeps -Wpedantic quiet about the type.
__extension__ typedef __int128 Wide;

// The integer nearest to the square root of n (n < 2^34): no tie is possible, since
// (r + 1/2)^2 = r^2 + r + 1/4 is never a whole number.
static int64_t nearestRoot(int64_t n) {
    // The double root is within one of the true one here; the two loops settle it exactly.
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n) {
        --r;
    }
    while ((r + 1) * (r + 1) <= n) {
        ++r;
    }
    return n > r * r + r ? r + 1 : r;
}

// The reflections of the first-octant point (x, y), 0 < x < y, none of which coincide.
template <typename Walk>
static inline void plotEightWays(Walk &walk, int xc, int yc, int x, int y) {
    walk.point(xc + x, yc + y);
    walk.point(xc - x, yc + y);
    walk.point(xc + x, yc - y);
    walk.point(xc - x, yc - y);
    walk.point(xc + y, yc + x);
    walk.point(xc - y, yc + x);
    walk.point(xc + y, yc - x);
    walk.point(xc - y, yc - x);
}

template <typename Walk> static void walkCircle(Walk &walk, int xc, int yc, int xr, int yr) {
    const int64_t dx = int64_t(xr) - xc, dy = int64_t(yr) - yc;
    const int r = static_cast<int>(nearestRoot(dx * dx + dy * dy));
    walk.setup({WALK_CIRCLE, PLAIN, {xc, yc}, {xr, yr}, 0, 0, r, 0, 0});
    if (r == 0) {
        walk.start({0, 0});
        walk.point(xc, yc);
        return;
    }

    // d = 4 ((x + 1)^2 + (y - 1/2)^2 - r^2), the midpoint test for the next y; at x = 0 it is
    // 5 - 4r. Its magnitude stays below 4 r^2 < 2^36. It is always odd, so never 0: the
    // midpoint is never on the circle and no tie needs breaking.
    int64_t d = 5 - 4 * int64_t(r);
    int x = 0, y = r;
    // Walks to the next x: the difference of d from x to x + 1 is 4 (2x + 3), and a drop of y
    // adds 4 (2 - 2y). The textbook's p is d / 4 - 1/4, so a trace is told d - 1.
    auto step = [&]() {
        const int64_t tested = d;
        const Point straight = {x + 1, y}, diagonal = {x + 1, y - 1};
        if (d < 0) {
            d += 8 * int64_t(x) + 12;
        } else {
            d += 8 * (int64_t(x) - y) + 20;
            --y;
        }
        ++x;
        walk.decided(tested - 1, d - 1, straight, diagonal, {x, y});
    };

    // x = 0: the reflections meet in pairs on the axes.
    walk.start({0, r});
    walk.point(xc, yc + r);
    walk.point(xc, yc - r);
    walk.point(xc + r, yc);
    walk.point(xc - r, yc);
    step();
    while (x < y) {
        plotEightWays(walk, xc, yc, x, y);
        step();
    }
    // On the diagonal the last four reflections repeat the first four. A step past it lands
    // on the mirror image of the point before, drawn already.
    if (x == y) {
        walk.point(xc + x, yc + y);
        walk.point(xc - x, yc + y);
        walk.point(xc + x, yc - y);
        walk.point(xc - x, yc - y);
    }
}

// The reflections of the first-quadrant point (x, y), each distinct one once.
template <typename Walk> static inline void plotFourWays(Walk &walk, int xc, int yc, int x, int y) {
    walk.point(xc + x, yc + y);
    if (x != 0) {
        walk.point(xc - x, yc + y);
    }
    if (y != 0) {
        walk.point(xc + x, yc - y);
        if (x != 0) {
            walk.point(xc - x, yc - y);
        }
    }
}

// Neither decision value below is ever 0 either: a midpoint on the ellipse would make a
// Pythagorean triple (2 ry X)^2 + (rx Y)^2 = (2 rx ry)^2 with Y odd (or the same with the axes
// swapped), whose leg over hypotenuse, Y / (2 ry), has an even denominator in lowest terms,
// where every triple's is odd. So no tie needs breaking.
template <typename Walk> static void walkEllipse(Walk &walk, int xc, int yc, int xe, int ye) {
    const int rx = std::abs(xe - xc), ry = std::abs(ye - yc);
    const int64_t a2 = int64_t(rx) * rx, b2 = int64_t(ry) * ry; // each below 2^32
    walk.setup({WALK_ELLIPSE, PLAIN, {xc, yc}, {xe, ye}, 0, 0, 0, rx, ry});
    int x = 0, y = ry;
    walk.start({x, y});
    plotFourWays(walk, xc, yc, x, y);

    // Where the slope passes -1: ry^2 x against rx^2 y, both below 2^48, kept as running
    // products.
    int64_t bx = 0, ay = a2 * y;
    // d = 4 f(x + 1, y - 1/2) = 4 b2 (x + 1)^2 + a2 (2y - 1)^2 - 4 a2 b2; at (0, ry) the
    // a2 (2 ry)^2 term cancels the last one, leaving 4 b2 + a2 (1 - 4 ry). Its terms pass
    // 2^63, but d itself is f at a point within a unit of the curve, so |d| stays within
    // 4 (|df/dx| + |df/dy|) < 2^53 and carrying it by differences never needs more.
    int64_t d = 4 * b2 + a2 * (1 - 4 * int64_t(ry));
    int64_t alongX = 12 * b2;                  // 4 b2 (2x + 3): what a step along x adds
    int64_t downY = 8 * a2 * (int64_t(y) - 1); // 8 a2 (y - 1): what a drop of y takes away
    while (bx < ay) {
        const int64_t tested = d;
        const Point straight = {x + 1, y}, diagonal = {x + 1, y - 1};
        if (d >= 0) {
            d -= downY;
            downY -= 8 * a2;
            ay -= a2;
            --y;
        }
        d += alongX;
        alongX += 8 * b2;
        bx += b2;
        ++x;
        walk.decided(tested, d, straight, diagonal, {x, y}, 1);
        plotFourWays(walk, xc, yc, x, y);
    }

    // e = 4 f(x + 1/2, y - 1) = b2 (2x + 1)^2 + 4 a2 (y - 1)^2 - 4 a2 b2, evaluated afresh
    // in the wide type (its terms reach 2^66); the sum is again near the curve, below 2^53,
    // and is carried by differences like d.
    const int64_t twoX1 = 2 * int64_t(x) + 1, y1 = int64_t(y) - 1;
    int64_t e =
        static_cast<int64_t>(Wide(b2) * twoX1 * twoX1 + 4 * Wide(a2) * y1 * y1 - 4 * Wide(a2) * b2);
    int64_t acrossX = 8 * b2 * (int64_t(x) + 1); // b2 (8x + 8): what a step along x adds
    int64_t upY = 4 * a2 * (2 * int64_t(y) - 3); // 4 a2 (2y - 3): what a drop of y takes away
    while (y > 0) {
        const int64_t tested = e;
        const Point straight = {x, y - 1}, diagonal = {x + 1, y - 1};
        if (e <= 0) {
            e += acrossX;
            acrossX += 8 * b2;
            ++x;
        }
        e -= upY;
        upY -= 8 * a2;
        --y;
        walk.decided(tested, e, straight, diagonal, {x, y}, 2);
        plotFourWays(walk, xc, yc, x, y);
    }

    // The classic loop can stop short of (rx, 0) on thin ellipses; the rest of the row
    // closes them.
    while (x < rx) {
        ++x;
        walk.run({x, y}, 3);
        plotFourWays(walk, xc, yc, x, y);
    }
}

void drawCircle(int xc, int yc, int xr, int yr) {
    DrawWalk walk;
    walkCircle(walk, xc, yc, xr, yr);
}

void drawEllipse(int xc, int yc, int xe, int ye) {
    DrawWalk walk;
    walkEllipse(walk, xc, yc, xe, ye);
}

void traceCircle(int xc, int yc, int xr, int yr, const TraceSink &sink) {
    TracingWalk walk{sink};
    walkCircle(walk, xc, yc, xr, yr);
    walk.finish();
}

void traceEllipse(int xc, int yc, int xe, int ye, const TraceSink &sink) {
    TracingWalk walk{sink};
    walkEllipse(walk, xc, yc, xe, ye);
    walk.finish();
}
