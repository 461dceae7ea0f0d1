// The no-op GL's one extra: it can hand back the vertices it is given, so a floor can make
// the very calls a rasteriser made, for the same points.
#pragma once

#include "raster/line.h"

#include <vector>

// While not null, glVertex2i also appends each vertex here.
extern std::vector<Point> *capturedVertices;
