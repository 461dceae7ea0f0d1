// torvenne-steps check as a teacher runs it: the built command on files this test writes, its
// output, error output and exit status read back. The right table is the textbook's line
// from (20, 10) to (30, 18), written out by hand.

#include "command_run.h"
#include "fixture.h"
#include "steps/check_command.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char *const TEXTBOOK_LINE = "k,p,x,y\n"
                                  ",,20,10\n"
                                  "0,6,21,11\n"
                                  "1,2,22,12\n"
                                  "2,-2,23,12\n"
                                  "3,14,24,13\n"
                                  "4,10,25,14\n"
                                  "5,6,26,15\n"
                                  "6,2,27,16\n"
                                  "7,-2,28,16\n"
                                  "8,14,29,17\n"
                                  "9,10,30,18\n";

// The same table as a spreadsheet copies it, with U+2212 for minus and no header.
const char *const TEXTBOOK_LINE_PASTED = "\t\t20\t10\n"
                                         "0\t6\t21\t11\n"
                                         "1\t2\t22\t12\n"
                                         "2\t\u22122\t23\t12\n"
                                         "3\t14\t24\t13\n"
                                         "4\t10\t25\t14\n"
                                         "5\t6\t26\t15\n"
                                         "6\t2\t27\t16\n"
                                         "7\t\u22122\t28\t16\n"
                                         "8\t14\t29\t17\n"
                                         "9\t10\t30\t18\n";

const Strings TEXTBOOK_CASE = {"line", "20", "10", "30", "18"};

// The textbook line with one slip, p = -3 at k = 2, carried on: each later p is 1 less than
// the right one (p - 4 after a diagonal, p + 16 after a straight step), the points the same.
const char *const CARRIED_SLIP = "k,p,x,y\n"
                                 ",,20,10\n"
                                 "0,6,21,11\n"
                                 "1,2,22,12\n"
                                 "2,-3,23,12\n"
                                 "3,13,24,13\n"
                                 "4,9,25,14\n"
                                 "5,5,26,15\n"
                                 "6,1,27,16\n"
                                 "7,-3,28,16\n"
                                 "8,13,29,17\n"
                                 "9,9,30,18\n";

// The textbook line with the next p on each step's row (the start row has none).
const char *const P_SHIFTED = "k,p,x,y\n"
                              ",,20,10\n"
                              "0,2,21,11\n"
                              "1,-2,22,12\n"
                              "2,14,23,12\n"
                              "3,10,24,13\n"
                              "4,6,25,14\n"
                              "5,2,26,15\n"
                              "6,-2,27,16\n"
                              "7,14,28,16\n"
                              "8,10,29,17\n"
                              "9,6,30,18\n";

// The textbook line stopped one step short: no row for the end point (30, 18).
const char *const END_LEFT_OUT = "k,p,x,y\n"
                                 ",,20,10\n"
                                 "0,6,21,11\n"
                                 "1,2,22,12\n"
                                 "2,-2,23,12\n"
                                 "3,14,24,13\n"
                                 "4,10,25,14\n"
                                 "5,6,26,15\n"
                                 "6,2,27,16\n"
                                 "7,-2,28,16\n"
                                 "8,14,29,17\n";

// The textbook line with the row for k = 3 written twice, on lines 6 and 7, and a column
// that is not checked.
const char *const ROW_TWICE = "k,p,x,y,step\n"
                              ",,20,10,start\n"
                              "0,6,21,11,diagonal\n"
                              "1,2,22,12,diagonal\n"
                              "2,-2,23,12,straight\n"
                              "3,14,24,13,diagonal\n"
                              "3,14,24,13,diagonal\n"
                              "4,10,25,14,diagonal\n"
                              "5,6,26,15,diagonal\n"
                              "6,2,27,16,diagonal\n"
                              "7,-2,28,16,straight\n"
                              "8,14,29,17,diagonal\n"
                              "9,10,30,18,diagonal\n";

// The textbook line dashed: point k drawn 50k further right.
const char *const TEXTBOOK_DASHED = "k p x y xdrawn\n"
                                    "- - 20 10 20\n"
                                    "0 6 21 11 21\n"
                                    "1 2 22 12 72\n"
                                    "2 -2 23 12 123\n"
                                    "3 14 24 13 174\n"
                                    "4 10 25 14 225\n"
                                    "5 6 26 15 276\n"
                                    "6 2 27 16 327\n"
                                    "7 -2 28 16 378\n"
                                    "8 14 29 17 429\n"
                                    "9 10 30 18 480\n";

// The 5 x 2 ellipse with decimal commas and the other ways of writing quarters:
// p1 = 4 - 50 + 25/4 = -39.75, then + 8x + 4 straight, + 8x + 4 - 50y diagonal.
const char *const ELLIPSE_DECIMAL_COMMA = "k p x y region\n"
                                          "\u2013 \u2013 0 2 \u2013\n"
                                          "0 \u221239,75 1 2 1\n"
                                          "1 \u221227\u00BE 2 2 1\n"
                                          "2 \u221231/4 3 2 1\n"
                                          "3 20,25 4 1 1\n"
                                          "4 6\u00BC 5 0 1\n";

// (0, 0) to (4, 2) with p = 0 going straight: p0 = 0, straight to (1, 0), p = 4; diagonal to
// (2, 1), p = 0; straight to (3, 1), p = 4; diagonal to (4, 2). Spaces, the start row short.
const char *const TIE_STRAIGHT = "0 0\n0 0 1 0\n1 4 2 1\n2 0 3 1\n3 4 4 2\n";

// A folder of its own for each test's files, removed with them.
struct Folder {
    std::string path;
    Folder() {
        char name[] = "/tmp/check_command_test_XXXXXX";
        path = mkdtemp(name) ? name : "";
        EXPECT_FALSE(path.empty());
    }
    ~Folder() {
        if (!path.empty()) {
            std::system(("rm -rf '" + path + "'").c_str());
        }
    }
    std::string write(const std::string &name, const std::string &bytes) const {
        const std::string file = path + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

ChildRun runCheck(const Strings &args) { return runStepsCommand("check", args); }

Strings withCase(const Strings &files, const Strings &options = {}) {
    Strings args = TEXTBOOK_CASE;
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), files.begin(), files.end());
    return args;
}

bool startsWith(const std::string &text, const std::string &start) {
    return text.compare(0, start.size(), start) == 0;
}

TEST(CheckCommand, TextbookTableIsRight) {
    Folder folder;
    for (const char *table : {TEXTBOOK_LINE, TEXTBOOK_LINE_PASTED}) {
        const std::string file = folder.write("table", table);
        const ChildRun run = runCheck(withCase({file}));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(startsWith(run.out, file + ": right. 11 of 11 rows right")) << run.out;
    }
}

// A file's result: its verdict and counts, then a line for each row that is not right, up to
// the check's sentence (steps/step_check.h's to write; checked there), then the table's notes.
struct Result {
    Strings args;
    const char *table;
    int status;
    Strings lines; // each a whole line, or a line's start ending in a space at the sentence
};

const Result RESULTS[] = {
    {{"line", "0", "0", "4", "2"},
     TIE_STRAIGHT,
     1,
     {"FILE: wrong. 1 of 5 rows right; 1 of 5 right given your own previous row.",
      "  line 2, y: tie-straight: ", "  line 3, p: tie-straight: ", "  line 4, y: tie-straight: ",
      "  line 5, p: tie-straight: "}},
    {{"line", "0", "0", "4", "2", "--convention", "tie-straight"},
     TIE_STRAIGHT,
     0,
     {"FILE: right. 5 of 5 rows right; 5 of 5 right given your own previous row."}},
    {TEXTBOOK_CASE,
     CARRIED_SLIP,
     1,
     {"FILE: wrong. 3 of 11 rows right; 10 of 11 right given your own previous row.",
      "  line 5, p: no named rule: ", "  line 6, p: carried forward: ",
      "  line 7, p: carried forward: ", "  line 8, p: carried forward: ",
      "  line 9, p: carried forward: ", "  line 10, p: carried forward: ",
      "  line 11, p: carried forward: ", "  line 12, p: carried forward: "}},
    {TEXTBOOK_CASE,
     END_LEFT_OUT,
     1,
     {"FILE: wrong. 10 of 11 rows right; 10 of 11 right given your own previous row.", "  "}},
    {{"line", "20", "10", "30", "18", "--dashed"},
     TEXTBOOK_DASHED,
     0,
     {"FILE: right. 11 of 11 rows right; 11 of 11 right given your own previous row."}},
    {{"ellipse", "0", "0", "5", "2", "--decimal-comma"},
     ELLIPSE_DECIMAL_COMMA,
     0,
     {"FILE: right. 6 of 6 rows right; 6 of 6 right given your own previous row."}},
    {TEXTBOOK_CASE,
     ROW_TWICE,
     1,
     {"FILE: wrong. 11 of 11 rows right; 11 of 11 right given your own previous row.",
      "  line 7, the row: no named rule: ", "  ", "  not checked: the column step."}},
};

TEST(CheckCommand, ResultsNameTheRowsAndTheirMistakes) {
    for (const Result &c : RESULTS) {
        Folder folder;
        const std::string file = folder.write("table", c.table);
        Strings args = c.args;
        args.push_back(file);
        const ChildRun run = runCheck(args);
        EXPECT_EQ(run.exitCode, c.status) << run.err;
        EXPECT_EQ(run.err, "");
        const Strings lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), c.lines.size()) << run.out;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string expected = c.lines[i];
            if (i == 0) {
                expected.replace(0, 4, file);
                EXPECT_EQ(lines[i], expected);
            } else if (expected.back() != ' ') {
                EXPECT_EQ(lines[i], expected);
            } else {
                EXPECT_TRUE(startsWith(lines[i], expected)) << lines[i];
                EXPECT_GT(lines[i].size(), expected.size() + 10) << "no sentence: " << lines[i];
            }
        }
    }
}

// Named mistakes, each planted in a case's table worked by hand, each case one the step page
// does not list for it: the first wrong row's line and cell, and the mistake among those
// the --csv line names. Line 1 is the header, line 2 the start row.
struct Mistake {
    Strings args;
    const char *table;
    const char *firstWrongLine, *firstWrongCell;
    const char *mistake;
};

const Mistake MISTAKES[] = {
    // (0, 0) to (6, 3): p0 = 0, then -6 straight, +6 diagonal... the programs' rule goes
    // diagonal at each p = 0: (1, 1), (2, 1), (3, 2), (4, 2), (5, 3), (6, 3).
    {{"line", "0", "0", "6", "3"},
     ",,0,0\n0,0,1,0\n1,6,2,1\n2,0,3,1\n3,6,4,2\n4,0,5,2\n5,6,6,3\n",
     "3",
     "y",
     "tie-straight"},
    {{"line", "0", "0", "6", "3"},
     ",,0,0\n0,-3,1,0\n1,3,2,1\n2,-3,3,1\n3,3,4,2\n4,-3,5,2\n5,3,6,3\n",
     "3",
     "p",
     "start-unscaled"},
    {{"line", "0", "0", "6", "3"},
     ",,0,0\n0,0,1,1\n1,-3,2,1\n2,0,3,2\n3,-3,4,2\n4,0,5,3\n5,-3,6,3\n",
     "4",
     "p",
     "steps-unscaled"},
    {{"line", "0", "0", "6", "3"},
     ",,0,0\n0,-6,1,1\n1,0,2,1\n2,-6,3,2\n3,0,4,2\n4,-6,5,3\n5,0,6,3\n",
     "3",
     "p",
     "p-shifted"},
    {{"line", "0", "0", "6", "3"},
     ",,0,0\n0,0,1,1\n1,-6,2,1\n2,0,3,2\n3,-6,4,2\n4,0,5,3\n",
     "",
     "",
     "end-left-out"},
    // (1, 1) to (3, 6), steep: p0 = 2 dx - dy = -1, then +4 or -6 along y; with p0 = 2 dy - dx
    // = 8 instead: (2, 2), (3, 3), (3, 4), (4, 5), (4, 6).
    {{"line", "1", "1", "3", "6"},
     ",,1,1\n0,8,2,2\n1,2,3,3\n2,-4,3,4\n3,0,4,5\n4,-6,4,6\n",
     "3",
     "p",
     "start-not-swapped"},
    // (0, 5) to (6, 2) falling: with dy = -3, p0 = -12 and p - 6 each step: y never moves.
    {{"line", "0", "5", "6", "2"},
     ",,0,5\n0,-12,1,5\n1,-18,2,5\n2,-24,3,5\n3,-30,4,5\n4,-36,5,5\n5,-42,6,5\n",
     "3",
     "p",
     "signed-minor"},
    // r = 9: p = -8, -5, then 0 at k = 2, which the programs take as outside (3, 8); inside:
    // (3, 9), p = 7; (4, 8), p = 0; inside again (5, 8), p = 11; (6, 7), p = 10; (7, 6).
    {{"circle", "0", "0", "9", "0"},
     ",,0,9\n0,-8,1,9\n1,-5,2,9\n2,0,3,9\n3,7,4,8\n4,0,5,8\n5,11,6,7\n6,10,7,6\n",
     "5",
     "y",
     "circle-tie-inside"},
    // r = 9 with d0 = 3 - 2r = -15 and the midpoint's updates: -12, -7, 0 (diagonal), -7, 4, 3.
    {{"circle", "0", "0", "9", "0"},
     ",,0,9\n0,-15,1,9\n1,-12,2,9\n2,-7,3,9\n3,0,4,8\n4,-7,5,8\n5,4,6,7\n6,3,7,6\n",
     "3",
     "p",
     "circle-three-minus-2r"},
    // 4 x 3: p1 = 9 - 48 + 4 = -35; with ry rx^2 divided by 4, 9 - 12 + 4 = 1, so y drops.
    {{"ellipse", "0", "0", "4", "3"},
     "k,p,x,y,region\n,,0,3,\n0,1,1,2,1\n",
     "3",
     "p",
     "ellipse-start-quarter"},
};

TEST(CheckCommand, NamesEachMistakePlanted) {
    Folder folder;
    for (const Mistake &c : MISTAKES) {
        SCOPED_TRACE(c.mistake);
        const std::string table = c.table;
        const std::string file =
            folder.write("table", table.rfind("k,", 0) == 0 ? table : "k,p,x,y\n" + table);
        Strings args = c.args;
        args.insert(args.end(), {"--csv", file});
        const ChildRun run = runCheck(args);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        const Strings lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), 2u) << run.out;
        const Strings fields = csvFields(lines[1]);
        ASSERT_EQ(fields.size(), 9u) << lines[1];
        EXPECT_EQ(fields[1], "wrong");
        EXPECT_EQ(fields[5], c.firstWrongLine) << lines[1];
        EXPECT_EQ(fields[6], c.firstWrongCell) << lines[1];
        const Strings named = [&] {
            Strings ids;
            std::istringstream words(fields[7]);
            for (std::string id; words >> id;) {
                ids.push_back(id);
            }
            return ids;
        }();
        EXPECT_NE(std::find(named.begin(), named.end(), c.mistake), named.end()) << lines[1];
    }
}

// Each mistake and convention planted in tests/fixtures/planted_mistakes.tsv, the same rows
// the page's browser test checks: a convention's table declared is right (status 0); any
// other row is wrong (status 1), with its first wrong line and cell (blank where no row is
// wrong but one is missing), and its identifier among those the --csv line names.
TEST(CheckCommand, NamesEachMistakeOfThePlantedFixture) {
    Folder folder;
    const Fixture &planted = fixture("planted_mistakes.tsv");
    ASSERT_FALSE(planted.rows.empty());
    for (const FixtureCells &row :
         fixtureCells(planted, {"mistake", "case", "convention", "line", "cell", "table"})) {
        const std::string &mistake = row[0], &convention = row[2];
        SCOPED_TRACE(mistake + " (" + convention + ") on " + row[1]);
        std::string table = row[5];
        std::replace(table.begin(), table.end(), '|', '\n');
        Strings args;
        std::istringstream words(row[1]);
        for (std::string word; words >> word;) {
            args.push_back(word);
        }
        if (convention != "own") {
            args.insert(args.end(), {"--convention", convention});
        }
        args.insert(args.end(), {"--csv", folder.write("table", table + "\n")});
        const ChildRun run = runCheck(args);
        const bool declared = convention == mistake;
        EXPECT_EQ(run.exitCode, declared ? 0 : 1) << run.err;
        const Strings lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), 2u) << run.out;
        const Strings fields = csvFields(lines[1]);
        ASSERT_EQ(fields.size(), 9u) << lines[1];
        EXPECT_EQ(fields[1], declared ? "right" : "wrong") << lines[1];
        EXPECT_EQ(fields[5], row[3]) << lines[1];
        EXPECT_EQ(fields[6], row[4]) << lines[1];
        Strings named;
        std::istringstream ids(fields[7]);
        for (std::string id; ids >> id;) {
            named.push_back(id);
        }
        if (declared) {
            EXPECT_TRUE(named.empty()) << lines[1];
        } else {
            EXPECT_NE(std::find(named.begin(), named.end(), mistake), named.end()) << lines[1];
        }
    }
}

// Standard input as "-", named so in the output.
TEST(CheckCommand, DashReadsStandardInput) {
    Folder folder;
    const std::string file = folder.write("table.csv", TEXTBOOK_LINE);
    const ChildRun run = runChild(
        {"/bin/sh", "-c", "exec \"$0\" check line 20 10 30 18 - < \"$1\"", STEPS_BINARY, file});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(startsWith(run.out, "standard input: right. ")) << run.out;
}

// What cannot be read or is no table: a message naming the file (and line), status 2, and
// the file after it still checked.
struct BadInput {
    const char *name;
    // The file's contents; "MISSING" and "DIRECTORY" make none or a folder, "LONG" a line of
    // 10 MB (made only when the case runs: a static copy would swell every test's memory).
    std::string bytes;
    const char *message;
};

const BadInput BAD_INPUTS[] = {
    {"missing", "MISSING", "No such file or directory"},
    {"directory", "DIRECTORY", "a directory, not a table"},
    {"empty", "", "no rows: the text is empty"},
    {"blank lines", "\n \n\t\n", "no rows: only blank lines"},
    {"binary",
     std::string("\x7f"
                 "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                 20),
     "line 1: a NUL byte: binary data, not a table"},
    {"a NUL byte", std::string(",,20,10\n0,6,21,11\n1,2,\0 22,12\n", 30),
     "line 3: a NUL byte: binary data, not a table"},
    {"Latin-1 text", ",,20,10\n0,\xBE,21,11\n", "line 2: not UTF-8 text"},
    {"a 10 MB line", "LONG", "line 1: longer than 65536 bytes: not a table"},
};

TEST(CheckCommand, BadInputIsReportedAndTheOthersChecked) {
    for (const BadInput &c : BAD_INPUTS) {
        SCOPED_TRACE(c.name);
        Folder folder;
        std::string bad = folder.path + "/bad";
        if (c.bytes == "DIRECTORY") {
            mkdir(bad.c_str(), 0755);
        } else if (c.bytes == "LONG") {
            bad = folder.write("bad", std::string(10 << 20, '7') + "\n");
        } else if (c.bytes != "MISSING") {
            bad = folder.write("bad", c.bytes);
        }
        const std::string good = folder.write("good.csv", TEXTBOOK_LINE);
        const ChildRun run = runCheck(withCase({bad, good}));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "torvenne-steps check: " + bad + ": " + c.message + "\n");
        EXPECT_TRUE(startsWith(run.out, good + ": right. ")) << run.out;
    }
}

// A cell or row the reader notes is bad input too, with its line, and the file is checked.
TEST(CheckCommand, NotedCellsAreReportedWithTheirLines) {
    Folder folder;
    const std::string file =
        folder.write("noted", "20 10\n0 six 21 11\n1 2 22 99999\n2 -2 23\n3 14 24 13 x\n");
    const ChildRun run = runCheck(withCase({file}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "torvenne-steps check: " + file + ":2: p: not a number\n" +
                           "torvenne-steps check: " + file +
                           ":3: y: over the range: \u221232768 to 32767\n" +
                           "torvenne-steps check: " + file + ":4: too few cells: 3 of 4\n" +
                           "torvenne-steps check: " + file + ":5: too many cells: 5 of 4\n");
    EXPECT_TRUE(startsWith(run.out, file + ": wrong. ")) << run.out;
}

// Twenty messages a file at most, then how many more: a file of rubbish does not flood the
// messages on the files after it.
TEST(CheckCommand, NotesStopAtTwentyAFile) {
    Folder folder;
    std::string text = "20 10\n";
    for (int row = 0; row < 25; ++row) {
        text += "0 six 21 11\n";
    }
    const std::string file = folder.write("rubbish", text);
    const ChildRun run = runCheck(withCase({file}));
    EXPECT_EQ(run.exitCode, 2);
    std::string expected;
    for (int line = 2; line <= 21; ++line) {
        expected +=
            "torvenne-steps check: " + file + ":" + std::to_string(line) + ": p: not a number\n";
    }
    expected += "torvenne-steps check: " + file + ": 5 more notes\n";
    EXPECT_EQ(run.err, expected);
}

// After "--" every word is a file, even one that starts with a dash.
TEST(CheckCommand, DoubleDashEndsTheOptions) {
    Folder folder;
    folder.write("--csv", TEXTBOOK_LINE);
    const ChildRun run =
        runChild({"/bin/sh", "-c", "cd \"$1\" && exec \"$0\" check line 20 10 30 18 -- --csv",
                  STEPS_BINARY, folder.path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(startsWith(run.out, "--csv: right. ")) << run.out;
}

// Arguments that are wrong: one line saying what, then the usage, and status 2.
struct BadArguments {
    Strings args;
    const char *message;
};

const BadArguments BAD_ARGUMENTS[] = {
    {{}, "no curve given (line, circle or ellipse)"},
    {{"line", "20", "10", "30", "18"}, "no file given (- reads standard input)"},
    {{"line", "20", "10", "30"}, "line: missing Y2"},
    {{"spiral", "0", "0", "1", "1", "t"}, "unknown curve 'spiral' (line, circle or ellipse)"},
    {{"line", "20", "10", "30", "18", "t", "--frobnicate"}, "unknown option '--frobnicate'"},
    {{"line", "20", "10", "30", "18", "t", "--convention"},
     "--convention needs an identifier (own, tie-straight, five-quarters-minus-r, halves, "
     "three-minus-2r)"},
    {{"line", "20", "10", "30", "18", "t", "--convention", "start-unscaled"},
     "--convention: 'start-unscaled' is not a convention (own, tie-straight, "
     "five-quarters-minus-r, "
     "halves, three-minus-2r)"},
    {{"line", "20", "10", "30", "18", "t", "--csv", "--summary"},
     "--csv and --summary: choose one"},
    {{"circle", "0", "0", "10", "0", "t", "--dashed"},
     "--dashed applies to a line only, not to a circle"},
    {{"line", "20", "10", "40000", "18", "t"}, "line: X2 is 40000, outside -32768..32767"},
};

TEST(CheckCommand, BadArgumentsSayWhatAndShowTheUsage) {
    for (const BadArguments &c : BAD_ARGUMENTS) {
        const ChildRun run = runCheck(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_EQ(run.err, std::string("torvenne-steps check: ") + c.message + "\n" + CHECK_USAGE);
        EXPECT_EQ(run.out, "");
    }
}

TEST(CheckCommand, ConventionThatDoesNotApplyToTheCase) {
    Folder folder;
    const std::string file = folder.write("t", TEXTBOOK_LINE);
    const ChildRun run = runCheck(withCase({file}, {"--convention=five-quarters-minus-r"}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "torvenne-steps check: --convention five-quarters-minus-r does not apply to this "
              "case\n");
}

TEST(CheckCommand, HelpPrintsTheUsage) {
    const ChildRun run = runCheck({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, CHECK_USAGE);
    EXPECT_EQ(run.err, "");
}

TEST(CheckCommand, CsvGivesALinePerFile) {
    Folder folder;
    const std::string good = folder.write("good,1.csv", TEXTBOOK_LINE);
    const std::string carried = folder.write("carried", CARRIED_SLIP);
    const std::string shifted = folder.write("shifted", P_SHIFTED);
    const std::string short_ = folder.write("short", END_LEFT_OUT);
    const std::string missing = folder.path + "/missing.csv";
    const ChildRun run = runCheck(withCase({good, carried, shifted, short_, missing}, {"--csv"}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "file,status,rows expected,rows right,rows right given own,"
                       "first wrong line,first wrong cell,mistakes,error\n"
                       "\"" +
                           good + "\",right,11,11,11,,,,\n" + carried + ",wrong,11,3,10,5,p,,\n" +
                           shifted + ",wrong,11,1,6,3,p,p-shifted,\n" + short_ +
                           ",wrong,11,10,10,,,end-left-out,\n" + missing +
                           ",unread,,,,,,,No such file or directory\n");
}

TEST(CheckCommand, SummaryCountsTheFiles) {
    Folder folder;
    const Strings files = {folder.write("a", TEXTBOOK_LINE),       folder.write("b", CARRIED_SLIP),
                           folder.write("c", P_SHIFTED),           folder.write("d", END_LEFT_OUT),
                           folder.write("e", END_LEFT_OUT),        folder.path + "/f",
                           folder.write("g", TEXTBOOK_LINE_PASTED)};
    const ChildRun run = runCheck(withCase(files, {"--summary"}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "7 files: 2 right, 4 wrong, 1 not read.\n"
                       "end-left-out: 2 files\n"
                       "p-shifted: 1 file\n"
                       "a row no rule names: 1 file\n");
    // Without the file that cannot be read, wrong files make the status 1.
    Strings readable = files;
    readable.erase(readable.begin() + 5);
    EXPECT_EQ(runCheck(withCase(readable, {"--summary"})).exitCode, 1);
}

// 100,000 rows for the ten-step case: the right table, then rows past its end. It finishes
// (ctest's timeout bounds it; the time itself is in bench/) and answers.
TEST(CheckCommand, HundredThousandRowsAreAnswered) {
    Folder folder;
    std::string text = TEXTBOOK_LINE;
    for (int k = 10; k < 99999; ++k) {
        text += std::to_string(k) + ",6,30,18\n";
    }
    const std::string file = folder.write("long.csv", text);
    const ChildRun run = runCheck(withCase({file}, {"--csv"}));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(startsWith(run.out.substr(run.out.find('\n') + 1), file + ",wrong,11,11,11,13,k,"))
        << run.out.substr(0, 400);
}

} // namespace
