// torvenne-steps dda and compare (steps/dda_command.h).

#include "steps/dda_command.h"

#include "steps/dda_table.h"
#include "steps/step_compare.h"
#include "steps/step_table.h"
#include "steps/steps_command.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct DdaRequest {
    bool compare;
    int values[4];
    DdaArithmetic arithmetic;
    DdaRounding rounding;
    bool csv, help, version;
};

const char *const VALUE_NAMES[] = {"X1", "Y1", "X2", "Y2"};

bool isOption(const char *arg) {
    return arg[0] == '-' && arg[1] != '\0' && !(arg[1] >= '0' && arg[1] <= '9');
}

std::string quoted(const char *text) {
    std::string out = "'";
    out += text;
    out += "'";
    return out;
}

std::string choices(const char *const *ids, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += i == 0 ? "" : i + 1 == count ? " or " : ", ";
        text += ids[i];
    }
    return text;
}

bool parseDda(int argc, const char *const *argv, DdaRequest &request, std::string &error) {
    request = {};
    request.compare = std::strcmp(argv[0], "compare") == 0;
    const std::string name = argv[0];
    std::vector<const char *> positional;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            request.help = true;
            return true;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            request.version = true;
            return true;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        const bool isFloat = std::strcmp(arg, "--float") == 0;
        if (!isOption(arg)) {
            positional.push_back(arg);
        } else if (std::strcmp(arg, "--csv") == 0) {
            request.csv = true;
        } else if (isFloat || std::strcmp(arg, "--round") == 0) {
            const char *const *ids = isFloat ? DDA_ARITHMETIC_IDS : DDA_ROUNDING_IDS;
            const int count = isFloat ? 3 : 4;
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value (" + choices(ids, count) + ")";
                return false;
            }
            const char *value = argv[++i];
            const bool known = isFloat ? findDdaArithmetic(value, request.arithmetic)
                                       : findDdaRounding(value, request.rounding);
            if (!known) {
                error = std::string(arg) + ": unknown value " + quoted(value) + " (" +
                        choices(ids, count) + ")";
                return false;
            }
        } else {
            error = "unknown option " + quoted(arg);
            return false;
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        if (i >= positional.size()) {
            error = name + ": missing";
            for (size_t j = i; j < 4; ++j) {
                error += std::string(" ") + VALUE_NAMES[j];
            }
            return false;
        }
        const char *text = positional[i];
        switch (parseCoordinate(text, request.values[i])) {
        case VALUE_OK:
            break;
        case NOT_AN_INTEGER:
            error = name + ": " + VALUE_NAMES[i] + " is not an integer: " + quoted(text);
            return false;
        case OUT_OF_RANGE:
            error = name + ": " + VALUE_NAMES[i] + " is " + text + ", outside " +
                    std::to_string(COORDINATE_MIN) + ".." + std::to_string(COORDINATE_MAX);
            return false;
        }
    }
    if (positional.size() > 4) {
        error = name + ": extra argument " + quoted(positional[4]);
        return false;
    }
    return true;
}

// Output gathered in one buffer and written in large blocks; nothing more after an error.
struct Output {
    std::FILE *out;
    int error;
    std::string buffer;

    void flush() {
        if (!buffer.empty() && !error &&
            std::fwrite(buffer.data(), 1, buffer.size(), out) != buffer.size()) {
            error = errno ? errno : EIO;
        }
        buffer.clear();
    }
    void line(const std::string &text) {
        buffer += text;
        buffer += '\n';
        if (buffer.size() > (1 << 16)) {
            flush();
        }
    }
};

// Rows of cells laid out as the step table is: CSV, or aligned with numbers right-aligned.
struct Layout {
    bool csv;
    std::vector<size_t> width;
    std::vector<bool> numeric;
};

bool isNumber(const std::string &cell) {
    return !cell.empty() && (cell[0] == '-' || (cell[0] >= '0' && cell[0] <= '9'));
}

void measure(Layout &layout, const std::vector<std::string> &cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
        layout.width[i] = std::max(layout.width[i], cells[i].size());
        layout.numeric[i] = layout.numeric[i] && (cells[i].empty() || isNumber(cells[i]));
    }
}

std::string laidOut(const Layout &layout, const std::vector<std::string> &cells) {
    if (layout.csv) {
        return csvLine(cells);
    }
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        const size_t padding = layout.width[i] - cells[i].size();
        line += i ? "  " : "";
        line.append(layout.numeric[i] ? padding : 0, ' ');
        line += cells[i];
        line.append(layout.numeric[i] ? 0 : padding, ' ');
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

Layout layoutFor(bool csv, const std::vector<std::string> &headings) {
    Layout layout = {csv, std::vector<size_t>(headings.size()),
                     std::vector<bool>(headings.size(), true)};
    for (size_t i = 0; i < headings.size(); ++i) {
        layout.width[i] = headings[i].size();
    }
    return layout;
}

// The DDA's table, as the trace is made: a measuring walk for the aligned widths, then the
// printing walk. Only one row is held.
struct DdaPrinter {
    Output *output;
    Layout *layout;
    bool measuring;
};

void onNoSetup(void *, const TraceSetup &) {}
void onNoStep(void *, const TraceStep &) {}

void onDdaRow(void *context, const DdaStep &step) {
    DdaPrinter &printer = *static_cast<DdaPrinter *>(context);
    if (printer.output->error) {
        return;
    }
    const std::vector<std::string> cells = ddaRow(step);
    if (printer.measuring) {
        measure(*printer.layout, cells);
    } else {
        printer.output->line(laidOut(*printer.layout, cells));
    }
}

void printDda(const DdaRequest &request, Output &output) {
    const std::vector<std::string> headings(DDA_HEADINGS, DDA_HEADINGS + DDA_COLUMNS);
    Layout layout = layoutFor(request.csv, headings);
    const int *v = request.values;
    DdaPrinter printer = {&output, &layout, !request.csv};
    const TraceSink none = {onNoSetup, onNoStep, nullptr};
    if (printer.measuring) {
        traceDda(v[0], v[1], v[2], v[3], request.arithmetic, request.rounding, none,
                 {onDdaRow, &printer});
        printer.measuring = false;
    }
    output.line(laidOut(layout, headings));
    traceDda(v[0], v[1], v[2], v[3], request.arithmetic, request.rounding, none,
             {onDdaRow, &printer});
}

const char *const CAUSE_IDS[] = {"tie", "truncated", "floating"};

std::string heldCell(const PixelDifference &d, DdaArithmetic arithmetic) {
    char text[48];
    if (arithmetic == DDA_EXACT) {
        return "";
    }
    char *const end = arithmetic == DDA_SINGLE
                          ? std::to_chars(text, text + sizeof text, float(d.heldDouble)).ptr
                          : std::to_chars(text, text + sizeof text, d.heldDouble).ptr;
    return std::string(text, end);
}

void printComparison(const DdaRequest &request, Output &output) {
    const int *v = request.values;
    const Point from = {v[0], v[1]}, to = {v[2], v[3]};
    const Comparison c = compareWithBresenham(from, to, request.arithmetic, request.rounding);
    const std::vector<std::string> headings = {
        "k", "x", "y", "held", "dda px", "dda py", "bresenham px", "bresenham py", "p", "why"};
    Layout layout = layoutFor(request.csv, headings);
    std::vector<std::vector<std::string>> rows;
    for (const PixelDifference &d : c.differences) {
        rows.push_back({std::to_string(d.k), exactText(d.xNum, d.steps), exactText(d.yNum, d.steps),
                        heldCell(d, request.arithmetic), std::to_string(d.dda.x),
                        std::to_string(d.dda.y), std::to_string(d.bresenham.x),
                        std::to_string(d.bresenham.y), std::to_string(d.p), CAUSE_IDS[d.cause]});
        measure(layout, rows.back());
    }
    output.line(laidOut(layout, headings));
    for (const std::vector<std::string> &row : rows) {
        output.line(laidOut(layout, row));
    }
    if (request.csv) {
        return;
    }
    output.line("");
    for (const PixelDifference &d : c.differences) {
        output.line(d.sentence);
    }
    output.line(c.countSentence);
    output.line(reversalSentence(from, to, reversalChanges(from, to)));
}

} // namespace

bool isDdaCommand(const char *word) {
    return std::strcmp(word, "dda") == 0 || std::strcmp(word, "compare") == 0;
}

int runDdaCommand(int argc, const char *const *argv, std::FILE *out, std::FILE *err) {
    DdaRequest request;
    std::string error;
    if (!parseDda(argc, argv, request, error)) {
        std::fprintf(err, "torvenne-steps: %s\n%s", error.c_str(), STEPS_USAGE);
        return 2;
    }
    Output output = {out, 0, {}};
    if (request.help || request.version) {
        output.buffer = request.help ? STEPS_USAGE : STEPS_VERSION;
    } else if (request.compare) {
        printComparison(request, output);
    } else {
        printDda(request, output);
    }
    output.flush();
    if (std::fflush(out) != 0 && !output.error) {
        output.error = errno ? errno : EIO;
    }
    // A reader that stops early (`| head`) is no error to report, as for the other tables.
    if (output.error && output.error != EPIPE) {
        std::fprintf(err, "torvenne-steps: write error: %s\n", std::strerror(output.error));
    }
    return output.error ? 1 : 0;
}
