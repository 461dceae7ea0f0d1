// The DDA's cells and sentences (steps/dda_table.h).

#include "steps/dda_table.h"

#include "steps/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <version>

const char *const DDA_ARITHMETIC_IDS[3] = {"exact", "double", "single"};
const char *const DDA_ROUNDING_IDS[4] = {"half-up", "half-even", "half-away", "truncate"};

bool findDdaArithmetic(const char *id, DdaArithmetic &arithmetic) {
    for (int i = 0; i < 3; ++i) {
        if (std::strcmp(id, DDA_ARITHMETIC_IDS[i]) == 0) {
            arithmetic = DdaArithmetic(i);
            return true;
        }
    }
    return false;
}

bool findDdaRounding(const char *id, DdaRounding &rounding) {
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(id, DDA_ROUNDING_IDS[i]) == 0) {
            rounding = DdaRounding(i);
            return true;
        }
    }
    return false;
}

const char *const DDA_HEADINGS[DDA_COLUMNS] = {"k",       "x",       "y",  "x double", "y double",
                                               "x float", "y float", "px", "py"};

// The distinct primes of the last denominator seen, each with what tests a number for it
// without a division: for an odd p, n is a multiple of p exactly when n times p's inverse
// modulo 2^32 is at most (2^32 - 1) / p, and that product is then n / p. A table's rows
// share one denominator, and dividing out its few primes is much cheaper than a gcd per cell.
struct PrimeTest {
    uint32_t p, inverse, limit;
};

static int64_t primesOf = 0;
static int primeCount = 0;
static PrimeTest primes[16];

static void findPrimes(int64_t den) {
    primesOf = den;
    primeCount = 0;
    for (int64_t p = 2; p <= den; ++p) {
        if (p * p > den) {
            p = den; // what is left is prime
        }
        if (den % p == 0) {
            uint32_t inverse = uint32_t(p);
            for (int i = 0; i < 5; ++i) {
                inverse *= 2 - uint32_t(p) * inverse; // Newton's step doubles the bits right
            }
            primes[primeCount++] = {uint32_t(p), inverse, UINT32_MAX / uint32_t(p)};
            while (den % p == 0) {
                den /= p;
            }
        }
    }
}

// Whether p divides n, and if so n / p in `n`.
static bool divideOut(const PrimeTest &t, uint32_t &n) {
    if (t.p == 2) {
        const bool even = (n & 1) == 0;
        n = even ? n >> 1 : n;
        return even;
    }
    const uint32_t quotient = n * t.inverse;
    const bool divides = quotient <= t.limit;
    n = divides ? quotient : n;
    return divides;
}

static char *putExact(char *at, int64_t num, int64_t den, const char *minus) {
    if (num < 0) {
        at = putText(at, minus);
    }
    if (den != primesOf) {
        findPrimes(den);
    }
    // Over the coordinate range |num| < 2^31 and den < 2^16: 32 bits hold both.
    uint32_t n = uint32_t(num < 0 ? 0 - uint64_t(num) : uint64_t(num)), d = uint32_t(den);
    for (int i = 0; i < primeCount; ++i) {
        const PrimeTest &t = primes[i];
        for (uint32_t m = n; d % t.p == 0 && divideOut(t, m); m = n) {
            n = m;
            d /= t.p;
        }
    }
    at = putDigits(at, n);
    if (d != 1) {
        *at++ = '/';
        at = putDigits(at, d);
    }
    return at;
}

// The shortest decimal by the standard library where it has one for floating values (the
// browser's build does not): by the digits a printf of growing precision gives otherwise.
template <typename Real> static char *putShortestOf(char *at, Real v) {
    // A whole number, as every major-axis value is, needs no search for its digits.
    if (v > Real(-1e15) && v < Real(1e15) && v == Real(int64_t(v))) {
        return putInteger(at, int64_t(v), "-");
    }
#if defined(__cpp_lib_to_chars)
    return std::to_chars(at, at + DDA_CELL_SIZE, v).ptr;
#else
    const int most = sizeof(Real) == sizeof(float) ? 9 : 17;
    for (int digits = 1;; ++digits) {
        const int length = std::snprintf(at, DDA_CELL_SIZE, "%.*g", digits, double(v));
        if (digits == most ||
            (sizeof(Real) == sizeof(float) ? std::strtof(at, nullptr) == float(v)
                                           : std::strtod(at, nullptr) == double(v))) {
            return at + length;
        }
    }
#endif
}

char *putShortest(char *at, double v) { return putShortestOf(at, v); }

char *putShortest(char *at, float v) { return putShortestOf(at, v); }

char *putDdaCell(int column, const DdaStep &step, char *at) {
    switch (column) {
    case 0:
        return putInteger(at, step.k, "-");
    case 1:
        return putExact(at, step.xNum, step.steps, "-");
    case 2:
        return putExact(at, step.yNum, step.steps, "-");
    case 3:
        return putShortest(at, step.xDouble);
    case 4:
        return putShortest(at, step.yDouble);
    case 5:
        return putShortest(at, step.xSingle);
    case 6:
        return putShortest(at, step.ySingle);
    case 7:
        return putInteger(at, int64_t(step.pixel.x), "-");
    case 8:
        return putInteger(at, int64_t(step.pixel.y), "-");
    }
    return at;
}

// A value's text as a cell, copied where it is the same value's.
struct SharedCell {
    int64_t value;
    char text[24];
    size_t length;
};

static char *putShared(char *at, const SharedCell &cell) {
    std::memcpy(at, cell.text, sizeof cell.text);
    return at + cell.length;
}

char *putDdaCells(const DdaStep &step, char separator, char *at, size_t lengths[DDA_COLUMNS]) {
    // The pixel's coordinates, which whole values elsewhere in the row repeat.
    SharedCell pixel[2] = {{step.pixel.x, {}, 0}, {step.pixel.y, {}, 0}};
    for (SharedCell &cell : pixel) {
        cell.length = size_t(putInteger(cell.text, cell.value, "-") - cell.text);
    }
    const int64_t nums[2] = {step.xNum, step.yNum};
    const double doubles[2] = {step.xDouble, step.yDouble};
    const float singles[2] = {step.xSingle, step.ySingle};
    for (int i = 0; i < DDA_COLUMNS; ++i) {
        char *const begin = at;
        const int axis = (i == 1 || i == 3 || i == 5 || i == 7) ? 0 : 1;
        const SharedCell &shared = pixel[axis];
        switch (i) {
        case 1:
        case 2:
            at = nums[axis] == shared.value * step.steps
                     ? putShared(at, shared)
                     : putExact(at, nums[axis], step.steps, "-");
            break;
        case 3:
        case 4:
            at = doubles[axis] == double(shared.value) ? putShared(at, shared)
                                                       : putShortest(at, doubles[axis]);
            break;
        case 5:
        case 6:
            at = singles[axis] == float(shared.value) ? putShared(at, shared)
                                                      : putShortest(at, singles[axis]);
            break;
        case 7:
        case 8:
            at = putShared(at, shared);
            break;
        default:
            at = putInteger(at, step.k, "-");
        }
        lengths[i] = size_t(at - begin);
        *at++ = separator;
    }
    return at;
}

std::vector<std::string> ddaRow(const DdaStep &step) {
    std::vector<std::string> cells;
    for (int i = 0; i < DDA_COLUMNS; ++i) {
        char text[DDA_CELL_SIZE];
        cells.emplace_back(text, putDdaCell(i, step, text));
    }
    return cells;
}

std::string exactText(int64_t num, int64_t den, const char *minus) {
    char text[DDA_CELL_SIZE];
    return std::string(text, putExact(text, num, den, minus));
}

// The decimal places num / den needs in lowest terms, or -1 where its decimals never end.
static int placesOf(int64_t num, int64_t den) {
    int twos = 0, fives = 0;
    for (den /= std::gcd(num, den); den % 2 == 0; den /= 2) {
        ++twos;
    }
    for (; den % 5 == 0; den /= 5) {
        ++fives;
    }
    return den == 1 ? std::max(twos, fives) : -1;
}

std::string exactWords(int64_t num, int64_t den) {
    const std::string text = exactText(num, den, MINUS);
    const int places = placesOf(num, den);
    if (places == 0) {
        return text;
    }
    const Fraction v = {num, den};
    return text + (places > 0 ? " = " + decimalText(v, places) : " \u2248 " + decimalText(v, 3));
}

std::string exactShort(int64_t num, int64_t den) {
    const int places = placesOf(num, den);
    return places >= 0 ? decimalText({num, den}, places) : exactText(num, den, MINUS);
}

std::string roundingWords(DdaRounding rounding, const std::string &v, int64_t rounded) {
    const std::string r = number(rounded);
    switch (rounding) {
    case DDA_HALF_UP:
        return "\u230a" + v + " + \u00bd\u230b = " + r;
    case DDA_HALF_EVEN:
        return v + " rounded half to even is " + r;
    case DDA_HALF_AWAY:
        return v + " rounded half away from zero is " + r;
    case DDA_TRUNCATE:
        return v + " truncated is " + r;
    }
    return r;
}

// A floating value as a sentence writes it, U+2212 for minus.
template <typename Real> static std::string floatingWords(Real v) {
    char text[DDA_CELL_SIZE];
    char *const end = putShortest(text, v);
    return text[0] == '-' ? MINUS + std::string(text + 1, end) : std::string(text, end);
}

std::string ddaStepSentence(const TraceSetup &setup, const DdaStep &step, DdaArithmetic arithmetic,
                            DdaRounding rounding) {
    const bool xMajor = setup.path == PATH_X_MAJOR;
    const char *majorName = xMajor ? "x" : "y";
    const char *minorName = xMajor ? "y" : "x";
    const int64_t majorNum = xMajor ? step.xNum : step.yNum;
    const int64_t minorNum = xMajor ? step.yNum : step.xNum;
    const int minorFrom = xMajor ? setup.from.y : setup.from.x;
    const int minorTo = xMajor ? setup.to.y : setup.to.x;
    std::string text = std::string(majorName) + " = " + exactWords(majorNum, step.steps) + ", " +
                       minorName + " = ";
    // Between the end points the minor value is the start plus k increments.
    if (step.k > 0 && step.k < step.steps && minorTo != minorFrom) {
        const std::string increment = exactText(minorTo - minorFrom, step.steps, MINUS);
        text += number(minorFrom) + " + " + number(step.k) + " \u00d7 " +
                (minorTo < minorFrom ? "(" + increment + ")" : increment) + " = ";
    }
    text += exactWords(minorNum, step.steps);
    const int exactMinor = xMajor ? step.exact.y : step.exact.x;
    const int drawnMinor = xMajor ? step.pixel.y : step.pixel.x;
    if (arithmetic == DDA_EXACT) {
        return text + "; " + roundingWords(rounding, exactShort(minorNum, step.steps), exactMinor) +
               ": the pixel " + point(step.pixel) + ".";
    }
    const bool single = arithmetic == DDA_SINGLE;
    const std::string held = single ? floatingWords(xMajor ? step.ySingle : step.xSingle)
                                    : floatingWords(xMajor ? step.yDouble : step.xDouble);
    text += std::string("; the ") + (single ? "float" : "double") + " holds " + held + ": " +
            roundingWords(rounding, held, drawnMinor) + ", the pixel " + point(step.pixel);
    if (drawnMinor != exactMinor) {
        text += ", where the exact value gives " + point(step.exact);
    }
    return text + ".";
}
