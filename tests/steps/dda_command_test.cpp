// torvenne-steps dda and compare as a user runs them: the built binary, its output, error
// output and exit status. The expected tables are worked out by hand.

#include "command_run.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Printed {
    Strings args;
    const char *out;
};

const Printed PRINTED[] = {
    // y = 120 - 3k/8: every sum of -0.375 is exact in double and float alike.
    {{"dda", "10", "120", "18", "117", "--csv"},
     "k,x,y,x double,y double,x float,y float,px,py\n"
     "0,10,120,10,120,10,120,10,120\n"
     "1,11,957/8,11,119.625,11,119.625,11,120\n"
     "2,12,477/4,12,119.25,12,119.25,12,119\n"
     "3,13,951/8,13,118.875,13,118.875,13,119\n"
     "4,14,237/2,14,118.5,14,118.5,14,119\n"
     "5,15,945/8,15,118.125,15,118.125,15,118\n"
     "6,16,471/4,16,117.75,16,117.75,16,118\n"
     "7,17,939/8,17,117.375,17,117.375,17,117\n"
     "8,18,117,18,117,18,117,18,117\n"},
    // Half to even, and options before the values.
    {{"dda", "--round", "half-even", "0", "0", "2", "-3", "--csv"},
     "k,x,y,x double,y double,x float,y float,px,py\n"
     "0,0,0,0,0,0,0,0,0\n"
     "1,2/3,-1,0.6666666666666666,-1,0.6666667,-1,1,-1\n"
     "2,4/3,-2,1.3333333333333333,-2,1.3333334,-2,1,-2\n"
     "3,2,-3,2,-3,2,-3,2,-3\n"},
    {{"dda", "0", "0", "2", "1"},
     "k  x    y  x double  y double  x float  y float  px  py\n"
     "0  0    0         0         0        0        0   0   0\n"
     "1  1  1/2         1       0.5        1      0.5   1   1\n"
     "2  2    1         2         1        2        1   2   1\n"},
    {{"dda", "3", "3", "3", "3"}, "k  x  y  x double  y double  x float  y float  px  py\n"},
    // The widest fraction, 27/10, beside the end (21/10 too, between): x = 3k/10 in lowest
    // terms. Sums of 0.3 that are not 0.3k: 0.8999999999999999 at k = 3, below 1.
    {{"dda", "0", "0", "3", "-10", "--float", "double"},
     " k      x    y            x double  y double     x float  y float  px   py\n"
     " 0      0    0                   0         0           0        0   0    0\n"
     " 1   3/10   -1                 0.3        -1         0.3       -1   0   -1\n"
     " 2    3/5   -2                 0.6        -2         0.6       -2   1   -2\n"
     " 3   9/10   -3  0.8999999999999999        -3  0.90000004       -3   1   -3\n"
     " 4    6/5   -4                 1.2        -4         1.2       -4   1   -4\n"
     " 5    3/2   -5                 1.5        -5         1.5       -5   2   -5\n"
     " 6    9/5   -6                 1.8        -6         1.8       -6   2   -6\n"
     " 7  21/10   -7                 2.1        -7         2.1       -7   2   -7\n"
     " 8   12/5   -8                 2.4        -8   2.3999999       -8   2   -8\n"
     " 9  27/10   -9  2.6999999999999997        -9   2.6999998       -9   3   -9\n"
     "10      3  -10  2.9999999999999996       -10   2.9999998      -10   3  -10\n"},
    // Every floating value past 1 and the widest of them early (5.8999999999999995 at k = 3);
    // the pixel is the float's: 5.6000004 rounds to 6, 8.000002 to 8.
    {{"dda", "5", "0", "8", "-10", "--float", "single"},
     " k      x    y            x double  y double    x float  y float  px   py\n"
     " 0      5    0                   5         0          5        0   5    0\n"
     " 1  53/10   -1                 5.3        -1        5.3       -1   5   -1\n"
     " 2   28/5   -2                 5.6        -2  5.6000004       -2   6   -2\n"
     " 3  59/10   -3  5.8999999999999995        -3  5.9000006       -3   6   -3\n"
     " 4   31/5   -4   6.199999999999999        -4   6.200001       -4   6   -4\n"
     " 5   13/2   -5   6.499999999999999        -5   6.500001       -5   7   -5\n"
     " 6   34/5   -6   6.799999999999999        -6   6.800001       -6   7   -6\n"
     " 7  71/10   -7   7.099999999999999        -7  7.1000013       -7   7   -7\n"
     " 8   37/5   -8   7.399999999999999        -8  7.4000015       -8   7   -8\n"
     " 9  77/10   -9   7.699999999999998        -9  7.7000017       -9   8   -9\n"
     "10      8  -10   7.999999999999998       -10   8.000002      -10   8  -10\n"},
    {{"compare", "0", "0", "353", "337", "--float", "single", "--csv"},
     "k,x,y,held,dda px,dda py,bresenham px,bresenham py,p,why\n"
     "342,342,115254/353,326.5,342,327,342,326,-1,floating\n"},
    {{"compare", "0", "0", "14", "1", "--float", "double", "--csv"},
     "k,x,y,held,dda px,dda py,bresenham px,bresenham py,p,why\n"
     "7,7,1/2,0.4999999999999999,7,0,7,1,0,floating\n"},
    {{"compare", "0", "0", "4", "-2"},
     "k  x     y  held  dda px  dda py  bresenham px  bresenham py  p  why\n"
     "1  1  -1/2             1       0             1            -1  0  tie\n"
     "3  3  -3/2             3      -1             3            -2  0  tie\n"
     "\n"
     "At x = 1, y = \u22121/2 = \u22120.5 exactly, half-way between \u22121 and 0: "
     "\u230a\u22120.5 + \u00bd\u230b = 0, so the DDA draws (1, 0); Bresenham's p = 0 \u2265 0 "
     "takes the diagonal to (1, \u22121).\n"
     "At x = 3, y = \u22123/2 = \u22121.5 exactly, half-way between \u22122 and \u22121: "
     "\u230a\u22121.5 + \u00bd\u230b = \u22121, so the DDA draws (3, \u22121); Bresenham's p = 0 "
     "\u2265 0 takes the diagonal to (3, \u22122).\n"
     "2 of 5 pixels differ: 2 at exact halves, where \u230av + \u00bd\u230b rounds up and p = 0 "
     "takes the diagonal, towards smaller y.\n"
     "From (4, \u22122) to (0, 0), Bresenham's loop changes 2 pixels: (1, \u22121) becomes (1, 0) "
     "and (3, \u22122) becomes (3, \u22121), where p = 0 takes the diagonal the other way.\n"},
    {{"compare", "0", "0", "4", "2"},
     "k  x  y  held  dda px  dda py  bresenham px  bresenham py  p  why\n"
     "\n"
     "No pixel differs: the DDA and Bresenham's loop draw the same 5 pixels.\n"
     "From (4, 2) to (0, 0), Bresenham's loop changes 2 pixels: (1, 1) becomes (1, 0) and "
     "(3, 2) becomes (3, 1), where p = 0 takes the diagonal the other way.\n"},
};

// A table with a wrong value, form or column, a line out of place, or the count or the
// reversal missing under compare's table.
TEST(DdaCommand, PrintsTheTablesWorkedByHand) {
    for (const Printed &c : PRINTED) {
        SCOPED_TRACE(testing::Message() << c.args.at(0) << " " << c.args.at(1) << " "
                                        << c.args.at(2) << " " << c.args.at(3));
        const ChildRun ran = runSteps(c.args);
        EXPECT_EQ(ran.exitCode, 0) << ran.err;
        EXPECT_EQ(ran.err, "");
        EXPECT_EQ(ran.out, c.out);
    }
}

// The lines of `text`, split at each cell separator `comma` (none: whole lines).
std::vector<Strings> cellsOf(const std::string &text, char comma) {
    std::vector<Strings> lines;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.emplace_back();
        for (size_t cell = at, next; cell <= end; cell = next + 1) {
            next = comma ? std::min(text.find(comma, cell), end) : end;
            lines.back().push_back(text.substr(cell, next - cell));
        }
    }
    return lines;
}

// An aligned column sized from too few rows (a wide fraction or floating value in the middle
// of the walk not measured), a cell out of its column, or other cells than the CSV's: over a
// sweep of segments through zero and far from it, each aligned line is the CSV line's cells
// right-aligned, two spaces apart, in columns as wide as their widest cell.
TEST(DdaCommand, AlignsTheCsvCellsInColumnsAsWideAsTheWidest) {
    const int starts[][2] = {{0, 0}, {5, -2}, {-1000, 3}};
    const int deltas[] = {-13, -7, -1, 0, 2, 10, 17};
    for (const char *arithmetic : {"exact", "double", "single"}) {
        for (const auto &start : starts) {
            for (const int dx : deltas) {
                for (const int dy : deltas) {
                    const Strings values = {std::to_string(start[0]), std::to_string(start[1]),
                                            std::to_string(start[0] + dx),
                                            std::to_string(start[1] + dy)};
                    Strings args = {"dda", "--float", arithmetic};
                    args.insert(args.end(), values.begin(), values.end());
                    const std::vector<Strings> rows = cellsOf(runSteps(args).out, 0);
                    args.push_back("--csv");
                    const std::vector<Strings> csv = cellsOf(runSteps(args).out, ',');
                    SCOPED_TRACE(testing::Message()
                                 << arithmetic << " " << values[0] << " " << values[1] << " "
                                 << values[2] << " " << values[3]);
                    ASSERT_EQ(rows.size(), csv.size());
                    std::vector<size_t> width(csv.at(0).size());
                    for (const Strings &line : csv) {
                        ASSERT_EQ(line.size(), width.size());
                        for (size_t i = 0; i < line.size(); ++i) {
                            width[i] = std::max(width[i], line[i].size());
                        }
                    }
                    for (size_t at = 0; at < csv.size(); ++at) {
                        std::string line;
                        for (size_t i = 0; i < width.size(); ++i) {
                            line += (i ? "  " : "") +
                                    std::string(width[i] - csv[at][i].size(), ' ') + csv[at][i];
                        }
                        EXPECT_EQ(rows[at].at(0), line) << "line " << at;
                    }
                }
            }
        }
    }
}

struct BadInput {
    Strings args;
    const char *message; // what the one-line error must say
};

const BadInput BAD_INPUT[] = {
    {{"dda"}, "dda: missing X1 Y1 X2 Y2"},
    {{"compare", "1", "2", "3"}, "compare: missing Y2"},
    {{"dda", "1", "2", "3", "4", "5"}, "dda: extra argument '5'"},
    {{"dda", "1.5", "2", "3", "4"}, "dda: X1 is not an integer: '1.5'"},
    {{"compare", "0", "0", "40000", "0"}, "compare: X2 is 40000, outside -32768..32767"},
    {{"dda", "0", "0", "1", "1", "--float"}, "--float needs a value (exact, double or single)"},
    {{"dda", "0", "0", "1", "1", "--float", "quad"},
     "--float: unknown value 'quad' (exact, double or single)"},
    {{"compare", "0", "0", "1", "1", "--round", "nearest"},
     "--round: unknown value 'nearest' (half-up, half-even, half-away or truncate)"},
    {{"dda", "0", "0", "1", "1", "--why"}, "unknown option '--why'"},
    {{"line", "0", "0", "1", "1", "--float", "double"}, "unknown option '--float'"},
};

// Bad input that prints a table, exits 0 or 1, says nothing or more than one line before the
// usage, or says what was wrong badly.
TEST(DdaCommand, SaysWhatWasWrongThenTheUsage) {
    const std::string usage = runSteps({"--help"}).out;
    for (const BadInput &c : BAD_INPUT) {
        SCOPED_TRACE(c.message);
        const ChildRun ran = runSteps(c.args);
        EXPECT_EQ(ran.exitCode, 2);
        EXPECT_EQ(ran.out, "");
        const size_t firstLine = ran.err.find('\n');
        ASSERT_NE(firstLine, std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.substr(0, firstLine), std::string("torvenne-steps: ") + c.message);
        EXPECT_EQ(ran.err.substr(firstLine + 1), usage);
    }
}

// A help or version that fails, or is not the command's own.
TEST(DdaCommand, HelpAndVersionAreTheCommands) {
    const std::string usage = runSteps({"--help"}).out;
    const std::string version = runSteps({"--version"}).out;
    EXPECT_NE(usage.find("torvenne-steps dda|compare X1 Y1 X2 Y2"), std::string::npos) << usage;
    for (const Strings &args : {Strings{"dda", "1", "x", "--help"}, Strings{"compare", "-h"}}) {
        const ChildRun ran = runSteps(args);
        EXPECT_EQ(ran.exitCode, 0);
        EXPECT_EQ(ran.out, usage);
    }
    const ChildRun ran = runSteps({"compare", "--version"});
    EXPECT_EQ(ran.exitCode, 0);
    EXPECT_EQ(ran.out, version);
}

} // namespace
