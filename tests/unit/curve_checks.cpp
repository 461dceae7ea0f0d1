// The curve checks. The expected path is evaluated afresh at every step in 128-bit integers,
// straight from the midpoint function (the ellipse's by the picture model, which the
// end-to-end tests then trust for their pictures), so it shares no arithmetic with the
// rasteriser's running differences.

#include "curve_checks.h"

#include "picture_model.h"
#include "raster/curve.h"
#include "raster/wide.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

std::string describe(const Curve &c) {
    std::ostringstream out;
    out << (c.kind == CIRCLE ? "circle" : "ellipse") << " about (" << c.xc << ", " << c.yc
        << ") to (" << c.xr << ", " << c.yr << ")";
    return out.str();
}

std::vector<Vertex> drawn(const Curve &c) {
    resetCalls();
    if (c.kind == CIRCLE) {
        drawCircle(c.xc, c.yc, c.xr, c.yr);
    } else {
        drawEllipse(c.xc, c.yc, c.xr, c.yr);
    }
    std::vector<Vertex> points = pointsOf(calls);
    resetCalls();
    return points;
}

int nearestRadius(const Curve &c) {
    const Int128 dx = Int128(c.xr) - c.xc, dy = Int128(c.yr) - c.yc;
    const Int128 fourD2 = 4 * (dx * dx + dy * dy);
    // A first guess from floating point, then the exact test picks among its neighbours.
    const long guess = std::lround(std::sqrt(double(dx * dx + dy * dy)));
    for (long r = std::max(0L, guess - 2); r <= guess + 2; ++r) {
        const Int128 below = Int128(2 * r - 1) * (2 * r - 1),
                     above = Int128(2 * r + 1) * (2 * r + 1);
        if ((r == 0 || below < fourD2) && fourD2 < above) {
            return int(r);
        }
    }
    ADD_FAILURE() << "no nearest radius for " << describe(c);
    return 0;
}

namespace {

struct Offset {
    long x, y;
};

bool sameOffset(Offset a, Offset b) { return a.x == b.x && a.y == b.y; }

// Compares the drawn points from `next` on with the reflections of one path point, skipping
// a reflection that repeats an earlier one of the same point.
struct ReflectionCheck {
    const Curve &curve;
    const std::vector<Vertex> &points;
    size_t next = 0;
    std::string fault;

    bool expect(long x, long y) {
        Offset reflections[8] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}};
        int count = 4;
        if (curve.kind == CIRCLE) {
            const Offset swapped[4] = {{y, x}, {-y, x}, {y, -x}, {-y, -x}};
            std::copy(swapped, swapped + 4, reflections + 4);
            count = 8;
        }
        for (int i = 0; i < count; ++i) {
            if (std::any_of(reflections, reflections + i,
                            [&](Offset o) { return sameOffset(o, reflections[i]); })) {
                continue;
            }
            const Vertex want{double(curve.xc + reflections[i].x),
                              double(curve.yc + reflections[i].y), false};
            std::ostringstream out;
            if (next >= points.size()) {
                out << "ends after " << points.size() << " points; reflection " << i
                    << " of path point (" << x << ", " << y << ") is missing";
                fault = out.str();
                return false;
            }
            if (!(points[next] == want)) {
                out << "point " << next << " is " << testing::PrintToString(points[next])
                    << ", not " << testing::PrintToString(want) << " (reflection " << i
                    << " of path point (" << x << ", " << y << "))";
                fault = out.str();
                return false;
            }
            ++next;
        }
        return true;
    }
};

} // namespace

std::string orderFault(const Curve &c, const std::vector<Vertex> &points) {
    ReflectionCheck check{c, points, 0, ""};
    if (c.kind == CIRCLE) {
        const Int128 r = nearestRadius(c);
        // 4 ((x + 1)^2 + (y - 1/2)^2 - r^2) < 0 keeps y.
        for (long x = 0, y = long(r); x <= y; ++x) {
            if (!check.expect(x, y)) {
                return check.fault;
            }
            const Int128 m =
                4 * Int128(x + 1) * (x + 1) + Int128(2 * y - 1) * (2 * y - 1) - 4 * r * r;
            y -= m < 0 ? 0 : 1;
        }
    } else {
        // The path as the picture model walks it, each midpoint evaluated afresh.
        for (const WorldPoint &p : ellipsePath(std::abs(c.xr - c.xc), std::abs(c.yr - c.yc))) {
            if (!check.expect(p.x, p.y)) {
                return check.fault;
            }
        }
    }
    if (check.next != points.size()) {
        std::ostringstream out;
        out << points.size() - check.next << " points after the last one expected, from "
            << testing::PrintToString(points[check.next]);
        return out.str();
    }
    return "";
}

namespace {

uint64_t keyOf(long x, long y) {
    return uint64_t(uint32_t(int32_t(x))) << 32 | uint32_t(int32_t(y));
}

} // namespace

std::string shapeFault(const Curve &c, const std::vector<Vertex> &points) {
    std::vector<uint64_t> keys;
    keys.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // Integer vertices: catches points sent through the float path.
        if (points[i].isFloat) {
            return "point " + std::to_string(i) + " went to GL as a float";
        }
        keys.push_back(keyOf(long(points[i].x), long(points[i].y)));
    }
    if (keys.empty()) {
        return "nothing drawn";
    }
    std::sort(keys.begin(), keys.end());
    // Each point once: catches a reflection on an axis or the diagonal drawn twice.
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) {
        return "a point is drawn twice";
    }
    auto has = [&](long x, long y) {
        return std::binary_search(keys.begin(), keys.end(), keyOf(x, y));
    };

    const long rx = std::labs(long(c.xr) - c.xc), ry = std::labs(long(c.yr) - c.yc);
    std::vector<char> reached(keys.size(), 0);
    for (const Vertex &p : points) {
        const long dx = long(p.x) - c.xc, dy = long(p.y) - c.yc;
        // Symmetric about the centre (and its diagonals, for a circle): catches a reflection
        // left out, or one drawn with the wrong sign.
        bool symmetric = has(c.xc - dx, c.yc + dy) && has(c.xc + dx, c.yc - dy);
        if (c.kind == CIRCLE) {
            symmetric = symmetric && has(c.xc + dy, c.yc + dx);
        }
        if (!symmetric) {
            return "the reflections of " + testing::PrintToString(p) + " are not all drawn";
        }
    }
    // Closed: the curve meets both axes at its radii, which with the symmetry and the
    // connection below leaves no gap; catches a path that stops short of the rim, as the
    // classic ellipse loop does on thin ellipses.
    const long r = c.kind == CIRCLE ? nearestRadius(c) : 0;
    const long reachX = c.kind == CIRCLE ? r : rx, reachY = c.kind == CIRCLE ? r : ry;
    if (!has(c.xc + reachX, c.yc) || !has(c.xc, c.yc + reachY)) {
        return "the curve does not reach its rim on both axes";
    }
    // 8-connected: a walk over touching points reaches them all; catches gaps, and a path
    // that jumps more than one unit at a step.
    std::vector<size_t> todo = {0};
    reached[0] = 1;
    size_t count = 1;
    while (!todo.empty()) {
        const uint64_t key = keys[todo.back()];
        todo.pop_back();
        const long x = int32_t(uint32_t(key >> 32)), y = int32_t(uint32_t(key));
        for (long ny = -1; ny <= 1; ++ny) {
            for (long nx = -1; nx <= 1; ++nx) {
                const auto at = std::lower_bound(keys.begin(), keys.end(), keyOf(x + nx, y + ny));
                if (at != keys.end() && *at == keyOf(x + nx, y + ny) &&
                    !reached[at - keys.begin()]) {
                    reached[at - keys.begin()] = 1;
                    ++count;
                    todo.push_back(size_t(at - keys.begin()));
                }
            }
        }
    }
    if (count != keys.size()) {
        return std::to_string(keys.size() - count) + " points are cut off from the rest";
    }
    return "";
}

std::vector<Vertex> firstPart(const Curve &c, const std::vector<Vertex> &points) {
    std::vector<Vertex> out;
    for (const Vertex &p : points) {
        const double dx = p.x - c.xc, dy = p.y - c.yc;
        if (dx >= 0 && dy >= 0 && (c.kind == ELLIPSE || dx <= dy)) {
            out.push_back({dx, dy, p.isFloat});
        }
    }
    return out;
}
