// The notes on a case and the side panel that explains its shape, with the case's numbers
// written in. Every number comes from the set-up or the trace's own steps.

#include "steps/convention_panel.h"
#include "steps/number_text.h"
#include "steps/step_parts.h"
#include "steps/step_sentences.h"

// The facts

TraceFacts traceFacts(const TraceSetup &) {
    // Zeroes the whole record: noteStep takes its first values and its closing-run snapshot only
    // while the matching flag is still false, and counts up from stepCount = 0. The set-up plays
    // no part.
    TraceFacts facts = {};
    return facts;
}

// Folds one step into the facts. Call it once for each step, in trace order: the closing-run facts
// come from the step before, and first4 and second4 from whichever matching step arrives first, so
// a skipped or reordered step gives wrong notes.
void noteStep(TraceFacts &facts, const TraceStep &step) {
    const bool decided = isDecided(step);
    // value4 is p counted in quarters, which keeps an ellipse's fractional p an integer: rx = 5,
    // ry = 1 starts at p = 1 − 25 + 25/4 = −17 3/4, so value4 = −71. The decided test keeps a
    // start or run step, which has tested nothing, from counting as a tie.
    if (decided && step.value4 == 0) {
        facts.tieP = true;
    }
    if (decided && step.pointCount == 0) {
        facts.pastDiagonal = true; // only a circle's step past the diagonal draws nothing
    }
    // Only the first step of the closing run takes the snapshot, while lastRegion and lastAt still
    // describe the step before it. Without the flag, a second run step would overwrite it with the
    // run's own region and position.
    if (step.region == ELLIPSE_CLOSING_RUN && !facts.closingRun) {
        facts.closingRun = true;
        facts.beforeClosingRegion = facts.lastRegion;
        facts.beforeClosingAt = facts.lastAt;
    }
    // value4 is the value tested, before the step's update, so the first decided step holds p's
    // starting value. Region 2 is left out because its p starts afresh: that value goes to second4
    // and must not stand in for region 1's.
    if (decided && !facts.hasFirst && step.region != ELLIPSE_REGION_2) {
        facts.hasFirst = true;
        facts.first4 = step.value4;
    }
    if (decided && !facts.hasSecond && step.region == ELLIPSE_REGION_2) {
        facts.hasSecond = true;
        facts.second4 = step.value4;
    }
    // Set last, after the closing-run block has read them; moved up, they would hold the current
    // step instead of the one before.
    facts.lastRegion = step.region;
    facts.lastAt = step.at;
    ++facts.stepCount;
}

// The notes

static std::string closingRunNote(const TraceSetup &setup, const TraceFacts &facts) {
    const std::string end = "(rx, 0) = (" + plain(setup.rx) + ", 0)";
    // A flat ellipse has no region that came down to y = 0, so it is answered here, before the
    // text below prints beforeClosingRegion.
    if (setup.ry == 0) {
        return "With ry = 0 the ellipse is the row through its centre: the closing run draws it "
               "out to " +
               end + " with no decision.";
    }
    // With rx = 10, ry = 1, p starts at −74 and first reaches 0 or more (6) at (8, 1), so region 1
    // drops to (9, 0). The note then reads "Region 1 reached y = 0 at x = 9, short of (rx, 0) =
    // (10, 0), leaving region 2 nothing to do". Had region 2 got there, that last clause would be
    // untrue, so it is left out.
    const bool region1 = facts.beforeClosingRegion == ELLIPSE_REGION_1;
    return "Region " + plain(facts.beforeClosingRegion) +
           " reached y = 0 at x = " + plain(facts.beforeClosingAt.x) + ", short of " + end +
           (region1 ? ", leaving region 2 nothing to do" : "") +
           ": the closing run draws the rest of the row with no decision.";
}

// The facts must already cover the whole trace. The tests are separate, not a chain, so one case
// can collect several notes, and they come back in the order of the tests.
std::vector<CaseNote> caseNotes(const TraceSetup &setup, const TraceFacts &facts,
                                StepRule convention) {
    std::vector<CaseNote> notes;
    const bool run = setup.path == PATH_ROW || setup.path == PATH_COLUMN;
    if (setup.path == PATH_NOTHING) {
        notes.push_back({"nothing", "The two end points coincide: drawLine draws nothing at all, "
                                    "so the table has no rows."});
    }
    if (run) {
        notes.push_back({"run-end", std::string("A run along a ") +
                                        (setup.path == PATH_ROW ? "row" : "column") +
                                        " needs no decision and stops one point short: the end "
                                        "point " +
                                        plainPoint(setup.to) + " is not drawn (marked \u00d7)."});
    }
    if (setup.path == PATH_Y_MAJOR && setup.dMajor == setup.dMinor) {
        notes.push_back({"tie-45", "At 45\u00b0 (dx = dy = " + plain(setup.dMajor) +
                                       ") neither axis is longer; the tie goes to y, so the "
                                       "loop steps along y."});
    }
    if (!isCurve(setup) && setup.placement == DASHED) {
        // A dashed line whose end points coincide gets here as well as to the "nothing" note. Its
        // stepCount of 0 picks the first wording, since there is no step k for the second to
        // describe.
        notes.push_back(
            {"dashed", run || facts.stepCount == 0
                           ? "Dashed placement (kelvash) moves only the loop points of a slanted "
                             "line: runs along a row or a column stay where they are."
                           : "Dashed placement (kelvash): the loop point of step k is drawn " +
                                 plain(int64_t(DASH_SPACING)) +
                                 "\u00b7k units further right than the loop put it (the arrows "
                                 "go from the plain position, outlined, to the drawn one); the "
                                 "start point stays put."});
    }
    // Curves are kept out although noteStep sets tieP for them too. For a circle p = 0 is not a
    // tie: with r = 1 the first p is 1 − 1 = 0, yet f there is ¼, so the midpoint lies outside the
    // circle and not on it.
    if (facts.tieP && !isCurve(setup)) {
        notes.push_back({"tie-p", std::string("Some step meets p = 0, the ideal line exactly "
                                              "through the midpoint: the tie takes the ") +
                                      (convention == RULE_TIE_STRAIGHT ? "straight" : "diagonal") +
                                      " step."});
    }
    if (facts.closingRun) {
        notes.push_back({"closing-run", closingRunNote(setup, facts)});
    }
    // With r = 1 the one step goes diagonally from (0, 1) to (1, 0), where x has passed y; that
    // point is a reflection of the start.
    if (facts.pastDiagonal && setup.path == PATH_CIRCLE) {
        notes.push_back({"past-diagonal", "The last step went past the diagonal to a point that "
                                          "mirrors one drawn already: it draws nothing, and the "
                                          "octant ends there."});
    }
    if (setup.path == PATH_CIRCLE) {
        notes.push_back({"circle-radius", "The radius is the whole number nearest the distance "
                                          "from the centre to " +
                                              plainPoint(setup.to) +
                                              ": r = " + plain(setup.radius) +
                                              ". Only the first octant is walked; each step "
                                              "draws its point with its reflections."});
    }
    return notes;
}

// The side panel

static std::string wide(Int128 value) {
    // Products such as rx²·ry² outgrow 64 bits: rx = ry = 100000 gives 10 to the 20th. A 128-bit
    // integer has at most 39 digits, which leaves nine bytes of the buffer beyond them. The string
    // is cut where putInteger's result says, so the buffer needs no terminator.
    char text[48];
    return std::string(text, putInteger(text, value, MINUS));
}

static SidePanel linePanel(const TraceSetup &setup) {
    // Each pair is a lead and the text that follows it, so a text after a lead brings its own
    // space or comma. The updates described, traced for dMajor = 5, dMinor = 2: p starts at −1, a
    // straight step adds 4 and a diagonal one takes 6, so p runs −1, 3, −3, 1, −5 and back to −1,
    // three straight steps and two diagonal, which moves y by dMinor.
    return {"line",
            "How the line decides",
            {{"", "Take a line that runs further along x than along y: x is the major axis, "
                  "dMajor = |x2 \u2212 x1| and dMinor = |y2 \u2212 y1|. The loop draws one pixel "
                  "per step along x, and after each pixel the next is one of two candidates: "
                  "straight on (y stays) or diagonal (y moves one towards y2)."},
             {"", "Halfway between the two candidates lies the midpoint. If the ideal line "
                  "passes it, the diagonal pixel is the nearer one; if the line falls short of "
                  "it, the straight one is. p says which: how far the ideal line is past the "
                  "midpoint, measured towards the diagonal candidate, times 2\u00b7dMajor so "
                  "that it is always a whole number: " +
                      ruleText(decisionRule(setup, NO_REGION)) + "."},
             {"Why p starts at 2\u00b7dMinor \u2212 dMajor.",
              " One pixel along x from the start the ideal line has moved dMinor/dMajor of a "
              "pixel towards y2, and the midpoint lies \u00bd away: the line is dMinor/dMajor "
              "\u2212 \u00bd past it, and 2\u00b7dMajor times that is 2\u00b7dMinor \u2212 "
              "dMajor."},
             {"The two updates.",
              " Each step along x the line moves dMinor/dMajor further, which adds 2\u00b7dMinor "
              "to p. A diagonal step also moves the next midpoint a whole pixel on, which takes "
              "2\u00b7dMajor away. So a straight step adds 2\u00b7dMinor and a diagonal one "
              "2\u00b7dMinor \u2212 2\u00b7dMajor: one addition and one sign test per pixel, no "
              "fractions, no multiplication."},
             {"The tie.",
              " p = 0 means the line goes exactly through the midpoint; this rasteriser then "
              "takes the diagonal. When the line runs further along y than along x, y is the "
              "major axis and x and y swap roles; at exactly 45\u00b0 (dx = dy) the tie goes to "
              "y."},
             {"", "The circle and the ellipse decide the same way, at the midpoint between their "
                  "candidates: p is the curve's own equation there (the circle's in its "
                  "whole-number form, 1 \u2212 r at the start), negative inside the curve, "
                  "positive outside."}}};
}

// The classic variant beside 1 - r: d = f(x + 1, y) + f(x + 1, y - 1) = 2f + 1/2 at the
// midpoint, so d = 2p + 1 at every step, odd, and its sign is p's.
static Paragraph classicCircle(const TraceSetup &setup, const TraceFacts &facts) {
    const std::string p = quarterText(facts.first4, MINUS);
    // The radius is widened before doubling, so a large one cannot overflow int. For r = 10 this
    // gives 3 − 20 = −17 = 2·(−9) + 1, the brackets keeping the minus sign apart from the dot.
    // With r = 0 the loop takes no step, so there is no first p to quote.
    const std::string firstD =
        facts.hasFirst ? " (here d starts at 3 \u2212 2\u00b7" + number(setup.radius) + " = " +
                             number(3 - 2 * int64_t(setup.radius)) + " = 2\u00b7" +
                             (facts.first4 < 0 ? "(" + p + ")" : p) + " + 1)"
                       : "";
    // The signs agree because p is whole here: p ≤ −1 gives d ≤ −1, and p ≥ 0 gives d ≥ 1.
    return {"The classic 3 \u2212 2r.",
            " Some books start d at 3 \u2212 2r and add 4x + 6, or 4(x \u2212 y) + 10 with a "
            "drop, x and y being the old ones. That d is f at the two candidates added, "
            "f(x + 1, y) + f(x + 1, y \u2212 1), and is 2p + 1 at every step" +
                firstD +
                ": odd, so never 0, and below 0 just where p is. It draws the same pixels at "
                "every radius."};
}

static SidePanel circlePanel(const TraceSetup &setup, const TraceFacts &facts) {
    // p = f − ¼ at every midpoint, so f is p and a quarter.
    const std::string firstF =
        facts.hasFirst ? ", here " + quarterText(facts.first4 + 1, MINUS) : "";
    // The same quarter appears in the numbers: r = 10 has first4 = −36, so p = −9 and f = −35/4,
    // which is 5/4 − 10. The example texts stay empty when no step decided, and the sentences read
    // on without them.
    const std::string wholeAndQuarter =
        facts.hasFirst ? " (here " + quarterText(facts.first4, MINUS) + " + \u00bc)" : "";
    const std::string firstP = facts.hasFirst ? " = " + quarterText(facts.first4, MINUS) : "";
    // The updates are differences of squares. Moving the midpoint's x from X to X + 1 adds 2X + 1,
    // and X is the new pixel's x. Moving its y from y + ½ to y − ½, y being the new pixel's, takes
    // 2y away.
    return {"circle",
            "How the circle decides",
            {{"", "The loop walks one eighth of the circle of radius r = " + number(setup.radius) +
                      ", from (0, r) while x < y; each point it draws is drawn with its seven "
                      "reflections, which make the rest of the circle. Each step x grows by "
                      "one, and y either stays or drops by one: the two candidates after (x, y) "
                      "are (x + 1, y), straight, and (x + 1, y \u2212 1), diagonal."},
             {"The test.",
              " f(x, y) = x\u00b2 + y\u00b2 \u2212 r\u00b2 is negative inside the circle and "
              "positive outside. The midpoint between the candidates is (x + 1, y \u2212 "
              "\u00bd): inside the circle means the circle passes beyond it, and the straight "
              "pixel is the nearer. So " +
                  ruleText(decisionRule(setup, NO_REGION)) + "."},
             {"Why p starts at 1 \u2212 r.",
              " The first midpoint is (1, r \u2212 \u00bd), where f = 1 + r\u00b2 \u2212 r + "
              "\u00bc \u2212 r\u00b2 = 5/4 \u2212 r" +
                  firstF + ". At every midpoint f is a whole number plus \u00bc" + wholeAndQuarter +
                  ", so p = f \u2212 \u00bc has f's sign and stays whole: p starts at 1 \u2212 "
                  "r" +
                  firstP + "."},
             {"The two updates.",
              " The next midpoint is one further along x, which adds 2x + 1 to f, x being the "
              "new x. A diagonal step also moves it one down, which takes 2y more away, y being "
              "the new y. So a straight step adds 2x + 1 and a diagonal one 2x + 1 \u2212 2y."},
             classicCircle(setup, facts)}};
}

static SidePanel ellipsePanel(const TraceSetup &setup, const TraceFacts &facts) {
    // The cast comes before the product, so the squares and all that is built from them below are
    // worked out in 128 bits.
    const Int128 rx2 = Int128(setup.rx) * setup.rx, ry2 = Int128(setup.ry) * setup.ry;
    const std::string a2 = wide(rx2), b2 = wide(ry2), twoA2 = wide(2 * rx2), twoB2 = wide(2 * ry2);
    const std::string firstP = facts.hasFirst ? " = " + quarterText(facts.first4, MINUS) : "";
    // Stays empty when region 1 ran all the way down to y = 0 and region 2 decided nothing.
    const std::string secondP =
        facts.hasSecond ? " (" + quarterText(facts.second4, MINUS) + " for this case)" : "";
    // The sign's meaning turns round between the regions. A midpoint inside the ellipse (p < 0)
    // makes the straight pixel nearer in region 1, but in region 2, where the candidates lie side
    // by side, it makes the diagonal one nearer. That is why each region asks decisionRule for its
    // own rule.
    return {"ellipse",
            "How the ellipse decides",
            {{"", "The loop walks a quarter of the ellipse with radii rx = " + number(setup.rx) +
                      " and ry = " + number(setup.ry) +
                      ", from (0, ry) to (rx, 0); each point is drawn with its three "
                      "reflections. It decides at the midpoint between two candidates by f(x, "
                      "y) = ry\u00b2\u00b7x\u00b2 + rx\u00b2\u00b7y\u00b2 \u2212 "
                      "rx\u00b2\u00b7ry\u00b2, here f(x, y) = " +
                      b2 + "\u00b7x\u00b2 + " + a2 + "\u00b7y\u00b2 \u2212 " + wide(rx2 * ry2) +
                      ": negative inside the ellipse, positive outside. p is f at the "
                      "midpoint, exactly."},
             {"Region 1",
              ", where the curve is flatter than 45\u00b0: x steps each time, and the midpoint "
              "(x + 1, y \u2212 \u00bd) says whether y drops: " +
                  ruleText(decisionRule(setup, ELLIPSE_REGION_1)) +
                  ". p starts at f(1, ry \u2212 \u00bd) = ry\u00b2 \u2212 rx\u00b2\u00b7ry + "
                  "rx\u00b2/4" +
                  firstP + ". Each step adds 2\u00b7ry\u00b2\u00b7x + ry\u00b2, here " + twoB2 +
                  "\u00b7x + " + b2 +
                  ", with the new x; a step where y drops also takes 2\u00b7rx\u00b2\u00b7y "
                  "away, here " +
                  twoA2 + "\u00b7y, with the new y."},
             {"Where the regions meet.",
              " The slope is \u22121 where 2\u00b7ry\u00b2\u00b7x = 2\u00b7rx\u00b2\u00b7y. After "
              "each step of region 1 the loop compares the two at the point it reached: while "
              "2\u00b7ry\u00b2\u00b7x < 2\u00b7rx\u00b2\u00b7y region 1 goes on; once "
              "2\u00b7ry\u00b2\u00b7x \u2265 2\u00b7rx\u00b2\u00b7y, here " +
                  twoB2 + "\u00b7x \u2265 " + twoA2 + "\u00b7y, region 2 takes over."},
             {"Region 2",
              ", steeper than 45\u00b0: y drops each time, and the midpoint (x + \u00bd, y "
              "\u2212 1) says whether x steps: " +
                  ruleText(decisionRule(setup, ELLIPSE_REGION_2)) +
                  ". p starts afresh at f there, at the point where region 1 ended" + secondP +
                  ". Each step adds rx\u00b2 \u2212 2\u00b7rx\u00b2\u00b7y, here " + a2 +
                  " \u2212 " + twoA2 +
                  "\u00b7y, with the new y; a step where x steps also adds "
                  "2\u00b7ry\u00b2\u00b7x, here " +
                  twoB2 + "\u00b7x, with the new x."},
             {"The closing run.",
              " On a thin ellipse region 1 can reach y = 0 short of x = rx, leaving region 2 "
              "nothing to do; the rest of the row up to (rx, 0) is drawn with no decision."}}};
}

// Paths other than the two curves get the line panel, including runs and coincident end points.
// The facts must be complete, as the curve panels quote first4 and second4.
SidePanel sidePanel(const TraceSetup &setup, const TraceFacts &facts, StepRule convention) {
    SidePanel panel = setup.path == PATH_CIRCLE    ? circlePanel(setup, facts)
                      : setup.path == PATH_ELLIPSE ? ellipsePanel(setup, facts)
                                                   : linePanel(setup);
    // Comes after the panel is built because it works on the finished text; the builders
    // themselves are not told the convention.
    followConvention(panel, setup, facts, convention);
    return panel;
}

// The update a curve's step made, written out with its own numbers.
Paragraph stepUpdate(const TraceSetup &setup, const TraceStep &step, const TraceStep *next) {
    // An empty pair means there is nothing to write. Past this point the step is a decided one on
    // a circle or an ellipse.
    if (!isDecided(step) || !isCurve(setup)) {
        return {"", ""};
    }
    // Straight means y stays on a circle and in region 1, but x stays in region 2, where y is the
    // coordinate that steps each time.
    const bool straight = step.kind == STEP_STRAIGHT;
    const std::string x = number(step.at.x), y = number(step.at.y);
    // The change is taken from the trace's own values, not worked out from the formula printed
    // beside it, so the formulas below must match the rasteriser's updates or the sentence will
    // contradict itself.
    const std::string change = quarterText(step.next4 - step.value4, MINUS);
    const std::string becomes = ", and p = " + quarterText(step.value4, MINUS) + " becomes " +
                                quarterText(step.next4, MINUS);
    const std::string at = "went to (" + x + ", " + y + "): ";
    if (setup.path == PATH_CIRCLE) {
        // step.at is the point reached, which is the new x and y the updates need. With r = 10 the
        // step to (4, 9) adds 2·4 + 1 − 2·9 = −9, and p = 6 becomes −3.
        const std::string adds =
            straight ? "straight, so p adds 2x + 1 = 2\u00b7" + x + " + 1 = " + change
                     : "diagonal, so p adds 2x + 1 \u2212 2y = 2\u00b7" + x +
                           " + 1 \u2212 2\u00b7" + y + " = " + change;
        return {"This step", ", k = " + number(step.k) + ", " + at + adds + becomes + "."};
    }
    const Int128 rx2 = Int128(setup.rx) * setup.rx, ry2 = Int128(setup.ry) * setup.ry;
    const std::string a2 = wide(rx2), b2 = wide(ry2), twoA2 = wide(2 * rx2), twoB2 = wide(2 * ry2);
    const bool region1 = step.region == ELLIPSE_REGION_1;
    std::string adds;
    if (region1 && straight) {
        adds = "y stays, so p adds 2\u00b7ry\u00b2\u00b7x + ry\u00b2 = " + twoB2 + "\u00b7" + x +
               " + " + b2 + " = " + change;
    } else if (region1) {
        // With rx = 8, ry = 6 the step to (4, 5) adds 72·4 − 128·5 + 36 = −316, and p = 208
        // becomes −108.
        adds = "y drops, so p adds 2\u00b7ry\u00b2\u00b7x \u2212 2\u00b7rx\u00b2\u00b7y + ry\u00b2 "
               "= " +
               twoB2 + "\u00b7" + x + " \u2212 " + twoA2 + "\u00b7" + y + " + " + b2 + " = " +
               change;
    } else if (straight) {
        // Here y drops in both cases, so the y term is present even for a straight step, and rx²
        // takes the place of ry². With rx = 8, ry = 6 the step to (8, 1) adds 64 − 128·1 = −64.
        adds = "x stays, so p adds rx\u00b2 \u2212 2\u00b7rx\u00b2\u00b7y = " + a2 + " \u2212 " +
               twoA2 + "\u00b7" + y + " = " + change;
    } else {
        // In the same ellipse region 2 starts at (7, 3) with p = −23; the step to (8, 2) adds 72·8
        // − 128·2 + 64 = 384, making p 361.
        adds = "x steps, so p adds 2\u00b7ry\u00b2\u00b7x \u2212 2\u00b7rx\u00b2\u00b7y + rx\u00b2 "
               "= " +
               twoB2 + "\u00b7" + x + " \u2212 " + twoA2 + "\u00b7" + y + " + " + a2 + " = " +
               change;
    }
    std::string slope;
    if (region1) {
        // Region 1 ends where its slope test holds: the trace's next step says which.
        const bool ends = !next || next->region != ELLIPSE_REGION_1;
        // The relation printed follows from the next step's region, not from comparing the two
        // products, so next must be the step directly after this one. A null next counts as the
        // end: rx = 5, ry = 1 finishes at (5, 0) in region 1, where 10 ≥ 0. For rx = 8, ry = 6 the
        // test first holds at (7, 3), with 504 ≥ 384.
        slope = "; there 2\u00b7ry\u00b2\u00b7x = " + wide(2 * ry2 * step.at.x) +
                (ends ? " \u2265" : " <") +
                " 2\u00b7rx\u00b2\u00b7y = " + wide(2 * rx2 * step.at.y) +
                (ends ? ", so region 1 ends here" : ", so region 1 goes on");
    }
    return {"This step", ", k = " + number(step.k) + " in region " + number(step.region) + ", " +
                             at + adds + becomes + slope + "."};
}
