// The worksheet command: its arguments, and the key printed as aligned tables.

#include "steps/worksheet_command.h"

#include "steps/worksheet.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Turns the arguments after "worksheet" into answer keys printed as plain text. worksheetCommand
// has parseArguments fill a request, lets readMix check the mix values, then calls putKey once, or
// once for each student of a list. putKey gets its cases and words from the worksheet functions
// and lays out each case's rows with putTable. Text gathers in one string that is written only at
// the end, so bad arguments or an unreadable list leave `out` untouched.
const char *const WORKSHEET_USAGE =
    "usage: torvenne-steps worksheet --seed N [--count C] [--mix KINDS] [--octants LIST]\n"
    "       [--size LO-HI] [--student NAME | --students FILE] [--convention ID]\n"
    "Prints the answer key of the worksheet steps.html#worksheet&seed=N shows: C cases\n"
    "(1 to 24, default 4), each with its whole table. --mix takes line, tie, 45, dashed,\n"
    "circle, ellipse and closing, comma-separated, in turn; --octants the lines' octants\n"
    "(1 to 8); --size a line's steps, a circle's radius, an ellipse's radii (2 to 300).\n"
    "--student gives one student's own cases, --students FILE the key of each name in FILE\n"
    "(one a line; - for standard input). --convention ID follows a course's convention\n"
    "(tie-straight, halves, five-quarters-minus-r or three-minus-2r) in the cases it is for.\n";

// The mix, octants and size stay as typed here, and readMix judges them later. The flags record
// that an option was given, which the values can't show: 0 is a valid seed, and an empty --student
// still clashes with --students.
struct WorksheetRequest {
    uint32_t seed = 0;
    bool seeded = false;
    int count = 4;
    std::string mix, octants, size, student, studentsFile;
    bool hasStudent = false, hasFile = false, help = false;
    StepRule convention = RULE_OWN;
};

// A whole number of at most 10 digits, up to `highest`.
static bool wholeNumber(const char *text, uint64_t highest, uint64_t &value) {
    // Ten digits are enough for 4294967295 and too few to overflow 64 bits, so stoull can't throw
    // after this check. Signs, blanks and an empty text are refused too. 4294967296 passes here
    // and fails against `highest` below, with `value` already set, so callers must go by the
    // result.
    const size_t length = std::strlen(text);
    if (length == 0 || length > 10 || std::strspn(text, "0123456789") != length) {
        return false;
    }
    value = std::stoull(text);
    return value <= highest;
}

// Takes options from left to right, and a repeated one replaces its earlier value. On false,
// `error` holds the one line to show.
static bool parseArguments(int argc, const char *const *argv, WorksheetRequest &request,
                           std::string &error) {
    for (int i = 0; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            // Help ends the parsing at once, so it needs no seed and whatever follows it goes
            // unread, but a bad option before it is still an error.
            request.help = true;
            return true;
        }
        static const char *const TAKING[] = {"--seed", "--count",   "--mix",      "--octants",
                                             "--size", "--student", "--students", "--convention"};
        if (std::find(std::begin(TAKING), std::end(TAKING), option) == std::end(TAKING)) {
            error = "\"" + option + "\" is not an option of worksheet";
            return false;
        }
        if (i + 1 == argc) {
            error = option + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like: "--mix --seed" makes "--seed" the
        // mix, for readMix to judge.
        const char *value = argv[++i];
        uint64_t number = 0;
        if (option == "--seed") {
            if (!wholeNumber(value, UINT32_MAX, number)) {
                error = "the seed is a whole number from 0 to 4294967295, not \"" +
                        std::string(value) + "\"";
                return false;
            }
            request.seed = uint32_t(number);
            request.seeded = true;
        } else if (option == "--count") {
            if (!wholeNumber(value, WORKSHEET_MAX_CASES, number) || number < WORKSHEET_MIN_CASES) {
                error = "a worksheet has 1 to 24 cases, not \"" + std::string(value) + "\"";
                return false;
            }
            request.count = int(number);
        } else if (option == "--mix") {
            request.mix = value;
        } else if (option == "--octants") {
            request.octants = value;
        } else if (option == "--size") {
            request.size = value;
        } else if (option == "--convention") {
            const RuleInfo *info = findRule(value);
            // findRule can know rules that are not conventions; only the conventions and the
            // programs' own rule are accepted.
            if (!info || !(info->convention || info->rule == RULE_OWN)) {
                error = "unknown convention '" + std::string(value) + "'";
                return false;
            }
            request.convention = info->rule;
        } else if (option == "--student") {
            request.student = value;
            request.hasStudent = true;
        } else {
            // Only --students is left here, because TAKING has let no other name through. An
            // option added to TAKING needs its own branch above, or its value would be taken as a
            // file name.
            request.studentsFile = value;
            request.hasFile = true;
        }
    }
    if (!request.seeded) {
        error = "a worksheet needs its --seed";
        return false;
    }
    if (request.hasStudent && request.hasFile) {
        error = "--student and --students do not go together";
        return false;
    }
    return true;
}

static bool isNumber(const std::string &cell) {
    // The star and blank let a marked value such as "12 *" count as a number, and the digit test
    // keeps a lone "-" a word.
    return !cell.empty() && cell.find_first_not_of("-0123456789. *") == std::string::npos &&
           cell.find_first_of("0123456789") != std::string::npos;
}

// Rows under headings in aligned columns: numbers right-aligned, words left-aligned, two
// spaces apart, no blanks at a line's end.
static void putTable(std::string &out, const std::vector<std::string> &headings,
                     const std::vector<std::vector<std::string>> &rows) {
    // Each row must have exactly as many cells as there are headings, since both loops index by
    // column. Widths count bytes, which suits ASCII cells. A heading "p" over "-3" and "12 *"
    // gives width 4 and right-aligned cells; one cell like "start" turns its whole column
    // left-aligned, while empty cells have no say.
    std::vector<size_t> width(headings.size());
    std::vector<bool> numeric(headings.size(), true);
    for (size_t j = 0; j < headings.size(); ++j) {
        width[j] = headings[j].size();
        for (const auto &row : rows) {
            width[j] = std::max(width[j], row[j].size());
            numeric[j] = numeric[j] && (row[j].empty() || isNumber(row[j]));
        }
    }
    const auto line = [&](const std::vector<std::string> &cells) {
        std::string text;
        for (size_t j = 0; j < cells.size(); ++j) {
            const std::string pad(width[j] - cells[j].size(), ' ');
            text += (j ? "  " : "") + (numeric[j] ? pad + cells[j] : cells[j] + pad);
        }
        // For a line of blanks only, find_last_not_of gives npos, and adding 1 wraps it to 0,
        // leaving an empty line.
        out += text.substr(0, text.find_last_not_of(' ') + 1) + '\n';
    };
    line(headings);
    for (const auto &row : rows) {
        line(row);
    }
}

static void putKey(std::string &out, const WorksheetRequest &request, const WorksheetMix &mix,
                   const std::string &student) {
    const std::vector<PracticeCase> cases =
        worksheetCases(request.seed, request.count, mix, student);
    // The title counts the cases really returned, while the address below repeats the count asked
    // for.
    out += worksheetTitle(request.seed, int(cases.size()), student, true) + '\n';
    out += mixText(mix) + '\n';
    out += "The key's address: steps.html#" +
           worksheetAddress(request.seed, request.count, mix, student, true);
    if (request.convention != RULE_OWN) {
        // worksheetAddress takes no convention, so it is added here, after the address's own keys.
        out += std::string("&convention=") + ruleInfo(request.convention).id;
    }
    out += '\n';
    if (request.convention != RULE_OWN) {
        out += worksheetConvention(request.convention) + '\n';
    }
    out += keyHowTo() + '\n';
    for (size_t n = 0; n < cases.size(); ++n) {
        const SheetCase sheet = sheetCase(cases[n], int(n + 1), request.convention);
        out += '\n' + sheet.title + '\n' + sheet.givens + '\n' + sheet.command + '\n';
        putTable(out, sheet.headings, sheet.keyRows);
        if (!sheet.keyNote.empty()) {
            out += sheet.keyNote + '\n';
        }
    }
}

// The whole of a stream, false on a read error.
static bool readAll(std::FILE *in, std::string &text) {
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        text.append(buffer, got);
    }
    // fread gives 0 both at the end and on an error; only ferror tells them apart.
    return !std::ferror(in);
}

int worksheetCommand(int argc, const char *const *argv, std::FILE *out, std::FILE *err) {
    WorksheetRequest request;
    std::string error;
    WorksheetMix mix;
    // The order matters: readMix runs only on arguments that parsed, and help skips it. Either
    // failure leaves its message in `error`.
    if (!parseArguments(argc, argv, request, error) ||
        (!request.help && !readMix(request.mix, request.octants, request.size, mix, error))) {
        std::fprintf(err, "torvenne-steps: %s\n%s", error.c_str(), WORKSHEET_USAGE);
        return 2;
    }
    std::string written;
    if (request.help) {
        written = WORKSHEET_USAGE;
    } else if (request.hasFile) {
        std::string list;
        const bool fromInput = request.studentsFile == "-";
        std::FILE *file = fromInput ? stdin : std::fopen(request.studentsFile.c_str(), "rb");
        const bool read = file && readAll(file, list);
        // Saved before fclose, which may change errno and so spoil the message below.
        const int readError = errno;
        if (file && !fromInput) {
            std::fclose(file);
        }
        if (!read) {
            std::fprintf(err, "torvenne-steps: cannot read %s: %s\n", request.studentsFile.c_str(),
                         std::strerror(readError));
            return 2;
        }
        const std::vector<std::string> students = readStudents(list);
        if (students.empty()) {
            std::fprintf(err, "torvenne-steps: %s names no student\n",
                         request.studentsFile.c_str());
            return 2;
        }
        for (size_t i = 0; i < students.size(); ++i) {
            // Each key ends with a newline, so this leaves two blank lines between students.
            written += i ? "\n\n" : "";
            putKey(written, request, mix, students[i]);
        }
    } else {
        putKey(written, request, mix, request.student);
    }
    // Cleared so that a failure that sets no errno is reported as EIO, not with a stale reason.
    errno = 0;
    // The flush brings out errors that buffering would hide until exit, such as a full disk.
    if (std::fwrite(written.data(), 1, written.size(), out) != written.size() ||
        std::fflush(out) != 0) {
        // A reader that closed the pipe early, as head does, gets no message, though the status is
        // still 1.
        if (errno != EPIPE) {
            std::fprintf(err, "torvenne-steps: write error: %s\n",
                         std::strerror(errno ? errno : EIO));
        }
        return 1;
    }
    return 0;
}
