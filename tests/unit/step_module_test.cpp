// The browser page's module (web/steps_module.cpp), built natively: what the page reads from
// it, by name, JSON written out whole here. The page only ever runs it as wasm, where no
// sanitizer or unit test reaches it; a number wrong in the module alone (rx²·ry² in 64 bits)
// fails here.

#include "module_json.h"

#include <gtest/gtest.h>

#include <string>

extern "C" {
int stepsTraceLine(int x1, int y1, int x2, int y2, int dashed);
int stepsTraceCircle(int xc, int yc, int xr, int yr);
int stepsTraceEllipse(int xc, int yc, int xe, int ye);
const char *stepsCaseNumbers();
const char *stepsCase();
const char *stepsStep(int i);
const char *stepsSentence(int i);
const char *stepsLeftOut(int first, int end);
const char *stepsPrintNote(int printed, int edgeRows, int aroundRows);
}

namespace {

// The opening of `text`, as long as `expected`.
std::string opening(const std::string &text, const std::string &expected) {
    return text.substr(0, expected.size());
}

// The case's numbers at the corners of the range, where rx²·ry² passes 2^64.
// Every module writes its words through one quoting: a learner's pasted text may hold quotes,
// backslashes and line ends, and the page must read them back as they were.
TEST(ModuleJson, QuotesEscapesAndControlCharacters) {
    EXPECT_EQ(jsonText("a\"b\\c\nd\t\x01−¼"), "\"a\\\"b\\\\c\\u000ad\\u0009\\u0001−¼\"");
    EXPECT_EQ(jsonTextList({"k", "p \"x\""}), "[\"k\", \"p \\\"x\\\"\"]");
    EXPECT_EQ(jsonTextList({}), "[]");
    std::string json = "{";
    jsonMember(json, "a", "1");
    jsonMember(json, "b", jsonText("2"));
    EXPECT_EQ(json, "{\"a\": 1, \"b\": \"2\"");
}

TEST(StepsModule, TheCaseNumbersAreExactAtTheRangesCorners) {
    const std::string LARGEST =
        "{\"r\": \"0\", \"rx\": \"65535\", \"ry\": \"65535\", \"rx2\": \"4294836225\", \"ry2\": "
        "\"4294836225\", \"twoRx2\": \"8589672450\", \"twoRy2\": \"8589672450\", \"rx2ry2\": "
        "\"18445618199572250625\", \"rule\": \"y stays if p < 0, y drops if p ≥ 0\", \"rule2\": "
        "\"x steps if p ≤ 0, x stays if p > 0\"}";
    const int CORNERS[][4] = {{-32768, -32768, 32767, 32767},
                              {32767, 32767, -32768, -32768},
                              {32767, -32768, -32768, 32767}};
    for (const auto &c : CORNERS) {
        stepsTraceEllipse(c[0], c[1], c[2], c[3]);
        EXPECT_EQ(std::string(stepsCaseNumbers()), LARGEST) << c[0] << " " << c[1];
        const std::string json = stepsCase();
        EXPECT_NE(json.find("here f(x, y) = 4294836225·x² + 4294836225·y² − "
                            "18445618199572250625: negative inside the ellipse"),
                  std::string::npos)
            << json;
    }
}

// A trace as a whole: the empty trace's sentence, the notes by name, the panel's paragraphs.
TEST(StepsModule, TheCaseAsAWhole) {
    EXPECT_EQ(stepsTraceLine(5, 5, 5, 5, 0), 0);
    const std::string empty = stepsCase();
    const std::string EMPTY_OPENING =
        "{\"empty\": \"The end points coincide: nothing is drawn.\", \"noSteps\": \"No "
        "steps\", \"emptyGridLabel\": \"The magnified grid: nothing is drawn.\", "
        "\"tableNote\": \"One row per step; click a row to go to it.\", \"givens\": \"From "
        "(5, 5) to (5, 5).\", \"call\": \"drawLine(5, 5, 5, 5)\", \"command\": "
        "\"torvenne-steps line 5 5 5 5\", \"practiceDone\": \"The case is done: every step "
        "is shown. New case for another.\", \"replies\": {\"right\": \"Right.\", \"wrong\": "
        "\"Not this time.\"}, \"notes\": [{\"name\": \"nothing\", \"text\": \"The two end "
        "points coincide: drawLine draws nothing at all, so the table has no rows.\"}], ";
    EXPECT_EQ(opening(empty, EMPTY_OPENING), EMPTY_OPENING);
    EXPECT_NE(empty.find("\"panel\": {\"shape\": \"line\", \"title\": \"How the line decides\", "
                         "\"paragraphs\": [{\"lead\": \"\", \"text\": \"Take a line"),
              std::string::npos)
        << empty;

    stepsTraceEllipse(0, 0, 10, 1);
    const std::string thin = stepsCase();
    const std::string THIN_OPENING =
        "{\"empty\": \"\", \"noSteps\": \"\", \"emptyGridLabel\": \"\", \"tableNote\": "
        "\"One row per step; x and y are relative to the centre, as the textbook lists them. "
        "Click a row to go to it. The last region-1 row's next p is never used: region 2 "
        "starts p afresh, and a closing run needs none.\", \"givens\": \"Centre (0, 0), "
        "radii rx = 10 and ry = "
        "1.\", \"call\": \"drawEllipse(0, 0, 10, 1)\", \"command\": \"torvenne-steps ellipse "
        "0 0 10 1\", \"practiceDone\": \"The case is done: every step is shown. New case for "
        "another.\", \"replies\": {\"right\": \"Right.\", \"wrong\": \"Not this time.\"}, "
        "\"notes\": [{\"name\": \"closing-run\", \"text\": \"Region 1 "
        "reached y = 0 at x = 9, short of (rx, 0) = (10, 0), leaving region 2 nothing to "
        "do: the closing run draws the rest of the row with no decision.\"}], \"panel\": "
        "{\"shape\": \"ellipse\", ";
    EXPECT_EQ(opening(thin, THIN_OPENING), THIN_OPENING);
    EXPECT_NE(thin.find("{\"lead\": \"The closing run.\", \"text\": \" On a thin ellipse region "
                        "1 can reach y = 0 short of x = rx, leaving region 2 nothing to do; the "
                        "rest of the row up to (rx, 0) is drawn with no decision.\"}]}}"),
              std::string::npos)
        << thin;
}

// A step as a whole, for a circle away from (0, 0): the update with the loop's own
// centre-relative numbers, the marks in world coordinates.
TEST(StepsModule, AStepAsAWhole) {
    ASSERT_EQ(stepsTraceCircle(100, 50, 110, 50), 8);
    EXPECT_EQ(std::string(stepsStep(4)),
              "{\"k\": 3, \"cells\": [\"3\", \"6\", \"4\", \"9\", \"diagonal\", \"-3\", \"8\"], "
              "\"position\": \"Step k = 3 (k runs from 0 to 6)\", "
              "\"sentence\": \"p = 6 ≥ 0: y drops to (4, 9); p + 2·4 + 1 − 2·9 = −3\", "
              "\"heard\": \"Step k = 3: p = 6 ≥ 0: y drops to (4, 9); p + 2·4 + 1 − 2·9 = −3. The "
              "other candidate, (4, 10), is not drawn.\", \"gridLabel\": \"The magnified grid at "
              "step k = 3: this step's pixel (4, 9), the other candidate (4, 10).\", "
              "\"question\": \"Step k = 3: straight to (4, 10) or diagonal to (4, 9)? Press S or "
              "D, or tap S or D on the grid; type p first if you like.\", \"wrongWay\": \"The "
              "step goes diagonal, not straight.\", \"wrongP\": \"You typed p = {typed}; p is "
              "6.\", \"drawnAt\": \"\", "
              "\"geometry\": \"The midpoint (4, 9.5): f = x² + y² − r² = 16 + 90.25 − 100 = 6.25 > "
              "0, outside the circle; p = f − ¼ = 6; the circle is at y ≈ 9.17 there\", "
              "\"update\": {\"lead\": \"This step\", \"text\": \", k = 3, went to (4, 9): "
              "diagonal, so p adds 2x + 1 − 2y = 2·4 + 1 − 2·9 = −9, and p = 6 becomes −3.\"}, "
              "\"marks\": {\"at\": {\"x\": 104, \"y\": 59}, \"straight\": {\"x\": 104, \"y\": 60}, "
              "\"diagonal\": {\"x\": 104, \"y\": 59}, \"midpoint\": {\"x\": 104, \"y\": 59.5}, "
              "\"crossing\": {\"x\": 104, \"y\": 59.165151389911678}, \"offsetFrom\": {\"x\": 104, "
              "\"y\": 59.5}, \"offsetTo\": {\"x\": 104, \"y\": 59.165151389911678}}}");
    // The start decides nothing: no update, and only the pixel among the marks.
    EXPECT_EQ(std::string(stepsStep(0)),
              "{\"k\": -1, \"cells\": [\"\", \"\", \"0\", \"10\", \"start\", \"\", \"4\"], "
              "\"position\": \"The start (k runs from 0 to 6)\", "
              "\"sentence\": \"Start at (0, 10), r = 10, drawn with its reflections on the axes; "
              "p starts at 1 − r = −9\", \"heard\": \"Start at (0, 10), r = 10, drawn "
              "with its reflections on the axes; p starts at 1 − r = −9\", \"gridLabel\": \"The "
              "magnified grid at the start: this step's pixel (0, 10).\", \"question\": \"\", "
              "\"wrongWay\": \"\", \"wrongP\": \"\", \"drawnAt\": \"\", \"geometry\": \"\", "
              "\"update\": null, "
              "\"marks\": {\"at\": "
              "{\"x\": 100, \"y\": 60}, \"straight\": null, \"diagonal\": null, \"midpoint\": "
              "null, \"crossing\": null, \"offsetFrom\": null, \"offsetTo\": null}}");
    EXPECT_EQ(std::string(stepsStep(8)), "{}");
    EXPECT_EQ(std::string(stepsStep(-1)), "{}");
    EXPECT_EQ(std::string(stepsSentence(8)), "");
}

// The handout's words for the trace: a gap's row names the k of the rows it stands for.
TEST(StepsModule, TheHandoutsWords) {
    ASSERT_EQ(stepsTraceLine(20, 10, 30, 18, 0), 11);
    EXPECT_EQ(std::string(stepsLeftOut(2, 5)), "\u2026 3 rows left out: k = 1 to 3 \u2026");
    EXPECT_EQ(std::string(stepsLeftOut(10, 11)), "\u2026 1 row left out: k = 9 to 9 \u2026");
    EXPECT_EQ(std::string(stepsLeftOut(5, 5)), "");
    EXPECT_EQ(std::string(stepsLeftOut(10, 12)), "");
    EXPECT_EQ(std::string(stepsLeftOut(-1, 3)), "");
    EXPECT_EQ(std::string(stepsPrintNote(11, 10, 20)), "One row per step: 11 rows.");
    EXPECT_EQ(std::string(stepsPrintNote(5, 2, 1)),
              "One row per step: 11 rows, of which 5 are printed: the first and last 2 and 1 "
              "either side of the current one.");
}

} // namespace

extern "C" {
const char *stepsPracticeReply(int i, int choice, const char *typed);
const char *stepsPracticeTally(int right, int asked);
}

namespace {

// The practice replies on the textbook line, (20, 10) to (30, 18): row 1 is k = 0, p = 6,
// diagonal; row 3 is k = 2, p = -2, straight. [row, choice (0 Enter, 1 S, 2 D), typed, JSON]
struct PracticeCase {
    int row, choice;
    const char *typed, *json;
};
const PracticeCase PRACTICE_CASES[] = {
    {1, 2, "",
     "{\"answered\": true, \"right\": true, \"reply\": \"Right. p = 6 ≥ 0: diagonal to "
     "(21, 11); p + 16 − 20 = 2\"}"},
    // The right way with a wrong p is told so; the p quoted as typed.
    {1, 2, " 6,5 ",
     "{\"answered\": true, \"right\": false, \"reply\": \"Not this time. Diagonal "
     "is the right way, but you typed p = 6,5; p is 6. p = 6 ≥ 0: diagonal to "
     "(21, 11); p + 16 − 20 = 2\"}"},
    {1, 1, "6.0",
     "{\"answered\": true, \"right\": false, \"reply\": \"Not this time. p = 6 is "
     "right, but the step goes diagonal, not straight. p = 6 ≥ 0: diagonal to "
     "(21, 11); p + 16 − 20 = 2\"}"},
    {3, 2, "-1.571",
     "{\"answered\": true, \"right\": false, \"reply\": \"Not this time. The step "
     "goes straight, not diagonal, and you typed p = -1.571; p is −2. p = −2 < "
     "0: straight to (23, 12); p + 16 = 14\"}"},
    {3, 1, "\u22122",
     "{\"answered\": true, \"right\": true, \"reply\": \"Right. p = −2 < 0: "
     "straight to (23, 12); p + 16 = 14\"}"},
    // A p that is no number of quarters is no step's p, however near.
    {3, 1, "-2.1",
     "{\"answered\": true, \"right\": false, \"reply\": \"Not this time. Straight is the right "
     "way, but you typed p = -2.1; p is −2. p = −2 < 0: straight to (23, 12); p + 16 = 14\"}"},
    // Grouped thousands read as such, and a comma that could be either refused.
    {3, 1, "-1,002.25",
     "{\"answered\": true, \"right\": false, \"reply\": \"Not this time. "
     "Straight is the right way, but you typed p = -1,002.25; p is −2. p = "
     "−2 < 0: straight to (23, 12); p + 16 = 14\"}"},
    {3, 1, "-1,571",
     "{\"answered\": false, \"right\": false, \"reply\": \"“-1,571” could be "
     "read two ways: as −1571 or as −1.571. Type p without a thousands "
     "separator, or with a decimal point.\"}"},
    {3, 1, "1,57,1",
     "{\"answered\": false, \"right\": false, \"reply\": \"“1,57,1” is not a "
     "number as written: a thousands separator comes every three digits, and a "
     "decimal mark once. Type p as the table writes it (−2, 14, −5.75).\"}"},
    {3, 2, "x\"",
     "{\"answered\": false, \"right\": false, \"reply\": \"“x\\\"” is not a number: "
     "type p as the table writes it (−2, 14, −5.75), or leave it empty.\"}"},
    // Enter answers nothing and says what is needed.
    {3, 0, "",
     "{\"answered\": false, \"right\": false, \"reply\": \"Enter alone does not say "
     "which way the step goes: press S for straight or D for diagonal, or tap S or D "
     "on the grid.\"}"},
    {3, 0, "-2",
     "{\"answered\": false, \"right\": false, \"reply\": \"p = -2 is kept: now press "
     "S or D, or tap S or D on the grid, for the way the step goes.\"}"},
    // The start decides nothing; a row past the end is none.
    {0, 1, "", "{\"answered\": false, \"right\": false, \"reply\": \"\"}"},
    {11, 1, "", "{\"answered\": false, \"right\": false, \"reply\": \"\"}"},
};

TEST(StepsModule, PracticeReplies) {
    ASSERT_EQ(stepsTraceLine(20, 10, 30, 18, 0), 11);
    for (const PracticeCase &c : PRACTICE_CASES) {
        EXPECT_EQ(std::string(stepsPracticeReply(c.row, c.choice, c.typed)), c.json)
            << "row " << c.row << ", choice " << c.choice << ", typed " << c.typed;
    }
    EXPECT_EQ(std::string(stepsPracticeTally(3, 5)), "3 of 5 answers right");
    EXPECT_EQ(std::string(stepsPracticeTally(0, 1)), "0 of 1 answer right");
}

// A wrong answer that a named mistake gives is named between the reply's opening and the
// step's sentence, by a word the mistake's sentence must hold; one that none gives is not.
// [the case, row, choice, typed, the opening, the word, the sentence]
struct NamedCase {
    int shape; // 0 line, 1 circle
    int args[4];
    int row, choice;
    const char *typed, *opening, *word, *sentence;
};
const NamedCase NAMED_CASES[] = {
    // r = 4, k = 1: p = 0, y drops to (2, 3); y staying is p = 0 taken as inside.
    {1,
     {0, 0, 4, 0},
     2,
     1,
     "",
     "Not this time. The step goes diagonal, not straight. ",
     "inside",
     "p = 0 ≥ 0: y drops to (2, 3); p + 2·2 + 1 − 2·3 = −1"},
    {1,
     {0, 0, 4, 0},
     2,
     1,
     "0",
     "Not this time. p = 0 is right, but the step goes diagonal, not "
     "straight. ",
     "inside",
     "p = 0 ≥ 0: y drops to (2, 3); p + 2·2 + 1 − 2·3 = −1"},
    // (0, 0) to (4, 2), k = 0: p = 0 goes diagonal; straight is the tie-straight convention's.
    {0,
     {0, 0, 4, 2},
     1,
     1,
     "",
     "Not this time. The step goes diagonal, not straight. ",
     "tie-straight",
     "p = 0 ≥ 0: diagonal to (1, 1); p + 4 − 8 = −4; p = 0 is a tie: the line passes through the "
     "midpoint and the tie goes diagonal, so drawn from its other end the segment takes the "
     "other candidate here"},
    // The textbook line, k = 0: p = 6 goes diagonal; straight is p0 = dMinor − dMajor = −2's.
    {0,
     {20, 10, 30, 18},
     1,
     1,
     "",
     "Not this time. The step goes diagonal, not straight. ",
     "dMinor − dMajor",
     "p = 6 ≥ 0: diagonal to (21, 11); p + 16 − 20 = 2"},
    // A p no rule gives there: nothing named.
    {1,
     {0, 0, 4, 0},
     2,
     1,
     "5",
     "Not this time. The step goes diagonal, not straight, and you "
     "typed p = 5; p is 0. ",
     "",
     "p = 0 ≥ 0: y drops to (2, 3); p + 2·2 + 1 − 2·3 = −1"},
};

TEST(StepsModule, PracticeNamesTheMistake) {
    for (const NamedCase &c : NAMED_CASES) {
        const int *a = c.args;
        if (c.shape == 0) {
            stepsTraceLine(a[0], a[1], a[2], a[3], 0);
        } else {
            stepsTraceCircle(a[0], a[1], a[2], a[3]);
        }
        const std::string json = stepsPracticeReply(c.row, c.choice, c.typed);
        const std::string head =
            "{\"answered\": true, \"right\": false, \"reply\": \"" + std::string(c.opening);
        const std::string tail = std::string(c.sentence) + "\"}";
        ASSERT_GE(json.size(), head.size() + tail.size()) << json;
        ASSERT_EQ(json.substr(0, head.size()), head) << json;
        ASSERT_EQ(json.substr(json.size() - tail.size()), tail) << json;
        const std::string named = json.substr(head.size(), json.size() - head.size() - tail.size());
        if (*c.word) {
            EXPECT_NE(named.find(c.word), std::string::npos) << json;
        } else {
            EXPECT_EQ(named, "") << json;
        }
    }
}

} // namespace

extern "C" {
const char *stepsConventions();
const char *stepsDeclareConvention(const char *id);
const char *stepsConventionNote();
}

namespace {

// The row of k = 0 of (0, 0) to (4, 2), where p = 0: diagonal by the programs' rule,
// straight where the tie goes straight; the command names the convention it prints by.
TEST(StepsModule, ADeclaredConventionMakesTheTrace) {
    EXPECT_EQ(std::string(stepsDeclareConvention("tie-straight")), "");
    ASSERT_EQ(stepsTraceLine(0, 0, 4, 2, 0), 5);
    const std::string step = stepsStep(1);
    EXPECT_EQ(opening(step, "{\"k\": 0, \"cells\": [\"0\", \"0\", \"1\", \"0\", \"straight\", "
                            "\"4\"]"),
              "{\"k\": 0, \"cells\": [\"0\", \"0\", \"1\", \"0\", \"straight\", \"4\"]")
        << step;
    // Its sentence says its own test: p = 0 is on the straight side.
    EXPECT_EQ(opening(stepsSentence(1), "p = 0 ≤ 0: straight to (1, 0); p + 4 = 4"),
              "p = 0 ≤ 0: straight to (1, 0); p + 4 = 4");
    const std::string line = stepsCase();
    EXPECT_NE(line.find("{\"name\": \"tie-p\", \"text\": \"Some step meets p = 0, the ideal line "
                        "exactly through the midpoint: the tie takes the straight step.\"}"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("\"command\": \"torvenne-steps line 0 0 4 2 --convention tie-straight\""),
              std::string::npos)
        << line;
    EXPECT_EQ(std::string(stepsConventionNote()),
              "Convention declared: tie-straight, the line's p = 0 goes straight (diagonal if p "
              "> 0). The table, the steps and Your turn follow it; the programs draw by their "
              "own rule (p = 0 diagonal, 1 − r, p scaled by 2).");
    // Not a circle's: the circle is the programs' own, and its command names no convention.
    stepsTraceCircle(0, 0, 10, 0);
    EXPECT_EQ(std::string(stepsConventionNote()),
              "Convention declared: tie-straight, the line's p = 0 goes straight (diagonal if p "
              "> 0). It is not a circle's rule, so this circle follows the programs' own (p = 0 "
              "diagonal, 1 − r, p scaled by 2).");
    EXPECT_NE(std::string(stepsCase()).find("\"command\": \"torvenne-steps circle 0 0 10 0\""),
              std::string::npos);
    // An unknown identifier, or a mistake's, declares the programs' own again.
    for (const char *id : {"p-zero", "start-unscaled"}) {
        EXPECT_EQ(std::string(stepsDeclareConvention(id)),
                  std::string("The address declares the convention “") + id +
                      "”, which this page does not know: the programs' own rule is followed.");
        stepsTraceLine(0, 0, 4, 2, 0);
        EXPECT_EQ(opening(stepsStep(1), "{\"k\": 0, \"cells\": [\"0\", \"0\", \"1\", \"1\""),
                  "{\"k\": 0, \"cells\": [\"0\", \"0\", \"1\", \"1\"");
        EXPECT_EQ(std::string(stepsConventionNote()), "");
    }
    EXPECT_EQ(std::string(stepsDeclareConvention("own")), "");
}

// The case's panel follows the convention declared where it is for the case: under halves
// the line (0, 0) to (4, 2) starts at 2 − 4/2 = 0; the circle keeps its 1 − r.
TEST(StepsModule, ThePanelFollowsTheConventionDeclared) {
    EXPECT_EQ(std::string(stepsDeclareConvention("halves")), "");
    stepsTraceLine(0, 0, 4, 2, 0);
    const std::string line = stepsCase();
    EXPECT_NE(line.find("{\"lead\": \"Why p starts at dMinor − dMajor/2.\", \"text\": \" One "
                        "pixel along x"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("dMajor times that is dMinor − dMajor/2, here 2 − 4/2 = 0. "),
              std::string::npos)
        << line;
    stepsTraceCircle(0, 0, 10, 0);
    EXPECT_NE(std::string(stepsCase()).find("{\"lead\": \"Why p starts at 1 − r.\""),
              std::string::npos);
    // The classic circle's command takes it as the variant it is.
    EXPECT_EQ(std::string(stepsDeclareConvention("three-minus-2r")), "");
    stepsTraceCircle(0, 0, 10, 0);
    EXPECT_NE(std::string(stepsCase())
                  .find("\"command\": \"torvenne-steps circle 0 0 10 0 --variant three-minus-2r\""),
              std::string::npos);
    EXPECT_EQ(std::string(stepsDeclareConvention("own")), "");
}

TEST(StepsModule, TheConventionsOffered) {
    EXPECT_EQ(std::string(stepsConventions()),
              "[{\"id\": \"own\", \"label\": \"The programs' own rule (p = 0 diagonal, 1 − r, p "
              "scaled by 2)\"}, {\"id\": \"tie-straight\", \"label\": \"tie-straight: the line's "
              "p = 0 goes straight (diagonal if p > 0)\"}, {\"id\": \"five-quarters-minus-r\", "
              "\"label\": \"five-quarters-minus-r: the circle's p starts at 5/4 − r (the same "
              "pixels, p a quarter higher)\"}, {\"id\": \"halves\", \"label\": \"halves: the "
              "line's p unscaled, in halves: p₀ = dMinor − dMajor/2\"}, {\"id\": "
              "\"three-minus-2r\", \"label\": \"three-minus-2r: the classic circle: d₀ = 3 − 2r, "
              "d + 4x + 6 or d + 4(x − y) + 10\"}]");
}

} // namespace
