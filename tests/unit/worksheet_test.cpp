// The practice cases and the worksheets (steps/worksheet.h): a seed's practice case as the
// page drew it before the cases moved to C++, worksheets that share no case with each other
// or with the practice seeds, the mix taken as asked, students' own cases, and the sheet's
// and key's words.

#include "steps/worksheet.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Cases = std::vector<PracticeCase>;

// Compares with sameCase one by one, so an empty list holds nothing. The seed test relies on that
// when it checks a sheet's first case against the empty run before it.
bool holds(const Cases &cases, const PracticeCase &c) {
    return std::any_of(cases.begin(), cases.end(),
                       [&](const PracticeCase &b) { return sameCase(b, c); });
}

// Counts the cases of a that b holds, so a case repeated in a counts each time and swapping the
// lists can change the number. The tests use it for the two ends: 0 for nothing in common, and the
// full size for everything found, in whatever order.
int shared(const Cases &a, const Cases &b) {
    return int(
        std::count_if(a.begin(), a.end(), [&](const PracticeCase &c) { return holds(b, c); }));
}

WorksheetMix mixOf(const std::string &kinds, const std::string &octants = "",
                   const std::string &size = "") {
    WorksheetMix mix;
    std::string error;
    // EXPECT rather than ASSERT, since a fatal assertion cannot stand in a function that returns a
    // value. A refused mix is reported with readMix's reason, and the test goes on with whatever
    // mix holds by then.
    EXPECT_TRUE(readMix(kinds, octants, size, mix, error)) << error;
    return mix;
}

// A seed's case, as the page's mulberry32 generator gave it (links in use keep their case).
TEST(PracticeCase, IsTheCaseTheSeedAlwaysGave) {
    // Spans both ends of the 32-bit range, 0 and 4294967295. For a curve the first two arguments
    // are the centre and the last two the other point, so seed 42's circle, (13, 26) to (23, 26),
    // lies 10 across and 0 up.
    const struct {
        uint32_t seed;
        PracticeCase expected;
    } CASES[] = {
        {0, {CASE_LINE, {0, 6, 3, 12}, false}},
        {1, {CASE_CIRCLE, {0, 16, 0, 4}, false}},
        {7, {CASE_LINE, {1, 30, -11, 24}, false}},
        {42, {CASE_CIRCLE, {13, 26, 23, 26}, false}},
        {20261224, {CASE_ELLIPSE, {21, 16, 18, 11}, false}},
        {4294967295u, {CASE_ELLIPSE, {5, 22, 15, 31}, false}},
    };
    for (const auto &c : CASES) {
        const PracticeCase got = practiceCase(c.seed);
        EXPECT_TRUE(sameCase(got, c.expected))
            << c.seed << ": " << got.shape << " " << got.args[0] << " " << got.args[1] << " "
            << got.args[2] << " " << got.args[3];
    }
}

// Consecutive seeds' sheets share no case (a sheet was once seeds N, N + 1, ..., so 7 and 8
// shared three of four), nor does a sheet hold the practice cases of its seed and those after.
TEST(WorksheetCases, SeedsShareNoCaseAndPracticeDoesNotGiveThem) {
    const WorksheetMix practiceMix;
    // Each pass sets a sheet against the next seed's, so neighbours from 0 and 1 up to 299 and 300
    // are compared; seeds further apart are not.
    for (uint32_t seed = 0; seed < 300; ++seed) {
        const Cases sheet = worksheetCases(seed, 6, practiceMix, "");
        // Must come first and be fatal: an empty sheet would share no case and repeat none, and so
        // pass every check below.
        ASSERT_EQ(sheet.size(), 6u) << seed;
        EXPECT_EQ(shared(sheet, worksheetCases(seed + 1, 6, practiceMix, "")), 0) << seed;
        // Seeds seed to seed + 5, as many as the sheet has cases: a sheet built from consecutive
        // practice seeds would fail at n = 0.
        for (uint32_t n = 0; n < 6; ++n) {
            EXPECT_FALSE(holds(sheet, practiceCase(seed + n))) << seed << " + " << n;
        }
        // Looks for each case only among those before it, so each pair is compared once and no
        // case is matched with itself.
        for (size_t i = 0; i < sheet.size(); ++i) {
            EXPECT_FALSE(holds(Cases(sheet.begin(), sheet.begin() + long(i)), sheet[i]))
                << seed << ": case " << i << " twice";
        }
    }
}

// Each kind of the mix, what its cases' traces must show.
TEST(WorksheetCases, TakeTheMixAsked) {
    // What traceCase reports of one case. The member has takes a plain function pointer, so the
    // lambdas given to it may capture nothing.
    struct Traced {
        TraceSetup setup;
        std::vector<TraceStep> steps;
        bool has(bool (*what)(const TraceStep &)) const {
            return std::any_of(steps.begin(), steps.end(), what);
        }
    };
    // Static so that the lambdas below can name it without capturing it. A capture would stop them
    // converting to the function pointers that KINDS and has take.
    static const auto decided = [](const TraceStep &s) {
        return s.kind == STEP_STRAIGHT || s.kind == STEP_DIAGONAL;
    };
    // Each check reads the trace rather than the arguments alone, so a case passes by what its
    // loop does, not by how it was generated.
    const struct {
        const char *mix;
        bool (*holds)(const PracticeCase &, const Traced &);
    } KINDS[] = {
        {"line",
         [](const PracticeCase &c, const Traced &t) {
             // dMinor strictly between 0 and dMajor rules out rows, columns and 45 degree lines.
             // The bounds 5 and 15 are the lengths a line gets when the mix names no size.
             return !c.dashed && t.setup.dMinor > 0 && t.setup.dMinor < t.setup.dMajor &&
                    t.setup.dMajor >= 5 && t.setup.dMajor <= 15;
         }},
        {"tie",
         [](const PracticeCase &c, const Traced &t) {
             // Only a step that decides counts: a zero value4 on a start or a run step would be no
             // tie.
             return c.shape == CASE_LINE &&
                    t.has([](const TraceStep &s) { return decided(s) && s.value4 == 0; });
         }},
        {"45",
         [](const PracticeCase &c, const Traced &t) {
             return c.shape == CASE_LINE && t.setup.dMajor == t.setup.dMinor && t.setup.dMajor >= 5;
         }},
        {"dashed",
         [](const PracticeCase &c, const Traced &t) {
             // Asks for the flag on the case and the placement in the set-up, so it also shows
             // that traceCase hands the flag on to the loop.
             return c.shape == CASE_LINE && c.dashed && t.setup.placement == DASHED;
         }},
        {"circle",
         [](const PracticeCase &, const Traced &t) {
             return t.setup.path == PATH_CIRCLE && t.setup.radius >= 4 && t.setup.radius <= 12;
         }},
        {"ellipse",
         [](const PracticeCase &, const Traced &t) {
             // Both regions need a decision of their own; an ellipse with decided steps in just
             // one of them fails.
             return t.setup.path == PATH_ELLIPSE && t.has([](const TraceStep &s) {
                 return decided(s) && s.region == ELLIPSE_REGION_1;
             }) && t.has([](const TraceStep &s) {
                 return decided(s) && s.region == ELLIPSE_REGION_2;
             });
         }},
        {"closing",
         [](const PracticeCase &, const Traced &t) {
             return t.setup.path == PATH_ELLIPSE &&
                    t.has([](const TraceStep &s) { return s.region == ELLIPSE_CLOSING_RUN; });
         }},
    };
    for (const auto &kind : KINDS) {
        // 40 seeds of 8 cases give 320 traces for each kind, as a generator that misses its kind
        // may do so for few seeds.
        for (uint32_t seed = 0; seed < 40; ++seed) {
            for (const PracticeCase &c : worksheetCases(seed, 8, mixOf(kind.mix), "")) {
                // Made anew for each case, so that no step of the case before can satisfy has.
                Traced t;
                traceCase(c, t.setup, t.steps);
                EXPECT_TRUE(kind.holds(c, t))
                    << kind.mix << ", seed " << seed << ": " << c.args[0] << " " << c.args[1] << " "
                    << c.args[2] << " " << c.args[3];
            }
        }
    }
    // In turn: tie, circle, tie, circle, ...
    const Cases turns = worksheetCases(3, 6, mixOf("tie,circle"), "");
    for (size_t i = 0; i < turns.size(); ++i) {
        // Even places take the first kind named and odd ones the second. A tie shows here as
        // CASE_LINE, since it is a line and has no shape of its own.
        EXPECT_EQ(turns[i].shape, i % 2 ? CASE_CIRCLE : CASE_LINE) << i;
    }
}

// Octant o's sign of dx and dy and whether x is the longer side, and sizes held to.
TEST(WorksheetCases, KeepToTheOctantsAndSizes) {
    // The octants run from the positive x axis towards positive y and on around. Octant 3, for
    // one, has dx < 0, dy > 0 and y as the longer side.
    const struct {
        int octant, sx, sy;
        bool xMajor;
    } OCTANTS[] = {{1, 1, 1, true},   {2, 1, 1, false},   {3, -1, 1, false}, {4, -1, 1, true},
                   {5, -1, -1, true}, {6, -1, -1, false}, {7, 1, -1, false}, {8, 1, -1, true}};
    for (const auto &o : OCTANTS) {
        for (const PracticeCase &c :
             worksheetCases(11, 12, mixOf("line", std::to_string(o.octant), "20-40"), "")) {
            const int dx = c.args[2] - c.args[0], dy = c.args[3] - c.args[1];
            const int major = std::max(std::abs(dx), std::abs(dy));
            // The sign tests count 0 as negative, which does not matter here: a case of the line
            // kind has dMinor > 0, so neither dx nor dy is 0. Size 20-40 bounds the longer side,
            // both ends included.
            EXPECT_TRUE((dx > 0 ? 1 : -1) == o.sx && (dy > 0 ? 1 : -1) == o.sy &&
                        (std::abs(dx) > std::abs(dy)) == o.xMajor && major >= 20 && major <= 40)
                << "octant " << o.octant << ": " << dx << ", " << dy;
        }
    }
    // A single number is both ends of the range, so the larger difference must be exactly 150. An
    // ellipse's smaller radius is left unchecked.
    for (const PracticeCase &c : worksheetCases(5, 10, mixOf("circle,ellipse", "", "150"), "")) {
        EXPECT_EQ(std::max(std::abs(c.args[2] - c.args[0]), std::abs(c.args[3] - c.args[1])), 150);
    }
}

// A student's own cases: the same for the same name, none shared with the sheet or a classmate.
TEST(WorksheetCases, EachStudentHasTheirOwn) {
    const WorksheetMix mix;
    const Cases sheet = worksheetCases(7, 6, mix, "");
    const Cases ann = worksheetCases(7, 6, mix, "Ann");
    const Cases bo = worksheetCases(7, 6, mix, "Bo Ng");
    // All six come back on a second call, so the cases depend on the arguments alone and a sheet
    // can be made again later.
    EXPECT_EQ(shared(ann, worksheetCases(7, 6, mix, "Ann")), 6);
    EXPECT_EQ(shared(ann, sheet), 0);
    EXPECT_EQ(shared(ann, bo), 0);
    // The seed still counts when a name is given: the same student gets new cases from the next
    // one.
    EXPECT_EQ(shared(ann, worksheetCases(8, 6, mix, "Ann")), 0);
    const std::vector<std::string> expected = {"Ann", "Bo Ng", "Zoë"};
    // Blanks around a name and the carriage return go, lines left empty or holding just a tab are
    // skipped, and the last name needs no line end. The space inside a name and letters beyond
    // ASCII stay.
    EXPECT_EQ(readStudents("  Ann \r\n\nBo Ng\n\t\nZoë"), expected);
}

// Each bad row has one fault, so its message shows which check refused it. The range 3-7 is sound
// by itself and fails only beside closing, so sizes must be judged together with the kinds.
TEST(WorksheetMix, SaysWhatWasWrong) {
    const struct {
        const char *mix, *octants, *size, *error;
    } BAD[] = {
        {"lines", "", "",
         "\u201clines\u201d is no kind of case: the mix takes line, tie, 45, "
         "dashed, circle, ellipse and closing"},
        {"tie,", "", "", "\u201c\u201d is no kind of case"},
        {"", "9", "", "\u201c9\u201d is no octant: they are 1 to 8"},
        {"", "1,0", "", "\u201c0\u201d is no octant"},
        {"", "", "5-", "\u201c5-\u201d is no size: write one as 5-15 or 8"},
        {"", "", "1-5", "sizes go from 2 to 300, low to high, not 1-5"},
        {"", "", "9-4", "sizes go from 2 to 300, low to high, not 9-4"},
        {"", "", "301", "sizes go from 2 to 300"},
        {"closing", "", "3-7",
         "a closing run needs an ellipse of rx 8 or more: the sizes go up "
         "to 7"},
    };
    for (const auto &bad : BAD) {
        WorksheetMix mix;
        std::string error;
        EXPECT_FALSE(readMix(bad.mix, bad.octants, bad.size, mix, error)) << bad.error;
        // True when the message begins with the expected words; a row may therefore give just the
        // opening of a long message.
        EXPECT_EQ(error.rfind(bad.error, 0), 0u) << error;
    }
    // The octants are given as 2,1 but come out as 1,2 in the address and the text, so the order
    // they are typed in makes no difference to either.
    const WorksheetMix mix = mixOf("tie,45", "2,1", "5-15");
    EXPECT_EQ(mixAddress(mix), "&mix=tie,45&octants=1,2&size=5-15");
    EXPECT_EQ(mixText(mix), "Mix: lines with a p = 0 tie, then 45\u00b0 lines, in turn; lines "
                            "in octants 1 and 2; sizes 5 to 15 (a line's steps, a circle's "
                            "radius, an ellipse's radii).");
    // A mix left at its defaults adds nothing to the address.
    EXPECT_EQ(mixAddress(WorksheetMix()), "");
    EXPECT_EQ(mixText(WorksheetMix()), "Mix: lines, circles and ellipses, as practice draws them.");
}

// The textbook ellipse on the sheet and in the key: the start row labelled, only k given on
// the sheet, and region 1's last next p (400) marked as never used.
TEST(SheetCase, LabelsTheStartAndMarksTheUnusedNextP) {
    // The 2 is the case's number on the sheet and only goes into the title.
    const SheetCase sheet = sheetCase({CASE_ELLIPSE, {0, 0, 8, 6}, false}, 2);
    EXPECT_EQ(sheet.title, "Case 2: drawEllipse(0, 0, 8, 6)");
    EXPECT_EQ(sheet.givens, "Centre (0, 0), radii rx = 8 and ry = 6.");
    EXPECT_EQ(sheet.command, "torvenne-steps ellipse 0 0 8 6");
    using Rows = std::vector<std::vector<std::string>>;
    // The columns are k, p, x, y, region, step, next p and points. The first p is 36 - 64 * 6 + 64
    // / 4 = -332, and a straight step to x = 1 adds 2 * 36 * 1 + 36 = 108, giving -224. Region 2
    // starts from (7, 3) with 36 * 7.5^2 + 64 * 2^2 - 64 * 36 = -23, not with the 400 before it.
    // Points on an axis have 2 mirror images, the others 4.
    const Rows KEY = {
        {"start", "", "0", "6", "", "start", "", "2"},
        {"0", "-332", "1", "6", "1", "straight", "-224", "4"},
        {"1", "-224", "2", "6", "1", "straight", "-44", "4"},
        {"2", "-44", "3", "6", "1", "straight", "208", "4"},
        {"3", "208", "4", "5", "1", "diagonal", "-108", "4"},
        {"4", "-108", "5", "5", "1", "straight", "288", "4"},
        {"5", "288", "6", "4", "1", "diagonal", "244", "4"},
        {"6", "244", "7", "3", "1", "diagonal", "400 *", "4"},
        {"7", "-23", "8", "2", "2", "diagonal", "361", "4"},
        {"8", "361", "8", "1", "2", "straight", "297", "4"},
        {"9", "297", "8", "0", "2", "straight", "361", "2"},
    };
    EXPECT_EQ(sheet.keyRows, KEY);
    // Fatal, because the loop indexes sheetRows by the key's length.
    ASSERT_EQ(sheet.sheetRows.size(), KEY.size());
    for (size_t i = 0; i < KEY.size(); ++i) {
        // Eight empty cells, one per column of the key, with k alone copied in. The learner's
        // table thus has the key's number of rows, which does give away how many steps there are.
        std::vector<std::string> blank(8);
        blank[0] = KEY[i][0];
        EXPECT_EQ(sheet.sheetRows[i], blank) << i;
    }
    EXPECT_EQ(sheet.keyNote.rfind("* Never used: the loop works out this next p, but region 2 "
                                  "starts p afresh",
                                  0),
              0u);
    // A line has no region and nothing to mark.
    const SheetCase line = sheetCase({CASE_LINE, {20, 10, 30, 18}, false}, 1);
    EXPECT_EQ(line.keyNote, "");
    EXPECT_EQ(line.keyRows[0][0], "start");
    // A line's rows have no region cell, so cell 5 is the next p. The last step has p = 10 and
    // goes diagonally: 10 + 16 - 20 = 6. No step follows to use it, yet it carries no mark.
    EXPECT_EQ(line.keyRows.back()[5], "6");
}

// Under a declared convention the cases it is for take its loop's table and a command that
// declares it; the others keep the programs' own. Rows worked by hand: (20, 10) to (30, 18)
// has dMajor = 10, dMinor = 8, so p0 = 6 and then 6 - 4 = 2 under the programs' rule, and
// 8 - 5 = 3 and then 3 + 8 - 10 = 1 in halves; r = 4 starts at 1 - 4 = -3, 5/4 - 4 = -11/4
// = -2.75 (then -2.75 + 3 = 0.25) or d = 3 - 8 = -5 (then -5 + 6 = 1), each going straight to (1,
// 4).
TEST(SheetWords, FollowTheConventionDeclared) {
    const PracticeCase line = {CASE_LINE, {20, 10, 30, 18}, false};
    const PracticeCase circle = {CASE_CIRCLE, {0, 0, 4, 0}, false};
    // A convention that is not for the shape changes nothing, as with halves on the circle: its
    // row is the programs' own, -3 and then -3 + 2 + 1 = 0. Under tie-straight the line's first
    // row is also unchanged, because p = 6 is no tie; only the command differs. A circle's row
    // ends with its points, a line's with the next p.
    const struct {
        PracticeCase c;
        StepRule convention;
        const char *command;
        std::vector<std::string> firstStep;
    } CASES[] = {
        {line,
         RULE_OWN,
         "torvenne-steps line 20 10 30 18",
         {"0", "6", "21", "11", "diagonal", "2"}},
        {line,
         RULE_HALVES,
         "torvenne-steps line 20 10 30 18 --convention halves",
         {"0", "3", "21", "11", "diagonal", "1"}},
        {line,
         RULE_TIE_STRAIGHT,
         "torvenne-steps line 20 10 30 18 --convention tie-straight",
         {"0", "6", "21", "11", "diagonal", "2"}},
        {circle,
         RULE_HALVES,
         "torvenne-steps circle 0 0 4 0",
         {"0", "-3", "1", "4", "straight", "0", "8"}},
        {circle,
         RULE_FIVE_QUARTERS_MINUS_R,
         "torvenne-steps circle 0 0 4 0 --convention five-quarters-minus-r",
         {"0", "-2.75", "1", "4", "straight", "0.25", "8"}},
        {circle,
         RULE_THREE_MINUS_2R,
         "torvenne-steps circle 0 0 4 0 --variant three-minus-2r",
         {"0", "-5", "1", "4", "straight", "1", "8"}},
    };
    for (const auto &c : CASES) {
        const SheetCase sheet = sheetCase(c.c, 1, c.convention);
        EXPECT_EQ(sheet.command, c.command);
        ASSERT_GE(sheet.keyRows.size(), 2u) << c.command;
        // Row 0 is the start, so row 1 is the first decision, where a rule's starting value and
        // its first update both show.
        EXPECT_EQ(sheet.keyRows[1], c.firstStep) << c.command;
    }
    EXPECT_EQ(worksheetConvention(RULE_OWN), "");
    EXPECT_EQ(worksheetConvention(RULE_HALVES),
              "Convention declared: halves, the line's p unscaled, in halves: p\u2080 = dMinor "
              "\u2212 dMajor/2.");
}

// What the sheet tells the learner, by the cases it holds.
TEST(SheetWords, SayWhatTheColumnsHold) {
    const std::vector<std::string> lines = worksheetHowTo({{CASE_LINE, {0, 0, 9, 4}, false}});
    // One ellipse beside the same line is enough to bring in the paragraphs on curves, so the
    // advice follows the whole list and not its first case.
    const std::vector<std::string> curves =
        worksheetHowTo({{CASE_LINE, {0, 0, 9, 4}, false}, {CASE_ELLIPSE, {0, 0, 8, 6}, false}});
    // The words must lie within one paragraph; a phrase running over from one to the next is not
    // found.
    const auto says = [](const std::vector<std::string> &text, const char *words) {
        return std::any_of(text.begin(), text.end(), [&](const std::string &paragraph) {
            return paragraph.find(words) != std::string::npos;
        });
    };
    EXPECT_TRUE(says(lines, "The first row, marked start in the k column"));
    EXPECT_FALSE(says(lines, "relative to the centre"));
    EXPECT_TRUE(says(curves, "x and y are relative to the centre"));
    EXPECT_TRUE(says(curves, "The points column counts the pixels the step draws"));
    EXPECT_TRUE(says(curves, "The region column says which part of the ellipse"));
    EXPECT_TRUE(says(curves, "The last region-1 row's next p is never used: region 2 starts p "
                             "afresh"));
    // The count picks "cases" or "case", the last argument the worksheet or its key, and a name is
    // added only if given. The largest seed below must print unsigned, not as -1.
    EXPECT_EQ(worksheetTitle(7, 4, "", false), "Worksheet: 4 cases from seed 7");
    EXPECT_EQ(worksheetTitle(4294967295u, 1, "Ann", true),
              "Answer key: 1 case from seed 4294967295, for Ann");
}

} // namespace
