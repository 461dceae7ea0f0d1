// The DDA's exports of the page's module (web/dda_module.cpp), built natively: the records
// and the JSON the page reads for a DDA trace, the comparison and the reversal, worked out by
// hand for (10, 120)-(18, 117), where y = 237/2 at x = 14, and (0, 0)-(4, 2).

#include "raster/trace.h"

#include <gtest/gtest.h>

#include <string>

extern "C" {
// C linkage carries no parameter types, so a declaration here that drifts from the module's
// definition would still link. The signatures have to be kept in step by hand.
int ddaTrace(int x1, int y1, int x2, int y2, int arithmetic, int rounding);
int ddaCount();
const TraceStep *ddaSteps();
const char *ddaHeadings();
const char *ddaRow(int i);
const char *ddaStep(int i);
const char *ddaCase();
const char *ddaPseudocodeStep(int i);
const char *ddaCompare(int x1, int y1, int x2, int y2, int arithmetic, int rounding);
const char *ddaReversal(int x1, int y1, int x2, int y2);
}

namespace {

// The member `name` of a JSON object as written, up to the next member or the end.
std::string member(const std::string &json, const std::string &name) {
    // The search takes the first match at any depth, so a name inside a nested object is best
    // reached through its parent, as with the shape inside panel.
    const size_t at = json.find("\"" + name + "\": ");
    if (at == std::string::npos) {
        return "(none)";
    }
    const size_t from = at + name.size() + 4;
    size_t depth = 0, i = from;
    bool inText = false;
    for (; i < json.size(); ++i) {
        const char c = json[i];
        if (inText) {
            // An escaped character is skipped whole, so an escaped quote does not end the text.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // A closing bracket at depth 0 belongs to the enclosing object, so the value ends
            // before it. Stopping here also keeps the unsigned depth from wrapping below zero.
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    return json.substr(from, i - from);
}

TEST(DdaModule, TheTraceIsOneRunAPointCountedFromZero) {
    ASSERT_EQ(ddaTrace(10, 120, 18, 117, 0, 0), 9);
    ASSERT_EQ(ddaCount(), 9);
    const TraceStep *steps = ddaSteps();
    for (int i = 0; i < 9; ++i) {
        // traceDda sends STEP_START for its first point, but the module's records make that point
        // a run like the others.
        EXPECT_EQ(steps[i].kind, STEP_RUN);
        EXPECT_EQ(steps[i].k, i);
    }
    // x = 10 + 4 = 14 and y = 120 − 4·3/8 = 118.5, which half-up rounding takes to 119.
    EXPECT_EQ(steps[4].at.x, 14);
    EXPECT_EQ(steps[4].at.y, 119);
    EXPECT_EQ(std::string(ddaHeadings()), "k\tx\ty\tx double\ty double\tx float\ty float\tpx\tpy");
    EXPECT_EQ(std::string(ddaRow(4)), "4\t14\t237/2\t14\t118.5\t14\t118.5\t14\t119");
    // Nine rows are numbered 0 to 8, so 9 is one past the end and gives empty text.
    EXPECT_EQ(std::string(ddaRow(9)), "");
    const std::string step = ddaStep(4);
    EXPECT_EQ(member(step, "k"), "4");
    EXPECT_EQ(member(step, "position"), "\"Step k = 4 (k runs from 0 to 8)\"");
    EXPECT_EQ(member(step, "marks"),
              "{\"at\": {\"x\": 14, \"y\": 119}, \"straight\": null, \"diagonal\": null, "
              "\"midpoint\": null, \"crossing\": null, \"offsetFrom\": null, \"offsetTo\": null}");
    EXPECT_EQ(member(step, "update"), "null");
    EXPECT_EQ(std::string(ddaStep(-1)), "{}");
    EXPECT_EQ(std::string(ddaPseudocodeStep(4)),
              "{\"line\": 4, \"watched\": [{\"name\": \"k\", \"value\": \"4\"}, {\"name\": \"x\", "
              "\"value\": \"14\"}, {\"name\": \"y\", \"value\": \"237/2\"}, {\"name\": \"x_inc\", "
              "\"value\": \"1\"}, {\"name\": \"y_inc\", \"value\": \"−3/8\"}, {\"name\": "
              "\"pixel\", \"value\": \"(14, 119)\"}]}");
}

TEST(DdaModule, TheCaseNamesTheChoices) {
    ddaTrace(10, 120, 18, 117, 2, 1);
    const std::string c = ddaCase();
    EXPECT_EQ(member(c, "call"), "\"drawDda(10, 120, 18, 117, DDA_SINGLE, DDA_HALF_EVEN)\"");
    EXPECT_EQ(member(c, "command"),
              "\"torvenne-steps dda 10 120 18 117 --float single --round half-even\"");
    EXPECT_EQ(member(c, "notes"), "[]");
    EXPECT_EQ(member(member(c, "panel"), "shape"), "\"dda\"");
    // ddaCase describes the latest trace, so the segment is traced again; with both choices at 0
    // the command carries no options.
    ddaTrace(10, 120, 18, 117, 0, 0);
    EXPECT_EQ(member(ddaCase(), "command"), "\"torvenne-steps dda 10 120 18 117\"");
    // Arithmetics run from 0 to 2 and roundings from 0 to 3, so 3 and 4 are each one past the last
    // and give no points.
    EXPECT_EQ(ddaTrace(10, 120, 18, 117, 3, 0), 0);
    EXPECT_EQ(ddaTrace(10, 120, 18, 117, 0, 4), 0);
    EXPECT_EQ(ddaTrace(5, 5, 5, 5, 0, 0), 0);
    EXPECT_EQ(member(ddaCase(), "empty"), "\"The end points coincide: nothing is drawn.\"");
}

TEST(DdaModule, TheComparisonAndTheReversalMarkTheirPixels) {
    const std::string c = ddaCompare(10, 120, 18, 117, 0, 0);
    EXPECT_EQ(member(c, "compared"), "9");
    const std::string pixels = member(c, "pixels");
    // At k = 4 half-up takes 118.5 to 119. Bresenham's p runs −2, 4, −6, 0, and the 0 steps
    // diagonally, to 118.
    const std::string first = "[{\"k\": 4, \"dda\": {\"x\": 14, \"y\": 119}, \"bresenham\": "
                              "{\"x\": 14, \"y\": 118}, \"cause\": \"tie\", \"sentence\": ";
    EXPECT_EQ(pixels.substr(0, first.size()), first);
    EXPECT_EQ(pixels.find("\"k\"", first.size()), std::string::npos) << "one pixel only";
    // Here y = k/3 is never a half, so there is no tie for the two to settle differently.
    EXPECT_EQ(member(ddaCompare(0, 0, 9, 3, 0, 0), "pixels"), "[]");
    // y is 1/2 at x = 1 and 3/2 at x = 3. Each direction settles a half onwards along its own way,
    // so forward gives 1 and 2, reversed 0 and 1.
    EXPECT_EQ(member(ddaReversal(0, 0, 4, 2), "pixels"),
              "[{\"forward\": {\"x\": 1, \"y\": 1}, \"reversed\": {\"x\": 1, \"y\": 0}}, "
              "{\"forward\": {\"x\": 3, \"y\": 2}, \"reversed\": {\"x\": 3, \"y\": 1}}]");
}

} // namespace
