// The DDA's loop and its roundings (raster/dda.h).

#include "raster/dda.h"

#include "raster/dda_loop.h"
#include "raster/sink.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// floor(num / den) for den > 0; C++'s division truncates towards zero.
static int64_t floorDivide(int64_t num, int64_t den) {
    const int64_t q = num / den;
    return q * den > num ? q - 1 : q;
}

int64_t roundExact(DdaRounding rounding, int64_t num, int64_t den) {
    const int64_t below = floorDivide(num, den);
    const int64_t twiceRest = 2 * (num - below * den); // in [0, 2 den)
    switch (rounding) {
    case DDA_HALF_UP:
        return twiceRest >= den ? below + 1 : below;
    case DDA_HALF_EVEN:
        if (twiceRest == den) {
            return below % 2 == 0 ? below : below + 1;
        }
        return twiceRest > den ? below + 1 : below;
    case DDA_HALF_AWAY:
        if (twiceRest == den) {
            return num < 0 ? below : below + 1;
        }
        return twiceRest > den ? below + 1 : below;
    case DDA_TRUNCATE:
        return num / den;
    }
    return below;
}

// The same roundings in a floating type, each as a program written in that type does it.
template <typename Real> static Real roundIn(DdaRounding rounding, Real v) {
    switch (rounding) {
    case DDA_HALF_UP:
        return std::floor(v + Real(0.5));
    case DDA_HALF_EVEN: {
        // v - floor(v) is exact in the value's own type.
        const Real below = std::floor(v), rest = v - below;
        if (rest == Real(0.5)) {
            return std::fmod(below, Real(2)) == 0 ? below : below + 1;
        }
        return rest > Real(0.5) ? below + 1 : below;
    }
    case DDA_HALF_AWAY:
        return std::round(v);
    case DDA_TRUNCATE:
        return std::trunc(v);
    }
    return v;
}

double roundDouble(DdaRounding rounding, double v) { return roundIn(rounding, v); }

float roundSingle(DdaRounding rounding, float v) { return roundIn(rounding, v); }

// The loop as the textbook writes it, carried three ways at once: the exact numerators over
// steps, a double and a float. The chosen arithmetic's pixel is the one drawn.
void ddaLine(LoopSink sink, const DdaSink *watch, int x1, int y1, int x2, int y2,
             DdaArithmetic arithmetic, DdaRounding rounding) {
    const int dx = x2 - x1, dy = y2 - y1;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const bool xMajor = std::abs(dx) > std::abs(dy); // a tie steps along y, as drawLine
    sink.setUp({.path = steps == 0 ? PATH_NOTHING
                        : xMajor   ? PATH_X_MAJOR
                                   : PATH_Y_MAJOR,
                .placement = PLAIN,
                .from = {x1, y1},
                .to = {x2, y2},
                .dMajor = steps,
                .dMinor = xMajor ? std::abs(dy) : std::abs(dx)});
    if (steps == 0) {
        return;
    }
    const double xIncDouble = double(dx) / steps, yIncDouble = double(dy) / steps;
    const float xIncSingle = float(dx) / float(steps), yIncSingle = float(dy) / float(steps);
    int64_t xNum = int64_t(x1) * steps, yNum = int64_t(y1) * steps;
    double xDouble = x1, yDouble = y1;
    float xSingle = float(x1), ySingle = float(y1);
    for (int k = 0; k <= steps; ++k) {
        const Point exact = {int(roundExact(rounding, xNum, steps)),
                             int(roundExact(rounding, yNum, steps))};
        const Point fromDouble = {int(roundDouble(rounding, xDouble)),
                                  int(roundDouble(rounding, yDouble))};
        const Point fromSingle = {int(roundSingle(rounding, xSingle)),
                                  int(roundSingle(rounding, ySingle))};
        const Point pixel = arithmetic == DDA_EXACT    ? exact
                            : arithmetic == DDA_DOUBLE ? fromDouble
                                                       : fromSingle;
        if (watch) {
            watch->onStep(watch->context, {k, steps, xNum, yNum, xDouble, yDouble, xSingle, ySingle,
                                           exact, fromDouble, fromSingle, pixel});
        }
        if (k == 0) {
            sink.started(pixel);
        } else {
            sink.ran(pixel);
        }
        sink.point(pixel.x, pixel.y);
        xNum += dx;
        yNum += dy;
        xDouble += xIncDouble;
        yDouble += yIncDouble;
        xSingle += xIncSingle;
        ySingle += yIncSingle;
    }
}
