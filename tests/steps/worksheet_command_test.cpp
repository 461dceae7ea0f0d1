// torvenne-steps worksheet run as a teacher runs it: the key of a sheet and of each student
// of a list, each case's table the one its own command prints, and bad input refused with
// one line and the worksheet's usage.

#include "command_run.h"
#include "steps/worksheet_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

ChildRun runWorksheet(const Strings &args) { return runStepsCommand("worksheet", args); }

ChildRun runCommand(const std::string &line) {
    std::istringstream words(line);
    Strings argv;
    for (std::string word; words >> word;) {
        argv.push_back(word);
    }
    argv.at(0) = STEPS_BINARY;
    return runChild(argv);
}

Strings wordsOf(const std::string &line) {
    Strings words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// A list of names in a file of its own, removed at the end.
struct ListFile {
    std::string path;
    explicit ListFile(const std::string &text)
        : path((std::filesystem::temp_directory_path() /
                ("worksheet-" + std::to_string(::getpid()) + ".txt"))
                   .string()) {
        std::ofstream(path) << text;
    }
    ~ListFile() { std::remove(path.c_str()); }
};

// Each case of the key: the title, the givens, the command, then its table, the same cells as
// the command's own table but for the start row's label and the star on a next p never read.
// Counts the cases and the stars.
void expectCommandsTables(const Strings &lines, int &cases, int &starred) {
    cases = 0;
    starred = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("Case ", 0) != 0) {
            continue;
        }
        ++cases;
        const std::string command = lines.at(i + 2);
        ASSERT_EQ(command.rfind("torvenne-steps ", 0), 0u) << command;
        const Strings own = linesOf(runCommand(command).out);
        // The table, up to the note a convention's table has under it.
        for (size_t row = 0; row < own.size() && !own[row].empty(); ++row) {
            Strings key = wordsOf(lines.at(i + 3 + row));
            if (row == 1) {
                ASSERT_EQ(key.at(0), "start") << command;
                key.erase(key.begin());
            }
            for (size_t j = 0; j < key.size(); ++j) {
                if (key[j] == "*") {
                    key.erase(key.begin() + long(j));
                    ++starred;
                }
            }
            EXPECT_EQ(key, wordsOf(own[row])) << command << ", row " << row;
        }
    }
}

TEST(WorksheetCommand, EachTableIsItsCommandsOwn) {
    const ChildRun ran = runWorksheet({"--seed", "7", "--count", "6", "--mix", "ellipse,line"});
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const Strings lines = linesOf(ran.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Answer key: 6 cases from seed 7");
    EXPECT_EQ(lines[1], "Mix: ellipses with both regions, then slanted lines, in turn.");
    EXPECT_EQ(lines[2], "The key's address: steps.html#worksheet&seed=7&count=6&mix=ellipse,"
                        "line&key");
    int cases = 0, starred = 0;
    expectCommandsTables(lines, cases, starred);
    EXPECT_EQ(cases, 6);
    // Each ellipse with both regions has one next p that no step reads.
    EXPECT_EQ(starred, 3);
}

// Under --convention the key says so and gives its address; the circle it is for has its
// table, worked by hand (r = 6: 5/4 - 6 = -4.75, + 3, + 5, then + 7 - 10 at the drop), and a
// command that declares it; the line keeps the programs' rule and a plain command.
TEST(WorksheetCommand, FollowsTheConventionDeclared) {
    const ChildRun ran = runWorksheet({"--seed", "7", "--count", "2", "--mix", "circle,line",
                                       "--convention", "five-quarters-minus-r"});
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const Strings lines = linesOf(ran.out);
    ASSERT_GE(lines.size(), 20u);
    EXPECT_EQ(lines[2], "The key's address: steps.html#worksheet&seed=7&count=2&mix=circle,"
                        "line&key&convention=five-quarters-minus-r");
    EXPECT_EQ(lines[3], "Convention declared: five-quarters-minus-r, the circle's p starts at "
                        "5/4 \u2212 r (the same pixels, p a quarter higher).");
    EXPECT_EQ(lines[8], "torvenne-steps circle 25 16 31 16 --convention five-quarters-minus-r");
    EXPECT_EQ(wordsOf(lines[11]), Strings({"0", "-4.75", "1", "6", "straight", "-1.75", "8"}));
    EXPECT_EQ(wordsOf(lines[12]), Strings({"1", "-1.75", "2", "6", "straight", "3.25", "8"}));
    EXPECT_EQ(wordsOf(lines[13]), Strings({"2", "3.25", "3", "5", "diagonal", "0.25", "8"}));
    EXPECT_EQ(lines[18], "torvenne-steps line 5 8 -7 1");
    int cases = 0, starred = 0;
    expectCommandsTables(lines, cases, starred);
    EXPECT_EQ(cases, 2);
}

// --students FILE prints each named student's key in turn, as --student NAME prints it.
TEST(WorksheetCommand, PrintsTheKeyOfEachStudent) {
    const ListFile list("  Ann\n\nZo\xc3\xab N\r\n");
    const ChildRun ran = runWorksheet({"--seed", "9", "--students", list.path});
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const std::string ann = runWorksheet({"--seed", "9", "--student", "Ann"}).out;
    const std::string zoe = runWorksheet({"--seed", "9", "--student", "Zo\xc3\xab N"}).out;
    EXPECT_EQ(ran.out, ann + "\n\n" + zoe);
    EXPECT_EQ(linesOf(ann).at(0), "Answer key: 4 cases from seed 9, for Ann");
    EXPECT_EQ(linesOf(zoe).at(2),
              "The key's address: steps.html#worksheet&seed=9&count=4&student=Zo%C3%AB%20N&key");
    EXPECT_NE(ann.substr(ann.find("\nCase 1")), zoe.substr(zoe.find("\nCase 1")));
}

TEST(WorksheetCommand, RefusesBadInputWithTheUsage) {
    const ListFile empty("\n \n");
    const struct {
        Strings args;
        const char *message;
    } BAD[] = {
        {{}, "a worksheet needs its --seed"},
        {{"--count", "3"}, "a worksheet needs its --seed"},
        {{"--seed", "4294967296"}, "the seed is a whole number from 0 to 4294967295"},
        {{"--seed", "-1"}, "the seed is a whole number"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "1", "--count", "0"}, "a worksheet has 1 to 24 cases, not \"0\""},
        {{"--seed", "1", "--count", "25"}, "a worksheet has 1 to 24 cases, not \"25\""},
        {{"--seed", "1", "--key"}, "\"--key\" is not an option of worksheet"},
        {{"--seed", "1", "--mix", "lines"}, "\xe2\x80\x9clines\xe2\x80\x9d is no kind of case"},
        {{"--seed", "1", "--octants", "9"},
         "\xe2\x80\x9c"
         "9\xe2\x80\x9d is no octant"},
        {{"--seed", "1", "--size", "1-5"}, "sizes go from 2 to 300"},
        {{"--seed", "1", "--student", "A", "--students", "x"}, "do not go together"},
        {{"--seed", "1", "--students", "/nonexistent/list"}, "cannot read /nonexistent/list"},
        {{"--seed", "1", "--students", empty.path}, "names no student"},
        {{"--seed", "1", "--convention", "nope"}, "unknown convention 'nope'"},
        {{"--seed", "1", "--convention", "start-unscaled"}, "unknown convention"},
    };
    for (const auto &bad : BAD) {
        const ChildRun ran = runWorksheet(bad.args);
        EXPECT_EQ(ran.exitCode, 2) << bad.message;
        EXPECT_EQ(ran.out, "");
        const std::string first = ran.err.substr(0, ran.err.find('\n'));
        EXPECT_EQ(first.rfind("torvenne-steps: ", 0), 0u) << ran.err;
        EXPECT_NE(first.find(bad.message), std::string::npos) << ran.err;
    }
    const ChildRun help = runWorksheet({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, WORKSHEET_USAGE);
}

} // namespace
