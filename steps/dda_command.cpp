// torvenne-steps dda and compare (steps/dda_command.h).

#include "steps/dda_command.h"

#include "steps/dda_table.h"
#include "steps/step_compare.h"
#include "steps/step_table.h"
#include "steps/steps_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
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
                error = std::string(arg) + ": unknown value " + quotedArgument(value) + " (" +
                        choices(ids, count) + ")";
                return false;
            }
        } else {
            error = "unknown option " + quotedArgument(arg);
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
            error = name + ": " + VALUE_NAMES[i] + " is not an integer: " + quotedArgument(text);
            return false;
        case OUT_OF_RANGE:
            error = name + ": " + VALUE_NAMES[i] + " is " + text + ", outside " +
                    std::to_string(COORDINATE_MIN) + ".." + std::to_string(COORDINATE_MAX);
            return false;
        }
    }
    if (positional.size() > 4) {
        error = name + ": extra argument " + quotedArgument(positional[4]);
        return false;
    }
    return true;
}

const size_t OUTPUT_BLOCK = 1 << 16;

// Output gathered in one buffer and written in blocks of OUTPUT_BLOCK or so; nothing more is
// written after an error. A line is far shorter than a block.
struct Output {
    std::FILE *out;
    int error;
    size_t used;
    char data[2 * OUTPUT_BLOCK];

    void flush() {
        if (used && !error && std::fwrite(data, 1, used, out) != used) {
            error = errno ? errno : EIO;
        }
        used = 0;
    }
    // Room for `size` more bytes at data + used.
    void makeRoom(size_t size) {
        if (used + size > sizeof data) {
            flush();
        }
    }
    void line(const std::string &text) {
        makeRoom(text.size() + 1);
        std::memcpy(data + used, text.data(), text.size());
        used += text.size();
        data[used++] = '\n';
        if (used > OUTPUT_BLOCK) {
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

// The DDA's table, as the trace is made, each line written as its row comes, as the line
// table's are. Aligned columns need their widths before the first row: a first walk finds
// them (onDdaMeasure) and keeps nothing else, so no row is held however long the segment.
struct DdaPrinter {
    Output *output;
    bool csv;
    size_t width[DDA_COLUMNS];     // aligned: each column's width
    size_t columnEnd[DDA_COLUMNS]; // where each column ends in the line
    size_t lineLength;
};

void onNoSetup(void *, const TraceSetup &) {}
void onNoStep(void *, const TraceStep &) {}

// Room for one row's cells and their separators.
const size_t ROW_SIZE = DDA_COLUMNS * (DDA_CELL_SIZE + 1);

// The most characters a floating cell can take: the shortest decimal has at most 17
// significant digits for a double, 9 for a float, and a value of size 1 or more in the
// coordinate range is written as those digits, a point and its sign (-32767.000015259022,
// -32766.9961). A smaller one may need leading zeros or an exponent: no bound but the room.
size_t widestFloating(double v, bool single) {
    if (v > -1 && v < 1) {
        return DDA_CELL_SIZE;
    }
    return (v < 0 ? 1 : 0) + (single ? 9 : 17) + 1;
}

// Each column's widest cell, found while writing few of them:
// - k, the exact values and the pixels move one way along the segment (a sum of a constant
//   increment only grows, or only shrinks, in floating point too), so their widest cells are
//   at its ends or, for a fraction, beside them: x = (x1 steps + k dx) / steps has in lowest
//   terms the denominator steps / gcd(k dx, steps), at its largest at k = 1 and steps - 1,
//   where the gcd is gcd(dx, steps), and between them a numerator no larger than theirs.
// - A floating value's shortest decimal can be long anywhere (0.30000000000000004), so each
//   is written unless it cannot be wider than its column already is: on a long segment the
//   columns soon reach their widest.
void onDdaMeasure(void *context, const DdaStep &step) {
    DdaPrinter &printer = *static_cast<DdaPrinter *>(context);
    const bool besideAnEnd = step.k <= 1 || step.k >= step.steps - 1;
    const double floating[4] = {step.xDouble, step.yDouble, step.xSingle, step.ySingle};
    for (int i = 0; i < DDA_COLUMNS; ++i) {
        const bool isFloating = i >= 3 && i <= 6;
        if (isFloating ? widestFloating(floating[i - 3], i >= 5) <= printer.width[i]
                       : !besideAnEnd) {
            continue;
        }
        char cell[DDA_CELL_SIZE];
        printer.width[i] = std::max(printer.width[i], size_t(putDdaCell(i, step, cell) - cell));
    }
}

void onDdaRow(void *context, const DdaStep &step) {
    DdaPrinter &printer = *static_cast<DdaPrinter *>(context);
    Output &output = *printer.output;
    if (output.error) {
        return;
    }
    size_t lengths[DDA_COLUMNS];
    if (printer.csv) {
        // Every cell is a number, which needs no quoting: the cells as they are, the last
        // comma the line's end.
        output.makeRoom(ROW_SIZE);
        char *const end = putDdaCells(step, ',', output.data + output.used, lengths);
        end[-1] = '\n';
        output.used = size_t(end - output.data);
    } else {
        // Numbers right-aligned: every line is as long as the headings' line, each cell
        // ending where its column does.
        char row[ROW_SIZE];
        putDdaCells(step, ' ', row, lengths);
        output.makeRoom(printer.lineLength + 1);
        char *const line = output.data + output.used;
        std::memset(line, ' ', printer.lineLength);
        const char *cell = row;
        for (int i = 0; i < DDA_COLUMNS; ++i) {
            std::memcpy(line + printer.columnEnd[i] - lengths[i], cell, lengths[i]);
            cell += lengths[i] + 1;
        }
        line[printer.lineLength] = '\n';
        output.used += printer.lineLength + 1;
    }
    if (output.used > OUTPUT_BLOCK) {
        output.flush();
    }
}

void printDda(const DdaRequest &request, Output &output) {
    const std::vector<std::string> headings(DDA_HEADINGS, DDA_HEADINGS + DDA_COLUMNS);
    const int *v = request.values;
    DdaPrinter printer = {&output, request.csv, {}, {}, 0};
    const TraceSink none = {onNoSetup, onNoStep, nullptr};
    if (request.csv) {
        output.line(csvLine(headings));
    } else {
        for (int i = 0; i < DDA_COLUMNS; ++i) {
            printer.width[i] = headings[size_t(i)].size();
        }
        traceDda(v[0], v[1], v[2], v[3], request.arithmetic, request.rounding, none,
                 {onDdaMeasure, &printer});
        Layout layout = layoutFor(false, headings);
        for (int i = 0; i < DDA_COLUMNS; ++i) {
            layout.width[size_t(i)] = printer.width[i];
            printer.lineLength += printer.width[i] + (i ? 2 : 0);
            printer.columnEnd[i] = printer.lineLength;
        }
        output.line(laidOut(layout, headings));
    }
    traceDda(v[0], v[1], v[2], v[3], request.arithmetic, request.rounding, none,
             {onDdaRow, &printer});
}

const char *const CAUSE_IDS[] = {"tie", "truncated", "floating"};

std::string heldCell(const PixelDifference &d, DdaArithmetic arithmetic) {
    char text[DDA_CELL_SIZE];
    if (arithmetic == DDA_EXACT) {
        return "";
    }
    char *const end = arithmetic == DDA_SINGLE ? putShortest(text, float(d.heldDouble))
                                               : putShortest(text, d.heldDouble);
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
    // Static: the buffer is too large for a thread's stack to hold comfortably.
    static Output output;
    output.out = out;
    output.error = 0;
    output.used = 0;
    if (request.help || request.version) {
        std::string text = request.help ? STEPS_USAGE : STEPS_VERSION;
        text.pop_back(); // line() puts the line end back
        output.line(text);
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
