// What a window of the line programs must show, worked out from first principles rather than
// from the rasteriser, so that the tests comparing a real window with it can see a rasteriser
// fault.
//
// Contract
//   linePoints(x1, y1, x2, y2, placement) is the list of world points a segment consists of,
//   in drawing order:
//   - coincident end points: none;
//   - along a row or a column: the points from (x1, y1) towards (x2, y2), the end excluded;
//   - otherwise dMajor + 1 points along the axis of larger extent (y on a tie), both ends
//     included; the k-th point (k = 0 at the start) lies k steps along the major axis and
//     round(k dMinor / dMajor) steps along the minor one, halves rounded away from the start.
//   With DASHED placement the k-th point of a slanted segment (k >= 1) moves 50 (k - 1)
//   world units towards larger x; the start point, rows and columns stay put.
//
//   squareOf(point, pointSize, width, height) is the pixel rectangle a GL point of that size
//   at the world point covers in a width x height window showing the 640 x 480 world, rows
//   counted from the top, right and bottom exclusive, cut to the window; when nothing of it
//   is visible left >= right.
//
//   Nothing here uses GL, X or a test framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A position in world units: x grows to the right, y downwards.
struct WorldPoint {
    int x, y;
};

// Where the points of a slanted segment go: on the line, or spread out along x.
enum class Placement { PLAIN, DASHED };

// Extra x distance, in world units, between consecutive dashed points after the start.
const int DASH_STEP = 50;

// The world the programs' projection spans.
const int MODEL_WORLD_WIDTH = 640;
const int MODEL_WORLD_HEIGHT = 480;

// The programs' background and point colours, as 0xRRGGBB.
const uint32_t PAPER = 0xFFFFFF;
const uint32_t INK = 0x00FF00;

// A pixel rectangle: columns left .. right - 1, rows top .. bottom - 1.
struct PixelRect {
    int left, top, right, bottom;
};

// An RGB picture, row by row from the top-left pixel, 0xRRGGBB per pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The world points of the segment, in drawing order.
std::vector<WorldPoint> linePoints(int x1, int y1, int x2, int y2, Placement placement);

// The points of the midpoint circle about (xc, yc) through the rim point (xr, yr), and of the
// midpoint ellipse about (xc, yc) whose bounding box has (xe, ye) for a corner: the set a
// picture shows, in no particular order and with repeats where reflections meet.
std::vector<WorldPoint> circlePoints(int xc, int yc, int xr, int yr);
std::vector<WorldPoint> ellipsePoints(int xc, int yc, int xe, int ye);

// The midpoint ellipse's first-quadrant path for radii rx and ry, as offsets from the centre
// in walking order: from (0, ry) along x while the slope is above -1 (y drops when the
// midpoint (x + 1, y - 1/2) is not inside), then down y (x grows when the midpoint
// (x + 1/2, y - 1) is inside or on the curve), then along the axis to (rx, 0). Each
// decision is evaluated afresh and exactly for radii up to 65535.
std::vector<WorldPoint> ellipsePath(int rx, int ry);

// The pixels a point's square covers in a width x height window, cut to the window.
PixelRect squareOf(WorldPoint point, int pointSize, int width, int height);

// A picture all of one colour.
Picture blank(int width, int height, uint32_t colour = PAPER);

// Adds one point's square to a picture, cut at the window's edges.
void paintPoint(Picture &picture, WorldPoint point, int pointSize);

// A window of the given size showing the world with these points as green squares.
Picture expectedPicture(int width, int height, const std::vector<WorldPoint> &points,
                        int pointSize);

bool operator==(const Picture &a, const Picture &b);
