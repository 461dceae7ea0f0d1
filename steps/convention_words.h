// What the page and the handout say of a declared convention (steps/step_rules.h): the
// choices a learner or teacher may declare, and the note beside the table when one other
// than the programs' own is declared. In UTF-8.
//
// Contract
//   conventionLabel(info): the words a choice shows: "The programs' own rule (p = 0
//   diagonal, 1 − r, p scaled by 2)" for RULE_OWN, else the identifier and the rule in a few
//   words ("tie-straight: the line's p = 0 goes straight (diagonal if p > 0)").
//   conventionNote(rule, setup): "" for RULE_OWN; else that the convention is declared and
//   what it is, and either that the table, the steps and practice follow it while the
//   programs keep their own rule, or, where it is not the shape's, that this case follows
//   the programs' own rule (a line that is a run, that it decides nothing).
//   conventionDeclared(rule): the note's first sentence alone, "" for RULE_OWN ("Convention
//   declared: tie-straight, the line's p = 0 goes straight (diagonal if p > 0).").
//   unknownConventionNote(id): the note for an identifier no convention has, the programs'
//   own rule used instead.
//   conventionOption(rule): the words torvenne-steps takes to print the rule's table,
//   " --convention halves", the classic circle's " --variant three-minus-2r", "" for RULE_OWN.
#pragma once

#include "steps/step_rules.h"

#include <string>

std::string conventionLabel(const RuleInfo &info);
std::string conventionDeclared(StepRule rule);
std::string conventionNote(StepRule rule, const TraceSetup &setup);
std::string unknownConventionNote(const std::string &id);
std::string conventionOption(StepRule rule);
