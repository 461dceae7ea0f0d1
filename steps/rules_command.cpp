// torvenne-steps' --convention and --variant: which rule's table is printed, and its trace
// (steps/step_rules.h). The rest of the command is steps/steps_command.cpp.

#include "steps/step_rules.h"
#include "steps/steps_command.h"

#include <cstring>
#include <string>

bool isRuleOption(const char *arg) {
    return std::strcmp(arg, "--convention") == 0 || std::strcmp(arg, "--variant") == 0;
}

// The identifiers an option takes, for its error: the conventions, or the one variant.
static std::string ruleChoices(bool variant) {
    if (variant) {
        return "three-minus-2r";
    }
    std::string ids = "own";
    int count = 0;
    const RuleInfo *rules = allRules(count);
    for (int i = 0; i < count; ++i) {
        if (rules[i].convention && rules[i].rule != RULE_THREE_MINUS_2R) {
            ids += std::string(", ") + rules[i].id;
        }
    }
    return ids;
}

bool ruleOption(const char *option, const char *id, StepsRequest &request, std::string &error) {
    const bool variant = std::strcmp(option, "--variant") == 0;
    const RuleInfo *info = findRule(id);
    // The classic circle is a variant of its own; the rest are a course's conventions.
    const bool fits =
        info && (variant ? info->rule == RULE_THREE_MINUS_2R
                         : info->rule == RULE_OWN ||
                               (info->convention && info->rule != RULE_THREE_MINUS_2R));
    if (!fits) {
        error = std::string("unknown ") + (variant ? "variant" : "convention") + " '" + id + "' (" +
                ruleChoices(variant) + ")";
        return false;
    }
    if (request.rule != RULE_OWN && request.rule != info->rule) {
        error = std::string(option) + " " + id + ": another rule is already given";
        return false;
    }
    request.rule = info->rule;
    return true;
}

static const char *const CURVE_WORDS[] = {"a line", "a circle", "an ellipse"};

static TraceSetup requestSetup(const StepsRequest &request) {
    const int *v = request.values;
    switch (request.curve) {
    case STEPS_LINE:
        return lineSetup(v[0], v[1], v[2], v[3], request.dashed ? DASHED : PLAIN);
    case STEPS_CIRCLE:
        return circleSetup(v[0], v[1], v[2], v[3]);
    case STEPS_ELLIPSE:
        break;
    }
    return ellipseSetup(v[0], v[1], v[2], v[3]);
}

bool ruleFitsCurve(const StepsRequest &request, std::string &error) {
    if (request.rule == RULE_OWN) {
        return true;
    }
    // The shape alone decides: a row or a column takes a line's rule and decides nothing.
    static const TraceSetup SHAPES[] = {
        {.path = PATH_X_MAJOR}, {.path = PATH_CIRCLE}, {.path = PATH_ELLIPSE}};
    if (ruleAppliesTo(request.rule, SHAPES[request.curve])) {
        return true;
    }
    const bool line = ruleAppliesTo(request.rule, SHAPES[STEPS_LINE]);
    error = std::string(ruleInfo(request.rule).id) + " applies to " +
            (line ? "a line" : "a circle") + " only, not to " + CURVE_WORDS[request.curve];
    return false;
}

void traceRuleRequest(const StepsRequest &request, const TraceSink &sink) {
    traceByRule(request.rule, requestSetup(request), sink);
}

// Under an aligned table, after a blank line: the rule it follows, beside the programs'.
std::string ruleNote(const StepsRequest &request) {
    return std::string("\nThis table follows ") + ruleInfo(request.rule).id + ": " +
           ruleInfo(request.rule).brief + "; not " + ruleInfo(RULE_OWN).brief + ".\n";
}
