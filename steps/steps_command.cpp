// The command's arguments, and its two ways of printing the step table as the trace is made.

#include "steps/steps_command.h"

#include "raster/trace.h"
#include "steps/step_sentences.h"
#include "steps/step_table.h"
#include "steps/table_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

const char *const STEPS_USAGE =
    "usage: torvenne-steps line X1 Y1 X2 Y2 [--dashed] [--convention ID] [--why] [--csv]\n"
    "       torvenne-steps circle XC YC XR YR [--convention ID] [--variant three-minus-2r]\n"
    "                      [--why] [--csv]\n"
    "       torvenne-steps ellipse XC YC XE YE [--why] [--csv]\n"
    "       torvenne-steps worksheet --seed N [--count C] [--students FILE] ...\n"
    "       torvenne-steps dda|compare X1 Y1 X2 Y2 [--float exact|double|single]\n"
    "                      [--round half-up|half-even|half-away|truncate] [--csv]\n"
    "       torvenne-steps check CASE FILE... [--convention ID] [--decimal-comma]\n"
    "                            [--csv | --summary]\n"
    "       torvenne-steps --help | --version\n"
    "Prints each step the rasteriser takes, its decision value p and the point it chose:\n"
    "for the segment from (X1, Y1) to (X2, Y2), the circle about (XC, YC) through\n"
    "(XR, YR), or the ellipse about (XC, YC) whose radii reach (XE, YE). Values are\n"
    "integers in -32768..32767. --dashed moves the loop points as kelvash does; --why\n"
    "adds the midpoint and where the ideal curve passes, and the notes on the case under\n"
    "the table; --csv prints comma-separated values under a header line. --convention ID\n"
    "follows a course's convention instead of the programs' rule: tie-straight or halves\n"
    "for a line, five-quarters-minus-r for a circle; --variant three-minus-2r prints the\n"
    "classic circle's table (d0 = 3 - 2r).\n";

const char *const STEPS_VERSION = "torvenne-steps (torvenne-lines) " TORVENNE_VERSION "\n";

static const char *const CURVE_NAMES[] = {"line", "circle", "ellipse"};
static const char *const VALUE_NAMES[][4] = {
    {"X1", "Y1", "X2", "Y2"}, {"XC", "YC", "XR", "YR"}, {"XC", "YC", "XE", "YE"}};

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "-5" is a value, so an option is a dash followed by anything but a digit.
bool isOption(const char *arg) { return arg[0] == '-' && arg[1] != '\0' && !isDigit(arg[1]); }

// A decimal integer with an optional sign and nothing else, within the coordinate range.
ValueFault parseCoordinate(const char *text, int &value) {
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
std::string quotedArgument(const char *text) {
    std::string out = "'";
    out += text;
    out += "'";
    return out;
}

// --convention and --variant, in steps/rules_command.cpp.
bool isRuleOption(const char *arg);
bool ruleOption(const char *option, const char *id, StepsRequest &request, std::string &error);
bool ruleFitsCurve(const StepsRequest &request, std::string &error);
void traceRuleRequest(const StepsRequest &request, const TraceSink &sink);
std::string ruleNote(const StepsRequest &request);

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
        if (std::strcmp(argv[i], "--version") == 0) {
            request.version = true;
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
        } else if (std::strcmp(arg, "--why") == 0) {
            request.why = true;
        } else if (isRuleOption(arg)) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs an identifier";
                return false;
            }
            if (!ruleOption(arg, argv[++i], request, error)) {
                return false;
            }
        } else {
            error = "unknown option " + quotedArgument(arg);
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
        error = "unknown curve " + quotedArgument(positional[0]) + " (line, circle or ellipse)";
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
            error = name + ": " + valueName + " is not an integer: " + quotedArgument(text);
            return false;
        case OUT_OF_RANGE:
            error = name + ": " + valueName + " is " + text + ", outside " +
                    std::to_string(COORDINATE_MIN) + ".." + std::to_string(COORDINATE_MAX);
            return false;
        }
    }
    if (positional.size() > 5) {
        error = name + ": extra argument " + quotedArgument(positional[5]);
        return false;
    }
    if (!ruleFitsCurve(request, error)) {
        return false;
    }
    if (request.dashed && request.curve != STEPS_LINE) {
        error = "--dashed applies to a line only, not to " +
                std::string(curve == 1 ? "a " : "an ") + name;
        return false;
    }
    return true;
}

// What the sink works with while a trace is made: on the measuring walk the columns' widths
// and kinds, on the printing walk the output, gathered in one buffer and written in large
// blocks. Only one row is ever held.
struct TablePrinter {
    std::FILE *out;
    bool csv, why;
    StepRule rule; // the notes follow a declared convention
    bool measuring;
    TraceSetup setup;
    TraceFacts facts;  // for the notes under a --why table, gathered on the printing walk
    RowWidths columns; // the widest cell of each column, and whether all its cells are numbers
    int error;         // the first write error's errno: nothing more is written after it
    size_t used;
    char buffer[1 << 16];
};

// The longest line a row can make: its cells, quoted with every quote doubled, or padded.
static const size_t LINE_MAX = 2 * ROW_TEXT_SIZE + 4 * MAX_CELLS + 1024;

static void flushBuffer(TablePrinter &table) {
    if (table.used && !table.error &&
        std::fwrite(table.buffer, 1, table.used, table.out) != table.used) {
        table.error = errno ? errno : EIO;
    }
    table.used = 0;
}

// The headings' line, laid out as the rows' lines are.
static void writeHeadings(TablePrinter &table, const std::vector<std::string> &headings) {
    std::string line;
    for (size_t i = 0; i < headings.size(); ++i) {
        // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on a sum of strings.
        if (table.csv) {
            line += i ? "," : "";
            line += csvCell(headings[i]);
            continue;
        }
        const size_t padding = size_t(table.columns.width[i]) - headings[i].size();
        line += i ? "  " : "";
        line.append(table.columns.numeric[i] ? padding : 0, ' ');
        line += headings[i];
        line.append(table.columns.numeric[i] ? 0 : padding, ' ');
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    line += '\n';
    std::memcpy(table.buffer + table.used, line.data(), line.size());
    table.used += line.size();
}

static void writeRow(TablePrinter &table, const TraceStep &step) {
    if (sizeof table.buffer - table.used < LINE_MAX) {
        flushBuffer(table);
    }
    char *const begin = table.buffer + table.used;
    char *at = table.csv ? putCsvRow(table.setup, step, table.why, begin)
                         : putAlignedRow(table.setup, step, table.why, table.columns, begin);
    *at++ = '\n';
    table.used += size_t(at - begin);
}

static void onTableSetup(void *context, const TraceSetup &setup) {
    TablePrinter &table = *static_cast<TablePrinter *>(context);
    table.setup = setup;
    table.facts = traceFacts(setup);
    const std::vector<std::string> headings = tableHeadings(setup, table.why);
    if (table.measuring) {
        table.columns.count = int(headings.size());
        for (size_t i = 0; i < headings.size(); ++i) {
            table.columns.width[i] = int(headings[i].size());
            table.columns.numeric[i] = true;
        }
    } else {
        writeHeadings(table, headings);
    }
}

static void onTableStep(void *context, const TraceStep &step) {
    TablePrinter &table = *static_cast<TablePrinter *>(context);
    // After a write error (a reader gone) the walk runs on to its end, cheaply, unprinted.
    if (table.error) {
        return;
    }
    if (table.measuring) {
        measureRow(table.setup, step, table.why, table.columns);
    } else {
        writeRow(table, step);
        noteStep(table.facts, step);
    }
}

// The notes on the case under the table, after a blank line, a line each: the page's own
// notes, word for word.
static void writeNotes(TablePrinter &table) {
    std::string text;
    for (const CaseNote &note : caseNotes(table.setup, table.facts, table.rule)) {
        text += note.text;
        text += '\n';
    }
    if (text.empty()) {
        return;
    }
    if (sizeof table.buffer - table.used < text.size() + 1) {
        flushBuffer(table);
    }
    // The notes are a few hundred bytes, far below the buffer's size.
    table.buffer[table.used++] = '\n';
    std::memcpy(table.buffer + table.used, text.data(), text.size());
    table.used += text.size();
}

void traceOwnLoop(const StepsRequest &request, const TraceSink &sink) {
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

static void traceRequest(const StepsRequest &request, TablePrinter &table) {
    const TraceSink sink = {onTableSetup, onTableStep, &table};
    if (request.rule != RULE_OWN) {
        traceRuleRequest(request, sink);
        return;
    }
    traceOwnLoop(request, sink);
}

int printSteps(const StepsRequest &request, std::FILE *out) {
    // Static: the output buffer is too large for a thread's stack to hold comfortably.
    static TablePrinter table;
    table = {};
    table.out = out;
    table.csv = request.csv;
    table.why = request.why;
    table.rule = request.rule;
    // Aligned columns need their widths before the first line. They come from a first walk
    // of the same trace, measuring the very cells the second prints (measureRow follows
    // the writers' own order of cells), rather than from bounds worked out from the set-up,
    // which would have to follow the formatter and the walks' value ranges.
    if (!request.csv) {
        table.measuring = true;
        traceRequest(request, table);
        table.measuring = false;
    }
    traceRequest(request, table);
    if (request.why && !request.csv && !table.error) {
        writeNotes(table);
    }
    flushBuffer(table);
    if (request.rule != RULE_OWN && !request.csv && !table.error) {
        std::fputs(ruleNote(request).c_str(), out); // an error shows in the flush
    }
    if (std::fflush(out) != 0 && !table.error) {
        table.error = errno ? errno : EIO;
    }
    return table.error;
}
