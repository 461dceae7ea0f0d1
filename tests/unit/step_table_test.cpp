// The step table against the textbook's worked examples: the cells of every row, and the
// sentence of each kind of step, with the numbers the trace gives.

#include "fixture.h"
#include "line_properties.h"
#include "steps/step_geometry.h"
#include "steps/step_sentences.h"
#include "steps/step_table.h"
#include "steps/table_lines.h"
#include "trace_checks.h"

#include <gtest/gtest.h>

namespace {

// Renders the whole trace, one row of cells per step in trace order, so index i here is the same
// step as index i in sentence(). The start is row 0 and k = 3 is found at index 4. The first setup
// serves all rows, and at(0) throws if the trace recorded none.
std::vector<std::vector<std::string>> rowsOf(const Trace &trace) {
    std::vector<std::vector<std::string>> rows;
    for (const TraceStep &step : trace.steps) {
        // The setup goes along with the step because the columns differ by case: a dashed line
        // adds the drawn x, and an ellipse adds the region.
        rows.push_back(tableRow(trace.setups.at(0), step));
    }
    return rows;
}

// Explains step i with its neighbours, null at either end of the trace. A bad index makes at(i)
// throw, which GoogleTest reports as a failure of the calling test.
std::string sentence(const Trace &trace, size_t i) {
    const std::vector<TraceStep> &s = trace.steps;
    return explainStep(trace.setups.at(0), s.at(i), i ? &s[i - 1] : nullptr,
                       i + 1 < s.size() ? &s[i + 1] : nullptr);
}

using Cells = std::vector<std::string>;

// Headings and rows are compared as whole vectors, so a missing, extra or reordered row fails as
// surely as a wrong cell. The expected values come from the fixture file; to change them, edit
// that file and not this test.
TEST(StepTable, LineRowsAreTheTextbooks) {
    const Trace trace = traced(Segment{20, 10, 30, 18}, PLAIN);
    const Fixture &textbook = fixture("textbook_line.csv");
    EXPECT_EQ(tableHeadings(trace.setups.at(0)), textbook.headings);
    EXPECT_EQ(rowsOf(trace), textbook.rows);
}

// The centre is moved to (100, 50) so that absolute coordinates would show: row 4 must say 4 and
// 9, not 104 and 59.
TEST(StepTable, CurveRowsAreRelativeToTheCentre) {
    const Trace circle = traced(Curve{CIRCLE, 100, 50, 110, 50});
    // k = 3 comes in with p = 6 and leaves with 6 + 2·4 + 1 − 2·9 = −3. At (4, 9) the offsets
    // differ and neither is 0, so all eight reflections are distinct points.
    EXPECT_EQ(rowsOf(circle).at(4), (Cells{"3", "6", "4", "9", "diagonal", "-3", "8"}));
    // The last point lies on the diagonal: four reflections, not eight.
    EXPECT_EQ(rowsOf(circle).back(), (Cells{"6", "5", "7", "7", "diagonal", "6", "4"}));

    const Trace ellipse = traced(Curve{ELLIPSE, 0, 0, 8, 6});
    EXPECT_EQ(tableHeadings(ellipse.setups.at(0)),
              (Cells{"k", "p", "x", "y", "region", "step", "next p", "points"}));
    // The first row of region 2. Its p of −23 is computed anew at the hand-over, so unlike other
    // rows it doesn't repeat the next p of the row above, which is 400.
    EXPECT_EQ(rowsOf(ellipse).at(8), (Cells{"7", "-23", "8", "2", "2", "diagonal", "361", "4"}));
    const Trace thin = traced(Curve{ELLIPSE, 0, 0, 10, 1});
    // Region 1 reaches y = 0 at x = 9, one short of the radius, and the closing run adds x = 10. A
    // run decides nothing, so both p cells are empty, and on the axis there are two points, left
    // and right.
    EXPECT_EQ(rowsOf(thin).back(), (Cells{"9", "", "10", "0", "closing", "run", "", "2"}));
    // Odd radii give quarters, written exactly.
    EXPECT_EQ(rowsOf(traced(Curve{ELLIPSE, 0, 0, 3, 1})).at(1).at(1), "-5.75");
}

// The shift is along x alone, so y keeps a single column. At k = 2 the computed x is 103 and the
// drawn one 103 + 50·2 = 203, while p goes on from the computed point: −12 + 6 = −6.
TEST(StepTable, DashedRowsGiveBothPositions) {
    const Trace trace = traced(Segment{100, 100, 110, 103}, DASHED);
    EXPECT_EQ(tableHeadings(trace.setups.at(0)).at(4), "x drawn");
    EXPECT_EQ(rowsOf(trace).at(3), (Cells{"2", "-12", "103", "101", "203", "straight", "-6"}));
}

// One sentence of each kind, as the page shows them.
TEST(StepTable, SentencesCarryTheTestTheChoiceAndTheUpdate) {
    // The index is the row, with the start at 0. On this line p runs 6, 2, −2, 14, so rows 1 and 3
    // show the two choices.
    const Trace line = traced(Segment{20, 10, 30, 18}, PLAIN);
    EXPECT_EQ(sentence(line, 0), "Start: (20, 10) is drawn first; x steps (dx = 10 > dy = 8), "
                                 "and p starts at 2·dMinor − dMajor = 2·8 − 10 = 6");
    EXPECT_EQ(sentence(line, 3), "p = −2 < 0: straight to (23, 12); p + 16 = 14");
    EXPECT_EQ(sentence(line, 1), "p = 6 ≥ 0: diagonal to (21, 11); p + 16 − 20 = 2");

    const Trace circle = traced(Curve{CIRCLE, 0, 0, 10, 0});
    EXPECT_EQ(sentence(circle, 4), "p = 6 ≥ 0: y drops to (4, 9); p + 2·4 + 1 − 2·9 = −3");
    // With r = 1, p starts at 1 − 1 = 0, and the first step already lands at x = 1, y = 0, beyond
    // the diagonal.
    EXPECT_EQ(sentence(traced(Curve{CIRCLE, 0, 0, 1, 0}), 1),
              "p = 0 ≥ 0: y drops to (1, 0), past the diagonal: it mirrors (0, 1), drawn "
              "already, so the octant ends");

    const Trace ellipse = traced(Curve{ELLIPSE, 0, 0, 8, 6});
    EXPECT_EQ(sentence(ellipse, 4),
              "p = 208 ≥ 0: y drops to (4, 5); p + 2·36·4 − 2·64·5 + 36 = −108");
    // The test is p ≤ 0 here and not p ≥ 0 as in region 1, and the diagonal step belongs to the
    // other sign.
    EXPECT_EQ(sentence(ellipse, 8),
              "Region 2, where y steps, starts afresh at f(x + ½, y − 1): "
              "p = −23 ≤ 0: x steps to (8, 2); p + 2·36·8 − 2·64·2 + 64 = 361");
    EXPECT_EQ(
        sentence(ellipse, 9),
        "p = 361 > 0: x stays, so the step goes straight down to (8, 1); p − 2·64·1 + 64 = 297");

    // The run draws x = 10 to 13, so index 3 is its last step and sentence() passes null for the
    // next one.
    EXPECT_EQ(sentence(traced(Segment{10, 50, 14, 50}, PLAIN), 3),
              "Row run, no decision: (13, 50); the run stops here, so the end point (14, 50) is "
              "not drawn");
    EXPECT_EQ(sentence(traced(Segment{100, 100, 110, 103}, DASHED), 3),
              "p = −12 < 0: straight to (103, 101); p + 6 = −6; drawn 50·2 further right, at "
              "x = 203");
}

} // namespace

namespace {

// A number as the cells write them: -12, 6, -5.75, 40/3.
bool isNumberCell(const std::string &cell) {
    // Scans an optional ASCII minus, digits, then an optional '.' or '/' with digits. For -5.75
    // the first scan stops at the point and the second runs to the end; "diagonal" stops at its
    // first letter. On an empty cell, cell[0] reads the string's terminator, which std::string
    // allows.
    size_t i = cell[0] == '-' ? 1 : 0;
    const size_t digits = i;
    i = cell.find_first_not_of("0123456789", i);
    if (i == digits) {
        return false;
    }
    // npos is tested first because it means the digits ran to the end, and cell[npos] would be out
    // of range.
    if (i != std::string::npos && (cell[i] == '.' || cell[i] == '/')) {
        const size_t fraction = i + 1;
        i = cell.find_first_not_of("0123456789", fraction);
        if (i == fraction) {
            return false;
        }
    }
    // Reaching npos means nothing is left over; "3 of 4" stops at the space and is no number.
    return i == std::string::npos;
}

// The terminal's three ways of writing a row against the cells themselves, over the sweeps:
// a CSV line other than the page's csvLine of the same cells, or a measured width or kind
// that is not the cell's own, would misalign or change the command's table.
TEST(StepTable, TheCommandsLinesAreTheCells) {
    std::vector<Trace> traces;
    for (const Segment &s : segmentSweep()) {
        traces.push_back(traced(s, PLAIN));
        traces.push_back(traced(s, DASHED));
    }
    // The centre (5, −3) is off the origin, and the offsets run through zero on both sides, so
    // flat ellipses and the single point of radius 0 are in the sweep too. That gives 29 · 5 = 145
    // circles and as many ellipses.
    for (int dx = -14; dx <= 14; ++dx) {
        for (int dy = -14; dy <= 14; dy += 7) {
            traces.push_back(traced(Curve{CIRCLE, 5, -3, 5 + dx, -3 + dy}));
            traces.push_back(traced(Curve{ELLIPSE, 5, -3, 5 + dx, -3 + dy}));
        }
    }
    // One buffer serves all rows. What putCsvRow returns bounds the string built from it, so text
    // left by a longer row before isn't compared.
    char line[2 * ROW_TEXT_SIZE];
    for (const Trace &trace : traces) {
        const TraceSetup &setup = trace.setups.at(0);
        for (const TraceStep &step : trace.steps) {
            // The flag goes to the headings, the cells, the CSV line and the measuring alike, and
            // all four have to agree for either value.
            for (const bool why : {false, true}) {
                const std::vector<std::string> cells = tableRow(setup, step, why);
                ASSERT_EQ(cells.size(), tableHeadings(setup, why).size());
                EXPECT_EQ(std::string(line, putCsvRow(setup, step, why, line)), csvLine(cells));
                // From nothing, the row's own widths; past its cells, nothing touched.
                RowWidths widths = {int(cells.size()), {}, {}};
                // −1 can't be a width, so a write past the row's cells shows up below. The numeric
                // flags start true, and a cell that isn't a number has to clear its own.
                for (int i = 0; i < MAX_CELLS; ++i) {
                    widths.width[i] = i < widths.count ? 0 : -1;
                    widths.numeric[i] = true;
                }
                measureRow(setup, step, why, widths);
                // Runs over all MAX_CELLS slots, not just widths.count, or a write past the row
                // would go unseen.
                for (int i = 0; i < MAX_CELLS; ++i) {
                    const size_t c = size_t(i);
                    // The width expected is the cell's length in bytes.
                    EXPECT_EQ(widths.width[i], c < cells.size() ? int(cells[c].size()) : -1) << i;
                    // An empty cell leaves the flag standing: the missing p of a start or a
                    // closing run doesn't turn a column of numbers into text.
                    EXPECT_EQ(widths.numeric[i],
                              c >= cells.size() || cells[c].empty() || isNumberCell(cells[c]))
                        << i;
                }
            }
        }
    }
}

} // namespace
