// What the step table's own files share: which path a set-up takes, the decision rules'
// relations, and a decided step's geometry without its text. Private to steps/.
#pragma once

#include "steps/step_geometry.h"
#include "steps/step_sentences.h"
#include "steps/step_table.h"

#include <cstdint>

inline bool isDecided(const TraceStep &step) {
    return step.kind == STEP_STRAIGHT || step.kind == STEP_DIAGONAL;
}

inline bool isDashedLine(const TraceSetup &setup) {
    return setup.placement == DASHED && setup.path != PATH_CIRCLE && setup.path != PATH_ELLIPSE;
}

inline bool isCurve(const TraceSetup &setup) {
    return setup.path == PATH_CIRCLE || setup.path == PATH_ELLIPSE;
}

inline bool isLine(const TraceSetup &setup) {
    return setup.path == PATH_X_MAJOR || setup.path == PATH_Y_MAJOR;
}

inline bool region2(const TraceSetup &setup, const TraceStep &step) {
    return setup.path == PATH_ELLIPSE && step.region == ELLIPSE_REGION_2;
}

// Whether a value is on the rule's low side: below 0, or at 0 where zeroIsLow.
bool isLow(const DecisionRule &rule, int64_t value4);

// " < 0", " ≥ 0", " ≤ 0" or " > 0": the relation of a value on the low side, or the high one.
const char *relation(const DecisionRule &rule, bool low);

// Where a dashed line's step is drawn, "; drawn 50·k further right, at x = X" (the first:
// where it is), to end its sentence; "" for any other step.
std::string dashedDrawnAt(const TraceSetup &setup, const TraceStep &step);

// A decided step's geometry, its numbers alone (no text), as the cells need it.
StepGeometry geometryOf(const TraceSetup &setup, const TraceStep &step);

// The circle's y, √(r² − x²) given r² − x², as a cell or in a sentence: whole where the root
// is, else to two places.
char *putCircleY(char *at, int64_t y2, const char *minus);
