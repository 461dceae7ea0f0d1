// The command's arguments, and its two ways of printing the step table as the trace is made.

#include "steps/steps_command.h"

#include "raster/trace.h"
#include "steps/step_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

const char *const STEPS_USAGE =
    "usage: torvenne-steps line X1 Y1 X2 Y2 [--dashed] [--csv]\n"
    "       torvenne-steps circle XC YC XR YR [--csv]\n"
    "       torvenne-steps ellipse XC YC XE YE [--csv]\n"
    "       torvenne-steps --help\n"
    "Prints each step the rasteriser takes, its decision value p and the point it chose:\n"
    "for the segment from (X1, Y1) to (X2, Y2), the circle about (XC, YC) through\n"
    "(XR, YR), or the ellipse about (XC, YC) whose radii reach (XE, YE). Values are\n"
    "integers in -32768..32767. --dashed moves the loop points as kelvash does; --csv\n"
    "prints comma-separated values under a header line.\n";

// The X11 coordinate range, which the rasterisers are exact over.
const int COORDINATE_MIN = -32768, COORDINATE_MAX = 32767;

static const char *const CURVE_NAMES[] = {"line", "circle", "ellipse"};
static const char *const VALUE_NAMES[][4] = {
    {"X1", "Y1", "X2", "Y2"}, {"XC", "YC", "XR", "YR"}, {"XC", "YC", "XE", "YE"}};

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "-5" is a value, so an option is a dash followed by anything but a digit.
static bool isOption(const char *arg) {
    return arg[0] == '-' && arg[1] != '\0' && !isDigit(arg[1]);
}

enum ValueFault { VALUE_OK, NOT_AN_INTEGER, OUT_OF_RANGE };

// A decimal integer with an optional sign and nothing else, within the coordinate range.
static ValueFault parseCoordinate(const char *text, int &value) {
    const char *c = text;
    const bool negative = *c == '-';
    if (*c == '-' || *c == '+') {
        ++c;
    }
    if (*c == '\0') {
        return NOT_AN_INTEGER;
    }
    int64_t magnitude = 0;
    for (; *c; ++c) {
        if (!isDigit(*c)) {
            return NOT_AN_INTEGER;
        }
        // Once past the range the digits are only read to tell a number from anything else.
        if (magnitude <= -int64_t(COORDINATE_MIN)) {
            magnitude = 10 * magnitude + (*c - '0');
        }
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < COORDINATE_MIN || signedValue > COORDINATE_MAX) {
        return OUT_OF_RANGE;
    }
    value = int(signedValue);
    return VALUE_OK;
}

// Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + a string.
static std::string quoted(const char *text) {
    std::string out = "'";
    out += text;
    out += "'";
    return out;
}

bool parseStepsArguments(int argc, const char *const *argv, StepsRequest &request,
                         std::string &error) {
    request = StepsRequest{};
    std::vector<const char *> positional;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            request.help = true;
            return true;
        }
    }
    for (int i = 0; i < argc; ++i) {
        const char *arg = argv[i];
        if (!isOption(arg)) {
            positional.push_back(arg);
        } else if (std::strcmp(arg, "--csv") == 0) {
            request.csv = true;
        } else if (std::strcmp(arg, "--dashed") == 0) {
            request.dashed = true;
        } else {
            error = "unknown option " + quoted(arg);
            return false;
        }
    }
    if (positional.empty()) {
        error = "no curve given (line, circle or ellipse)";
        return false;
    }
    int curve = 0;
    while (curve < 3 && std::strcmp(positional[0], CURVE_NAMES[curve]) != 0) {
        ++curve;
    }
    if (curve == 3) {
        error = "unknown curve " + quoted(positional[0]) + " (line, circle or ellipse)";
        return false;
    }
    request.curve = StepsCurve(curve);
    const std::string name = CURVE_NAMES[curve];
    for (size_t i = 0; i < 4; ++i) {
        const char *valueName = VALUE_NAMES[curve][i];
        if (i + 1 >= positional.size()) {
            error = name + ": missing";
            for (size_t j = i; j < 4; ++j) {
                error += std::string(" ") + VALUE_NAMES[curve][j];
            }
            return false;
        }
        const char *text = positional[i + 1];
        switch (parseCoordinate(text, request.values[i])) {
        case VALUE_OK:
            break;
        case NOT_AN_INTEGER:
            error = name + ": " + valueName + " is not an integer: " + quoted(text);
            return false;
        case OUT_OF_RANGE:
            error = name + ": " + valueName + " is " + text + ", outside " +
                    std::to_string(COORDINATE_MIN) + ".." + std::to_string(COORDINATE_MAX);
            return false;
        }
    }
    if (positional.size() > 5) {
        error = name + ": extra argument " + quoted(positional[5]);
        return false;
    }
    if (request.dashed && request.curve != STEPS_LINE) {
        error = "--dashed applies to a line only, not to " +
                std::string(curve == 1 ? "a " : "an ") + name;
        return false;
    }
    return true;
}

// A cell of a numeric column: -12, 6, -5.75. Empty cells leave a column numeric.
static bool isNumber(const std::string &cell) {
    size_t i = cell[0] == '-' ? 1 : 0;
    const size_t digits = i;
    while (i < cell.size() && isDigit(cell[i])) {
        ++i;
    }
    if (i == digits) {
        return false;
    }
    if (i < cell.size() && cell[i] == '.') {
        ++i;
        const size_t fraction = i;
        while (i < cell.size() && isDigit(cell[i])) {
            ++i;
        }
        if (i == fraction) {
            return false;
        }
    }
    return i == cell.size();
}

// What the sink works with while a trace is made: on the measuring walk the columns' widths
// and kinds, on the printing walk the stream. Only one line is ever held.
struct TablePrinter {
    std::FILE *out;
    bool csv;
    bool measuring;
    TraceSetup setup;
    std::vector<size_t> widths;
    std::vector<bool> numeric;
    int error; // the first write error's errno: nothing more is written after it
};

static void measure(TablePrinter &table, const std::vector<std::string> &cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
        table.widths[i] = std::max(table.widths[i], cells[i].size());
        if (!cells[i].empty() && !isNumber(cells[i])) {
            table.numeric[i] = false;
        }
    }
}

// The cells in the measured columns, two spaces apart, with no blanks at the end.
static std::string alignedLine(const TablePrinter &table, const std::vector<std::string> &cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::string padding(table.widths[i] - cells[i].size(), ' ');
        line += i ? "  " : "";
        line += table.numeric[i] ? padding + cells[i] : cells[i] + padding;
    }
    // Empty or left-aligned last cells would leave blanks at the end of the line.
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

static void writeLine(TablePrinter &table, const std::vector<std::string> &cells) {
    std::string line = table.csv ? csvLine(cells) : alignedLine(table, cells);
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), table.out) != line.size() && !table.error) {
        table.error = errno ? errno : EIO;
    }
}

static void onTableSetup(void *context, const TraceSetup &setup) {
    TablePrinter &table = *static_cast<TablePrinter *>(context);
    table.setup = setup;
    const std::vector<std::string> headings = tableHeadings(setup);
    if (table.measuring) {
        table.widths.assign(headings.size(), 0);
        table.numeric.assign(headings.size(), true);
        for (size_t i = 0; i < headings.size(); ++i) {
            table.widths[i] = headings[i].size();
        }
    } else {
        writeLine(table, headings);
    }
}

static void onTableStep(void *context, const TraceStep &step) {
    TablePrinter &table = *static_cast<TablePrinter *>(context);
    // After a write error (a reader gone) the walk runs on to its end, cheaply, unprinted.
    if (table.error) {
        return;
    }
    const std::vector<std::string> cells = tableRow(table.setup, step);
    if (table.measuring) {
        measure(table, cells);
    } else {
        writeLine(table, cells);
    }
}

static void traceRequest(const StepsRequest &request, TablePrinter &table) {
    const TraceSink sink = {onTableSetup, onTableStep, &table};
    const int *v = request.values;
    switch (request.curve) {
    case STEPS_LINE:
        traceLine(v[0], v[1], v[2], v[3], request.dashed ? DASHED : PLAIN, sink);
        break;
    case STEPS_CIRCLE:
        traceCircle(v[0], v[1], v[2], v[3], sink);
        break;
    case STEPS_ELLIPSE:
        traceEllipse(v[0], v[1], v[2], v[3], sink);
        break;
    }
}

int printSteps(const StepsRequest &request, std::FILE *out) {
    TablePrinter table = {out, request.csv, false, {}, {}, {}, 0};
    // Aligned columns need their widths before the first line. They come from a first walk
    // of the same trace, measuring the very cells the second prints, rather than from bounds
    // worked out from the set-up, which would have to follow the formatter and the walks'
    // value ranges. The extra walk is a third of the time (the longest segment: 103 ms
    // aligned, 68 ms as CSV, which walks once).
    if (!request.csv) {
        table.measuring = true;
        traceRequest(request, table);
        table.measuring = false;
    }
    traceRequest(request, table);
    if (std::fflush(out) != 0 && !table.error) {
        table.error = errno ? errno : EIO;
    }
    return table.error;
}
