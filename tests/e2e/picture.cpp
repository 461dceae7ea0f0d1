// Expected pictures and the segments they show.

#include "picture.h"

#include "gl_double.h"

#include <cmath>

std::vector<Point> segmentPoints(int x1, int y1, int x2, int y2, PointPlacement placement) {
    resetCalls();
    drawLine(x1, y1, x2, y2, placement);
    std::vector<Point> points;
    for (const Vertex &v : pointsOf(calls)) {
        points.push_back({int(v.x), int(v.y)});
    }
    resetCalls();
    return points;
}

Picture blank(int width, int height, uint32_t colour) {
    Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(size_t(width) * height, colour);
    return p;
}

bool operator==(const Picture &a, const Picture &b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

void paintPoint(Picture &picture, Point point, int pointSize) {
    // Mesa's llvmpipe keeps a wide point whose vertex lies just outside the world and cuts its
    // square at the window's edge (measured: a 4-pixel point at world y = -1 shows its last
    // row), so nothing is dropped here; the square is only cut to the window.
    // The square is centred on the vertex's window position and covers the pixels whose
    // centres fall inside it. With the world scaled into a 600 x 300 window, centres land on
    // square edges (world x = 8 mod 16, y = 4 mod 8); Mesa then keeps the pixel on the right
    // and top edges in GL's y-up window space and drops the one on the left and bottom edges
    // (measured over all 16 x 8 fractional positions). Rows here count from the top.
    const double cx = point.x * double(picture.width) / 640.0;
    const double cy = point.y * double(picture.height) / 480.0;
    const double half = pointSize / 2.0;
    const int left = int(std::floor(cx - half - 0.5)) + 1;
    const int right = int(std::floor(cx + half - 0.5)) + 1; // exclusive
    const int top = int(std::ceil(cy - half - 0.5));
    const int bottom = int(std::ceil(cy + half - 0.5)); // exclusive
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
            picture.pixels[size_t(y) * picture.width + x] = GREEN;
        }
    }
}

Picture expectedPicture(int width, int height, const std::vector<Point> &points, int pointSize) {
    Picture p = blank(width, height);
    for (const Point &point : points) {
        paintPoint(p, point, pointSize);
    }
    return p;
}
