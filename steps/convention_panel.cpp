// The side panel's paragraphs under a declared convention.

#include "steps/convention_panel.h"

#include "steps/number_text.h"
#include "steps/step_parts.h"
#include "steps/step_table.h"

// The paragraph whose lead is `lead`, or null.
static Paragraph *led(SidePanel &panel, const char *lead) {
    // The lead must match exactly, character for character. The result points into the panel
    // itself, so callers edit the paragraph in place, and it holds only while the list of
    // paragraphs is not resized.
    for (Paragraph &p : panel.paragraphs) {
        if (p.lead == lead) {
            return &p;
        }
    }
    return nullptr;
}

// Changes the first occurrence only. When `from` is absent the text stays as it was, with no
// signal to the caller.
static void replaceIn(std::string &text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
}

static void tieStraight(SidePanel &panel, const TraceSetup &setup) {
    // The rule's paragraph is found by position, so the panel needs at least two. The wording to
    // replace is rebuilt from the same set-up, and the swap takes effect only while the panel's
    // text holds exactly what ruleText gives.
    replaceIn(panel.paragraphs.at(1).text, ruleText(decisionRule(setup, NO_REGION)),
              ruleText(decisionRule(setup, NO_REGION, RULE_TIE_STRAIGHT)));
    if (Paragraph *tie = led(panel, "The tie.")) {
        tie->text = " p = 0 means the line goes exactly through the midpoint, and the two "
                    "candidates are as near as each other. Under tie-straight the step is then "
                    "straight: it goes diagonal only if p > 0 (the programs take the diagonal "
                    "at p = 0). When the line runs further along y than along x, y is the major "
                    "axis and x and y swap roles; at exactly 45\u00b0 (dx = dy) the tie goes to "
                    "y.";
    }
}

// With dMinor = 3 and dMajor = 8, p starts at 3 − 4 = −1 and moves by 3 or −5, where the programs
// start at −2 and move by 6 or −10.
static void halves(SidePanel &panel, const TraceSetup &setup, const TraceFacts &facts) {
    const std::string dMinor = number(setup.dMinor), dMajor = number(setup.dMajor);
    // This phrase has to match the panel's own wording, or the paragraph goes on describing the
    // doubled scale.
    replaceIn(panel.paragraphs.at(1).text,
              "times 2\u00b7dMajor so that it is always a whole number",
              "times dMajor, so that it is a whole number or a half");
    // first4 is the starting value times four, which keeps halves and quarters whole: 3 − 7/2 =
    // −1/2 is held as −2. Without a first value the sentence ends at the formula.
    if (Paragraph *start = led(panel, "Why p starts at 2\u00b7dMinor \u2212 dMajor.")) {
        start->lead = "Why p starts at dMinor \u2212 dMajor/2.";
        start->text = " One pixel along x from the start the ideal line has moved dMinor/dMajor "
                      "of a pixel towards y2, and the midpoint lies \u00bd away: the line is "
                      "dMinor/dMajor \u2212 \u00bd past it, and dMajor times that is dMinor "
                      "\u2212 dMajor/2" +
                      (facts.hasFirst ? ", here " + dMinor + " \u2212 " + dMajor +
                                            "/2 = " + quarterText(facts.first4, MINUS)
                                      : std::string()) +
                      ". It is half the programs' 2\u00b7dMinor \u2212 dMajor, so its sign is "
                      "theirs.";
    }
    // The difference is taken in 64 bits, so that the subtraction cannot overflow a narrower type.
    if (Paragraph *updates = led(panel, "The two updates.")) {
        updates->text = " Each step along x the line moves dMinor/dMajor further, which adds "
                        "dMinor to p. A diagonal step also moves the next midpoint a whole pixel "
                        "on, which takes dMajor away. So a straight step adds dMinor, here " +
                        dMinor + ", and a diagonal one dMinor \u2212 dMajor, here " +
                        number(int64_t(setup.dMinor) - setup.dMajor) +
                        ": half the programs' increments, so p stays half theirs and every "
                        "choice is the same.";
    }
}

// For r = 5 the start is 5/4 − 5 = −15/4 against the programs' −4. A whole number plus ¼ is never
// 0, so where the programs have p = 0 this p is ¼, still on the positive side.
static void fiveQuartersMinusR(SidePanel &panel, const TraceFacts &facts) {
    if (Paragraph *start = led(panel, "Why p starts at 1 \u2212 r.")) {
        start->lead = "Why p starts at 5/4 \u2212 r.";
        start->text = " The first midpoint is (1, r \u2212 \u00bd), where f = 1 + r\u00b2 \u2212 "
                      "r + \u00bc \u2212 r\u00b2 = 5/4 \u2212 r, and p is f itself there and at "
                      "every midpoint after it" +
                      (facts.hasFirst ? ", here starting at " + quarterText(facts.first4, MINUS)
                                      : std::string()) +
                      ". f is always a whole number plus \u00bc: p is a quarter above the "
                      "programs' 1 \u2212 r, which drops the \u00bc, and has its sign, so the "
                      "pixels are the same.";
    }
}

static void threeMinus2r(SidePanel &panel, const TraceSetup &setup, const TraceFacts &facts) {
    // For r = 5 the first candidates give f(1, 5) = 1 and f(1, 4) = −8, so d starts at −7.
    if (Paragraph *test = led(panel, "The test.")) {
        test->text = " f(x, y) = x\u00b2 + y\u00b2 \u2212 r\u00b2 is negative inside the circle "
                     "and positive outside. d is f at the two candidates added, f(x + 1, y) + "
                     "f(x + 1, y \u2212 1): below 0 when the circle passes nearer the straight "
                     "pixel. So y stays if d < 0, y drops if d > 0; d is odd, never 0.";
    }
    // d is whole, so dividing first4 by 4 loses nothing: −28 gives −7 for r = 5.
    if (Paragraph *start = led(panel, "Why p starts at 1 \u2212 r.")) {
        start->lead = "Why d starts at 3 \u2212 2r.";
        start->text = " The first candidates are (1, r) and (1, r \u2212 1), where f is 1 and 2 "
                      "\u2212 2r: d = 3 \u2212 2r" +
                      (facts.hasFirst ? ", here 3 \u2212 2\u00b7" + number(setup.radius) + " = " +
                                            number(facts.first4 / 4)
                                      : std::string()) +
                      ".";
    }
    // From x = 0, y = 5 and d = −7, straight steps add 6 and then 10, giving −1 and 9; the
    // diagonal step from (2, 5) then adds 4(2 − 5) + 10 = −2, giving 7.
    if (Paragraph *updates = led(panel, "The two updates.")) {
        updates->text = " With x and y the old ones, a straight step adds 4x + 6 to d, and a "
                        "diagonal one, which also moves y down, 4(x \u2212 y) + 10.";
    }
    // The two rules trade places here, since the panel's main text now explains d. For r = 5 the
    // programs' p = −4 matches d = 2·(−4) + 1 = −7.
    if (Paragraph *classic = led(panel, "The classic 3 \u2212 2r.")) {
        classic->lead = "The programs' 1 \u2212 r.";
        classic->text = " The programs start p at 1 \u2212 r and add 2x + 1, or 2x + 1 \u2212 "
                        "2y with a drop, x and y being the new ones. At every step d = 2p + 1: "
                        "below 0 just where p is, so d draws the same pixels at every radius.";
    }
}

// Edits the panel in place and renames some leads, which later lookups by the old lead no longer
// find, so each call needs a freshly built panel.
void followConvention(SidePanel &panel, const TraceSetup &setup, const TraceFacts &facts,
                      StepRule convention) {
    // Leaving before any edit keeps a circle's wording out of a line's panel, and a line's out of
    // a circle's.
    if (convention == RULE_OWN || !ruleAppliesTo(convention, setup)) {
        return;
    }
    switch (convention) {
    case RULE_TIE_STRAIGHT:
        tieStraight(panel, setup);
        break;
    case RULE_HALVES:
        halves(panel, setup, facts);
        break;
    case RULE_FIVE_QUARTERS_MINUS_R:
        fiveQuartersMinusR(panel, facts);
        break;
    case RULE_THREE_MINUS_2R:
        threeMinus2r(panel, setup, facts);
        break;
    // A convention that passes the check above but has no case here leaves the panel unchanged.
    default:
        break;
    }
}
