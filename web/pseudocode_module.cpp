// The loop panel's part of steps.html's module: the textbook's pseudocode of the loop the
// trace follows and, for a step, the line that decides it and the variables at their values
// (steps/pseudocode.h). It reads the trace steps_module.cpp keeps, through that file's own
// exports, and words nothing itself.
//
// Contract
//   stepsPseudocode(): JSON for the trace last made, {"title": the panel's heading ("The
//   loop: Bresenham’s line"), "lines": [{"depth": indentation, 0 at the top, "text"}]};
//   title "" and no lines for a trace with no step.
//   stepsPseudocodeStep(i): JSON for step i, {"line": the index in "lines" of the line that
//   decides it (-1 for none), "watched": [{"name", "value"}]: x, y, p, the next p and the
//   increments at their values for this step, in the order to show them}; {} out of range.
//   Both follow the convention declared (web/practice_module.cpp), as the trace does: its
//   loop and its values where it is for the case, else the programs' own.
//   Text answers (UTF-8, NUL-ended) stay valid until the next call of this file.

#include "module_json.h"
#include "raster/trace.h"
#include "steps/pseudocode.h"
#include "steps/step_rules.h"

#include <emscripten/emscripten.h>

#include <string>

extern "C" {
const TraceSetup *stepsSetup();
int stepsCount();
const TraceStep *stepsSteps();
}
StepRule declaredConvention(); // web/practice_module.cpp

static std::string answer;

static std::string linesJson(const std::string &title, const std::vector<PseudocodeLine> &lines) {
    std::string json = "{\"title\": " + jsonText(title) + ", \"lines\": [";
    for (size_t i = 0; i < lines.size(); ++i) {
        json += i ? ", " : "";
        json += "{\"depth\": " + std::to_string(lines[i].depth) +
                ", \"text\": " + jsonText(lines[i].text) + "}";
    }
    return json + "]}";
}

static std::string stepJson(const PseudocodeStep &s) {
    std::string json = "{\"line\": " + std::to_string(s.line) + ", \"watched\": [";
    for (size_t i = 0; i < s.watched.size(); ++i) {
        json += i ? ", " : "";
        json += "{\"name\": " + jsonText(s.watched[i].name) +
                ", \"value\": " + jsonText(s.watched[i].value) + "}";
    }
    return json + "]}";
}

extern "C" {

// The loop of the trace last made, as JSON.
EMSCRIPTEN_KEEPALIVE const char *stepsPseudocode() {
    const TraceSetup &setup = *stepsSetup();
    answer = stepsCount() ? linesJson(pseudocodeTitle(setup),
                                      pseudocode(setup, ruleInfo(declaredConvention()).id))
                          : linesJson("", {});
    return answer.c_str();
}

// Where step i is in the loop, as JSON; {} out of range.
EMSCRIPTEN_KEEPALIVE const char *stepsPseudocodeStep(int i) {
    if (i < 0 || i >= stepsCount()) {
        answer = "{}";
    } else {
        answer = stepJson(
            pseudocodeStep(*stepsSetup(), stepsSteps()[i], ruleInfo(declaredConvention()).id));
    }
    return answer.c_str();
}

} // extern "C"
