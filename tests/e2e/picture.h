// The picture a window must show: white, with one green square per drawn point, placed the
// way OpenGL rasterises a non-antialiased point of the programs' point size.
#pragma once

#include "raster/line.h"
#include "x_session.h"

#include <vector>

// The world points drawLine sends for a segment, in drawing order (taken from the rasteriser
// with GL recorded, not drawn).
std::vector<Point> segmentPoints(int x1, int y1, int x2, int y2, PointPlacement placement);

// A window of the given size showing the 640 x 480 world with these points as green squares.
Picture expectedPicture(int width, int height, const std::vector<Point> &points, int pointSize);

// Adds one point's square to a picture, cut at the window's edges.
void paintPoint(Picture &picture, Point point, int pointSize);

// A picture all of one colour.
Picture blank(int width, int height, uint32_t colour = WHITE);
bool operator==(const Picture &a, const Picture &b);
