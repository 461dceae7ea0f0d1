// The DDA case's words for the step page (steps/dda_views.h).

#include "steps/dda_views.h"

#include "steps/dda_table.h"
#include "steps/number_text.h"

#include <algorithm>
#include <cstdlib>

// Builds the text that explains one segment's DDA run: titled paragraphs, a table note, and a C++
// call and shell command that repeat it. Each function works only from its arguments and fixed
// tables, so they can be called in any order. The enum values index the tables directly, so their
// entries must stay in enumerator order.
static const char *const ARITHMETIC_NAMES[] = {"DDA_EXACT", "DDA_DOUBLE", "DDA_SINGLE"};
static const char *const ROUNDING_NAMES[] = {"DDA_HALF_UP", "DDA_HALF_EVEN", "DDA_HALF_AWAY",
                                             "DDA_TRUNCATE"};

std::string ddaPanelTitle() { return "How the DDA steps"; }

std::vector<DdaParagraph> ddaPanel(const TraceSetup &setup, DdaArithmetic arithmetic,
                                   DdaRounding rounding) {
    // Widened before subtracting, so the difference cannot overflow int.
    const int64_t dx = int64_t(setup.to.x) - setup.from.x, dy = int64_t(setup.to.y) - setup.from.y;
    const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    std::vector<DdaParagraph> panel;
    // This must come before the first exactWords call, which would divide by zero when steps is 0.
    if (steps == 0) {
        return panel; // coincident end points: nothing is drawn, nothing to explain
    }
    // From (0, 0) to (4, 2), steps is 4 and the increments read 1 and 1/2 = 0.5.
    panel.push_back({"Steps and increments.",
                     " steps = max(|dx|, |dy|) = max(" + number(std::llabs(dx)) + ", " +
                         number(std::llabs(dy)) + ") = " + number(steps) +
                         ". Each step adds dx / steps = " + exactWords(dx, steps) +
                         " to x and dy / steps = " + exactWords(dy, steps) +
                         " to y, so the k-th point is exactly the start plus k increments."});
    // Indexed by rounding. The four rules give 3, 2, 3, 2 for 2.5 and -2, -2, -3, -2 for -2.5.
    static const char *const ROUNDING_TEXT[] = {
        " Each value is drawn at \u230av + \u00bd\u230b, the textbook\u2019s round(v): a half "
        "goes up.",
        " Each value is rounded to the nearer pixel, a half to the even one.",
        " Each value is rounded to the nearer pixel, a half away from zero, as C\u2019s round() "
        "does.",
        " Each value is cut towards zero, as a cast to int does: the fraction is dropped."};
    panel.push_back({"Rounding.", ROUNDING_TEXT[rounding]});
    static const char *const ARITHMETIC_TEXT[] = {
        " The values are exact fractions over steps, as the textbook means them.",
        " x and y are doubles: the increment is rounded once and each sum again, so the "
        "error adds up from step to step.",
        " x and y are floats: the increment is rounded once and each sum again, to about seven "
        "digits, so the error adds up from step to step."};
    panel.push_back({"Arithmetic.", ARITHMETIC_TEXT[arithmetic]});
    return panel;
}

std::string ddaTableNote() {
    return "One row per point: x and y exactly, as a double and a float accumulate them, and "
           "the pixel drawn. Click a row to go to it.";
}

// The separator alone decides the form: ", " gives call arguments, " " gives shell words.
static std::string arguments(const TraceSetup &setup, const char *between) {
    return plain(setup.from.x) + between + plain(setup.from.y) + between + plain(setup.to.x) +
           between + plain(setup.to.y);
}

std::string ddaCall(const TraceSetup &setup, DdaArithmetic arithmetic, DdaRounding rounding) {
    return "drawDda(" + arguments(setup, ", ") + ", " + ARITHMETIC_NAMES[arithmetic] + ", " +
           ROUNDING_NAMES[rounding] + ")";
}

// Options at their defaults are left out, since parseDda starts from a zeroed request, which means
// exact and half-up. The other words come from the tables the parser searches, so the command
// reads back as the same choices: double with truncate adds --float double --round truncate.
std::string ddaCommand(const TraceSetup &setup, DdaArithmetic arithmetic, DdaRounding rounding) {
    std::string command = "torvenne-steps dda " + arguments(setup, " ");
    if (arithmetic != DDA_EXACT) {
        command += std::string(" --float ") + DDA_ARITHMETIC_IDS[arithmetic];
    }
    if (rounding != DDA_HALF_UP) {
        command += std::string(" --round ") + DDA_ROUNDING_IDS[rounding];
    }
    return command;
}
