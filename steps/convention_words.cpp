// What the page says of a declared convention (steps/convention_words.h).

#include "steps/convention_words.h"

#include "steps/step_parts.h"

// The programs' own rule in a few words, without the rule's list heading.
static const char *const OWN_RULE = "p = 0 diagonal, 1 \u2212 r, p scaled by 2";

std::string conventionLabel(const RuleInfo &info) {
    if (info.rule == RULE_OWN) {
        return std::string("The programs' own rule (") + OWN_RULE + ")";
    }
    return std::string(info.id) + ": " + info.brief;
}

// The shape a set-up draws, as the note names it.
static const char *shapeName(const TraceSetup &setup) {
    return setup.path == PATH_CIRCLE ? "circle" : setup.path == PATH_ELLIPSE ? "ellipse" : "line";
}

std::string conventionDeclared(StepRule rule) {
    if (rule == RULE_OWN) {
        return "";
    }
    const RuleInfo &info = ruleInfo(rule);
    return std::string("Convention declared: ") + info.id + ", " + info.brief + ".";
}

std::string conventionNote(StepRule rule, const TraceSetup &setup) {
    if (rule == RULE_OWN) {
        return "";
    }
    const std::string declared = conventionDeclared(rule);
    if (!ruleAppliesTo(rule, setup) && !isCurve(setup)) {
        return declared + " This line is a run that decides nothing: it is drawn the same "
                          "under either rule.";
    }
    if (!ruleAppliesTo(rule, setup)) {
        return declared + " It is not a " + shapeName(setup) + "'s rule, so this " +
               shapeName(setup) + " follows the programs' own (" + OWN_RULE + ").";
    }
    return declared + " The table, the steps and Your turn follow it; the programs draw by " +
           "their own rule (" + OWN_RULE + ").";
}

std::string unknownConventionNote(const std::string &id) {
    return "The address declares the convention \u201c" + id +
           "\u201d, which this page does not know: the programs' own rule is followed.";
}

// The classic circle is a variant of its own to the command, not a course's convention.
std::string conventionOption(StepRule rule) {
    return rule == RULE_OWN              ? ""
           : rule == RULE_THREE_MINUS_2R ? std::string(" --variant ") + ruleInfo(rule).id
                                         : std::string(" --convention ") + ruleInfo(rule).id;
}
