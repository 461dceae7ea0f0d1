// The geometry of each decision: the midpoint between the candidates, where the ideal line
// or curve passes, and f there, exactly, from the positions the trace names.

#include "steps/number_text.h"
#include "steps/step_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

static int64_t sign(int64_t v) { return (v > 0) - (v < 0); }

static void lineGeometry(const TraceSetup &setup, const TraceStep &step, StepGeometry &g) {
    const bool xMajor = setup.path == PATH_X_MAJOR;
    auto major = [&](Point p) { return int64_t(xMajor ? p.x : p.y); };
    auto minor = [&](Point p) { return int64_t(xMajor ? p.y : p.x); };
    const int64_t dMajor = setup.dMajor, dMinor = setup.dMinor;
    const int64_t towards = sign(minor(setup.to) - minor(setup.from));
    // The ideal line, from `from` towards `to`, i major steps on.
    const int64_t i = std::llabs(major(step.at) - major(setup.from));
    g.lineAt = {minor(setup.from) * dMajor + towards * i * dMinor, dMajor};
    const Int128 midMinor2 = minor(step.straight) + minor(step.diagonal);
    g.offset = {towards * (2 * g.lineAt.num - midMinor2 * dMajor), 2 * dMajor};
}

static void curveGeometry(const TraceSetup &setup, const TraceStep &step, StepGeometry &g) {
    const Int128 x2 = g.midX.num, y2 = g.midY.num; // twice the midpoint's coordinates
    if (setup.path == PATH_CIRCLE) {
        const Int128 r = setup.radius;
        g.terms[0] = {x2 * x2, 4};
        g.terms[1] = {y2 * y2, 4};
        g.terms[2] = {-4 * r * r, 4};
        const int64_t x = int64_t(x2 / 2); // a circle's midpoint is at a whole x
        g.circleY2 = int64_t(r * r) - x * x;
        g.circleY = std::sqrt(double(g.circleY2));
    } else {
        const Int128 a2 = Int128(setup.rx) * setup.rx, b2 = Int128(setup.ry) * setup.ry;
        g.terms[0] = {b2 * x2 * x2, 4};
        g.terms[1] = {a2 * y2 * y2, 4};
        g.terms[2] = {-4 * a2 * b2, 4};
        g.slopeTested = step.region == ELLIPSE_REGION_1;
        g.slopeX = 2 * int64_t(b2) * step.at.x;
        g.slopeY = 2 * int64_t(a2) * step.at.y;
        // y = ry·√(1 − x²/rx²) at x = x2/2 in region 1, x = rx·√(1 − y²/ry²) at y = y2/2 in
        // region 2: a region takes no step where the radius divided by is 0.
        const bool region1 = step.straight.x == step.diagonal.x;
        const Int128 along = region1 ? x2 : y2, across = region1 ? a2 : b2;
        const double radicand = double(4 * across - along * along);
        g.ellipseAt = double(region1 ? setup.ry : setup.rx) * std::sqrt(std::max(0.0, radicand)) /
                      (2.0 * double(region1 ? setup.rx : setup.ry));
    }
    g.f = {g.terms[0].num + g.terms[1].num + g.terms[2].num, 4};
}

// The circle's y, √(r² − x²), in hundredths, rounded exactly: the root of 10⁴ (r² − x²)
// nearest to it, found as the curves find their radius.
static int64_t circleYHundredths(int64_t y2) { return nearestRoot(10000 * y2); }

char *putCircleY(char *at, int64_t y2, const char *minus) {
    const int64_t hundredths = circleYHundredths(y2), whole = hundredths / 100;
    if (whole * whole == y2) {
        return putInteger(at, whole, minus);
    }
    return putDecimal(at, {hundredths, 100}, 2, minus);
}

StepGeometry geometryOf(const TraceSetup &setup, const TraceStep &step) {
    StepGeometry g = {};
    g.decided = isDecided(step);
    if (!g.decided) {
        return g;
    }
    g.p = {step.value4, 4};
    g.midX = {int64_t(step.straight.x) + step.diagonal.x, 2};
    g.midY = {int64_t(step.straight.y) + step.diagonal.y, 2};
    if (isLine(setup)) {
        lineGeometry(setup, step, g);
    } else {
        curveGeometry(setup, step, g);
    }
    return g;
}

static std::string lineGeometryText(const TraceSetup &setup, const TraceStep &step,
                                    const StepGeometry &g) {
    const bool xMajor = setup.path == PATH_X_MAJOR;
    const char *majorName = xMajor ? "x" : "y", *minorName = xMajor ? "y" : "x";
    const Fraction midMinor = xMajor ? g.midY : g.midX;
    // Where the offset is measured towards: the diagonal candidate where the line passes the
    // midpoint, the straight one where it falls short.
    const auto candidate = [&](const char *which, Point p) {
        return std::string(", towards the ") + which + " candidate at " + minorName + " = " +
               number(xMajor ? p.y : p.x);
    };
    std::string passes;
    if (g.offset.num > 0) {
        passes = decimalOrFraction(g.offset) + " beyond it" + candidate("diagonal", step.diagonal);
    } else if (g.offset.num < 0) {
        passes = decimalOrFraction({-g.offset.num, g.offset.den}) + " short of it" +
                 candidate("straight", step.straight);
    } else {
        passes = "through it exactly, a tie";
    }
    return std::string("At ") + majorName + " = " + number(xMajor ? step.at.x : step.at.y) +
           " the line is at " + minorName + " = " + fractionAndDecimal(g.lineAt) +
           "; the midpoint is at " + decimalOrFraction(midMinor) + "; the line passes " + passes +
           "; p = 2 \u00b7 " + number(setup.dMajor) + " \u00b7 " + factorText(g.offset) + " = " +
           quarterText(step.value4, MINUS) + (step.value4 < 0 ? " < 0" : " \u2265 0");
}

// Where the ideal ellipse crosses the line through the candidates, "y ≈ 4.47" or "x = 6":
// exact where the root is whole, else to two places; empty where the ellipse does not reach
// that line.
static std::string ellipseCrossing(const TraceSetup &setup, const TraceStep &step,
                                   const StepGeometry &g) {
    const bool region1 = step.straight.x == step.diagonal.x;
    const Int128 along = region1 ? g.midX.num : g.midY.num; // twice the midpoint's coordinate
    const Int128 radius = region1 ? setup.rx : setup.ry, other = region1 ? setup.ry : setup.rx;
    // The crossing is other·√radicand / (2·radius).
    const Int128 radicand = 4 * radius * radius - along * along;
    if (radicand < 0 || radius == 0) {
        return "";
    }
    const std::string name = region1 ? "y" : "x";
    const int64_t root = nearestRoot(int64_t(radicand));
    if (Int128(root) * root == radicand) {
        return name + " = " + decimalOrFraction({other * root, int64_t(2 * radius)});
    }
    const int64_t hundredths = std::llround(g.ellipseAt * 100);
    return name + " \u2248 " + decimalText({hundredths, 100}, 2);
}

static std::string curveGeometryText(const TraceSetup &setup, const TraceStep &step,
                                     const StepGeometry &g) {
    const bool circle = setup.path == PATH_CIRCLE;
    std::string text = "The midpoint (" + decimalOrFraction(g.midX) + ", " +
                       decimalOrFraction(g.midY) + "): f = " +
                       (circle ? "x\u00b2 + y\u00b2 \u2212 r\u00b2"
                               : "ry\u00b2\u00b7x\u00b2 + rx\u00b2\u00b7y\u00b2 \u2212 "
                                 "rx\u00b2\u00b7ry\u00b2") +
                       " = " + decimalOrFraction(g.terms[0]) + " + " +
                       decimalOrFraction(g.terms[1]) + " \u2212 " +
                       decimalOrFraction({-g.terms[2].num, 4}) + " = " + decimalOrFraction(g.f);
    // Neither f is ever 0 (raster/curve.cpp): the midpoint is inside or outside.
    const bool inside = g.f.num < 0;
    const char *side = inside ? relation(decisionRule(setup, step.region), true) : " > 0";
    text += std::string(side) + ", " + (inside ? "inside" : "outside") + " the " +
            (circle ? "circle" : "ellipse") + "; p = f";
    if (circle) {
        const int64_t whole = circleYHundredths(g.circleY2) / 100;
        char y[48];
        text += " \u2212 \u00bc = " + quarterText(step.value4, MINUS) + "; the circle is at y " +
                (whole * whole == g.circleY2 ? "= " : "\u2248 ") +
                std::string(y, putCircleY(y, g.circleY2, MINUS)) + " there";
        return text;
    }
    text += " = " + quarterText(step.value4, MINUS);
    const std::string crossing = ellipseCrossing(setup, step, g);
    if (!crossing.empty()) {
        text += "; the ellipse is at " + crossing + " there";
    }
    if (g.slopeTested && g.slopeX >= g.slopeY) {
        text +=
            "; at " + point(step.at) + ": 2\u00b7ry\u00b2\u00b7x = 2\u00b7" +
            number(int64_t(setup.ry) * setup.ry) + "\u00b7" + number(step.at.x) + " = " +
            number(g.slopeX) + " \u2265 2\u00b7rx\u00b2\u00b7y = 2\u00b7" +
            number(int64_t(setup.rx) * setup.rx) + "\u00b7" + number(step.at.y) + " = " +
            number(g.slopeY) + ", so region 1 ends" +
            (step.at.y > 0 ? " and region 2 takes over"
                           : ", at y = " + number(step.at.y) + ", leaving region 2 nothing to do");
    }
    return text;
}

StepGeometry stepGeometry(const TraceSetup &setup, const TraceStep &step) {
    StepGeometry g = geometryOf(setup, step);
    if (g.decided) {
        g.text =
            isLine(setup) ? lineGeometryText(setup, step, g) : curveGeometryText(setup, step, g);
    }
    return g;
}

StepMarks stepMarks(const TraceSetup &setup, const TraceStep &step) {
    // A curve's trace positions are from its centre, a line's are world positions already.
    const double ox = isCurve(setup) ? setup.from.x : 0, oy = isCurve(setup) ? setup.from.y : 0;
    const auto world = [&](Point p) { return WorldPosition{ox + p.x, oy + p.y}; };
    StepMarks marks = {};
    marks.at = world(step.at);
    const StepGeometry g = geometryOf(setup, step);
    marks.decided = g.decided;
    if (!g.decided) {
        return marks;
    }
    marks.straight = world(step.straight);
    marks.diagonal = world(step.diagonal);
    marks.midpoint = {ox + toDouble(g.midX), oy + toDouble(g.midY)};
    // The candidates differ in one coordinate: the crossing is on the line along it.
    const bool alongY = step.straight.x == step.diagonal.x;
    double across = 0;
    if (isLine(setup)) {
        across = toDouble(g.lineAt);
    } else {
        across = (setup.path == PATH_CIRCLE ? g.circleY : g.ellipseAt) + (alongY ? oy : ox);
    }
    marks.crossing =
        alongY ? WorldPosition{marks.midpoint.x, across} : WorldPosition{across, marks.midpoint.y};
    marks.offsetFrom = marks.midpoint;
    marks.offsetTo = marks.crossing;
    return marks;
}
