// The DDA's cells and sentences (steps/dda_table.h).

#include "steps/dda_table.h"

#include "steps/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>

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

static char *putExact(char *at, int64_t num, int64_t den, const char *minus) {
    const int64_t g = std::gcd(num, den);
    num /= g;
    den /= g;
    at = putInteger(at, num, minus);
    if (den != 1) {
        *at++ = '/';
        at = putInteger(at, den, minus);
    }
    return at;
}

// The shortest decimal that reads back as the same value of its type.
template <typename Real> static char *putShortest(char *at, Real v) {
    return std::to_chars(at, at + DDA_CELL_SIZE, v).ptr;
}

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
