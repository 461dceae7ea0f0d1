// torvenne-steps check: its arguments, reading each file, and the three ways of writing the
// results (steps/check_command.h).

#include "steps/check_command.h"

#include "steps/check_words.h"
#include "steps/step_check.h"
#include "steps/step_rules.h"
#include "steps/step_table.h"
#include "steps/steps_command.h"
#include "steps/table_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Parses the command line into one case and a list of tables, takes the case's set-up from a trace
// of its own loop, then reads, checks and reports each table in the order given. One Tally runs
// through the whole call and decides both the summary and the exit status. The results gather in a
// string that is flushed after each file, while messages about bad input go straight to the error
// stream. An unreadable table is counted and passed over, so the tables after it are still
// checked.
const char *const CHECK_USAGE =
    "usage: torvenne-steps check line X1 Y1 X2 Y2 [--dashed] FILE...\n"
    "       torvenne-steps check circle XC YC XR YR FILE...\n"
    "       torvenne-steps check ellipse XC YC XE YE FILE...\n"
    "  options: [--convention ID] [--decimal-comma] [--csv | --summary]\n"
    "Checks each FILE, a learner's worked table (k, p, x, y; x drawn for a dashed line,\n"
    "region for an ellipse) as CSV, tab or space separated text, with or without its\n"
    "header row, against the case's table: rows right, rows right given the learner's own\n"
    "previous row, and for each wrong row its first wrong cell and the mistake it follows.\n"
    "FILE - reads standard input. --convention ID checks against a convention a course\n"
    "teaches (tie-straight, halves, five-quarters-minus-r, three-minus-2r); --decimal-comma\n"
    "reads 8,75 as a number; --csv prints a line per file, --summary how many files show\n"
    "each mistake. Exit status: 0 every file right, 1 any wrong, 2 bad input.\n";

// 16 << 20 is 16777216 bytes. readInput holds a table whole in memory, so this also bounds what
// one input can take, standard input included.
static const size_t LARGEST_FILE = size_t(16) << 20;
static const int MESSAGES_A_FILE = 20;

// When help is set the rest is only partly filled, because parsing stops at that option;
// checkCommand therefore tests help before it uses the case or the files.
struct CheckRequest {
    StepsRequest steps; // the case
    StepRule convention;
    bool decimalComma, csv, summary, help;
    std::vector<std::string> files;
};

// The conventions' identifiers, for a message.
static std::string conventionList() {
    int count;
    const RuleInfo *rules = allRules(count);
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (rules[i].convention) {
            list += list.empty() ? "" : ", ";
            list += rules[i].id;
        }
    }
    return list;
}

// Sorts options from positional words first, so options may stand before, between or after the
// case and the files. The first five positional words are the case, the rest the files. On false,
// error holds the message and request must not be used.
static bool parseCheckArguments(int argc, const char *const *argv, CheckRequest &request,
                                std::string &error) {
    request = CheckRequest{};
    request.convention = RULE_OWN;
    std::vector<const char *> positional;
    bool optionsEnded = false;
    for (int i = 0; i < argc; ++i) {
        const char *arg = argv[i];
        if (optionsEnded || !isOption(arg)) {
            positional.push_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            // Returns before the case is looked at, so help works without one. A bad option
            // further left has already failed by then.
            request.help = true;
            return true;
        } else if (std::strcmp(arg, "--csv") == 0) {
            request.csv = true;
        } else if (std::strcmp(arg, "--summary") == 0) {
            request.summary = true;
        } else if (std::strcmp(arg, "--decimal-comma") == 0) {
            request.decimalComma = true;
        } else if (std::strcmp(arg, "--dashed") == 0) {
            request.steps.dashed = true;
        } else if (std::strcmp(arg, "--convention") == 0 ||
                   std::strncmp(arg, "--convention=", 13) == 0) {
            // "--convention" is 12 characters long, so arg[12] is either '=' or the terminating
            // zero. With '=' the identifier starts at arg + 13; otherwise the next argument is
            // consumed, whatever it looks like, and null means there was none.
            const char *id = arg[12] == '=' ? arg + 13 : i + 1 < argc ? argv[++i] : nullptr;
            if (!id) {
                error = "--convention needs an identifier (own, " + conventionList() + ")";
                return false;
            }
            const RuleInfo *rule = findRule(id);
            // findRule also knows rules that are mistakes and not conventions; only those marked
            // as conventions, and the program's own rule, can be checked against.
            if (!rule || !(rule->convention || rule->rule == RULE_OWN)) {
                error = "--convention: '" + std::string(id) + "' is not a convention (own, " +
                        conventionList() + ")";
                return false;
            }
            request.convention = rule->rule;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
    }
    if (request.csv && request.summary) {
        error = "--csv and --summary: choose one";
        return false;
    }
    // The case, as printing reads it: its own messages for a missing or bad value.
    std::vector<const char *> caseArgs(positional.begin(),
                                       positional.begin() + std::min<size_t>(positional.size(), 5));
    if (request.steps.dashed) {
        caseArgs.push_back("--dashed");
    }
    // The case parser writes into request.steps, so the flag is kept here and put back after the
    // call, whatever the parser leaves there.
    const bool dashed = request.steps.dashed;
    // A word after "--" is passed on unsorted, so "check -- --help" can turn on help inside the
    // case parser. That names no case, and since it may come without a message, one is supplied
    // below.
    if (!parseStepsArguments(int(caseArgs.size()), caseArgs.data(), request.steps, error) ||
        request.steps.help || request.steps.version) {
        if (error.empty()) {
            error = "no case given (line, circle or ellipse)";
        }
        return false;
    }
    request.steps.dashed = dashed;
    // Skipping five words needs at least five to be there; this relies on the parser above having
    // refused a shorter case.
    request.files.assign(positional.begin() + 5, positional.end());
    if (request.files.empty()) {
        error = "no file given (- reads standard input)";
        return false;
    }
    return true;
}

static void onSetupOnly(void *context, const TraceSetup &setup) {
    *static_cast<TraceSetup *>(context) = setup;
}

// Runs the case's loop with a sink that copies the set-up and drops every step. The path, extents
// and radii thus come from the rasteriser itself and cannot drift from what it draws.
static TraceSetup setupOf(const StepsRequest &request) {
    TraceSetup setup;
    const TraceSink sink = {onSetupOnly, [](void *, const TraceStep &) {}, &setup};
    traceOwnLoop(request, sink);
    return setup;
}

// A file's whole text, or false with a message: missing, unreadable, a directory, too large.
static bool readInput(const std::string &name, std::string &text, std::string &error) {
    // Descriptor 0 is borrowed, not opened here, so no path below closes it. A second "-" goes on
    // from where the first stopped reading.
    const bool standardInput = name == "-";
    const int fd = standardInput ? 0 : open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat status;
    // open succeeds on a directory when only reading is asked for, so it has to be caught here to
    // get a plain message instead of a read error.
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        error = "a directory, not a table";
        if (!standardInput) {
            close(fd);
        }
        return false;
    }
    text.clear();
    // A file's text read in one piece, not regrown as it comes.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        // Only a saving of copies: the size is capped so that a huge file reserves no more than
        // the limit, and the loop below still decides, since a file can grow and a pipe has no
        // size.
        text.reserve(std::min(size_t(status.st_size), LARGEST_FILE));
    }
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read before any data came is no failure; the same read is
        // tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::strerror(errno);
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        // Tested before appending, so text never passes the limit. A file of exactly 16777216
        // bytes is accepted, one byte more is refused.
        if (text.size() + size_t(got) > LARGEST_FILE) {
            error = "larger than 16 MiB: not a table";
            ok = false;
            break;
        }
        text.append(buffer, size_t(got));
    }
    if (!standardInput) {
        close(fd);
    }
    return ok;
}

// The order matters: csvResult uses these values as indexes into its STATUS words.
enum FileStatus { FILE_RIGHT, FILE_WRONG, FILE_UNREAD };

// files is the sum of right, wrong and unread. badInput is wider than unread: a table that was
// read and checked but carries notes sets it too.
struct Tally {
    int files, right, wrong, unread;
    int shown[RULE_COUNT]; // files showing each rule
    int unnamed;           // wrong files with a row no rule names
    bool badInput;
};

static std::string displayName(const std::string &name) {
    return name == "-" ? "standard input" : name;
}

// A cell past the header's columns has no name, so it is called by its position counted from 1:
// index 4 becomes "cell 5".
static std::string columnName(const LearnerTable &table, size_t cell) {
    return cell < table.columns.size() ? table.columns[cell] : "cell " + std::to_string(cell + 1);
}

// The reader's notes on the file's cells and rows, as messages with the line: bad input.
static bool reportNotes(const std::string &name, const LearnerTable &table, std::FILE *err) {
    // messages counts every note, more only those past the limit: 23 notes give 20 printed lines
    // and a closing "3 more notes".
    int messages = 0, more = 0;
    const auto message = [&](int line, const std::string &text) {
        if (messages++ < MESSAGES_A_FILE) {
            std::fprintf(err, "torvenne-steps check: %s:%d: %s\n", name.c_str(), line,
                         text.c_str());
        } else {
            ++more;
        }
    };
    for (const LearnerRow &row : table.rows) {
        if (!row.note.empty()) {
            message(row.line, row.note);
        }
        for (size_t c = 0; c < row.cells.size() && c < table.columns.size(); ++c) {
            if (!row.cells[c].note.empty()) {
                message(row.line, table.columns[c] + ": " + std::string(row.cells[c].note));
            }
        }
    }
    if (more) {
        std::fprintf(err, "torvenne-steps check: %s: %d more notes\n", name.c_str(), more);
    }
    return messages > 0;
}

// Identifiers are joined by spaces, not commas, so that a list stays one field of the CSV line.
// none stands in for an empty list: blank in CSV, words in the text result.
static std::string ruleIds(const std::vector<StepRule> &rules, const char *none) {
    std::string ids;
    for (const StepRule rule : rules) {
        ids += ids.empty() ? "" : " ";
        ids += ruleInfo(rule).id;
    }
    return ids.empty() ? none : ids;
}

// A file's result as text: its verdict and summary, each row that is not right, the notes.
static std::string resultText(const std::string &name, const LearnerTable &table,
                              const CheckReport &report) {
    // A file checked right or wrong is called by the words of a cell marked so.
    std::string text = name + ": " + markLabel(report.right ? MARK_RIGHT : MARK_WRONG) + ". " +
                       report.summary + "\n";
    for (const CheckedRow &row : report.rows) {
        if (row.right) {
            continue;
        }
        // Cells past the case's columns are not checked: a row whose checked cells are all
        // right (a row written twice) is wrong as a row.
        const size_t cells = std::min(row.marks.size(), table.columns.size());
        size_t cell = 0;
        // Stops at the first cell that is not marked right. Reaching cells means there was none,
        // and the row as a whole is named instead.
        while (cell < cells && row.marks[cell] == MARK_RIGHT) {
            ++cell;
        }
        text += "  line " + std::to_string(row.line) + ", ";
        text += cell < cells ? table.columns[cell] : std::string("the row");
        // A row right from the learner's own previous row follows the right rule.
        text += ": ";
        text += row.rightGivenOwn ? "carried forward" : ruleIds(row.follows, "no named rule");
        text += ": " + row.sentence + "\n";
    }
    for (const std::string &note : report.tableNotes) {
        text += "  " + note + "\n";
    }
    return text;
}

// Nine columns, in the order csvResult pushes them; a change to one needs the same change to the
// other.
static const char *const CSV_HEADER =
    "file,status,rows expected,rows right,rows right given own,first wrong line,"
    "first wrong cell,mistakes,error\n";

// table and report come together or are both null. They are null for an unread file, whose line
// then carries only the name, status and error.
static std::string csvResult(const std::string &name, FileStatus status, const LearnerTable *table,
                             const CheckReport *report, const std::string &error) {
    const char *const STATUS[] = {markLabel(MARK_RIGHT), markLabel(MARK_WRONG), "unread"};
    std::vector<std::string> cells = {name, STATUS[status]};
    if (report) {
        cells.push_back(std::to_string(report->expectedRows));
        cells.push_back(std::to_string(report->rowsRight));
        cells.push_back(std::to_string(report->rowsRightGivenOwn));
        const bool wrongRow = report->firstWrongRow >= 0;
        // A negative firstWrongRow means no row is wrong; the null row then leaves the line and
        // cell fields blank. firstWrongCell can be negative on its own, for a row wrong only as a
        // row.
        const CheckedRow *row = wrongRow ? &report->rows[size_t(report->firstWrongRow)] : nullptr;
        cells.push_back(row ? std::to_string(row->line) : "");
        cells.push_back(row && report->firstWrongCell >= 0
                            ? columnName(*table, size_t(report->firstWrongCell))
                            : "");
        cells.push_back(ruleIds(report->mistakes, ""));
    } else {
        // Six blanks for the six fields the other branch pushes, so error stays in the ninth
        // column.
        cells.insert(cells.end(), 6, "");
    }
    cells.push_back(error);
    return csvLine(cells) + "\n";
}

// Reads and checks one file, writing its result (unless summing up) and counting it.
static void checkFile(const CheckRequest &request, const TraceSetup &setup, const std::string &file,
                      std::string &out, Tally &tally, std::FILE *err) {
    const std::string name = displayName(file);
    ++tally.files;
    std::string text, error;
    LearnerTable table;
    // The table is read only if the file was, and either failure leaves its reason in error, so
    // one message serves both.
    if (!readInput(file, text, error) ||
        !readLearnerTable(text.data(), text.size(), setup, request.decimalComma, table, error)) {
        std::fprintf(err, "torvenne-steps check: %s: %s\n", name.c_str(), error.c_str());
        ++tally.unread;
        tally.badInput = true;
        if (request.csv) {
            out += csvResult(name, FILE_UNREAD, nullptr, nullptr, error);
        }
        return;
    }
    // Frees up to 16 MiB before the check starts. Nothing in table may point into text from here
    // on.
    text.clear();
    text.shrink_to_fit();
    // reportNotes stands first on purpose: with the operands swapped, || would skip its messages
    // once an earlier file had set badInput.
    tally.badInput = reportNotes(name, table, err) || tally.badInput;
    const CheckReport report = checkTable(setup, request.convention, table);
    ++(report.right ? tally.right : tally.wrong);
    if (!report.right) {
        for (const StepRule rule : report.mistakes) {
            ++tally.shown[rule];
        }
        // One per file, however many such rows it has. A row right from the learner's own previous
        // row is left out, since it carries an error forward and needs no rule.
        const bool unnamed =
            std::any_of(report.rows.begin(), report.rows.end(), [](const CheckedRow &row) {
                return !row.rightGivenOwn && row.follows.empty();
            });
        tally.unnamed += unnamed;
    }
    if (request.csv) {
        out += csvResult(name, report.right ? FILE_RIGHT : FILE_WRONG, &table, &report, "");
    } else if (!request.summary) {
        out += resultText(name, table, report);
    }
}

static std::string plural(int count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

static std::string summaryText(const Tally &tally) {
    std::string text = plural(tally.files, "file", "files") + ": " + std::to_string(tally.right) +
                       " " + markLabel(MARK_RIGHT) + ", " + std::to_string(tally.wrong) + " " +
                       markLabel(MARK_WRONG) + ", " + std::to_string(tally.unread) + " not read.\n";
    std::vector<int> rules;
    for (int rule = 0; rule < RULE_COUNT; ++rule) {
        if (tally.shown[rule]) {
            rules.push_back(rule);
        }
    }
    // Most frequent first; being stable, the sort keeps rules with equal counts in enum order.
    // Counts of 1, 3 and 3 for rules 0, 1 and 2 are listed as 1, 2, 0.
    std::stable_sort(rules.begin(), rules.end(),
                     [&](int a, int b) { return tally.shown[a] > tally.shown[b]; });
    for (const int rule : rules) {
        text += std::string(ruleInfo(StepRule(rule)).id) + ": " +
                plural(tally.shown[rule], "file", "files") + "\n";
    }
    if (tally.unnamed) {
        text += "a row no rule names: " + plural(tally.unnamed, "file", "files") + "\n";
    }
    return text;
}

// Writes what is gathered so far; false on a write error (a reader gone stays quiet).
static bool flushOut(std::string &text, std::FILE *out, std::FILE *err) {
    // Cleared so that a short write which sets no errno is reported as EIO and not under some
    // older error. Empty text, as after each file of a summary, counts as written.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    text.clear();
    // EPIPE is seen only where SIGPIPE is ignored or handled; by default the signal ends the
    // process first.
    if (!written && errno != EPIPE) {
        std::fprintf(err, "torvenne-steps check: write error: %s\n",
                     std::strerror(errno ? errno : EIO));
    }
    return written;
}

int checkCommand(int argc, const char *const *argv, std::FILE *out, std::FILE *err) {
    CheckRequest request;
    std::string error;
    if (!parseCheckArguments(argc, argv, request, error)) {
        std::fprintf(err, "torvenne-steps check: %s\n%s", error.c_str(), CHECK_USAGE);
        return 2;
    }
    if (request.help) {
        // A copy, because flushOut empties the string it is given.
        std::string text = CHECK_USAGE;
        return flushOut(text, out, err) && std::fflush(out) == 0 ? 0 : 2;
    }
    const TraceSetup setup = setupOf(request.steps);
    // Whether a convention applies depends on the path the case takes, so this has to wait for the
    // set-up and cannot be part of parsing.
    if (!ruleAppliesTo(request.convention, setup)) {
        std::fprintf(err, "torvenne-steps check: --convention %s does not apply to this case\n",
                     ruleInfo(request.convention).id);
        return 2;
    }
    // The CSV header is not written by itself: it waits in text and goes out with the first file's
    // line.
    std::string text = request.csv ? CSV_HEADER : "";
    Tally tally = {};
    // Once false it stays false, so later flushes are skipped and a write error is reported once.
    // The remaining files are still read and their notes still reported.
    bool written = true;
    for (const std::string &file : request.files) {
        checkFile(request, setup, file, text, tally, err);
        // Each file's result goes out before the next is read, so a long run shows progress.
        written = written && flushOut(text, out, err);
    }
    if (request.summary) {
        text = summaryText(tally);
        written = written && flushOut(text, out, err);
    }
    // fwrite may only have filled the stream's buffer, so a full disk can first show here. An
    // error already reported is not reported again.
    if (std::fflush(out) != 0 && written) {
        written = false;
        if (errno != EPIPE) {
            std::fprintf(err, "torvenne-steps check: write error: %s\n", std::strerror(errno));
        }
    }
    // Bad input and failed output outrank wrong answers: one wrong table and one unreadable one
    // give 2, not 1.
    if (!written || tally.badInput) {
        return 2;
    }
    return tally.wrong ? 1 : 0;
}
