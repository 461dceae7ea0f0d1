// The practice cases and the teacher's worksheets: which case a seed gives, which cases a
// worksheet holds, and every word the sheet and its answer key say. The page (through its
// module) and `torvenne-steps worksheet` both lay out what this gives them.
//
// Contract
//   practiceCase(seed) is the practice case of a 32-bit seed (#practice&seed=N): half the
//   seeds give a slanted line (5 to 15 steps, every one a decision, any octant, from a start
//   in 0..30), a quarter a circle (radius 4 to 12, its rim point on an axis), a quarter an
//   ellipse (radii 3 to 10). The numbers come from mulberry32 as the page has always drawn
//   them, so an address in use keeps its case.
//
//   A worksheet is a seed, a count of cases (WORKSHEET_MIN_CASES..WORKSHEET_MAX_CASES), a
//   mix and, for one student's own sheet, a name. Its cases come from a stream of its own
//   (the seed, and the name where there is one, hashed), never from the practice seeds, so
//   #practice&seed=N does not step through worksheet N's cases, and two seeds' sheets do not
//   share a case (nor do two students'). A sheet never holds the same case twice.
//
//   The mix (readMix) is three address values, each "" for none:
//     mix:     kinds, comma-separated, taken in turn case by case: line (a slanted line),
//              tie (a line with a p = 0 decision), 45 (a 45° line), dashed (a slanted line
//              with kelvash's placement), circle, ellipse (an ellipse with decisions in both
//              regions), closing (an ellipse with a closing run). "" is the practice mix.
//     octants: the lines' octants, comma-separated, 1..8 counted anticlockwise from +x as the
//              numbers run (1: 0 < dy < dx, 2: 0 < dx < dy, ... 8: 0 < -dy < dx); 45° lines
//              go along the first octant's diagonal edge.
//     size:    "LO-HI" (or "N"): a line's steps, a circle's radius, an ellipse's radii, 2..300
//              (a closing run's ellipse: its rx, 8 or more, over an ry of 1 or 2).
//   Bad values give false and one line saying what was wrong.
//
//   sheetCase gives a case's words and rows: the sheet's rows (the k column alone filled in,
//   the start row labelled "start" in it) and the key's (every cell, and the last region-1
//   row's next p marked as never used, with a note saying why).
//
//   A declared convention (steps/step_rules.h) is followed by the cases it is for: their keys
//   are its loop's tables and their commands declare it (" --convention halves", or the
//   circle's " --variant three-minus-2r"); the others keep the programs' rule and a plain
//   command. The cases themselves do not change with it.
#pragma once

#include "raster/trace.h"
#include "steps/step_rules.h"

#include <cstdint>
#include <string>
#include <vector>

enum CaseShape { CASE_LINE, CASE_CIRCLE, CASE_ELLIPSE };

struct PracticeCase {
    CaseShape shape;
    int args[4]; // the drawing function's arguments, in its order
    bool dashed;
};

PracticeCase practiceCase(uint32_t seed);

bool sameCase(const PracticeCase &a, const PracticeCase &b);

// The trace of a case, its set-up and steps: the programs' own, or the convention's where it
// is for the case.
void traceCase(const PracticeCase &c, TraceSetup &setup, std::vector<TraceStep> &steps,
               StepRule convention = RULE_OWN);

enum CaseKind {
    KIND_LINE,
    KIND_TIE,
    KIND_45,
    KIND_DASHED,
    KIND_CIRCLE,
    KIND_ELLIPSE,
    KIND_CLOSING,
    KIND_COUNT
};

const int WORKSHEET_MIN_CASES = 1, WORKSHEET_MAX_CASES = 24;
const int CASE_SIZE_MIN = 2, CASE_SIZE_MAX = 300;

struct WorksheetMix {
    std::vector<CaseKind> kinds;   // in turn; empty for the practice mix
    unsigned octants = 0;          // bit o - 1 for octant o; 0 for all eight
    int sizeLow = 0, sizeHigh = 0; // 0 for each kind's own range
};

bool readMix(const std::string &mix, const std::string &octants, const std::string &size,
             WorksheetMix &result, std::string &error);

// The mix as the address writes it back ("&mix=tie,45&octants=1,2&size=5-15"), "" for the
// practice mix.
std::string mixAddress(const WorksheetMix &mix);

// The fragment of a worksheet's address, "worksheet&seed=7&count=4" then the mix's keys, the
// student's name (percent-encoded UTF-8) and, for the key, "&key".
std::string worksheetAddress(uint32_t seed, int count, const WorksheetMix &mix,
                             const std::string &student, bool key);

// The mix in words, as the sheet shows it: "Mix: lines with a p = 0 tie, then 45° lines;
// lines in octants 1 and 2; sizes 5 to 15."
std::string mixText(const WorksheetMix &mix);

std::vector<PracticeCase> worksheetCases(uint32_t seed, int count, const WorksheetMix &mix,
                                         const std::string &student);

// A case as the sheet and the key lay it out.
struct SheetCase {
    PracticeCase shown;
    std::string title;   // "Case 1: drawLine(20, 10, 30, 18)"
    std::string givens;  // "From (20, 10) to (30, 18)."
    std::string command; // "torvenne-steps line 20 10 30 18"
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> sheetRows, keyRows; // plain ASCII cells
    std::string keyNote; // under the key's table: "* Never used: ...", or ""
};

SheetCase sheetCase(const PracticeCase &c, int number, StepRule convention = RULE_OWN);

// What the sheet and its key say of the convention they follow, "" for the programs' own.
std::string worksheetConvention(StepRule convention);

// The sheet's words: its title ("Worksheet: 4 cases from seed 7", ", for Ann"), the key's
// ("Answer key: ..."), and what the sheet tells the learner before the cases: how to fill a
// table in, what the start row is, and, where its cases have them, that a curve's x and y are
// relative to the centre, what the points and region columns hold, and that region 2 starts p
// afresh.
std::string worksheetTitle(uint32_t seed, int count, const std::string &student, bool key);
std::vector<std::string> worksheetHowTo(const std::vector<PracticeCase> &cases);
std::string keyHowTo();
// What the sheet says under each case's givens: "Fill in one row per step."
std::string fillIn();

// The students of a pasted or read list: one name a line, blanks at either end taken off,
// empty lines skipped.
std::vector<std::string> readStudents(const std::string &text);
