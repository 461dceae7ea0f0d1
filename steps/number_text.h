// How the step table writes numbers: digits, quarters, and exact values as decimals where
// they end and as fractions where they do not. Private to steps/; the common writers are
// inline, since every cell of a long table goes through them.
#pragma once

#include "steps/step_geometry.h"
#include "steps/step_table.h"

#include <cstdint>
#include <string>

// The minus sign of the sentences: U+2212, which lines up with the digits.
inline const char *const MINUS = "\u2212";

inline const char *const QUARTERS[] = {"", ".25", ".5", ".75"};

// The digits of n, counted: four at a time, then one by one.
inline int digitCount(uint64_t n) {
    int count = 1;
    for (; n >= 10000; n /= 10000) {
        count += 4;
    }
    return count + (n >= 10) + (n >= 100) + (n >= 1000);
}

// The widths of the cells putInteger and putQuarter write, with '-' for minus.
inline int integerWidth(int64_t v) {
    return (v < 0) + digitCount(v < 0 ? 0 - uint64_t(v) : uint64_t(v));
}

inline int quarterWidth(int64_t value4) {
    static const int FRACTION_WIDTHS[] = {0, 3, 2, 3}; // "", ".25", ".5", ".75"
    const uint64_t magnitude = value4 < 0 ? 0 - uint64_t(value4) : uint64_t(value4);
    return (value4 < 0) + digitCount(magnitude / 4) + FRACTION_WIDTHS[magnitude % 4];
}

// The digits of n, two at a time from a table, written from the last one back to end at
// `end`. Rows are mostly short numbers: this is much of a table's cost.
inline void putDigitsBack(char *end, uint64_t n) {
    static const char PAIRS[] =
        "00010203040506070809101112131415161718192021222324252627282930313233"
        "34353637383940414243444546474849505152535455565758596061626364656667"
        "6869707172737475767778798081828384858687888990919293949596979899";
    while (n >= 100) {
        end -= 2;
        end[0] = PAIRS[2 * (n % 100)];
        end[1] = PAIRS[2 * (n % 100) + 1];
        n /= 100;
    }
    if (n >= 10) {
        end[-2] = PAIRS[2 * n];
        end[-1] = PAIRS[2 * n + 1];
    } else {
        end[-1] = char('0' + n);
    }
}

inline char *putDigits(char *at, uint64_t n) {
    char *const end = at + digitCount(n);
    putDigitsBack(end, n);
    return end;
}

inline char *putText(char *at, const char *text) {
    while (*text) {
        *at++ = *text++;
    }
    return at;
}

inline char *putInteger(char *at, int64_t n, const char *minus) {
    if (n < 0) {
        at = putText(at, minus);
    }
    return putDigits(at, n < 0 ? 0 - uint64_t(n) : uint64_t(n));
}

// Four times a value as the value: 6, -5.75, 0.5.
inline char *putQuarter(char *at, int64_t value4, const char *minus) {
    if (value4 < 0) {
        at = putText(at, minus);
    }
    const uint64_t magnitude = value4 < 0 ? 0 - uint64_t(value4) : uint64_t(value4);
    at = putDigits(at, magnitude / 4);
    return putText(at, QUARTERS[magnitude % 4]);
}

char *putInteger(char *at, Int128 n, const char *minus);

std::string number(int64_t value, const char *minus = MINUS);

// Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "(" + a string.
std::string point(Point p, const char *minus = MINUS);

// A number and a point with '-' for minus, as the notes and the page's words around a step
// have always written them.
inline std::string plain(int64_t value) { return number(value, "-"); }
inline std::string plainPoint(Point p) { return point(p, "-"); }

// num / den to `places` decimals, rounded half away from zero (exact where the decimals end).
char *putDecimal(char *at, Fraction v, int places, const char *minus);

// A cell: 13.2, 12, -0.1, 40/3.
char *putFractionCell(char *at, Fraction v);

std::string decimalText(Fraction v, int places);

// For a value that is a fraction of what it measures: "12", "13 1/5 = 13.2", "13 1/3 ≈ 13.333".
std::string fractionAndDecimal(Fraction v);

// For a value best read as a decimal: "0.7", "12.5", "1/6 ≈ 0.167".
std::string decimalOrFraction(Fraction v);

// A factor in a product: "0.7", "(−0.1)", "1/6".
std::string factorText(Fraction v);
