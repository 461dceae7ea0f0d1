// The side panel under a declared convention: the paragraphs each convention changes, written
// out in full with the case's numbers, worked by hand, and the panel of a shape a convention
// is not for left as the programs' own.

#include "steps/convention_panel.h"
#include "trace_checks.h"

#include <gtest/gtest.h>

namespace {

// Checks the side panel's wording when a case is traced under a chosen rule. panelUnder seeds a
// Collected with the setup's facts, runs the trace so that onStep adds each step to them, and only
// then builds the panel from the result. paragraphsOf flattens that panel to plain strings, which
// the tests compare by position, so the order of the paragraphs matters as much as their text.
struct Collected {
    TraceFacts facts;
};

// Nothing to record here: panelUnder takes the facts from the setup itself before the trace
// starts.
void onSetup(void *, const TraceSetup &) {}

// The context must be the Collected that panelUnder passes in, since the cast from void * is
// unchecked.
void onStep(void *context, const TraceStep &step) {
    noteStep(static_cast<Collected *>(context)->facts, step);
}

// The panel of case c under `rule`, its facts those of the rule's own trace.
SidePanel panelUnder(const StepCase &c, StepRule rule) {
    // Held by value, so the setup outlives the full expression that calls traceOf; at() throws if
    // the case yields no setup.
    const TraceSetup setup = traceOf(c).setups.at(0);
    Collected collected = {traceFacts(setup)};
    // Must run before sidePanel: until the steps have been noted, the facts hold only what the
    // setup gave.
    traceByRule(rule, setup, {onSetup, onStep, &collected});
    return sidePanel(setup, collected.facts, rule);
}

std::vector<std::string> paragraphsOf(const SidePanel &panel) {
    std::vector<std::string> texts;
    for (const Paragraph &p : panel.paragraphs) {
        // Joined with no separator, so the space between lead and text is part of what the tests
        // compare.
        texts.push_back(p.lead + p.text);
    }
    return texts;
}

// (19, 9) to (31, 2): dMajor = 12, dMinor = 7; in halves p0 = 7 − 12/2 = 1, a straight step
// adds 7 and a diagonal one 7 − 12 = −5. r = 10: 5/4 − 10 = −8.75, and d0 = 3 − 20 = −17.
TEST(ConventionPanel, EachConventionsParagraphs) {
    // The opening that both line cases share. It stops after a comma, and each case appends its
    // own scale for p and its own sign test.
    const std::string LINE_RULE =
        "Halfway between the two candidates lies the midpoint. If the ideal line passes it, the "
        "diagonal pixel is the nearer one; if the line falls short of it, the straight one is. "
        "p says which: how far the ideal line is past the midpoint, measured towards the "
        "diagonal candidate, ";
    // The first line meets the tie it describes: dMajor = 4 and dMinor = 3 give the programs' p =
    // 2·3 − 4 = 2, and the diagonal step adds 2·(3 − 4) = −2, so the second choice falls at p = 0.
    // Both circles have r = 10, where the programs' p = 1 − 10 = −9 and d = 2·(−9) + 1 = −17
    // agree.
    const struct {
        StepCase c;
        StepRule rule;
        // Zero-based positions in the panel, paired one to one with the entries of paragraphs;
        // positions not listed are not compared.
        std::vector<size_t> which; // the paragraphs changed
        std::vector<std::string> paragraphs;
    } CASES[] = {
        {{LINE, 20, 10, 24, 13},
         RULE_TIE_STRAIGHT,
         {1, 4},
         {LINE_RULE + "times 2·dMajor so that it is always a whole number: straight if p ≤ 0, "
                      "diagonal if p > 0.",
          "The tie. p = 0 means the line goes exactly through the midpoint, and the two "
          "candidates are as near as each other. Under tie-straight the step is then straight: "
          "it goes diagonal only if p > 0 (the programs take the diagonal at p = 0). When the "
          "line runs further along y than along x, y is the major axis and x and y swap roles; "
          "at exactly 45° (dx = dy) the tie goes to y."}},
        {{LINE, 19, 9, 31, 2},
         RULE_HALVES,
         {1, 2, 3},
         {LINE_RULE + "times dMajor, so that it is a whole number or a half: straight if p < 0, "
                      "diagonal if p ≥ 0.",
          "Why p starts at dMinor − dMajor/2. One pixel along x from the start the ideal line "
          "has moved dMinor/dMajor of a pixel towards y2, and the midpoint lies ½ away: the "
          "line is dMinor/dMajor − ½ past it, and dMajor times that is dMinor − dMajor/2, here "
          "7 − 12/2 = 1. It is half the programs' 2·dMinor − dMajor, so its sign is theirs.",
          "The two updates. Each step along x the line moves dMinor/dMajor further, which adds "
          "dMinor to p. A diagonal step also moves the next midpoint a whole pixel on, which "
          "takes dMajor away. So a straight step adds dMinor, here 7, and a diagonal one dMinor "
          "− dMajor, here −5: half the programs' increments, so p stays half theirs and every "
          "choice is the same."}},
        {{CIRCLE_CASE, 100, 50, 110, 50},
         RULE_FIVE_QUARTERS_MINUS_R,
         {2},
         {"Why p starts at 5/4 − r. The first midpoint is (1, r − ½), where f = 1 + r² − r + ¼ "
          "− r² = 5/4 − r, and p is f itself there and at every midpoint after it, here "
          "starting at −8.75. f is always a whole number plus ¼: p is a quarter above the "
          "programs' 1 − r, which drops the ¼, and has its sign, so the pixels are the same."}},
        {{CIRCLE_CASE, 100, 50, 110, 50},
         RULE_THREE_MINUS_2R,
         {1, 2, 3, 4},
         {"The test. f(x, y) = x² + y² − r² is negative inside the circle and positive outside. "
          "d is f at the two candidates added, f(x + 1, y) + f(x + 1, y − 1): below 0 when the "
          "circle passes nearer the straight pixel. So y stays if d < 0, y drops if d > 0; d is "
          "odd, never 0.",
          "Why d starts at 3 − 2r. The first candidates are (1, r) and (1, r − 1), where f is 1 "
          "and 2 − 2r: d = 3 − 2r, here 3 − 2·10 = −17.",
          "The two updates. With x and y the old ones, a straight step adds 4x + 6 to d, and a "
          "diagonal one, which also moves y down, 4(x − y) + 10.",
          "The programs' 1 − r. The programs start p at 1 − r and add 2x + 1, or 2x + 1 − 2y "
          "with a drop, x and y being the new ones. At every step d = 2p + 1: below 0 just "
          "where p is, so d draws the same pixels at every radius."}},
    };
    for (const auto &c : CASES) {
        const std::vector<std::string> texts = paragraphsOf(panelUnder(c.c, c.rule));
        // A row whose two lists differ in length would be indexed past its end below, so a
        // mismatch ends the test here.
        ASSERT_EQ(c.which.size(), c.paragraphs.size());
        for (size_t i = 0; i < c.which.size(); ++i) {
            // Asserted, not expected: a panel with too few paragraphs must stop the test before
            // texts is indexed. The comparison after it only expects, so one wrong paragraph does
            // not hide the next.
            ASSERT_LT(c.which[i], texts.size()) << ruleInfo(c.rule).id;
            EXPECT_EQ(texts[c.which[i]], c.paragraphs[i]) << ruleInfo(c.rule).id << ", " << i;
        }
    }
}

// A convention a shape is not for leaves its panel the programs' own: the circle's start under
// halves, the line's rule and tie under five-quarters-minus-r.
TEST(ConventionPanel, NotForTheShapeLeavesTheProgramsOwn) {
    const SidePanel circle = panelUnder({CIRCLE_CASE, 100, 50, 110, 50}, RULE_HALVES);
    EXPECT_EQ(circle.paragraphs.at(2).lead, "Why p starts at 1 − r.");
    // The same position that RULE_THREE_MINUS_2R fills with "The programs' 1 − r.", so the lead
    // tells which version is shown.
    EXPECT_EQ(circle.paragraphs.at(4).lead, "The classic 3 − 2r.");
    const SidePanel line = panelUnder({LINE, 20, 10, 24, 13}, RULE_FIVE_QUARTERS_MINUS_R);
    const std::vector<std::string> texts = paragraphsOf(line);
    // Tie-straight would put p ≤ 0 and p > 0 here, so finding this wording shows that p = 0 still
    // goes diagonal.
    EXPECT_NE(texts.at(1).find("straight if p < 0, diagonal if p ≥ 0."), std::string::npos);
    // rfind from position 0 can match only at the very start, so this is a prefix test and the
    // rest of the paragraph is left open. Tie-straight's version has a comma after "midpoint"
    // where this one has a semicolon, so the prefix already tells them apart.
    EXPECT_EQ(texts.at(4).rfind("The tie. p = 0 means the line goes exactly through the "
                                "midpoint; this rasteriser then takes the diagonal.",
                                0),
              0u);
}

} // namespace
