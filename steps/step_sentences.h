// What a learner reads about a rasteriser's trace (raster/trace.h), in UTF-8: each step's
// sentence, the notes on the case as a whole, and the side panel that explains the shape
// with the case's own numbers. The page, torvenne-steps and the handout show these words
// as they are.
//
// Contract
//   explainStep(setup, step, previous, next) says what the step did in one line, the value
//   tested, the test, the choice and the update, with the textbook's increment written out:
//   "p = −2 < 0: straight to (23, 12); p + 16 = 14". previous and next are the steps around
//   it, or null; every number in it is the trace's own. Under a declared convention
//   (steps/step_rules.h) the steps are the convention's trace and the words its own: its
//   test, its start and its increments. explainEmptyTrace() is the sentence
//   of a path with no step at all (coincident end points), with its full stop as the page
//   shows it.
//
//   A trace's facts (TraceFacts) gather, step by step as the trace is made, what the notes
//   and the panel need of it, so nothing keeps its rows: start from traceFacts(setup) and
//   hand noteStep every step in order.
//
//   caseNotes(setup, facts) are the notes on the case, in the order shown, each named:
//   nothing (coincident end points), run-end (a run leaves its end point out), tie-45 (the
//   45° line steps along y), dashed (what dashed placement moves), tie-p (a line's step
//   meets p = 0), closing-run (region 1 reached y = 0 short of rx, or ry = 0), past-diagonal
//   (a circle's last step mirrors a drawn point), circle-radius (how r is found).
//
//   sidePanel(setup, facts) is the panel for the shape (line, circle, ellipse): its title
//   and its paragraphs, each a bold lead ("" for none) and the text that follows it
//   directly, with the case's numbers exactly (rx²·ry² as 128-bit). stepUpdate(setup,
//   step, next) is the panel's paragraph for one decided step of a curve, the update
//   written out with the step's numbers (centre-relative, as the loop has them); a line's
//   panel has none, and a step that decides nothing has none: both give an empty lead.
//
//   The page's words around a step, numbers as the table writes them ('-' for minus):
//   stepPositionLine ("Step k = 3 (k runs from 0 to 9)", "The start (the only step)", lastK
//   the last step's k), stepHeard (what a screen reader hears: "Step k = 3: " and the
//   sentence, and for a decided step ". The other candidate, (24, 12), is not drawn."; the
//   start's sentence alone, which names it),
//   stepGridLabel ("The magnified grid at step k = 3: this step's pixel (24, 13), the other
//   candidate (24, 12)."), practiceQuestion, practiceWrongWay ("The step goes diagonal, not
//   straight.") and practiceWrongP ("You typed p = {typed}; p is 14.", {typed} for what the
//   learner typed; p with a true minus, as the page shows the table's cells), all three ""
//   for a step that decides nothing; stepDrawnAt ("drawn at x = 72 →", the grid's label for
//   a point that dashed placement moves off the grid, "" for a point drawn where it is). A
//   case's: tableNote,
//   caseGivens ("From (20, 10) to (30, 18).", "Centre (0, 0), radius r = 10."), drawingCall
//   ("drawLine(20, 10, 30, 18)") and commandLine ("torvenne-steps line 20 10 30 18").
//
//   The handout's words, its counts grouped by thousands ("65,536"): rowsLeftOut for a gap
//   in a printed table ("… 45 rows left out: k = 10 to 54 …") and printedTableNote for the
//   line above it ("One row per step: 11 rows.", or with "of which 61 are printed: the
//   first and last 10 and 20 either side of the current one." where rows are left out).
#pragma once

#include "raster/trace.h"
#include "steps/step_rules.h"

#include <cstdint>
#include <string>
#include <vector>

std::string explainStep(const TraceSetup &setup, const TraceStep &step, const TraceStep *previous,
                        const TraceStep *next, StepRule convention = RULE_OWN);

std::string explainEmptyTrace();

// How a path decides: the step it takes if p is below 0 (or at 0, where zeroIsLow) and
// if above, in the words the sentences use. Lines: straight if p < 0, diagonal if
// p ≥ 0; circles and the ellipse's region 1: y stays if p < 0, y drops if p ≥ 0; the
// ellipse's region 2: x steps if p ≤ 0, x stays if p > 0. Under a declared convention the
// rule is the convention's: the line's tie-straight is straight if p ≤ 0, diagonal if p > 0
// (the others decide as the programs do).
struct DecisionRule {
    StepKind low, high;
    bool zeroIsLow;
    const char *lowWords, *highWords;
};

DecisionRule decisionRule(const TraceSetup &setup, int region, StepRule convention = RULE_OWN);

// The rule in one line of UTF-8: "straight if p < 0, diagonal if p ≥ 0".
std::string ruleText(const DecisionRule &rule);

struct TraceFacts {
    int64_t stepCount;
    bool tieP;         // a decided step tested p = 0
    bool pastDiagonal; // a circle's decided step drew nothing
    // Where the step before the closing run went, and in which region (where closingRun
    // is set).
    bool closingRun;
    int beforeClosingRegion;
    Point beforeClosingAt;
    // The values of the first decided step of the path (of region 1 for the ellipse) and of
    // the ellipse's region 2, four times them.
    bool hasFirst, hasSecond;
    int64_t first4, second4;
    // The step before the one being noted: its region and where it went.
    int lastRegion;
    Point lastAt;
};

TraceFacts traceFacts(const TraceSetup &setup);
void noteStep(TraceFacts &facts, const TraceStep &step);

struct CaseNote {
    const char *name;
    std::string text;
};

// Under a declared convention (tie-straight) the notes' words are its own.
std::vector<CaseNote> caseNotes(const TraceSetup &setup, const TraceFacts &facts,
                                StepRule convention = RULE_OWN);

struct Paragraph {
    std::string lead; // in bold, "" for none
    std::string text; // follows the lead directly
};

struct SidePanel {
    const char *shape; // "line", "circle" or "ellipse"
    std::string title;
    std::vector<Paragraph> paragraphs;
};

// Under a declared convention the paragraphs it changes are its own (steps/convention_panel.h).
SidePanel sidePanel(const TraceSetup &setup, const TraceFacts &facts,
                    StepRule convention = RULE_OWN);

Paragraph stepUpdate(const TraceSetup &setup, const TraceStep &step, const TraceStep *next);

std::string stepPositionLine(const TraceStep &step, int64_t lastK);
std::string stepHeard(const TraceStep &step, const std::string &sentence);
std::string stepGridLabel(const TraceStep &step);
std::string practiceQuestion(const TraceStep &step);
std::string practiceWrongWay(const TraceStep &step);
std::string practiceWrongP(const TraceStep &step);
std::string stepDrawnAt(const TraceSetup &setup, const TraceStep &step);

// For a trace with no step: "No steps", "The magnified grid: nothing is drawn."
std::string emptyPositionLine();
std::string emptyGridLabel();
// Practice: once every step is shown, and the reply's first words, right or not.
std::string practiceDone();
std::string practiceRight();
std::string practiceNotRight();

std::string tableNote(const TraceSetup &setup);
std::string caseGivens(const TraceSetup &setup);
std::string drawingCall(const TraceSetup &setup);
std::string commandLine(const TraceSetup &setup);

std::string rowsLeftOut(int64_t rows, int64_t firstK, int64_t lastK);
std::string printedTableNote(int64_t rows, int64_t printed, int64_t edgeRows, int64_t aroundRows);
