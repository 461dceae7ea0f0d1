// The worksheets' module exports (web/worksheet_module.cpp) built natively: a seed's practice
// case, a sheet's and its key's words and rows, a pasted list's keys, and a mix refused.

#include <cstring>
#include <gtest/gtest.h>
#include <string>

extern "C" {
const char *worksheetPractice(int seed);
char *worksheetInput(int size);
const char *worksheetMake(int seed, int count, const char *convention);
}

namespace {

std::string make(int seed, int count, const std::string &input, const char *convention = "own") {
    std::memcpy(worksheetInput(int(input.size())), input.data(), input.size());
    return worksheetMake(seed, count, convention);
}

TEST(WorksheetModule, GivesASeedsPracticeCase) {
    EXPECT_STREQ(worksheetPractice(7),
                 "{\"shape\": \"line\", \"args\": [1, 30, -11, 24], \"dashed\": false}");
    // The seed's 32 bits, as the page passes 4294967295 through an int.
    EXPECT_STREQ(worksheetPractice(-1),
                 "{\"shape\": \"ellipse\", \"args\": [5, 22, 15, 31], \"dashed\": false}");
}

TEST(WorksheetModule, MakesTheSheetTheKeyAndEachStudentsKey) {
    const std::string sheet = make(5, 1, "ellipse\n\n8\n\n");
    EXPECT_EQ(sheet.rfind("{\"sheets\": [{\"title\": \"Worksheet: 1 case from seed 5\", "
                          "\"keyTitle\": \"Answer key: 1 case from seed 5\", \"address\": "
                          "\"worksheet&seed=5&count=1&mix=ellipse&size=8\", \"keyAddress\": "
                          "\"worksheet&seed=5&count=1&mix=ellipse&size=8&key\", \"mix\": \"Mix: "
                          "ellipses with both regions; size 8",
                          0),
              0u)
        << sheet;
    EXPECT_NE(sheet.find("\"fillIn\": \"Fill in one row per step.\""), std::string::npos);
    EXPECT_NE(sheet.find("\"title\": \"Case 1: drawEllipse("), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("\"sheet\": [[\"start\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"], "
                         "[\"0\", \"\""),
              std::string::npos)
        << sheet;
    const std::string students = make(5, 2, "\n\n\n\nAnn\n\nBo \"B\"\n");
    EXPECT_NE(students.find("\"title\": \"Worksheet: 2 cases from seed 5, for Ann\""),
              std::string::npos);
    EXPECT_NE(students.find("\"title\": \"Worksheet: 2 cases from seed 5, for Bo \\\"B\\\"\", "
                            "\"keyTitle\": \"Answer key: 2 cases from seed 5, for Bo \\\"B\\\"\", "
                            "\"address\": \"worksheet&seed=5&count=2&student=Bo%20%22B%22\""),
              std::string::npos)
        << students;
}

// The convention named is followed where it is for the case and said on the sheet; an
// unknown one, or a mistake's identifier, is the programs' own. Seed 7's one line, (16, 9) to
// (20, 3): dMajor = 6, dMinor = 4, p0 = 4 - 3 = 1 in halves, then diagonal to 1 + 4 - 6 = -1;
// p0 = 8 - 6 = 2 by the programs' rule, then 2 + 8 - 12 = -2.
TEST(WorksheetModule, FollowsTheConventionNamed) {
    const std::string halves = make(7, 1, "line\n\n\n\n", "halves");
    EXPECT_NE(halves.find("\"convention\": \"Convention declared: halves, "), std::string::npos)
        << halves;
    EXPECT_NE(halves.find("\"command\": \"torvenne-steps line 16 9 20 3 --convention halves\""),
              std::string::npos)
        << halves;
    EXPECT_NE(halves.find("[\"0\", \"1\", \"17\", \"8\", \"diagonal\", \"-1\"]"), std::string::npos)
        << halves;
    for (const char *own : {"own", "nope", "start-unscaled"}) {
        const std::string sheet = make(7, 1, "line\n\n\n\n", own);
        EXPECT_NE(sheet.find("\"convention\": \"\""), std::string::npos) << own;
        EXPECT_NE(sheet.find("\"command\": \"torvenne-steps line 16 9 20 3\""), std::string::npos)
            << own;
        EXPECT_NE(sheet.find("[\"0\", \"2\", \"17\", \"8\", \"diagonal\", \"-2\"]"),
                  std::string::npos)
            << own;
    }
}

TEST(WorksheetModule, RefusesWhatTheSheetCannotTake) {
    EXPECT_EQ(make(5, 4, "lines\n\n\n\n"),
              "{\"error\": \"\u201clines\u201d is no kind of case: the mix takes line, tie, 45, "
              "dashed, circle, ellipse and closing\"}");
    EXPECT_EQ(make(5, 25, "\n\n\n\n"), "{\"error\": \"a worksheet has 1 to 24 cases, not 25\"}");
    EXPECT_EQ(make(5, 4, "\n\n1\n\n"),
              "{\"error\": \"sizes go from 2 to 300, low to high, not 1\"}");
}

} // namespace
