// The side panel under a declared convention (steps/step_rules.h): the paragraphs of the
// programs' own panel (steps/step_sentences.h sidePanel) that the convention changes, in its
// own words and with the case's numbers, in UTF-8.
//
// Contract
//   followConvention(panel, setup, facts, convention) leaves the panel as it is for RULE_OWN
//   and for a convention that is not for the case's shape (ruleAppliesTo). Otherwise, facts
//   being those of the convention's trace:
//     tie-straight (a line): the rule says p > 0 goes diagonal, and the tie paragraph that
//       p = 0 goes straight under it, where the programs take the diagonal;
//     halves (a line): p is measured in dMajor, its start dMinor − dMajor/2 and its
//       increments dMinor and dMinor − dMajor, half the programs' every one;
//     five-quarters-minus-r (a circle): "Why p starts at 5/4 − r", p being f itself;
//     three-minus-2r (a circle): the test, the start 3 − 2r and the increments 4x + 6 and
//       4(x − y) + 10 in d's words, and how d and the programs' p go together.
#pragma once

#include "steps/step_sentences.h"

void followConvention(SidePanel &panel, const TraceSetup &setup, const TraceFacts &facts,
                      StepRule convention);
