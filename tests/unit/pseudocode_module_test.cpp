// The loop panel's exports of the page's module (web/pseudocode_module.cpp), built natively:
// the JSON the page reads, written out whole here.

#include <gtest/gtest.h>

#include <string>

extern "C" {
int stepsTraceLine(int x1, int y1, int x2, int y2, int dashed);
int stepsTraceCircle(int xc, int yc, int xr, int yr);
const char *stepsPseudocode();
const char *stepsPseudocodeStep(int i);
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

} // namespace
