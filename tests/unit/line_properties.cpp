// Checks of the rasteriser's properties; each says in one line what fault it catches.

#include "line_properties.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

std::string describe(const Segment &s) {
    std::ostringstream out;
    out << "(" << s.x1 << ", " << s.y1 << ") -> (" << s.x2 << ", " << s.y2 << ")";
    return out.str();
}

std::vector<Vertex> drawn(const Segment &s, PointPlacement placement) {
    resetCalls();
    drawLine(s.x1, s.y1, s.x2, s.y2, placement);
    std::vector<Vertex> points = pointsOf(calls);
    resetCalls();
    return points;
}

std::string plainFault(const Segment &s, const std::vector<Vertex> &points) {
    const int64_t ex = int64_t(s.x2) - s.x1, ey = int64_t(s.y2) - s.y1;
    const int64_t dx = std::llabs(ex), dy = std::llabs(ey);
    const bool run = dx == 0 || dy == 0;
    const bool xMajor = dx > dy || dy == 0;
    const int64_t dMajor = std::max(dx, dy);
    std::ostringstream fault;

    // Count: catches a loop bound off by one, or runs that draw their end point.
    const size_t count = size_t(run ? dMajor : dMajor + 1);
    if (points.size() != count) {
        fault << points.size() << " points, not " << count;
        return fault.str();
    }
    if (points.empty()) {
        return "";
    }
    // First point: catches a start skipped, or drawn after the first step.
    if (!(points.front() == Vertex{double(s.x1), double(s.y1), false})) {
        return "the first point is " + testing::PrintToString(points.front());
    }
    // Last point: runs stop one short of the end point, the general loop meets it exactly.
    const int sx = ex > 0 ? 1 : -1, sy = ey > 0 ? 1 : -1;
    const Vertex last =
        run ? Vertex{double(dx ? s.x2 - sx : s.x2), double(dy ? s.y2 - sy : s.y2), false}
            : Vertex{double(s.x2), double(s.y2), false};
    if (!(points.back() == last)) {
        return "the last point is " + testing::PrintToString(points.back()) + ", not " +
               testing::PrintToString(last);
    }

    std::vector<uint64_t> keys;
    keys.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Vertex &p = points[i];
        // Integer vertices: catches plain points sent through the float path.
        if (p.isFloat) {
            fault << "point " << i << " went to GL as a float";
            return fault.str();
        }
        // Within half a unit of the ideal line, measured along the minor axis: catches a
        // wrong decision update or a decision variable that wrapped around.
        const int64_t px = int64_t(p.x) - s.x1, py = int64_t(p.y) - s.y1;
        const int64_t twiceError = 2 * std::llabs(xMajor ? py * ex - px * ey : px * ey - py * ex);
        if (twiceError > dMajor) {
            fault << "point " << i << " " << testing::PrintToString(p) << " strays from the line";
            return fault.str();
        }
        if (i > 0) {
            const Vertex &q = points[i - 1];
            const double major = xMajor ? p.x - q.x : p.y - q.y;
            const double minor = xMajor ? p.y - q.y : p.x - q.x;
            // One unit along the stepping axis, towards the end point, at most one across:
            // catches gaps, jumps, a wrong stepping axis and a step the wrong way.
            if (major != (xMajor ? sx : sy) || std::abs(minor) > 1) {
                fault << "point " << i << " " << testing::PrintToString(p) << " does not follow "
                      << testing::PrintToString(q);
                return fault.str();
            }
        }
        keys.push_back(uint64_t(uint32_t(int(p.x))) << 32 | uint32_t(int(p.y)));
    }
    // No point twice: catches the start point drawn again by the loop.
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) {
        return "a point is drawn twice";
    }
    return "";
}

std::string dashedFault(const Segment &s, const std::vector<Vertex> &plain,
                        const std::vector<Vertex> &spread) {
    std::ostringstream fault;
    // Same count: catches a placement that changes the loop itself.
    if (spread.size() != plain.size()) {
        fault << spread.size() << " dashed points, " << plain.size() << " plain ones";
        return fault.str();
    }
    const int64_t dx = std::llabs(int64_t(s.x2) - s.x1), dy = std::llabs(int64_t(s.y2) - s.y1);
    const bool run = dx == 0 || dy == 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        Vertex expected = plain[i];
        // The start point and the runs stay put; loop point i - 1 (point i) moves by
        // 50 (i - 1), with a float x when x-major. Exact equality also catches a float x
        // rounded away from the whole number it must be.
        if (!run && i > 0) {
            expected.x += DASH_SPACING * double(i - 1);
            expected.isFloat = dx > dy;
        }
        if (!(spread[i] == expected)) {
            fault << "dashed point " << i << " is " << testing::PrintToString(spread[i]) << ", not "
                  << testing::PrintToString(expected);
            return fault.str();
        }
    }
    return "";
}

std::vector<Segment> segmentSweep() {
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
        {LO, LO, HI, HI},    {HI, HI, LO, LO},   {LO, HI, HI, LO},
        {LO, 0, HI, 1},      {0, LO, 1, HI},     {HI, LO, LO, 77},
        {LO, LO, HI, LO},    {LO, HI, LO, LO},   {-30000, 5, 31234, -29999},
        {20, 240, 620, 250}, {550, 280, 20, 10}, {12345, -32768, -32768, 32767},
    };
    out.insert(out.end(), std::begin(longOnes), std::end(longOnes));
    return out;
}
