// The properties every segment the rasteriser draws must have, as checks that name the first
// one a segment breaks: shared by the fixed sweep and the random run over the X11 range, and
// the sweep itself, which the picture model is also checked over.
#pragma once

#include "gl_double.h"
#include "raster/line.h"

#include <ostream>
#include <string>
#include <vector>

struct Segment {
    int x1, y1, x2, y2;
};

std::string describe(const Segment &s);

// Every end point within 12 units of a few starts (all octants, ties, both axis runs,
// coincident ends), and long segments across the X11 coordinate range.
std::vector<Segment> segmentSweep();
inline void PrintTo(const Segment &s, std::ostream *os) { *os << describe(s); }

// The points drawLine sends for the segment, recorded through the GL double.
std::vector<Vertex> drawn(const Segment &s, PointPlacement placement);

// The first property the plain points of s break, or "" when they have them all.
std::string plainFault(const Segment &s, const std::vector<Vertex> &points);

// The first place where the dashed points are not the plain ones moved by 50 i along x, or "".
std::string dashedFault(const Segment &s, const std::vector<Vertex> &plain,
                        const std::vector<Vertex> &spread);
