// The worksheets' module exports (web/worksheet_module.cpp) built natively: a seed's practice
// case, a sheet's and its key's words and rows, a pasted list's keys, and a mix refused.

#include <cstring>
#include <gtest/gtest.h>
#include <string>

extern "C" {
const char *worksheetPractice(int seed);
char *worksheetInput(int size);
const char *worksheetMake(int seed, int count);
}

namespace {

std::string make(int seed, int count, const std::string &input) {
    std::memcpy(worksheetInput(int(input.size())), input.data(), input.size());
    return worksheetMake(seed, count);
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

TEST(WorksheetModule, RefusesWhatTheSheetCannotTake) {
    EXPECT_EQ(make(5, 4, "lines\n\n\n\n"),
              "{\"error\": \"\u201clines\u201d is no kind of case: the mix takes line, tie, 45, "
              "dashed, circle, ellipse and closing\"}");
    EXPECT_EQ(make(5, 25, "\n\n\n\n"), "{\"error\": \"a worksheet has 1 to 24 cases, not 25\"}");
    EXPECT_EQ(make(5, 4, "\n\n1\n\n"),
              "{\"error\": \"sizes go from 2 to 300, low to high, not 1\"}");
}

} // namespace
