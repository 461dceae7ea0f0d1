// The man pages against the command they document: torvenne-steps(1)'s decision rules are the
// step table's own and it names every option the usage lists; each EXAMPLES line runs as
// written; the formulas and numbers the pages state hold in what the command prints.

#include "command_run.h"
#include "steps/step_table.h"
#include "steps/steps_command.h"
// The decision rules are the sentences' (step_sentences.h).
#include "steps/step_sentences.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> manLines(const std::string &path = MAN_PAGE) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A line of roff as it reads: the escapes the rules use, in UTF-8.
std::string asRead(std::string line) {
    const std::pair<const char *, const char *> ESCAPES[] = {
        {"\\(>=", "≥"}, {"\\(<=", "≤"}, {"\\(mu", "×"}, {"\\(S2", "²"}, {"\\-", "-"}, {"\\%", ""}};
    for (const auto &[escape, text] : ESCAPES) {
        for (size_t at; (at = line.find(escape)) != std::string::npos;) {
            line.replace(at, std::string(escape).size(), text);
        }
    }
    return line;
}

// The rule the man page gives under DECISION RULES for `name` (".B name" then the rule).
std::string manRule(const std::vector<std::string> &lines, const std::string &name) {
    bool inSection = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind(".SH", 0) == 0) {
            inSection = lines[i] == ".SH DECISION RULES";
        } else if (inSection && lines[i] == ".B " + name) {
            return asRead(lines[i + 1]);
        }
    }
    return "no rule for " + name;
}

TraceSetup setupOf(TracePath path) {
    TraceSetup setup = {};
    setup.path = path;
    return setup;
}

// A rule in the man page that is not the one the table decides and explains by, such as
// region 2's written "p < 0".
TEST(ManPage, DecisionRulesAreTheStepTables) {
    const std::vector<std::string> lines = manLines();
    struct Rule {
        const char *name;
        TracePath path;
        int region;
    };
    const Rule RULES[] = {{"line", PATH_X_MAJOR, 0},
                          {"line", PATH_Y_MAJOR, 0},
                          {"circle", PATH_CIRCLE, 0},
                          {"ellipse region 1", PATH_ELLIPSE, 1},
                          {"ellipse region 2", PATH_ELLIPSE, 2}};
    for (const Rule &rule : RULES) {
        EXPECT_EQ(manRule(lines, rule.name),
                  ruleText(decisionRule(setupOf(rule.path), rule.region)))
            << rule.name;
    }
}

// An option the usage offers that the man page's OPTIONS do not describe.
TEST(ManPage, DescribesEveryOptionOfTheUsage) {
    // The options' tags under OPTIONS: ".TP" then ".B --why" or ".BR --help ", " -h".
    std::vector<std::string> tags;
    const std::vector<std::string> lines = manLines();
    bool inSection = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind(".SH", 0) == 0) {
            inSection = lines[i] == ".SH OPTIONS";
        } else if (inSection && lines[i] == ".TP") {
            std::istringstream tag(asRead(lines[i + 1]));
            std::string macro, option;
            tag >> macro >> option;
            tags.push_back(option);
        }
    }
    std::istringstream usage(STEPS_USAGE);
    int options = 0;
    for (std::string word; usage >> word;) {
        const size_t start = word.find("--");
        if (start == std::string::npos) {
            continue;
        }
        const std::string option = word.substr(start, word.find_first_of("]|,;.", start) - start);
        EXPECT_NE(std::find(tags.begin(), tags.end(), option), tags.end()) << option;
        ++options;
    }
    EXPECT_GE(options, 5);
}

// The page a reader of the man page is sent to, where the package installs it.
TEST(ManPage, PointsToTheStepByStepPage) {
    std::string page;
    for (const std::string &line : manLines()) {
        page += asRead(line) + "\n";
    }
    EXPECT_NE(page.find("/usr/share/torvenne-lines-steps/steps.html"), std::string::npos);
}

// ---- the pages as they read, and the command's tables -----------------------------------

// A page's text as a reader reads it, one paragraph a line: escapes as the characters they
// print, a font macro's words kept (.BR with "x ", " y" reads "x, y"), every other request a
// paragraph break.
std::string pageText(const std::string &path) {
    static const Strings FONTS = {"B", "I", "BR", "RB", "IR", "RI", "BI", "IB"};
    std::string text;
    for (const std::string &line : manLines(path)) {
        const std::string read = asRead(line);
        if (read.empty() || read[0] != '.') {
            text += read + " ";
            continue;
        }
        const size_t space = read.find(' ');
        const std::string macro = read.substr(1, space == std::string::npos ? space : space - 1);
        if (space == std::string::npos ||
            std::find(FONTS.begin(), FONTS.end(), macro) == FONTS.end()) {
            text += "\n";
            continue;
        }
        // .B and .I take the rest of the line; the others alternate fonts between their
        // arguments, written with no space between them.
        std::string words;
        bool quoted = false;
        for (char c : read.substr(space + 1)) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c != ' ' || quoted || macro.size() == 1) {
                words += c;
            }
        }
        text += words + " ";
    }
    return text;
}

// What the page puts in the holes ({}) of `sentence`, within one paragraph, each hole ending
// where the sentence's next words first follow it; a failure where the page does not say it.
Strings stated(const std::string &text, const std::string &sentence) {
    Strings words;
    size_t from = 0;
    for (size_t hole; (hole = sentence.find("{}", from)) != std::string::npos; from = hole + 2) {
        words.push_back(sentence.substr(from, hole - from));
    }
    words.push_back(sentence.substr(from));
    for (size_t start = text.find(words[0]); start != std::string::npos;
         start = text.find(words[0], start + 1)) {
        Strings holes;
        size_t at = start + words[0].size();
        const size_t paragraphEnd = std::min(text.find('\n', start), text.size());
        for (size_t i = 1; i < words.size(); ++i) {
            const size_t next = text.find(words[i], at + 1);
            if (next == std::string::npos || next + words[i].size() > paragraphEnd) {
                break;
            }
            holes.push_back(text.substr(at, next - at));
            at = next + words[i].size();
        }
        if (holes.size() + 1 == words.size()) {
            return holes;
        }
    }
    ADD_FAILURE() << "the page no longer says \"" << sentence << "\"";
    return Strings(words.size() - 1);
}

// An exact number: the command prints whole numbers, decimals that end (13.2, -8.75) and
// fractions (101/12).
struct Fraction {
    long long num = 0, den = 1;
};

Fraction fraction(long long num, long long den = 1) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const long long common = std::gcd(num, den);
    return common > 1 ? Fraction{num / common, den / common} : Fraction{num, den};
}

Fraction operator+(Fraction a, Fraction b) {
    return fraction(a.num * b.den + b.num * a.den, a.den * b.den);
}
Fraction operator-(Fraction a, Fraction b) { return a + Fraction{-b.num, b.den}; }
Fraction operator*(Fraction a, Fraction b) { return fraction(a.num * b.num, a.den * b.den); }
Fraction operator/(Fraction a, Fraction b) { return fraction(a.num * b.den, a.den * b.num); }
bool operator==(Fraction a, Fraction b) { return a.num == b.num && a.den == b.den; }

std::ostream &operator<<(std::ostream &out, Fraction a) {
    return a.den == 1 ? out << a.num : out << a.num << "/" << a.den;
}

// A cell the command printed as a number; fails the test on anything else.
Fraction numberIn(const std::string &cell) {
    const bool negative = !cell.empty() && cell[0] == '-';
    const size_t mark = cell.find_first_of("./");
    const std::string whole =
        cell.substr(negative, mark == std::string::npos ? mark : mark - negative);
    const std::string rest = mark == std::string::npos ? "" : cell.substr(mark + 1);
    const auto digits = [](const std::string &text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(whole) || (mark != std::string::npos && !digits(rest))) {
        ADD_FAILURE() << "\"" << cell << "\" is not a number";
        return {};
    }
    Fraction value = fraction(std::stoll(whole));
    if (mark != std::string::npos && cell[mark] == '.') {
        value = value + fraction(std::stoll(rest), std::stoll("1" + std::string(rest.size(), '0')));
    } else if (mark != std::string::npos) {
        value = value / fraction(std::stoll(rest));
    }
    return negative ? Fraction{} - value : value;
}

// A formula as the pages write it (2×dMajor×offset, x² + y² - r², f - 1/4), read and worked
// out exactly with the values given for its names.
struct Reading {
    const std::string &text;
    const std::map<std::string, Fraction> &values;
    size_t at = 0;
    std::string error;
};

bool take(Reading &r, const std::string &token) {
    while (r.at < r.text.size() && r.text[r.at] == ' ') {
        ++r.at;
    }
    if (r.text.compare(r.at, token.size(), token) != 0) {
        return false;
    }
    r.at += token.size();
    return true;
}

Fraction sumOf(Reading &r);

// A number, a name or a bracketed sum, then any squares.
Fraction factorOf(Reading &r) {
    if (take(r, "-")) {
        return Fraction{} - factorOf(r);
    }
    Fraction value;
    if (take(r, "(")) {
        value = sumOf(r);
        if (!take(r, ")")) {
            r.error = "no ) at " + std::to_string(r.at);
        }
    } else {
        const size_t start = r.at;
        while (r.at < r.text.size() && std::isalnum(static_cast<unsigned char>(r.text[r.at]))) {
            ++r.at;
        }
        const std::string word = r.text.substr(start, r.at - start);
        if (word.empty()) {
            r.error = "nothing to read at " + std::to_string(start);
        } else if (std::isdigit(static_cast<unsigned char>(word[0]))) {
            value = fraction(std::stoll(word));
        } else if (r.values.count(word)) {
            value = r.values.at(word);
        } else {
            r.error = "no value for " + word;
        }
    }
    while (take(r, "²")) {
        value = value * value;
    }
    return value;
}

Fraction productOf(Reading &r) {
    Fraction value = factorOf(r);
    for (;;) {
        if (take(r, "×")) {
            value = value * factorOf(r);
        } else if (take(r, "/")) {
            value = value / factorOf(r);
        } else {
            return value;
        }
    }
}

Fraction sumOf(Reading &r) {
    Fraction value = productOf(r);
    for (;;) {
        if (take(r, "+")) {
            value = value + productOf(r);
        } else if (take(r, "-")) {
            value = value - productOf(r);
        } else {
            return value;
        }
    }
}

// The formula's value; a formula that does not read whole fails the test.
Fraction worked(const std::string &formula, const std::map<std::string, Fraction> &values) {
    Reading reading{formula, values, 0, ""};
    const Fraction value = sumOf(reading);
    take(reading, "");
    if (reading.error.empty() && reading.at != formula.size()) {
        reading.error = "left over: " + formula.substr(reading.at);
    }
    EXPECT_EQ(reading.error, "") << "in the formula \"" << formula << "\"";
    return value;
}

// The command's table for these arguments, as CSV: the heading's names and each row's cells.
struct Table {
    Strings names;
    std::vector<Strings> rows;
};

Table csvTable(Strings args) {
    args.insert(args.begin(), STEPS_BINARY);
    args.push_back("--csv");
    const ChildRun run = runChild(args);
    EXPECT_TRUE(run.started && run.exitCode == 0) << describeEnd(run) << ": " << run.err;
    Table table;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        (table.names.empty() ? table.names : table.rows.emplace_back()) = csvFields(line);
    }
    return table;
}

// The cell of `row` under the heading `name`.
std::string cellOf(const Table &table, const Strings &row, const std::string &name) {
    const auto at = std::find(table.names.begin(), table.names.end(), name);
    if (at == table.names.end() || size_t(at - table.names.begin()) >= row.size()) {
        ADD_FAILURE() << "no column \"" << name << "\"";
        return "";
    }
    return row[at - table.names.begin()];
}

std::string joined(const Strings &words) {
    std::string line;
    for (const std::string &word : words) {
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

// ---- what the pages state, against the command ------------------------------------------

// The relations torvenne-steps(1) gives between p and the --why columns, worked out from its
// own words and compared with every decided step of cases drawn both ways, centred away from
// (0, 0): a page giving the line's p as dMajor×offset, say, or the ellipse's f with its
// radii swapped.
TEST(ManPage, FormulasHoldInTheWhyColumns) {
    const std::string text = pageText(MAN_PAGE);
    const std::string lineP = stated(text, "so that p = {}. ")[0];
    const Strings lineSteps = stated(text, "For a line, {} at the first step, then plus {} after "
                                           "a straight step, or plus {} after a diagonal one.");
    const std::string circleFirst =
        stated(text, "For a circle of radius r, {} at the first step")[0];
    const Strings functions = stated(text, "the curve's function there, {} for a circle, of which "
                                           "p is the integer form {}, and {} for an ellipse, "
                                           "which p is;");
    const std::string &lineFirst = lineSteps[0], &lineStraight = lineSteps[1],
                      &lineDiagonal = lineSteps[2];
    const std::string &circleF = functions[0], &circleP = functions[1], &ellipseF = functions[2];
    struct Case {
        Strings args;
        std::map<std::string, Fraction> givens;
    };
    const Case CASES[] = {
        {{"line", "20", "10", "30", "18"}, {{"dMajor", {10}}, {"dMinor", {8}}}},
        // y falls as x grows, so the offset is measured downwards.
        {{"line", "19", "9", "31", "2"}, {{"dMajor", {12}}, {"dMinor", {7}}}},
        // Along y, drawn right to left.
        {{"line", "3", "40", "-5", "2"}, {{"dMajor", {38}}, {"dMinor", {8}}}},
        {{"circle", "100", "50", "110", "50"}, {{"r", {10}}}},
        {{"circle", "-7", "3", "-7", "-10"}, {{"r", {13}}}},
        {{"ellipse", "0", "0", "10", "4"}, {{"rx", {10}}, {"ry", {4}}}},
        {{"ellipse", "5", "-3", "12", "7"}, {{"rx", {7}}, {"ry", {10}}}},
    };
    for (const Case &c : CASES) {
        const Table table =
            csvTable({c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], "--why"});
        int decided = 0;
        for (const Strings &row : table.rows) {
            const std::string p = cellOf(table, row, "p");
            if (p.empty()) {
                continue;
            }
            SCOPED_TRACE(joined(c.args) + ", row k = " + cellOf(table, row, "k"));
            std::map<std::string, Fraction> values = c.givens;
            const Fraction pValue = numberIn(p);
            if (c.args[0] == "line") {
                values["offset"] = numberIn(cellOf(table, row, "offset"));
                EXPECT_EQ(worked(lineP, values), pValue) << "p = " << lineP;
                if (!decided) {
                    EXPECT_EQ(worked(lineFirst, values), pValue) << "first p = " << lineFirst;
                }
                const std::string step = cellOf(table, row, "step");
                const std::string &update = step == "straight" ? lineStraight : lineDiagonal;
                EXPECT_EQ(worked(update, values), numberIn(cellOf(table, row, "next p")) - pValue)
                    << "after a " << step << " step p grows by " << update;
            } else {
                values["x"] = numberIn(cellOf(table, row, "mid x"));
                values["y"] = numberIn(cellOf(table, row, "mid y"));
                const Fraction f = numberIn(cellOf(table, row, "f"));
                if (c.args[0] == "circle") {
                    EXPECT_EQ(worked(circleF, values), f) << "f = " << circleF;
                    values["f"] = f;
                    EXPECT_EQ(worked(circleP, values), pValue) << "p = " << circleP;
                    if (!decided) {
                        EXPECT_EQ(worked(circleFirst, values), pValue)
                            << "first p = " << circleFirst;
                    }
                } else {
                    EXPECT_EQ(worked(ellipseF, values), f) << "f = " << ellipseF;
                    EXPECT_EQ(f, pValue) << "p is f";
                }
            }
            ++decided;
        }
        EXPECT_GT(decided, 3) << joined(c.args);
    }
}

// The lines of a page's EXAMPLES between .nf and .fi, as a reader copies them.
Strings exampleLines(const std::string &path) {
    Strings examples;
    bool inSection = false, literal = false;
    for (const std::string &line : manLines(path)) {
        if (line.rfind(".SH", 0) == 0) {
            inSection = line == ".SH EXAMPLES";
        } else if (inSection && (line == ".nf" || line == ".fi")) {
            literal = line == ".nf";
        } else if (inSection && literal && !line.empty() && line[0] != '.') {
            examples.push_back(asRead(line));
        }
    }
    return examples;
}

// Each EXAMPLES line of each page, pasted into a shell in an empty folder with the built
// torvenne-steps first on the PATH: it ends with status 0, says nothing on its error output
// and prints or writes its table. A line missing a value ("circle: missing YR") fails here.
TEST(ManPage, ExamplesRunAsWritten) {
    const std::string commands = std::filesystem::path(STEPS_BINARY).parent_path();
    Strings pages;
    for (const auto &entry : std::filesystem::directory_iterator(MAN_DIR)) {
        pages.push_back(entry.path());
    }
    std::sort(pages.begin(), pages.end());
    int run = 0;
    for (const std::string &page : pages) {
        for (const std::string &line : exampleLines(page)) {
            SCOPED_TRACE(page + ": " + line);
            std::string folder =
                (std::filesystem::temp_directory_path() / "man-example.XXXXXX").string();
            ASSERT_NE(mkdtemp(folder.data()), nullptr);
            const ChildRun ran = runChild(
                {"/bin/sh", "-c", "PATH='" + commands + "':$PATH; cd '" + folder + "' && " + line});
            EXPECT_EQ(ran.exitCode, 0) << describeEnd(ran) << ": " << ran.err;
            EXPECT_EQ(ran.err, "");
            std::string written = ran.out;
            for (const auto &file : std::filesystem::directory_iterator(folder)) {
                std::ifstream in(file.path());
                written += std::string(std::istreambuf_iterator<char>(in), {});
            }
            EXPECT_NE(written.find("start"), std::string::npos) << "no table: " << written;
            std::filesystem::remove_all(folder);
            ++run;
        }
    }
    EXPECT_FALSE(exampleLines(MAN_PAGE).empty()) << "torvenne-steps(1) gives no examples";
}

// Where the dashed placement draws each row of the table, and how far right of its x.
struct Drawn {
    long long at, shift;
};

std::vector<Drawn> dashedRows(const Strings &args) {
    const Table table = csvTable(args);
    std::vector<Drawn> rows;
    for (const Strings &row : table.rows) {
        const long long at = std::stoll(cellOf(table, row, "x drawn"));
        rows.push_back({at, at - std::stoll(cellOf(table, row, "x"))});
    }
    return rows;
}

// The numbers the pages give about a case, against the table the command prints for it:
// kelvash(1)'s dashes (the fourth point 150 units right, say, where it is 100), the shift
// torvenne-steps(1) gives --dashed, the radius of its example circle.
TEST(ManPage, NumbersAreTheCommands) {
    const std::string kelvash = pageText(std::string(MAN_DIR) + "/kelvash.1");
    const Strings dashes = stated(
        kelvash, "each point lies {} units further right of its plain position than the one "
                 "before (the third {} units, the fourth {}, and so on), so in a segment drawn "
                 "to the right consecutive squares are about {} units apart");
    const long long each = std::stoll("0" + dashes[0]), third = std::stoll("0" + dashes[1]),
                    fourth = std::stoll("0" + dashes[2]), apart = std::stoll("0" + dashes[3]);
    // Slanted, along x and to the right.
    const Strings SLANTED = {"line", "10", "20", "40", "31", "--dashed"};
    const std::vector<Drawn> drawn = dashedRows(SLANTED);
    ASSERT_GE(drawn.size(), 6u);
    EXPECT_EQ(drawn[0].shift, 0) << "the first point moved";
    EXPECT_EQ(drawn[1].shift, 0) << "the second point moved";
    EXPECT_EQ(drawn[2].shift, third) << "kelvash(1) puts the third point " << third << " right";
    EXPECT_EQ(drawn[3].shift, fourth) << "kelvash(1) puts the fourth point " << fourth << " right";
    for (size_t i = 2; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].shift - drawn[i - 1].shift, each) << "point " << i + 1;
        EXPECT_EQ(drawn[i].at - drawn[i - 1].at, apart) << "squares " << i << " and " << i + 1;
    }
    stated(kelvash, "Level and upright segments are drawn solid");
    for (const Strings &solid : {Strings{"line", "0", "0", "5", "0", "--dashed"},
                                 Strings{"line", "3", "9", "3", "2", "--dashed"}}) {
        for (const Drawn &row : dashedRows(solid)) {
            EXPECT_EQ(row.shift, 0) << joined(solid);
        }
    }

    const std::string steps = pageText(MAN_PAGE);
    const long long perStep =
        std::stoll("0" + stated(steps, "the loop's point k is drawn {}×k units further right")[0]);
    const Table table = csvTable(SLANTED);
    for (const Strings &row : table.rows) {
        const std::string k = cellOf(table, row, "k");
        EXPECT_EQ(std::stoll(cellOf(table, row, "x drawn")) - std::stoll(cellOf(table, row, "x")),
                  k.empty() ? 0 : perStep * std::stoll(k))
            << "torvenne-steps(1): point k drawn " << perStep << "×k units right, k = " << k;
    }

    // "a circle of radius 10": the example's circle starts at (0, r) from its centre.
    const std::string radius = stated(steps, "a circle of radius {} as CSV")[0];
    Strings circle;
    for (const std::string &line : exampleLines(MAN_PAGE)) {
        std::istringstream words(line);
        for (std::string word; words >> word && circle.size() < 5;) {
            if (word == "circle" || !circle.empty()) {
                circle.push_back(word);
            }
        }
    }
    ASSERT_EQ(circle.size(), 5u) << "no circle among the examples";
    const Table circleTable = csvTable(circle);
    ASSERT_FALSE(circleTable.rows.empty());
    EXPECT_EQ(cellOf(circleTable, circleTable.rows[0], "x") + "," +
                  cellOf(circleTable, circleTable.rows[0], "y"),
              "0," + radius)
        << joined(circle) << " starts elsewhere than the radius the page gives";
}

} // namespace
