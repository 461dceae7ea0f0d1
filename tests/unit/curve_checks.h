// Checks of the curve rasterisers' output: the drawing order and each step's midpoint
// decision walked with exact 128-bit arithmetic of the tests' own, and the shape of the point set
// (each point once, symmetric, closed and 8-connected). Each check names the first fault a
// curve shows; shared by the tables, the sweeps and the random run over the X11 range.
#pragma once

#include "gl_double.h"

#include <ostream>
#include <string>
#include <vector>

enum CurveKind { CIRCLE, ELLIPSE };

// A circle about (xc, yc) through (xr, yr), or an ellipse about it with its radii to (xr, yr).
struct Curve {
    CurveKind kind;
    int xc, yc, xr, yr;
};

std::string describe(const Curve &c);
inline void PrintTo(const Curve &c, std::ostream *os) { *os << describe(c); }

// The points drawCircle or drawEllipse sends for c, recorded through the GL double; a point
// that is not its own batch with its own flush, or any other GL call, fails the test.
std::vector<Vertex> drawn(const Curve &c);

// The circle's radius by its own exact test: the r with (2r - 1)^2 < 4 d^2 < (2r + 1)^2.
int nearestRadius(const Curve &c);

// The first place where the points leave the order and the midpoint decisions the curve
// must follow, or "".
std::string orderFault(const Curve &c, const std::vector<Vertex> &points);

// The first shape property the point set breaks (a point twice, a reflection missing, a gap,
// an open end), or "".
std::string shapeFault(const Curve &c, const std::vector<Vertex> &points);

// The points at offsets x >= 0, y >= 0 from the centre, as those offsets in drawing order;
// for a circle only the octant where also x <= y.
std::vector<Vertex> firstPart(const Curve &c, const std::vector<Vertex> &points);
