// The DDA on steps.html, and the DDA beside Bresenham's loop: the module's exports for a DDA
// trace (raster/dda.h), its table and words (steps/dda_table.h, steps/dda_views.h), its loop
// (steps/pseudocode.h), the comparison with drawLine and the reversal (steps/step_compare.h).
// The page reads a DDA trace through the same names as any other with "dda" for "steps"
// (web/steps_module.cpp), so its answers have the same shape.
//
// Contract
//   ddaTrace(x1, y1, x2, y2, arithmetic, rounding) runs the DDA with the choices by their
//   number (DdaArithmetic, DdaRounding: the order of DDA_ARITHMETIC_IDS and DDA_ROUNDING_IDS,
//   exact double single and half-up half-even half-away truncate) and returns its point count;
//   it replaces the DDA trace before (the other traces are web/steps_module.cpp's own).
//   ddaSetup(), ddaCount(), ddaSteps(): the records, as stepsSetup()... give them (the
//   layout is stepsLayout's): one RUN step a point, k counting the points from 0, as the
//   table does.
//   ddaHeadings(), ddaRow(i), ddaCsv(), ddaLeftOut(first, end), ddaPrintNote(printed,
//   edgeRows, aroundRows): as stepsHeadings()... for the DDA's table.
//   ddaCase(): as stepsCase(), the panel {"shape": "dda", ...} with the case's numbers, no
//   notes. ddaStep(i): as stepsStep(i), the sentence the DDA's (the value, its rounding, the
//   pixel), "marks" with "at" alone; {} out of range. ddaPseudocode(), ddaPseudocodeStep(i):
//   as stepsPseudocode()... (web/pseudocode_module.cpp), the DDA's loop.
//
//   ddaCompare(x1, y1, x2, y2, arithmetic, rounding): JSON, {"count": the count sentence,
//   "compared": points compared, "pixels": [{"k", "dda": {x, y}, "bresenham": {x, y},
//   "cause": "tie" | "truncated" | "floating", "sentence"}]}, in drawing order.
//   ddaReversal(x1, y1, x2, y2): JSON, {"sentence", "pixels": [{"forward": {x, y} or null,
//   "reversed": {x, y} or null}]}: where drawLine's pixels change when the end points swap.
//   Text answers (UTF-8, NUL-ended) stay valid until the next call of this file.

#include "module_json.h"
#include "raster/dda.h"
#include "raster/trace.h"
#include "steps/dda_table.h"
#include "steps/dda_views.h"
#include "steps/pseudocode.h"
#include "steps/step_compare.h"
#include "steps/step_sentences.h"
#include "steps/step_table.h"

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

static TraceSetup setup;
static std::vector<TraceStep> steps;
static std::vector<DdaStep> points;
static DdaArithmetic arithmetic = DDA_EXACT;
static DdaRounding rounding = DDA_HALF_UP;
static std::string answer;

static void onSetup(void *, const TraceSetup &s) { setup = s; }

// Every point a RUN step, k the point's own count: the table's k and the address's agree.
static void onStep(void *, const TraceStep &step) {
    TraceStep point = step;
    point.kind = STEP_RUN;
    point.k = int64_t(steps.size());
    steps.push_back(point);
}

static void onPoint(void *, const DdaStep &step) { points.push_back(step); }

static std::string pointJson(Point p) {
    return "{\"x\": " + std::to_string(p.x) + ", \"y\": " + std::to_string(p.y) + "}";
}

static std::string stepJson(size_t i) {
    const TraceStep &step = steps[i];
    std::string json = "{";
    jsonMember(json, "k", std::to_string(step.k));
    std::string cells = "[";
    for (const std::string &cell : ddaRow(points[i])) {
        jsonItem(cells, jsonText(cell));
    }
    jsonMember(json, "cells", cells + ']');
    const std::string sentence = ddaStepSentence(setup, points[i], arithmetic, rounding);
    jsonMember(json, "position", jsonText(stepPositionLine(step, steps.back().k)));
    jsonMember(json, "sentence", jsonText(sentence));
    jsonMember(json, "heard", jsonText(stepHeard(step, sentence)));
    jsonMember(json, "gridLabel", jsonText(stepGridLabel(step)));
    for (const char *none : {"question", "wrongWay", "wrongP", "drawnAt", "geometry"}) {
        jsonMember(json, none, "\"\"");
    }
    jsonMember(json, "update", "null");
    std::string marks = "{";
    jsonMember(marks, "at", pointJson(step.at));
    for (const char *none :
         {"straight", "diagonal", "midpoint", "crossing", "offsetFrom", "offsetTo"}) {
        jsonMember(marks, none, "null");
    }
    jsonMember(json, "marks", marks + '}');
    return json + '}';
}

static std::string caseJson() {
    std::string json = "{";
    const bool none = steps.empty();
    jsonMember(json, "empty", jsonText(none ? explainEmptyTrace() : ""));
    jsonMember(json, "noSteps", jsonText(none ? emptyPositionLine() : ""));
    jsonMember(json, "emptyGridLabel", jsonText(none ? emptyGridLabel() : ""));
    jsonMember(json, "tableNote", jsonText(ddaTableNote()));
    jsonMember(json, "givens", jsonText(caseGivens(setup)));
    jsonMember(json, "call", jsonText(ddaCall(setup, arithmetic, rounding)));
    jsonMember(json, "command", jsonText(ddaCommand(setup, arithmetic, rounding)));
    jsonMember(json, "practiceDone", jsonText(practiceDone()));
    std::string replies = "{";
    jsonMember(replies, "right", jsonText(practiceRight()));
    jsonMember(replies, "wrong", jsonText(practiceNotRight()));
    jsonMember(json, "replies", replies + '}');
    jsonMember(json, "notes", "[]");
    std::string panel = "{";
    jsonMember(panel, "shape", "\"dda\"");
    jsonMember(panel, "title", jsonText(ddaPanelTitle()));
    std::string paragraphs = "[";
    for (const DdaParagraph &p : ddaPanel(setup, arithmetic, rounding)) {
        std::string one = "{";
        jsonMember(one, "lead", jsonText(p.lead));
        jsonMember(one, "text", jsonText(p.text));
        jsonItem(paragraphs, one + '}');
    }
    jsonMember(panel, "paragraphs", paragraphs + ']');
    jsonMember(json, "panel", panel + '}');
    return json + '}';
}

static const char *kept(std::string text) {
    answer.swap(text);
    return answer.c_str();
}

static const char *tabbed(const std::vector<std::string> &cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        line += (i ? "\t" : "") + cells[i];
    }
    return kept(line);
}

static std::vector<std::string> headings() {
    return std::vector<std::string>(DDA_HEADINGS, DDA_HEADINGS + DDA_COLUMNS);
}

static bool inRange(int i) { return i >= 0 && size_t(i) < steps.size(); }

static bool choices(int a, int r) {
    if (a < 0 || a > DDA_SINGLE || r < 0 || r > DDA_TRUNCATE) {
        return false;
    }
    arithmetic = DdaArithmetic(a);
    rounding = DdaRounding(r);
    return true;
}

static const char *const CAUSES[] = {"tie", "truncated", "floating"}; // by DifferenceCause

extern "C" {

EMSCRIPTEN_KEEPALIVE int ddaTrace(int x1, int y1, int x2, int y2, int a, int r) {
    setup = TraceSetup();
    steps.clear();
    points.clear();
    if (!choices(a, r)) {
        return 0;
    }
    traceDda(x1, y1, x2, y2, arithmetic, rounding, {onSetup, onStep, nullptr}, {onPoint, nullptr});
    return int(steps.size());
}

EMSCRIPTEN_KEEPALIVE const TraceSetup *ddaSetup() { return &setup; }

EMSCRIPTEN_KEEPALIVE int ddaCount() { return int(steps.size()); }

EMSCRIPTEN_KEEPALIVE const TraceStep *ddaSteps() { return steps.data(); }

EMSCRIPTEN_KEEPALIVE const char *ddaHeadings() { return tabbed(headings()); }

EMSCRIPTEN_KEEPALIVE const char *ddaRow(int i) {
    return inRange(i) ? tabbed(ddaRow(points[size_t(i)])) : kept("");
}

EMSCRIPTEN_KEEPALIVE const char *ddaCsv() {
    std::string csv = csvLine(headings()) + '\n';
    for (const DdaStep &p : points) {
        csv += csvLine(ddaRow(p)) + '\n';
    }
    return kept(csv);
}

EMSCRIPTEN_KEEPALIVE const char *ddaLeftOut(int first, int end) {
    if (first < 0 || end <= first || size_t(end) > steps.size()) {
        return kept("");
    }
    return kept(rowsLeftOut(end - first, steps[size_t(first)].k, steps[size_t(end) - 1].k));
}

EMSCRIPTEN_KEEPALIVE const char *ddaPrintNote(int printed, int edgeRows, int aroundRows) {
    return kept(printedTableNote(int64_t(steps.size()), printed, edgeRows, aroundRows));
}

EMSCRIPTEN_KEEPALIVE const char *ddaCase() { return kept(caseJson()); }

EMSCRIPTEN_KEEPALIVE const char *ddaStep(int i) {
    return kept(inRange(i) ? stepJson(size_t(i)) : "{}");
}

EMSCRIPTEN_KEEPALIVE const char *ddaPseudocode() {
    std::string json = "{";
    jsonMember(json, "title", jsonText(steps.empty() ? "" : "The loop: the DDA"));
    std::string lines = "[";
    for (const PseudocodeLine &line : ddaPseudocode(setup)) {
        std::string one = "{";
        jsonMember(one, "depth", std::to_string(line.depth));
        jsonMember(one, "text", jsonText(line.text));
        jsonItem(lines, one + '}');
    }
    jsonMember(json, "lines", lines + ']');
    return kept(json + '}');
}

EMSCRIPTEN_KEEPALIVE const char *ddaPseudocodeStep(int i) {
    if (!inRange(i)) {
        return kept("{}");
    }
    const PseudocodeStep s = ddaPseudocodeStep(setup, points[size_t(i)]);
    std::string json = "{";
    jsonMember(json, "line", std::to_string(s.line));
    std::string watched = "[";
    for (const WatchedValue &v : s.watched) {
        std::string one = "{";
        jsonMember(one, "name", jsonText(v.name));
        jsonMember(one, "value", jsonText(v.value));
        jsonItem(watched, one + '}');
    }
    jsonMember(json, "watched", watched + ']');
    return kept(json + '}');
}

EMSCRIPTEN_KEEPALIVE const char *ddaCompare(int x1, int y1, int x2, int y2, int a, int r) {
    if (a < 0 || a > DDA_SINGLE || r < 0 || r > DDA_TRUNCATE) {
        return kept("{}");
    }
    const Comparison c = compareWithBresenham({x1, y1}, {x2, y2}, DdaArithmetic(a), DdaRounding(r));
    std::string json = "{";
    jsonMember(json, "count", jsonText(c.countSentence));
    jsonMember(json, "compared", std::to_string(c.compared));
    std::string pixels = "[";
    for (const PixelDifference &d : c.differences) {
        std::string one = "{";
        jsonMember(one, "k", std::to_string(d.k));
        jsonMember(one, "dda", pointJson(d.dda));
        jsonMember(one, "bresenham", pointJson(d.bresenham));
        jsonMember(one, "cause", jsonText(CAUSES[d.cause]));
        jsonMember(one, "sentence", jsonText(d.sentence));
        jsonItem(pixels, one + '}');
    }
    jsonMember(json, "pixels", pixels + ']');
    return kept(json + '}');
}

EMSCRIPTEN_KEEPALIVE const char *ddaReversal(int x1, int y1, int x2, int y2) {
    const std::vector<ReversalChange> changes = reversalChanges({x1, y1}, {x2, y2});
    std::string json = "{";
    jsonMember(json, "sentence", jsonText(reversalSentence({x1, y1}, {x2, y2}, changes)));
    std::string pixels = "[";
    for (const ReversalChange &c : changes) {
        std::string one = "{";
        jsonMember(one, "forward", c.hasForward ? pointJson(c.forward) : "null");
        jsonMember(one, "reversed", c.hasReversed ? pointJson(c.reversed) : "null");
        jsonItem(pixels, one + '}');
    }
    jsonMember(json, "pixels", pixels + ']');
    return kept(json + '}');
}

} // extern "C"
