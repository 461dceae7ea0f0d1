// The C++ side of steps.html: runs a trace of the rasterisers' own loops (raster/trace.h)
// and keeps it, so the page reads every word and number it shows from here and works none
// out. The words come from the step model (steps/step_table.h, steps/step_sentences.h,
// steps/step_geometry.h), the same the terminal command prints.
//
// Contract
//   A trace: stepsTraceLine(x1, y1, x2, y2, dashed), stepsTraceCircle(xc, yc, xr, yr) or
//   stepsTraceEllipse(xc, yc, xe, ye) runs one with the drawing function's arguments and
//   returns its step count; it replaces the trace before. Every other call reads the trace
//   last made. Where a convention is declared (web/practice_module.cpp) and applies to the
//   case, the trace is that convention's loop's (steps/step_rules.h traceByRule).
//
//   Records, read from the heap by name: stepsSetup() is the set-up (TraceSetup),
//   stepsSteps() the steps (TraceStep, stepsCount() of them, stepSize bytes apart), and
//   stepsLayout() the JSON that names each field's byte offset and type ("i32", "i64",
//   "f64") under "setup", "step" and "point", with "stepSize", "pointSize", the
//   numbers of the paths ("paths": nothing, column, row, xMajor, yMajor, circle, ellipse),
//   step kinds ("kinds": start, straight, diagonal, run), placements ("placements": plain,
//   dashed) and regions ("regions": region1, region2, closingRun), the coordinate range
//   ("range": lowest, highest) and "dashSpacing". stepsStep's "marks" give a decided step's
//   positions in world coordinates.
//
//   Text answers (UTF-8, NUL-ended) stay valid until the next call that answers in text:
//   - stepsHeadings(): the table's headings, tab-separated; stepsRow(i): step i's cells,
//     tab-separated (no cell holds a tab); stepsCsv(): the table as torvenne-steps --csv
//     prints it, the headings' line then a line per step, each ended by "\n".
//   - stepsSentence(i): step i's sentence; stepsGeometryText(i): its geometry in words,
//     "" for a step that decides nothing. Out of range: "".
//   - stepsCase(): JSON, everything the page shows about the trace as a whole:
//       "empty":  the sentence for a trace with no step ("The end points coincide: nothing
//                 is drawn."), or "" where the trace has steps;
//       "notes":  the case notes, in the order to show them, each {"name", "text"}: name one
//                 of nothing, run-end, tie-45, dashed, tie-p, closing-run, past-diagonal,
//                 circle-radius; text the whole note, one paragraph;
//       "panel":  the side panel for the shape: {"shape": "line" | "circle" | "ellipse",
//                 "title": its heading ("How the line decides"), "paragraphs": [{"lead",
//                 "text"}]}: each paragraph is its lead in bold ("" for none, else such as
//                 "Why p starts at 1 − r.") followed directly by its text (which then starts
//                 with its own space), the case's numbers written in, exactly.
//       "noSteps", "emptyGridLabel": for a trace with no step, the line above the sentence
//                 ("No steps") and the grid's label ("The magnified grid: nothing is
//                 drawn."); "" where the trace has steps;
//       "tableNote": the line above the table ("One row per step; click a row to go to it.",
//                 and for a curve that x and y are relative to the centre);
//       "givens", "call", "command": a worksheet case's givens ("From (20, 10) to (30,
//                 18).", "Centre (0, 0), radius r = 10.", "Centre (0, 0), radii rx = 8 and
//                 ry = 6."), the drawing call ("drawLine(20, 10, 30, 18)") and the command
//                 that prints its table ("torvenne-steps line 20 10 30 18", with " --dashed",
//                 and " --convention ID" where a declared convention's loop made the trace);
//       "practiceDone": the practice panel's line once every step is shown;
//       "replies": {"right": "Right.", "wrong": "Not this time."}, a practice reply's first
//                 words.
//     torvenne-steps --why prints the same notes' texts under its table.
//   - stepsStep(i): JSON, everything the page shows for step i:
//       "k":        its count (-1 for the start);
//       "cells":    its table cells, as stepsRow gives them, as an array of strings;
//       "sentence": as stepsSentence(i);
//       "geometry": as stepsGeometryText(i);
//       "update":   the side panel's paragraph for this step of a circle or an ellipse,
//                   {"lead": "This step", "text": ", k = 3, went to (3, 9): straight, so p
//                   adds …"}, the update written out with the step's own numbers
//                   (centre-relative, as the loop has them); null for a step that decides
//                   nothing and for a line's step (the line's panel has no such paragraph);
//       "position": the line above the sentence, "Step k = 3 (k runs from 0 to 9)", "The
//                   start (k runs from 0 to 9)" or "The start (the only step)";
//       "heard":    what a screen reader hears for the step: "Step k = 3: " and the sentence,
//                   and for a decided step ". The other candidate, (24, 12), is not drawn.";
//       "gridLabel": the grid's label, "The magnified grid at step k = 3: this step's pixel
//                   (24, 13), the other candidate (24, 12).";
//       "question": the practice question for this step, "Step k = 3: straight to (24, 12)
//                   or diagonal to (24, 13)? Press S or D, or tap S or D on the grid; type p
//                   first if you like."; "wrongWay": the reply's words for the other choice
//                   ("The step goes diagonal, not straight."); "wrongP": for a wrong p, "You
//                   typed p = {typed}; p is 14.", {typed} to be replaced by what the learner
//                   typed, as typed; all three "" for a step that decides nothing;
//       "drawnAt":  for a decided step whose point dashed placement moves, what the grid
//                   writes at its edge when that point is off it, "drawn at x = 72 →"; ""
//                   for a point drawn where the loop put it;
//       "marks":    where the grid draws this step's marks, in world coordinates (numbers,
//                   exact where halves or whole, a crossing on a curve to double precision):
//                   "at" the pixel the step took (before any dashed displacement) and, for a
//                   decided step, "straight" and "diagonal" the two candidates, "midpoint"
//                   the midpoint between them, "crossing" where the ideal line or curve
//                   crosses the line through them, "offsetFrom" and "offsetTo" the offset
//                   bar's two ends (from the midpoint's level to the crossing's, along the
//                   coordinate the candidates differ in), each {"x", "y"}; the decided ones
//                   are null for a step that decides nothing.
//     Out of range: {}.
//   - stepsLeftOut(first, end): the handout's row for rows first to end − 1 left out of a
//     printed table ("… 45 rows left out: k = 10 to 54 …"), "" where there are no such rows;
//     stepsPrintNote(printed, edgeRows, aroundRows): the line above the printed table,
//     "One row per step: 11 rows." where all print, else with how many do and which (the
//     first and last edgeRows, aroundRows either side of the current one).
//   - stepsCaseNumbers(): JSON, the case's numbers as exact decimal strings ("r", "rx", "ry",
//     "rx2", "ry2", "twoRx2", "twoRy2", "rx2ry2": rx²·ry², 18445618199572250625 at the
//     largest ellipse) and the decision rules in words ("rule", "rule2"). The panel's text in
//     stepsCase already holds them; kept for what reads them by name.
//   Any call may grow the heap, which leaves views made before it empty: the page makes them
//   afresh when the heap's buffer has changed.

#include "module_json.h"
#include "raster/trace.h"
#include "steps/convention_words.h"
#include "steps/step_geometry.h"
#include "steps/step_rules.h"
#include "steps/step_sentences.h"
#include "steps/step_table.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

static TraceSetup setup;
static std::vector<TraceStep> steps;
static TraceFacts facts;
static std::string text;

static void onSetup(void *, const TraceSetup &s) {
    setup = s;
    facts = traceFacts(s);
}

static void onStep(void *, const TraceStep &step) {
    steps.push_back(step);
    noteStep(facts, step);
}

static const TraceSink SINK = {onSetup, onStep, nullptr};

// The trace last made, for the module's other files (web/practice_module.cpp).
const TraceSetup &shownSetup() { return setup; }
const std::vector<TraceStep> &shownSteps() { return steps; }

static void clear() {
    setup = TraceSetup();
    facts = traceFacts(setup);
    steps.clear();
}

// The convention declared (web/practice_module.cpp): where it is not the programs' own and
// applies to the case just traced, its loop's trace replaces the programs'.
StepRule declaredConvention();

static void followConvention() {
    const StepRule rule = declaredConvention();
    if (rule == RULE_OWN || !ruleAppliesTo(rule, setup)) {
        return;
    }
    const TraceSetup traced = setup;
    clear();
    traceByRule(rule, traced, SINK);
}

// The convention the trace follows: the declared one where it applies, else the programs'.
static StepRule tracedConvention() {
    const StepRule rule = declaredConvention();
    return ruleAppliesTo(rule, setup) ? rule : RULE_OWN;
}

// The command's option for the convention the trace follows, "" for the programs' own.
static std::string conventionOption() { return conventionOption(tracedConvention()); }

// How the page reads a field of type T from the heap.
template <typename T> static const char *typeName() {
    static_assert(sizeof(T) == 4 || std::is_same_v<T, int64_t> || std::is_same_v<T, double>,
                  "the page reads 32-bit integers, 64-bit integers and doubles");
    if constexpr (std::is_same_v<T, double>) {
        return "f64";
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return "i64";
    } else {
        return "i32";
    }
}

static std::string field(size_t offset, const char *type) {
    return "{\"offset\": " + std::to_string(offset) + ", \"type\": \"" + type + "\"}";
}

#define FIELD(json, Record, name)                                                                  \
    jsonMember(json, #name, field(offsetof(Record, name), typeName<decltype(Record::name)>()))

// A Point member as two fields, name.x and name.y.
#define POINT_FIELD(json, Record, name)                                                            \
    jsonMember(json, #name ".x", field(offsetof(Record, name) + offsetof(Point, x), "i32"));       \
    jsonMember(json, #name ".y", field(offsetof(Record, name) + offsetof(Point, y), "i32"))

static std::string number(double value) {
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// The layout of the records and the names of the numbers in them, as JSON.
static std::string layoutJson() {
    std::string setupFields = "{";
    FIELD(setupFields, TraceSetup, path);
    FIELD(setupFields, TraceSetup, placement);
    POINT_FIELD(setupFields, TraceSetup, from);
    POINT_FIELD(setupFields, TraceSetup, to);
    FIELD(setupFields, TraceSetup, dMajor);
    FIELD(setupFields, TraceSetup, dMinor);
    FIELD(setupFields, TraceSetup, radius);
    FIELD(setupFields, TraceSetup, rx);
    FIELD(setupFields, TraceSetup, ry);
    setupFields += '}';

    std::string stepFields = "{";
    FIELD(stepFields, TraceStep, kind);
    FIELD(stepFields, TraceStep, region);
    FIELD(stepFields, TraceStep, k);
    FIELD(stepFields, TraceStep, value4);
    FIELD(stepFields, TraceStep, next4);
    POINT_FIELD(stepFields, TraceStep, at);
    POINT_FIELD(stepFields, TraceStep, straight);
    POINT_FIELD(stepFields, TraceStep, diagonal);
    FIELD(stepFields, TraceStep, pointCount);
    jsonMember(stepFields, "points", field(offsetof(TraceStep, points), "TracePoint"));
    stepFields += '}';

    std::string pointFields = "{";
    FIELD(pointFields, TracePoint, x);
    FIELD(pointFields, TracePoint, y);
    pointFields += '}';

    const auto names = [](std::initializer_list<std::pair<const char *, int>> list) {
        std::string json = "{";
        for (const auto &[name, value] : list) {
            jsonMember(json, name, std::to_string(value));
        }
        return json + '}';
    };
    std::string json = "{";
    jsonMember(json, "setup", setupFields);
    jsonMember(json, "step", stepFields);
    jsonMember(json, "stepSize", std::to_string(sizeof(TraceStep)));
    jsonMember(json, "point", pointFields);
    jsonMember(json, "pointSize", std::to_string(sizeof(TracePoint)));
    jsonMember(json, "paths",
               names({{"nothing", PATH_NOTHING},
                      {"column", PATH_COLUMN},
                      {"row", PATH_ROW},
                      {"xMajor", PATH_X_MAJOR},
                      {"yMajor", PATH_Y_MAJOR},
                      {"circle", PATH_CIRCLE},
                      {"ellipse", PATH_ELLIPSE}}));
    jsonMember(json, "kinds",
               names({{"start", STEP_START},
                      {"straight", STEP_STRAIGHT},
                      {"diagonal", STEP_DIAGONAL},
                      {"run", STEP_RUN}}));
    jsonMember(json, "placements", names({{"plain", PLAIN}, {"dashed", DASHED}}));
    jsonMember(json, "regions",
               names({{"region1", ELLIPSE_REGION_1},
                      {"region2", ELLIPSE_REGION_2},
                      {"closingRun", ELLIPSE_CLOSING_RUN}}));
    // The X11 coordinate range, which the traces are exact over and torvenne-steps takes.
    jsonMember(json, "range", names({{"lowest", COORDINATE_MIN}, {"highest", COORDINATE_MAX}}));
    jsonMember(json, "dashSpacing", number(DASH_SPACING));
    return json + '}';
}

// Cells joined by tabs, which no cell holds, kept in `text`.
static const char *tabbed(const std::vector<std::string> &cells) {
    text.clear();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) {
            text += '\t';
        }
        text += cells[i];
    }
    return text.c_str();
}

// A position as JSON, {"x": 1.5, "y": -2}: every double to the digits that give it back.
static std::string position(WorldPosition p) {
    char x[32], y[32];
    std::snprintf(x, sizeof x, "%.17g", p.x);
    std::snprintf(y, sizeof y, "%.17g", p.y);
    return std::string("{\"x\": ") + x + ", \"y\": " + y + "}";
}

static std::string paragraph(const Paragraph &p) {
    std::string json = "{";
    jsonMember(json, "lead", jsonText(p.lead));
    jsonMember(json, "text", jsonText(p.text));
    return json + '}';
}

// The trace as a whole: the empty trace's sentence, the case notes and the side panel.
static std::string caseJson() {
    std::string json = "{";
    const bool none = steps.empty();
    jsonMember(json, "empty", jsonText(none ? explainEmptyTrace() : ""));
    jsonMember(json, "noSteps", jsonText(none ? emptyPositionLine() : ""));
    jsonMember(json, "emptyGridLabel", jsonText(none ? emptyGridLabel() : ""));
    jsonMember(json, "tableNote", jsonText(tableNote(setup)));
    jsonMember(json, "givens", jsonText(caseGivens(setup)));
    jsonMember(json, "call", jsonText(drawingCall(setup)));
    jsonMember(json, "command", jsonText(commandLine(setup) + conventionOption()));
    jsonMember(json, "practiceDone", jsonText(practiceDone()));
    std::string replies = "{";
    jsonMember(replies, "right", jsonText(practiceRight()));
    jsonMember(replies, "wrong", jsonText(practiceNotRight()));
    jsonMember(json, "replies", replies + '}');
    std::string notes = "[";
    for (const CaseNote &note : caseNotes(setup, facts, tracedConvention())) {
        std::string one = "{";
        jsonMember(one, "name", jsonText(note.name));
        jsonMember(one, "text", jsonText(note.text));
        notes += (notes.size() > 1 ? ", " : "") + one + '}';
    }
    jsonMember(json, "notes", notes + ']');
    const SidePanel panel = sidePanel(setup, facts, tracedConvention());
    std::string panelJson = "{";
    jsonMember(panelJson, "shape", jsonText(panel.shape));
    jsonMember(panelJson, "title", jsonText(panel.title));
    std::string paragraphs = "[";
    for (const Paragraph &p : panel.paragraphs) {
        paragraphs += (paragraphs.size() > 1 ? ", " : "") + paragraph(p);
    }
    jsonMember(panelJson, "paragraphs", paragraphs + ']');
    jsonMember(json, "panel", panelJson + '}');
    return json + '}';
}

// Step i as a whole: its cells, its sentence, its geometry in words, its panel paragraph and
// its marks.
static std::string stepJson(size_t i) {
    const TraceStep &step = steps[i];
    const TraceStep *previous = i > 0 ? &steps[i - 1] : nullptr;
    const TraceStep *next = i + 1 < steps.size() ? &steps[i + 1] : nullptr;
    std::string json = "{";
    jsonMember(json, "k", std::to_string(step.k));
    std::string cells = "[";
    for (const std::string &cell : tableRow(setup, step)) {
        jsonItem(cells, jsonText(cell));
    }
    jsonMember(json, "cells", cells + ']');
    const std::string sentence = explainStep(setup, step, previous, next, tracedConvention());
    jsonMember(json, "position", jsonText(stepPositionLine(step, steps.back().k)));
    jsonMember(json, "sentence", jsonText(sentence));
    jsonMember(json, "heard", jsonText(stepHeard(step, sentence)));
    jsonMember(json, "gridLabel", jsonText(stepGridLabel(step)));
    jsonMember(json, "question", jsonText(practiceQuestion(step)));
    jsonMember(json, "wrongWay", jsonText(practiceWrongWay(step)));
    jsonMember(json, "wrongP", jsonText(practiceWrongP(step)));
    jsonMember(json, "drawnAt", jsonText(stepDrawnAt(setup, step)));
    jsonMember(json, "geometry", jsonText(stepGeometry(setup, step).text));
    const Paragraph update = stepUpdate(setup, step, next);
    jsonMember(json, "update", update.lead.empty() ? "null" : paragraph(update));
    const StepMarks m = stepMarks(setup, step);
    std::string marks = "{";
    jsonMember(marks, "at", position(m.at));
    const auto decided = [&](WorldPosition p) { return m.decided ? position(p) : "null"; };
    jsonMember(marks, "straight", decided(m.straight));
    jsonMember(marks, "diagonal", decided(m.diagonal));
    jsonMember(marks, "midpoint", decided(m.midpoint));
    jsonMember(marks, "crossing", decided(m.crossing));
    jsonMember(marks, "offsetFrom", decided(m.offsetFrom));
    jsonMember(marks, "offsetTo", decided(m.offsetTo));
    jsonMember(json, "marks", marks + '}');
    return json + '}';
}

// The case's numbers the explanation writes out, exactly, as decimal text: the radii, their
// squares and the products the updates add; and the decision rules in words.
static std::string caseNumbersJson() {
    const Int128 a2 = Int128(setup.rx) * setup.rx, b2 = Int128(setup.ry) * setup.ry;
    // rx²·ry² passes 2^64 at the largest ellipse: written from 128 bits.
    const auto exact = [](Int128 v) { return jsonText(integerText(v)); };
    std::string json = "{";
    jsonMember(json, "r", exact(setup.radius));
    jsonMember(json, "rx", exact(setup.rx));
    jsonMember(json, "ry", exact(setup.ry));
    jsonMember(json, "rx2", exact(a2));
    jsonMember(json, "ry2", exact(b2));
    jsonMember(json, "twoRx2", exact(2 * a2));
    jsonMember(json, "twoRy2", exact(2 * b2));
    jsonMember(json, "rx2ry2", exact(a2 * b2));
    jsonMember(json, "rule", jsonText(ruleText(decisionRule(setup, ELLIPSE_REGION_1))));
    jsonMember(json, "rule2", jsonText(ruleText(decisionRule(setup, ELLIPSE_REGION_2))));
    return json + '}';
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char *stepsLayout() {
    text = layoutJson();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int stepsTraceLine(int x1, int y1, int x2, int y2, int dashed) {
    clear();
    traceLine(x1, y1, x2, y2, dashed ? DASHED : PLAIN, SINK);
    followConvention();
    return int(steps.size());
}

EMSCRIPTEN_KEEPALIVE int stepsTraceCircle(int xc, int yc, int xr, int yr) {
    clear();
    traceCircle(xc, yc, xr, yr, SINK);
    followConvention();
    return int(steps.size());
}

EMSCRIPTEN_KEEPALIVE int stepsTraceEllipse(int xc, int yc, int xe, int ye) {
    clear();
    traceEllipse(xc, yc, xe, ye, SINK);
    followConvention();
    return int(steps.size());
}

EMSCRIPTEN_KEEPALIVE const TraceSetup *stepsSetup() { return &setup; }

EMSCRIPTEN_KEEPALIVE int stepsCount() { return int(steps.size()); }

EMSCRIPTEN_KEEPALIVE const TraceStep *stepsSteps() { return steps.data(); }

// The column headings, tab-separated.
EMSCRIPTEN_KEEPALIVE const char *stepsHeadings() { return tabbed(tableHeadings(setup)); }

// Step i's cells, tab-separated (no cell holds a tab).
EMSCRIPTEN_KEEPALIVE const char *stepsRow(int i) {
    if (i < 0 || size_t(i) >= steps.size()) {
        return "";
    }
    return tabbed(tableRow(setup, steps[i]));
}

// Step i's sentence, in UTF-8.
EMSCRIPTEN_KEEPALIVE const char *stepsSentence(int i) {
    if (i < 0 || size_t(i) >= steps.size()) {
        return "";
    }
    const TraceStep *previous = i > 0 ? &steps[i - 1] : nullptr;
    const TraceStep *next = size_t(i) + 1 < steps.size() ? &steps[i + 1] : nullptr;
    text = explainStep(setup, steps[i], previous, next, tracedConvention());
    return text.c_str();
}

// Step i's geometry in words, in UTF-8: empty for a step that decides nothing.
EMSCRIPTEN_KEEPALIVE const char *stepsGeometryText(int i) {
    if (i < 0 || size_t(i) >= steps.size()) {
        return "";
    }
    text = stepGeometry(setup, steps[i]).text;
    return text.c_str();
}

// The case's numbers and rules for the explanation, as JSON.
EMSCRIPTEN_KEEPALIVE const char *stepsCaseNumbers() {
    text = caseNumbersJson();
    return text.c_str();
}

// The trace as a whole, as JSON: "empty", "notes", "panel" and the rest the contract names.
EMSCRIPTEN_KEEPALIVE const char *stepsCase() {
    text = caseJson();
    return text.c_str();
}

// Step i as JSON, the fields the contract names; {} out of range.
EMSCRIPTEN_KEEPALIVE const char *stepsStep(int i) {
    text = i < 0 || size_t(i) >= steps.size() ? "{}" : stepJson(size_t(i));
    return text.c_str();
}

// The handout's row for rows first..end-1 left out of a printed table; "" for no such rows.
EMSCRIPTEN_KEEPALIVE const char *stepsLeftOut(int first, int end) {
    if (first < 0 || end <= first || size_t(end) > steps.size()) {
        return "";
    }
    text = rowsLeftOut(end - first, steps[first].k, steps[end - 1].k);
    return text.c_str();
}

// The handout's line above a printed table of which `printed` rows print.
EMSCRIPTEN_KEEPALIVE const char *stepsPrintNote(int printed, int edgeRows, int aroundRows) {
    text = printedTableNote(int64_t(steps.size()), printed, edgeRows, aroundRows);
    return text.c_str();
}

// The whole table as CSV, the lines torvenne-steps --csv prints: the headings, then a line
// per step.
EMSCRIPTEN_KEEPALIVE const char *stepsCsv() {
    std::string csv = csvLine(tableHeadings(setup));
    csv += '\n';
    for (const TraceStep &step : steps) {
        csv += csvLine(tableRow(setup, step));
        csv += '\n';
    }
    text.swap(csv);
    return text.c_str();
}

} // extern "C"
