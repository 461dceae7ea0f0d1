// torvenne-steps as a user runs it: the built binary with arguments, its output, error output,
// exit status and peak memory read back. The expected tables are the textbook's worked
// examples, written out in tests/fixtures. Every run is started without DISPLAY: the command
// needs none.

#include "command_run.h"
#include "steps/step_table.h"
#include "steps/steps_command.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sstream>
#include <string>
#include <vector>

// The textbook's tables, written out in tests/fixtures.
#include "fixture.h"

namespace {

// The cells of an aligned line's first `count` columns, which are numeric and so
// right-aligned under their headings: each ends where its heading ends.
Strings alignedCells(const std::string &heading, const std::string &line, size_t count) {
    Strings cells;
    size_t from = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t start = heading.find_first_not_of(' ', from);
        const size_t end = heading.find(' ', start);
        const std::string cell = line.substr(from, end - from);
        const size_t first = cell.find_first_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first));
        from = end;
    }
    return cells;
}

// The headings of an aligned table: two spaces or more apart, none inside one.
Strings headingsOf(const std::string &line) {
    Strings headings;
    size_t at = line.find_first_not_of(' ');
    while (at != std::string::npos) {
        const size_t end = line.find("  ", at);
        headings.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
    }
    return headings;
}

// The words of a line after its first `skip` characters.
Strings wordsAfter(const std::string &line, size_t skip) {
    Strings words;
    std::istringstream stream(skip < line.size() ? line.substr(skip) : "");
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string usage() { return runSteps({"--help"}).out; }

// k, p, x, y of each row.
struct TextbookCase {
    const char *what;
    Strings args;
    std::vector<Strings> rows;
};

void PrintTo(const TextbookCase &c, std::ostream *os) { *os << c.what; }

const TextbookCase TEXTBOOK[] = {
    {"line (20, 10) to (30, 18)",
     {"line", "20", "10", "30", "18"},
     fixtureCells(fixture("textbook_line.csv"), {"k", "p", "x", "y"})},
    {"circle r = 10, positions relative to the centre",
     {"circle", "-100", "-50", "-90", "-50"},
     fixtureCells(fixture("textbook_circle.csv"), {"k", "p", "x", "y"})},
    {"ellipse 8 by 6, both regions",
     {"ellipse", "-300", "200", "-292", "206"},
     fixtureCells(fixture("textbook_ellipse.csv"), {"k", "p", "x", "y"})},
};

class TextbookTable : public ::testing::TestWithParam<TextbookCase> {};

// A fault in a rasteriser's loop, in the trace's values, or in the order or choice of the
// first four columns.
TEST_P(TextbookTable, CsvRowsAreTheTextbooks) {
    const TextbookCase &c = GetParam();
    Strings args = c.args;
    args.push_back("--csv");
    const ChildRun ran = runSteps(args);
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    const Strings lines = linesOf(ran.out);
    ASSERT_EQ(lines.size(), c.rows.size() + 1) << ran.out;
    const Strings header = csvFields(lines[0]);
    ASSERT_GE(header.size(), 4u);
    EXPECT_EQ(Strings(header.begin(), header.begin() + 4), (Strings{"k", "p", "x", "y"}));
    for (size_t i = 0; i < c.rows.size(); ++i) {
        const Strings fields = csvFields(lines[i + 1]);
        // A row with more or fewer cells than the header is not a table.
        ASSERT_EQ(fields.size(), header.size()) << lines[i + 1];
        EXPECT_EQ(Strings(fields.begin(), fields.begin() + 4), c.rows[i]) << "row " << i;
    }
}

// Columns that do not line up under their headings, or an aligned table whose rows are not
// the CSV's rows.
TEST_P(TextbookTable, AlignedRowsAreTheTextbooksAndTheCsvs) {
    const TextbookCase &c = GetParam();
    const ChildRun ran = runSteps(c.args);
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    Strings csvArgs = c.args;
    csvArgs.push_back("--csv");
    const Strings csv = linesOf(runSteps(csvArgs).out);
    const Strings lines = linesOf(ran.out);
    ASSERT_EQ(lines.size(), c.rows.size() + 1) << ran.out;
    EXPECT_EQ(headingsOf(lines[0]), csvFields(csv.at(0))) << lines[0];
    const size_t fourth = lines[0].find('y') + 1; // where the y heading, and column, end
    for (size_t i = 0; i < c.rows.size(); ++i) {
        const std::string &line = lines[i + 1];
        EXPECT_EQ(alignedCells(lines[0], line, 4), c.rows[i]) << "row " << i << ": " << line;
        // The other cells, blanks left out, in the CSV's order.
        const Strings fields = csvFields(csv.at(i + 1));
        Strings rest;
        for (size_t f = 4; f < fields.size(); ++f) {
            if (!fields[f].empty()) {
                rest.push_back(fields[f]);
            }
        }
        EXPECT_EQ(wordsAfter(line, fourth), rest) << line;
        // Blanks at the end of a line.
        EXPECT_NE(line.back(), ' ') << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, TextbookTable, ::testing::ValuesIn(TEXTBOOK));

// A dashed table without the drawn position, or with the loop points moved by anything but
// 50 units per step (the start stays put); a plain one that shows a drawn position.
TEST(StepsCommand, DashedShowsBothPositions) {
    for (const Strings &segment :
         {Strings{"100", "100", "110", "103"}, Strings{"100", "100", "103", "110"}}) {
        Strings args = {"line"};
        args.insert(args.end(), segment.begin(), segment.end());
        args.push_back("--csv");
        const Strings plain = linesOf(runSteps(args).out);
        EXPECT_EQ(plain.at(0).find("x drawn"), std::string::npos) << plain.at(0);

        args.push_back("--dashed");
        const ChildRun ran = runSteps(args);
        ASSERT_EQ(ran.exitCode, 0) << ran.err;
        const Strings lines = linesOf(ran.out);
        ASSERT_EQ(lines.size(), 12u) << ran.out;
        ASSERT_EQ(csvFields(lines[0]).at(4), "x drawn");
        for (size_t i = 1; i < lines.size(); ++i) {
            const Strings f = csvFields(lines[i]);
            const int k = f[0].empty() ? 0 : std::stoi(f[0]);
            EXPECT_EQ(std::stoi(f[4]), std::stoi(f[2]) + 50 * k) << lines[i];
        }
        EXPECT_EQ(csvFields(lines[4]).at(4), segment[2] == "110" ? "203" : "201") << lines[4];
    }
    const ChildRun aligned = runSteps({"line", "100", "100", "110", "103", "--dashed"});
    EXPECT_NE(linesOf(aligned.out).at(0).find("x drawn"), std::string::npos) << aligned.out;
}

struct RuleCase {
    Strings args;
    Strings lines; // the CSV, worked by hand
};

void PrintTo(const RuleCase &c, std::ostream *os) {
    for (const std::string &arg : c.args) {
        *os << arg << " ";
    }
}

const RuleCase RULE_CASES[] = {
    // p = 0 goes straight; p + 4, or p + 4 - 8.
    {{"line", "0", "0", "4", "2", "--convention", "tie-straight", "--csv"},
     {"k,p,x,y,step,next p", ",,0,0,start,", "0,0,1,0,straight,4", "1,4,2,1,diagonal,0",
      "2,0,3,1,straight,4", "3,4,4,2,diagonal,0"}},
    // p0 = 2 - 3/2, then + 2 or + 2 - 3.
    {{"--convention", "halves", "line", "0", "0", "3", "2", "--csv"},
     {"k,p,x,y,step,next p", ",,0,0,start,", "0,0.5,1,1,diagonal,-0.5", "1,-0.5,2,1,straight,1.5",
      "2,1.5,3,2,diagonal,0.5"}},
    // 5/4 - 4, then + 2x + 1 (- 2y) at the new x and y.
    {{"circle", "0", "0", "4", "0", "--csv", "--convention", "five-quarters-minus-r"},
     {"k,p,x,y,step,next p,points", ",,0,4,start,,4", "0,-2.75,1,4,straight,0.25,8",
      "1,0.25,2,3,diagonal,-0.75,8", "2,-0.75,3,3,straight,6.25,4"}},
    // d0 = 3 - 20, then + 4x + 6 or + 4(x - y) + 10 at the old x and y.
    {{"circle", "0", "0", "10", "0", "--variant", "three-minus-2r", "--csv"},
     {"k,p,x,y,step,next p,points", ",,0,10,start,,4", "0,-17,1,10,straight,-11,8",
      "1,-11,2,10,straight,-1,8", "2,-1,3,10,straight,13,8", "3,13,4,9,diagonal,-5,8",
      "4,-5,5,9,straight,17,8", "5,17,6,8,diagonal,11,8", "6,11,7,7,diagonal,13,4"}},
};

class StepsRuleTable : public ::testing::TestWithParam<RuleCase> {};

// --convention and --variant print that rule's table.
TEST_P(StepsRuleTable, IsTheRulesTableWorkedByHand) {
    const ChildRun ran = runSteps(GetParam().args);
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(linesOf(ran.out), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Steps, StepsRuleTable, ::testing::ValuesIn(RULE_CASES));

// An aligned table under a rule says which, after a blank line; the CSV stays rows alone.
TEST(StepsCommand, AnAlignedRulesTableSaysWhichRuleItFollows) {
    const Strings lines =
        linesOf(runSteps({"line", "0", "0", "4", "2", "--convention", "tie-straight"}).out);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[5], "3  4  4  2  diagonal       0");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "This table follows tie-straight: the line's p = 0 goes straight (diagonal "
                        "if p > 0); not the programs' rule: p = 0 diagonal, 1 − r, p scaled by 2.");
    EXPECT_EQ(
        linesOf(runSteps({"circle", "0", "0", "3", "0", "--variant", "three-minus-2r"}).out).back(),
        "This table follows three-minus-2r: the classic circle: d₀ = 3 − 2r, d + 4x + 6 or d + "
        "4(x − y) + 10; not the programs' rule: p = 0 diagonal, 1 − r, p scaled by 2.");
}

// --why's notes under a convention's table are the convention's.
TEST(StepsCommand, TheNotesFollowTheDeclaredConvention) {
    const Strings lines = linesOf(
        runSteps({"line", "0", "0", "4", "2", "--convention", "tie-straight", "--why"}).out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Some step meets p = 0, the ideal line exactly through the "
                                       "midpoint: the tie takes the straight step.");
}

// --convention own is the table the command prints without it, aligned or not.
TEST(StepsCommand, TheOwnConventionIsThePrograms) {
    for (const Strings &args : {Strings{"ellipse", "0", "0", "8", "6"},
                                Strings{"line", "20", "10", "30", "18", "--dashed", "--csv"}}) {
        Strings own = args;
        own.insert(own.end(), {"--convention", "own"});
        const ChildRun plain = runSteps(args), declared = runSteps(own);
        EXPECT_EQ(declared.exitCode, 0) << declared.err;
        EXPECT_EQ(declared.out, plain.out);
    }
}

struct BadInput {
    Strings args;
    const char *message; // what the one-line error must say
};

void PrintTo(const BadInput &c, std::ostream *os) {
    if (c.args.empty()) {
        *os << "no arguments";
    }
    for (const std::string &arg : c.args) {
        *os << "'" << arg << "' ";
    }
}

const BadInput BAD_INPUT[] = {
    {{}, "no curve given"},
    {{"--csv"}, "no curve given"},
    {{"square", "1", "2", "3", "4"}, "unknown curve 'square'"},
    {{"Line", "1", "2", "3", "4"}, "unknown curve 'Line'"},
    {{"line"}, "line: missing X1 Y1 X2 Y2"},
    {{"line", "1", "2", "3"}, "line: missing Y2"},
    {{"circle", "1", "2"}, "circle: missing XR YR"},
    {{"ellipse", "1", "2", "3"}, "ellipse: missing YE"},
    {{"line", "1", "2", "3", "4", "5"}, "line: extra argument '5'"},
    {{"circle", "1", "2", "3", "4", "x"}, "circle: extra argument 'x'"},
    {{"line", "1.5", "2", "3", "4"}, "line: X1 is not an integer: '1.5'"},
    {{"line", "1", "", "3", "4"}, "line: Y1 is not an integer: ''"},
    {{"line", "1", "2", "0x10", "4"}, "line: X2 is not an integer: '0x10'"},
    {{"line", "1", "2", "3", "4px"}, "line: Y2 is not an integer: '4px'"},
    {{"line", " 1", "2", "3", "4"}, "line: X1 is not an integer: ' 1'"},
    {{"line", "-", "2", "3", "4"}, "line: X1 is not an integer: '-'"},
    {{"circle", "1", "+", "3", "4"}, "circle: YC is not an integer: '+'"},
    {{"circle", "32768", "0", "0", "0"}, "circle: XC is 32768, outside -32768..32767"},
    {{"circle", "0", "-32769", "0", "0"}, "circle: YC is -32769, outside -32768..32767"},
    {{"line", "-327680", "0", "0", "0"}, "line: X1 is -327680, outside -32768..32767"},
    {{"line", "0", "0", "327670", "0"}, "line: X2 is 327670, outside -32768..32767"},
    {{"ellipse", "0", "0", "0", "99999999999999999999"},
     "ellipse: YE is 99999999999999999999, outside -32768..32767"},
    {{"line", "1", "2", "3", "4", "--bogus"}, "unknown option '--bogus'"},
    {{"-x", "line", "1", "2", "3", "4"}, "unknown option '-x'"},
    {{"circle", "0", "0", "1", "1", "--dashed"}, "--dashed applies to a line only"},
    {{"ellipse", "0", "0", "1", "1", "--dashed"}, "--dashed applies to a line only"},
    {{"line", "0", "0", "4", "2", "--convention", "bogus"},
     "unknown convention 'bogus' (own, tie-straight, five-quarters-minus-r, halves)"},
    {{"line", "0", "0", "4", "2", "--convention", "start-unscaled"},
     "unknown convention 'start-unscaled'"},
    {{"circle", "0", "0", "4", "0", "--convention", "three-minus-2r"},
     "unknown convention 'three-minus-2r'"},
    {{"circle", "0", "0", "4", "0", "--variant", "halves"},
     "unknown variant 'halves' (three-minus-2r)"},
    {{"line", "0", "0", "4", "2", "--convention"}, "--convention needs an identifier"},
    {{"circle", "0", "0", "4", "0", "--variant"}, "--variant needs an identifier"},
    {{"circle", "0", "0", "4", "0", "--convention", "halves"},
     "halves applies to a line only, not to a circle"},
    {{"ellipse", "0", "0", "8", "6", "--convention", "five-quarters-minus-r"},
     "five-quarters-minus-r applies to a circle only, not to an ellipse"},
    {{"line", "0", "0", "4", "2", "--variant", "three-minus-2r"},
     "three-minus-2r applies to a circle only, not to a line"},
    {{"circle", "0", "0", "4", "0", "--convention", "five-quarters-minus-r", "--variant",
      "three-minus-2r"},
     "--variant three-minus-2r: another rule is already given"},
};

class StepsBadInput : public ::testing::TestWithParam<BadInput> {};

// Bad input that prints a table, exits 0 or 1, says nothing or more than one line before
// the usage, says what was wrong badly, or puts the usage on standard output.
TEST_P(StepsBadInput, SaysWhatWasWrongThenTheUsage) {
    const ChildRun ran = runSteps(GetParam().args);
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(ran.out, "");
    const size_t firstLine = ran.err.find('\n');
    ASSERT_NE(firstLine, std::string::npos) << ran.err;
    EXPECT_EQ(ran.err.substr(0, firstLine).rfind("torvenne-steps: ", 0), 0u) << ran.err;
    EXPECT_NE(ran.err.substr(0, firstLine).find(GetParam().message), std::string::npos) << ran.err;
    EXPECT_EQ(ran.err.substr(firstLine + 1), usage());
}

INSTANTIATE_TEST_SUITE_P(Steps, StepsBadInput, ::testing::ValuesIn(BAD_INPUT));

// Good input taken for bad: the ends of the coordinate range (an off-by-one in the range
// check), signs and leading zeros, negative values taken for options, options anywhere.
TEST(StepsCommand, AcceptsEveryValueInRangeAndOptionsAnywhere) {
    const Strings ACCEPTED[] = {
        {"line", "-32768", "32767", "32767", "-32768"},
        {"circle", "32767", "-32768", "32767", "-32767"},
        {"ellipse", "-32768", "-32768", "-32760", "-32762"},
        {"line", "+5", "007", "-0", "10"},
        {"--csv", "line", "0", "0", "3", "1"},
        {"line", "0", "--dashed", "0", "3", "--csv", "1"},
        {"line", "1", "1", "1", "1"},
    };
    for (const Strings &args : ACCEPTED) {
        const ChildRun ran = runSteps(args, {OUTPUT_COUNT});
        EXPECT_EQ(ran.exitCode, 0) << args.at(0) << " " << args.at(1) << ": " << ran.err;
        EXPECT_EQ(ran.err, "");
    }
}

// A help that fails, goes to standard error, or is not the usage the errors give.
TEST(StepsCommand, HelpPrintsTheUsage) {
    for (const Strings &args :
         {Strings{"--help"}, Strings{"-h"}, Strings{"line", "1", "x", "--help"}}) {
        const ChildRun ran = runSteps(args);
        EXPECT_EQ(ran.exitCode, 0);
        EXPECT_EQ(ran.err, "");
        EXPECT_EQ(ran.out.rfind("usage: torvenne-steps line X1 Y1 X2 Y2", 0), 0u) << ran.out;
        EXPECT_NE(ran.out.find("torvenne-steps circle XC YC XR YR"), std::string::npos);
        EXPECT_NE(ran.out.find("torvenne-steps ellipse XC YC XE YE"), std::string::npos);
    }
}

const Strings LONGEST = {"line", "-32768", "-32768", "32767", "32767"};

// The longest segment there is: every row printed (none lost, none twice), up to the end
// point.
TEST(StepsCommand, TheLongestSegmentIsPrintedWhole) {
    Strings args = LONGEST;
    args.push_back("--csv");
    const ChildRun ran = runSteps(args);
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const Strings lines = linesOf(ran.out);
    ASSERT_EQ(lines.size(), 65537u);
    EXPECT_EQ(lines[1], ",,-32768,-32768,start,");
    EXPECT_EQ(lines[2], "0,65535,-32767,-32767,diagonal,65535");
    EXPECT_EQ(lines.back(), "65534,65535,32767,32767,diagonal,65535");
}

// A command that holds its rows, or their text (about 2.4 MB of CSV), before printing: the
// longest segment's peak memory must stay within 1 MiB of a 100-point segment's.
TEST(StepsCommand, PeakMemoryDoesNotGrowWithTheTrace) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator keeps and shadows freed blocks, which would "
                    "read as growth; the plain build measures this";
#endif
    // What earlier tests in this process freed goes back to the system, not into the copy.
    malloc_trim(0);
    for (const bool csv : {true, false}) {
        Strings large = LONGEST, small = {"line", "0", "0", "99", "99"};
        if (csv) {
            large.push_back("--csv");
            small.push_back("--csv");
        }
        const ChildRun a = runSteps(large, {OUTPUT_COUNT}), b = runSteps(small, {OUTPUT_COUNT});
        ASSERT_EQ(a.exitCode, 0) << a.err;
        ASSERT_EQ(b.exitCode, 0) << b.err;
        // Else the peak read would be this process's, copied, and no growth could show.
        ASSERT_LT(ownAnonymousKb(), b.maxRssKb / 2) << b.maxRssKb << " kB for 100 points";
        EXPECT_LT(a.maxRssKb - b.maxRssKb, 1024)
            << (csv ? "csv" : "aligned") << ": " << a.maxRssKb << " kB for 65536 points, "
            << b.maxRssKb << " kB for 100";
    }
}

// A reader that stops after one line: a crash, an error message, or a run that goes on
// writing; with SIGPIPE ignored, EPIPE must end it as quietly (status 1, nothing said).
TEST(StepsCommand, AClosedPipeEndsItQuietly) {
    const ChildRun ran = runSteps(LONGEST, {OUTPUT_FIRST_LINE});
    EXPECT_TRUE(ran.signal == SIGPIPE || ran.exitCode == 0)
        << "signal " << ran.signal << ", status " << ran.exitCode;
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(wordsAfter(linesOf(ran.out).at(0), 0).at(0), "k");

    const ChildRun ignoring = runSteps(LONGEST, {OUTPUT_FIRST_LINE, true});
    EXPECT_EQ(ignoring.signal, 0);
    EXPECT_EQ(ignoring.exitCode, 1);
    EXPECT_EQ(ignoring.err, "");
}

// A write error other than a closed pipe that goes unreported, or reports as success: the
// table's, the usage's and the version's alike.
TEST(StepsCommand, AFullDiskIsReported) {
    for (const Strings &args :
         {Strings{"circle", "0", "0", "10", "0"}, Strings{"--help"}, Strings{"--version"},
          Strings{"line", "0", "0", "9", "4", "--why"}}) {
        const ChildRun ran = runSteps(args, {OUTPUT_DEV_FULL});
        EXPECT_EQ(ran.exitCode, 1) << args.at(0);
        EXPECT_EQ(ran.err, "torvenne-steps: write error: No space left on device\n") << args.at(0);
    }
}

// A version missing, not on standard output, taken for a bad option, or beaten by a curve.
TEST(StepsCommand, VersionPrintsTheVersion) {
    for (const Strings &args : {Strings{"--version"}, Strings{"line", "1", "2", "--version"}}) {
        const ChildRun ran = runSteps(args);
        EXPECT_EQ(ran.exitCode, 0);
        EXPECT_EQ(ran.err, "");
        EXPECT_EQ(ran.out, "torvenne-steps (torvenne-lines) 1.0\n");
    }
    EXPECT_EQ(runSteps({"--version", "--help"}).out, usage());
}

// The geometry's columns after the table's own, k, p, x, y unchanged: the textbook's steps
// with the line's crossing, the midpoint and the offset; the curves' midpoint, f, its side
// and the circle's y or region 1's slope test. Only decided steps have them.
TEST(StepsCommand, WhyAddsTheGeometryOfEachDecision) {
    struct WhyCase {
        Strings args;
        std::string heading;
        std::vector<std::pair<size_t, std::string>> rows; // line number, the whole line
    };
    const WhyCase CASES[] = {
        {{"line", "20", "10", "30", "18", "--why", "--csv"},
         "k,p,x,y,step,next p,line at,midpoint,offset",
         {{1, ",,20,10,start,,,,"},
          {2, "0,6,21,11,diagonal,2,10.8,10.5,0.3"},
          {4, "2,-2,23,12,straight,14,12.4,12.5,-0.1"},
          {5, "3,14,24,13,diagonal,10,13.2,12.5,0.7"},
          {6, "4,10,25,14,diagonal,6,14,13.5,0.5"}}},
        {{"--why", "line", "0", "0", "1", "3", "--csv", "--dashed"},
         "k,p,x,y,x drawn,step,next p,line at,midpoint,offset",
         {{2, "0,-1,0,1,0,straight,1,1/3,0.5,-1/6"}, {3, "1,1,1,2,51,diagonal,-3,2/3,0.5,1/6"}}},
        {{"circle", "0", "0", "10", "0", "--csv", "--why"},
         "k,p,x,y,step,next p,points,mid x,mid y,f,side,circle y",
         {{2, "0,-9,1,10,straight,-6,8,1,9.5,-8.75,inside,9.95"},
          {3, "1,-6,2,10,straight,-1,8,2,9.5,-5.75,inside,9.80"},
          {7, "5,8,6,8,diagonal,5,8,6,8.5,8.25,outside,8"}}},
        {{"ellipse", "0", "0", "8", "6", "--csv", "--why"},
         "k,p,x,y,region,step,next p,points,mid x,mid y,f,side,2ry^2x,2rx^2y",
         {{2, "0,-332,1,6,1,straight,-224,4,1,5.5,-332,inside,72,768"},
          {8, "6,244,7,3,1,diagonal,400,4,7,3.5,244,outside,504,384"},
          {9, "7,-23,8,2,2,diagonal,361,4,7.5,2,-23,inside,,"}}},
        {{"ellipse", "0", "0", "10", "1", "--csv", "--why"},
         "k,p,x,y,region,step,next p,points,mid x,mid y,f,side,2ry^2x,2rx^2y",
         {{11, "9,,10,0,closing,run,,2,,,,,,"}}},
    };
    for (const WhyCase &c : CASES) {
        const ChildRun ran = runSteps(c.args);
        ASSERT_EQ(ran.exitCode, 0) << ran.err;
        const Strings lines = linesOf(ran.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.heading);
        for (const auto &[at, line] : c.rows) {
            EXPECT_EQ(lines.at(at), line) << c.args.at(0) << " line " << at;
        }
    }
    // Aligned, the same cells under the same headings.
    const Strings aligned = linesOf(runSteps({"line", "20", "10", "30", "18", "--why"}).out);
    ASSERT_EQ(aligned.size(), 12u);
    EXPECT_EQ(headingsOf(aligned[0]),
              (Strings{"k", "p", "x", "y", "step", "next p", "line at", "midpoint", "offset"}));
    EXPECT_EQ(wordsAfter(aligned[5], 0),
              (Strings{"3", "14", "24", "13", "diagonal", "10", "13.2", "12.5", "0.7"}));
}

// The aligned --why table as columns, every cell at its place: a geometry column measured
// at its heading's width rather than its cells' would let a cell overflow and shift every
// later column, which words split at blanks never see. The notes on the case follow the
// table after a blank line, the page's own words.
TEST(StepsCommand, WhyTablesAreColumnsWithTheNotesUnder) {
    const std::pair<Strings, std::string> CASES[] = {
        {{"ellipse", "0", "0", "5", "3", "--why"},
         "k       p  x  y  region  step      next p  points  mid x  mid y       f  side     "
         "2ry^2x  2rx^2y\n"
         "           0  3          start                  2\n"
         "0  -59.75  1  3       1  straight  -32.75       4      1    2.5  -59.75  inside       "
         "18     150\n"
         "1  -32.75  2  3       1  straight   12.25       4      2    2.5  -32.75  inside       "
         "36     150\n"
         "2   12.25  3  2       1  diagonal  -24.75       4      3    2.5   12.25  outside      "
         "54     100\n"
         "3  -24.75  4  2       1  straight   56.25       4      4    1.5  -24.75  inside       "
         "72     100\n"
         "4   56.25  5  1       1  diagonal  105.25       4      5    1.5   56.25  outside      "
         "90      50\n"
         "5   47.25  5  0       2  straight   72.25       2    5.5      0   47.25  outside\n"},
        {{"ellipse", "0", "0", "10", "1", "--why"},
         "k    p   x  y  region   step      next p  points  mid x  mid y    f  side     2ry^2x  "
         "2rx^2y\n"
         "         0  1           start                  2\n"
         "0  -74   1  1  1        straight     -71       4      1    0.5  -74  inside        2  "
         "   200\n"
         "1  -71   2  1  1        straight     -66       4      2    0.5  -71  inside        4  "
         "   200\n"
         "2  -66   3  1  1        straight     -59       4      3    0.5  -66  inside        6  "
         "   200\n"
         "3  -59   4  1  1        straight     -50       4      4    0.5  -59  inside        8  "
         "   200\n"
         "4  -50   5  1  1        straight     -39       4      5    0.5  -50  inside       10  "
         "   200\n"
         "5  -39   6  1  1        straight     -26       4      6    0.5  -39  inside       12  "
         "   200\n"
         "6  -26   7  1  1        straight     -11       4      7    0.5  -26  inside       14  "
         "   200\n"
         "7  -11   8  1  1        straight       6       4      8    0.5  -11  inside       16  "
         "   200\n"
         "8    6   9  0  1        diagonal      25       2      9    0.5    6  outside      18  "
         "     0\n"
         "9       10  0  closing  run                    2\n"
         "\n"
         "Region 1 reached y = 0 at x = 9, short of (rx, 0) = (10, 0), leaving region 2 nothing "
         "to do: the closing run draws the rest of the row with no decision.\n"},
        {{"line", "5", "5", "5", "5", "--why"},
         "k  p  x  y  step  next p  line at  midpoint  offset\n"
         "\n"
         "The two end points coincide: drawLine draws nothing at all, so the table has no "
         "rows.\n"},
    };
    for (const auto &[args, table] : CASES) {
        const ChildRun ran = runSteps(args);
        EXPECT_EQ(ran.exitCode, 0) << ran.err;
        EXPECT_EQ(ran.out, table) << args.at(0) << " " << args.at(3) << " " << args.at(4);
    }
    // The notes are the aligned table's alone: CSV stays a table, and without --why no notes.
    EXPECT_EQ(linesOf(runSteps({"ellipse", "0", "0", "10", "1", "--why", "--csv"}).out).back(),
              "9,,10,0,closing,run,,2,,,,,,");
    EXPECT_EQ(linesOf(runSteps({"ellipse", "0", "0", "10", "1"}).out).back(),
              "9       10  0  closing  run                    2");
}

// Every aligned --why table laid out from its own CSV cells as the man page describes it:
// each column as wide as its widest cell or heading, two spaces apart, numbers (and empty
// cells) right-aligned where every cell of the column is a number, left-aligned otherwise,
// no blanks at a line's end. A cell that overflows its column, or a column measured at its
// heading alone, moves every cell after it.
TEST(StepsCommand, AlignedWhyTablesLineUpWithTheirCells) {
    const Strings CASES[] = {
        {"ellipse", "0", "0", "40", "9"}, {"ellipse", "5", "-3", "0", "7"},
        {"ellipse", "0", "0", "10", "0"}, {"ellipse", "-2", "1", "23", "-3"},
        {"circle", "3", "4", "15", "4"},  {"circle", "0", "0", "0", "0"},
        {"line", "19", "9", "31", "2"},   {"line", "-3", "7", "40", "-20", "--dashed"},
        {"line", "3", "4", "3", "-6"},    {"line", "-300", "-2", "-4000", "-2900"},
    };
    for (Strings args : CASES) {
        args.push_back("--why");
        const Strings aligned = linesOf(runSteps(args).out);
        args.push_back("--csv");
        std::vector<Strings> rows;
        for (const std::string &line : linesOf(runSteps(args).out)) {
            rows.push_back(csvFields(line));
        }
        ASSERT_GE(aligned.size(), rows.size());
        const size_t columns = rows.at(0).size();
        std::vector<size_t> width(columns, 0);
        std::vector<bool> numeric(columns, true);
        for (size_t r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), columns);
            for (size_t c = 0; c < columns; ++c) {
                const std::string &cell = rows[r][c];
                width[c] = std::max(width[c], cell.size());
                const bool number = cell.empty() || cell[0] == '-' || std::isdigit(cell[0]);
                numeric[c] = numeric[c] && (r == 0 || number);
            }
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            std::string line;
            for (size_t c = 0; c < columns; ++c) {
                const std::string &cell = rows[r][c];
                const std::string padding(width[c] - cell.size(), ' ');
                line += (c ? "  " : "") + (numeric[c] ? padding + cell : cell + padding);
            }
            line.erase(line.find_last_not_of(' ') + 1);
            EXPECT_EQ(aligned[r], line)
                << args.at(0) << " " << args.at(3) << " " << args.at(4) << ", line " << r;
        }
    }
}

// A command that links GL, GLU or GLUT, which it never calls: it would need their
// libraries where there may be no display or GL driver at all.
TEST(StepsCommand, LinksNoGl) {
    FILE *readelf = popen(("readelf -d '" + std::string(STEPS_BINARY) + "'").c_str(), "r");
    ASSERT_NE(readelf, nullptr);
    std::string needed;
    char line[512];
    while (std::fgets(line, sizeof line, readelf)) {
        if (std::strstr(line, "(NEEDED)")) {
            needed += line;
        }
    }
    ASSERT_EQ(pclose(readelf), 0);
    EXPECT_NE(needed.find("libc.so"), std::string::npos) << needed;
    for (const char *library : {"libGL", "libOpenGL", "libGLX", "libGLU", "libglut"}) {
        EXPECT_EQ(needed.find(library), std::string::npos) << needed;
    }
}

// The quoting no trace's cells need yet: a comma, a quote or a line break in a cell would
// split or break the row.
TEST(StepsCommand, CsvCellsAreQuotedOnlyWhereNeeded) {
    const std::string CELLS[][2] = {
        {"-5.75", "-5.75"},
        {"", ""},
        {"x drawn", "x drawn"},
        {"1,2", "\"1,2\""},
        {"say \"p\"", "\"say \"\"p\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const auto &cell : CELLS) {
        EXPECT_EQ(csvCell(cell[0]), cell[1]);
    }
}

} // namespace
