// The loop panel's exports of the page's module (web/pseudocode_module.cpp), built natively:
// the JSON the page reads, written out whole here.

#include <gtest/gtest.h>

#include <string>

extern "C" {
int stepsTraceLine(int x1, int y1, int x2, int y2, int dashed);
int stepsTraceCircle(int xc, int yc, int xr, int yr);
const char *stepsPseudocode();
const char *stepsPseudocodeStep(int i);
const char *stepsDeclareConvention(const char *id);
}

namespace {

TEST(PseudocodeModule, TheLoopAndAStepAreItsJson) {
    stepsTraceCircle(0, 0, 10, 0);
    EXPECT_EQ(std::string(stepsPseudocodeStep(4)),
              "{\"line\": 6, \"watched\": [{\"name\": \"x\", \"value\": \"4\"}, {\"name\": \"y\", "
              "\"value\": \"9\"}, {\"name\": \"p\", \"value\": \"6\"}, {\"name\": \"next p\", "
              "\"value\": \"−3\"}, {\"name\": \"2·x + 1 − 2·y\", \"value\": \"−9\"}]}");
    const std::string circle = stepsPseudocode();
    const std::string opening = "{\"title\": \"The loop: the midpoint circle\", \"lines\": "
                                "[{\"depth\": 0, \"text\": \"x = 0,  y = r,  p = 1 − r\"}, ";
    EXPECT_EQ(circle.substr(0, opening.size()), opening);
    EXPECT_EQ(std::string(stepsPseudocodeStep(-1)), "{}");
    EXPECT_EQ(std::string(stepsPseudocodeStep(8)), "{}");

    stepsTraceLine(5, 5, 5, 5, 0);
    EXPECT_EQ(std::string(stepsPseudocode()), "{\"title\": \"\", \"lines\": []}");
    EXPECT_EQ(std::string(stepsPseudocodeStep(0)), "{}");
}

// Under a declared convention the loop and its values are the convention's where it is for
// the case: halves for (20, 10) to (30, 18) starts at 8 − 10/2 = 3 and adds 8 − 10 = −2 to
// 1 on its diagonal step; the circle keeps the programs' 1 − r.
TEST(PseudocodeModule, FollowTheConventionDeclared) {
    EXPECT_EQ(std::string(stepsDeclareConvention("halves")), "");
    stepsTraceLine(20, 10, 30, 18, 0);
    EXPECT_NE(std::string(stepsPseudocode()).find("\"text\": \"x = x1,  y = y1,  p = dy − dx/2\""),
              std::string::npos);
    EXPECT_EQ(std::string(stepsPseudocodeStep(1)),
              "{\"line\": 7, \"watched\": [{\"name\": \"x\", \"value\": \"21\"}, {\"name\": \"y\", "
              "\"value\": \"11\"}, {\"name\": \"p\", \"value\": \"3\"}, {\"name\": \"next p\", "
              "\"value\": \"1\"}, {\"name\": \"dy\", \"value\": \"8\"}, {\"name\": \"dy − dx\", "
              "\"value\": \"−2\"}]}");
    stepsTraceCircle(0, 0, 10, 0);
    EXPECT_NE(std::string(stepsPseudocode()).find("\"text\": \"x = 0,  y = r,  p = 1 − r\""),
              std::string::npos);
    EXPECT_EQ(std::string(stepsDeclareConvention("own")), "");
}

} // namespace
