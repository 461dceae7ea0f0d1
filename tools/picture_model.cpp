// The picture model: segment points in closed form, and the squares GL makes of them.

#include "picture_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The minor-axis offset of the k-th point: round(k dMinor / dMajor), a half rounded up, as
// floor((2 k dMinor + dMajor) / (2 dMajor)). In 64 bits, since k dMinor reaches 2^32 over
// the X11 coordinate range.
static int64_t minorOffset(int64_t k, int64_t dMinor, int64_t dMajor) {
    return (2 * k * dMinor + dMajor) / (2 * dMajor);
}

std::vector<WorldPoint> linePoints(int x1, int y1, int x2, int y2, Placement placement) {
    const int64_t dx = std::llabs(int64_t(x2) - x1), dy = std::llabs(int64_t(y2) - y1);
    const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    std::vector<WorldPoint> points;
    if (dx == 0 || dy == 0) {
        // A row or a column (or nothing): every point up to the end, the end left out.
        for (int64_t k = 0; k < dx + dy; ++k) {
            points.push_back({int(x1 + (dx ? sx * k : 0)), int(y1 + (dy ? sy * k : 0))});
        }
        return points;
    }
    const bool xMajor = dx > dy;
    const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    for (int64_t k = 0; k <= dMajor; ++k) {
        const int64_t minor = minorOffset(k, dMinor, dMajor);
        int64_t x = x1 + sx * (xMajor ? k : minor);
        const int64_t y = y1 + sy * (xMajor ? minor : k);
        if (placement == Placement::DASHED && k > 0) {
            x += DASH_STEP * (k - 1);
        }
        points.push_back({int(x), int(y)});
    }
    return points;
}

PixelRect squareOf(WorldPoint point, int pointSize, int width, int height) {
    // Mesa's llvmpipe keeps a wide point whose vertex lies just outside the world and cuts its
    // square at the window's edge (measured: a 4-pixel point at world y = -1 shows its last
    // row), so nothing is dropped here; the square is only cut to the window.
    // The square is centred on the vertex's window position and covers the pixels whose
    // centres fall inside it. With the world scaled into a 600 x 300 window, centres land on
    // square edges (world x = 8 mod 16, y = 4 mod 8); Mesa then keeps the pixel on the right
    // and top edges in GL's y-up window space and drops the one on the left and bottom edges
    // (measured over all 16 x 8 fractional positions). Rows here count from the top.
    const double cx = point.x * double(width) / MODEL_WORLD_WIDTH;
    const double cy = point.y * double(height) / MODEL_WORLD_HEIGHT;
    const double half = pointSize / 2.0;
    PixelRect r;
    r.left = std::max(int(std::floor(cx - half - 0.5)) + 1, 0);
    r.right = std::min(int(std::floor(cx + half - 0.5)) + 1, width);
    r.top = std::max(int(std::ceil(cy - half - 0.5)), 0);
    r.bottom = std::min(int(std::ceil(cy + half - 0.5)), height);
    if (r.left >= r.right || r.top >= r.bottom) {
        // Empty in either direction: say so the one way callers check.
        r.right = r.left;
        r.bottom = r.top;
    }
    return r;
}

// The four reflections of (x, y) about the centre.
static void addFour(std::vector<WorldPoint> &points, int xc, int yc, long x, long y) {
    points.push_back({int(xc + x), int(yc + y)});
    points.push_back({int(xc - x), int(yc + y)});
    points.push_back({int(xc + x), int(yc - y)});
    points.push_back({int(xc - x), int(yc - y)});
}

// The circle through (xr, yr), by brute force: its radius is the smallest r with
// d^2 < (r + 1/2)^2, and in each column x of the first octant the midpoint rule keeps the
// highest y whose midpoint (x, y - 1/2) lies inside, 4x^2 + (2y - 1)^2 < 4r^2. The octant
// ends at the first column where that y falls below x. Halves are kept exact by doubling.
std::vector<WorldPoint> circlePoints(int xc, int yc, int xr, int yr) {
    const long d2 = long(xr - xc) * (xr - xc) + long(yr - yc) * (yr - yc);
    long r = 0;
    while (4 * d2 >= (2 * r + 1) * (2 * r + 1)) {
        ++r;
    }
    std::vector<WorldPoint> points;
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

// 128-bit, so the ellipse's terms stay exact however large its radii: rx^2 ry^2 passes 2^63.
__extension__ typedef __int128 Int128;

std::vector<WorldPoint> ellipsePath(int rx, int ry) {
    // The ellipse function at doubled coordinates, 4 f(X/2, Y/2) = ry^2 X^2 + rx^2 Y^2 -
    // 4 rx^2 ry^2, so the midpoints' halves stay whole.
    const Int128 a2 = Int128(rx) * rx, b2 = Int128(ry) * ry;
    const auto f4 = [&](long X, long Y) { return b2 * X * X + a2 * Y * Y - 4 * a2 * b2; };
    std::vector<WorldPoint> path;
    long x = 0, y = ry;
    path.push_back({int(x), int(y)});
    // Along x while the slope is above -1: y drops when the midpoint (x + 1, y - 1/2) is not
    // inside.
    while (b2 * x < a2 * y) {
        y -= f4(2 * x + 2, 2 * y - 1) < 0 ? 0 : 1;
        ++x;
        path.push_back({int(x), int(y)});
    }
    // Then down y: x grows when the midpoint (x + 1/2, y - 1) is inside or on the curve.
    while (y > 0) {
        x += f4(2 * x + 1, 2 * y - 2) <= 0 ? 1 : 0;
        --y;
        path.push_back({int(x), int(y)});
    }
    // Then the run along the axis that closes a thin ellipse.
    while (x < rx) {
        ++x;
        path.push_back({int(x), int(y)});
    }
    return path;
}

std::vector<WorldPoint> ellipsePoints(int xc, int yc, int xe, int ye) {
    std::vector<WorldPoint> points;
    for (const WorldPoint &p : ellipsePath(std::abs(xe - xc), std::abs(ye - yc))) {
        addFour(points, xc, yc, p.x, p.y);
    }
    return points;
}

Picture blank(int width, int height, uint32_t colour) {
    Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(size_t(width) * height, colour);
    return p;
}

void paintPoint(Picture &picture, WorldPoint point, int pointSize) {
    const PixelRect r = squareOf(point, pointSize, picture.width, picture.height);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            picture.pixels[size_t(y) * picture.width + x] = INK;
        }
    }
}

Picture expectedPicture(int width, int height, const std::vector<WorldPoint> &points,
                        int pointSize) {
    Picture p = blank(width, height);
    for (const WorldPoint &point : points) {
        paintPoint(p, point, pointSize);
    }
    return p;
}

bool operator==(const Picture &a, const Picture &b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}
