// The module's answers for "Your turn" on steps.html: the reply to an answer and the tally,
// worded in steps/practice_words.h, for the trace web/steps_module.cpp keeps.
//
// Contract
//   stepsPracticeReply(i, choice, typed): JSON, the reply to an answer to step i of the trace
//   last made: choice 1 straight, 2 diagonal, 0 none (Enter in the p field); typed the text
//   of the p field, UTF-8, as typed. {"answered": whether the answer counts (false for Enter
//   and for a p that cannot be read), "right": whether it was right, "reply": the words, the
//   step's sentence after them where it answered; a wrong answer that one of the named
//   mistakes (steps/step_check.h practiceMistake) gives is named before that sentence}. A
//   step that decides nothing, or i out of range: {"answered": false, "right": false,
//   "reply": ""}.
//   stepsPracticeTally(right, asked): the tally's words, "3 of 5 answers right".
//   stepsPracticeShownNote(shown): the line above a printed or copied table of which only
//   the first `shown` rows are shown, practice holding back the rest.
//
//   Conventions (steps/step_rules.h, steps/convention_words.h): stepsConventions() is JSON,
//   the choices a page offers, the programs' own rule first: [{"id": "own", "label": "The
//   programs' own rule (...)"}, {"id": "tie-straight", "label": "tie-straight: ..."}, ...].
//   stepsDeclareConvention(id) declares one for the traces made after it (web/
//   steps_module.cpp runs its loop where it applies to the case, and the command it names
//   takes --convention ID); it answers "" for a known identifier, else the note that it is
//   not known, and declares the programs' own. stepsConventionNote() is the note on the
//   trace last made under it, "" under the programs' own; stepsConventionDeclared() its
//   first sentence alone, for a page of many cases (a worksheet).
//   Each answers in text valid until the next call to any of them.

#include "module_json.h"
#include "raster/trace.h"
#include "steps/convention_words.h"
#include "steps/practice_words.h"
#include "steps/step_check.h"
#include "steps/step_sentences.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

// The trace web/steps_module.cpp made last.
const TraceSetup &shownSetup();
const std::vector<TraceStep> &shownSteps();

static std::string answer;
static StepRule convention = RULE_OWN;

StepRule declaredConvention() { return convention; }

extern "C" {

EMSCRIPTEN_KEEPALIVE const char *stepsPracticeReply(int i, int choice, const char *typed) {
    const std::vector<TraceStep> &steps = shownSteps();
    PracticeReply reply;
    if (i >= 0 && size_t(i) < steps.size() && choice >= PRACTICE_NO_WAY &&
        choice <= PRACTICE_DIAGONAL) {
        const TraceStep *previous = i > 0 ? &steps[i - 1] : nullptr;
        const TraceStep *next = size_t(i) + 1 < steps.size() ? &steps[i + 1] : nullptr;
        const StepRule traced = ruleAppliesTo(convention, shownSetup()) ? convention : RULE_OWN;
        const std::string sentence = explainStep(shownSetup(), steps[i], previous, next, traced);
        const std::string text = typed ? typed : "";
        reply = practiceReply(steps[i], sentence, PracticeChoice(choice), text, "");
        // A wrong answer that a named rule gives is named: a p typed counts where it is a
        // number of quarters, as every rule's p is.
        const TypedP p = readTypedP(text);
        if (reply.answered && !reply.right && (!p.given || p.quarter)) {
            const std::string mistake = practiceMistake(shownSetup(), convention, steps[i].k,
                                                        choice == PRACTICE_DIAGONAL, p.given, p.p4);
            reply = practiceReply(steps[i], sentence, PracticeChoice(choice), text, mistake);
        }
    }
    answer = std::string("{\"answered\": ") + (reply.answered ? "true" : "false") +
             ", \"right\": " + (reply.right ? "true" : "false") +
             ", \"reply\": " + jsonText(reply.text) + "}";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *stepsPracticeTally(int right, int asked) {
    answer = practiceTally(right, asked);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *stepsPracticeShownNote(int shown) {
    answer = practiceShownNote(shown, int64_t(shownSteps().size()));
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *stepsConventions() {
    int count = 0;
    const RuleInfo *rules = allRules(count);
    answer = "[";
    for (int i = 0; i < count; ++i) {
        if (rules[i].rule != RULE_OWN && !rules[i].convention) {
            continue;
        }
        answer += answer.size() > 1 ? ", " : "";
        answer += "{\"id\": " + jsonText(rules[i].id) +
                  ", \"label\": " + jsonText(conventionLabel(rules[i])) + "}";
    }
    answer += "]";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *stepsDeclareConvention(const char *id) {
    const RuleInfo *info = findRule(id ? id : "");
    const bool known = info && (info->convention || info->rule == RULE_OWN);
    convention = known ? info->rule : RULE_OWN;
    answer = known ? "" : unknownConventionNote(id ? id : "");
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *stepsConventionDeclared() {
    answer = conventionDeclared(convention);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *stepsConventionNote() {
    answer = conventionNote(convention, shownSetup());
    return answer.c_str();
}

} // extern "C"
