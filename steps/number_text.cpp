// How the step table writes numbers: the rarer writers, and exact values.

#include "steps/number_text.h"

#include <algorithm>

// Turns integers, quarters and fractions into digits, either at a caller's character pointer or as
// a string. The put functions return the position after the last character and add no terminating
// zero, so the string functions build their result from a local buffer and that end pointer. The
// writers that choose between a decimal and a fraction reduce the value first, since the test for
// an ending decimal holds just for lowest terms. Denominators are taken as positive: the sign is
// read from the numerator.
__extension__ typedef unsigned __int128 WideUnsigned;

// Values past 64 bits (an ellipse's terms) take the 128-bit division for their high digits.
static char *putMagnitude(char *at, WideUnsigned n) {
    if (n <= UINT64_MAX) {
        return putDigits(at, uint64_t(n));
    }
    const uint64_t TEN_TO_19 = 10000000000000000000u;
    at = putMagnitude(at, n / TEN_TO_19);
    char low[20];
    char *end = putDigits(low, uint64_t(n % TEN_TO_19));
    // The low part must fill 19 places or its leading zeros are lost: 20000000000000000005 splits
    // into 2 and 5, and needs 18 zeros between them.
    at = std::fill_n(at, 19 - (end - low), '0');
    return std::copy(low, end, at);
}

// Negates after the cast to unsigned, so the most negative value does not overflow.
static WideUnsigned magnitudeOf(Int128 n) { return n < 0 ? 0 - WideUnsigned(n) : WideUnsigned(n); }

char *putInteger(char *at, Int128 n, const char *minus) {
    if (n < 0) {
        at = putText(at, minus);
    }
    return putMagnitude(at, magnitudeOf(n));
}

std::string integerText(Int128 value, const char *minus) {
    char text[48];
    return std::string(text, putInteger(text, value, minus));
}

std::string quarterText(int64_t value4, const char *minus) {
    char text[48];
    return std::string(text, putQuarter(text, value4, minus));
}

std::string number(int64_t value, const char *minus) {
    char text[48];
    return std::string(text, putInteger(text, value, minus));
}

std::string point(Point p, const char *minus) {
    std::string text = "(";
    text += number(p.x, minus);
    text += ", ";
    text += number(p.y, minus);
    text += ")";
    return text;
}

// Fraction values: reduced, and written as decimals where they end, as fractions where not.

static Int128 gcd(Int128 a, Int128 b) {
    // Zero against den yields den, so a zero numerator reduces to 0/1.
    a = a < 0 ? -a : a;
    while (b) {
        const Int128 r = a % b;
        a = b;
        b = r < 0 ? -r : r;
    }
    return a;
}

static Fraction reduced(Fraction v) {
    const Int128 g = gcd(v.num, v.den);
    return g > 1 ? Fraction{v.num / g, int64_t(v.den / g)} : v;
}

double toDouble(Fraction value) { return double(value.num) / double(value.den); }

// The decimal places a reduced fraction needs, or -1 where its decimals never end.
static int decimalPlaces(int64_t den) {
    int twos = 0, fives = 0;
    for (; den % 2 == 0; den /= 2) {
        ++twos;
    }
    for (; den % 5 == 0; den /= 5) {
        ++fives;
    }
    return den == 1 ? (twos > fives ? twos : fives) : -1;
}

char *putDecimal(char *at, Fraction v, int places, const char *minus) {
    Int128 scale = 1;
    for (int i = 0; i < places; ++i) {
        scale *= 10;
    }
    const WideUnsigned den = WideUnsigned(v.den);
    const WideUnsigned scaled = (magnitudeOf(v.num) * scale * 2 + den) / (2 * den);
    // A negative value that rounds to zero gets no minus sign.
    if (v.num < 0 && scaled) {
        at = putText(at, minus);
    }
    at = putMagnitude(at, scaled / scale);
    if (places) {
        *at++ = '.';
        char digits[40];
        char *end = putMagnitude(digits, scaled % scale + scale); // a leading 1 keeps the zeros
        at = std::copy(digits + 1, end, at);
    }
    return at;
}

char *putFractionCell(char *at, Fraction v) {
    v = reduced(v);
    const int places = decimalPlaces(v.den);
    if (places >= 0) {
        return putDecimal(at, v, places, "-");
    }
    at = putInteger(at, v.num, "-");
    *at++ = '/';
    return putMagnitude(at, uint64_t(v.den));
}

std::string decimalText(Fraction v, int places) {
    char text[96];
    return std::string(text, putDecimal(text, v, places, MINUS));
}

// A whole number part and a proper fraction: "13 1/5", "−1/3", "−2 2/3".
static std::string mixedText(Fraction v) {
    // Expects a reduced value that is not whole, since the remainder is written even when it is 0;
    // callers deal with whole values before they come here.
    const WideUnsigned magnitude = magnitudeOf(v.num), den = WideUnsigned(v.den);
    char text[96];
    char *at = text;
    if (v.num < 0) {
        at = putText(at, MINUS);
    }
    if (magnitude >= den) {
        at = putMagnitude(at, magnitude / den);
        *at++ = ' ';
    }
    at = putMagnitude(at, magnitude % den);
    *at++ = '/';
    at = putMagnitude(at, den);
    return std::string(text, at);
}

std::string fractionAndDecimal(Fraction v) {
    v = reduced(v);
    if (v.den == 1) {
        return number(int64_t(v.num));
    }
    const int places = decimalPlaces(v.den);
    return mixedText(v) +
           (places >= 0 ? " = " + decimalText(v, places) : " \u2248 " + decimalText(v, 3));
}

std::string decimalOrFraction(Fraction v) {
    v = reduced(v);
    const int places = decimalPlaces(v.den);
    return places >= 0 ? decimalText(v, places) : mixedText(v) + " \u2248 " + decimalText(v, 3);
}

std::string factorText(Fraction v) {
    v = reduced(v);
    const int places = decimalPlaces(v.den);
    const std::string text = places >= 0 ? decimalText(v, places) : mixedText(v);
    // The text is exact here, never rounded to zero, so the numerator's sign agrees with the sign
    // written.
    return v.num < 0 ? "(" + text + ")" : text;
}
