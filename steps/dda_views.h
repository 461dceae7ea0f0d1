// What the step page says about a DDA case as a whole, beside its table (steps/dda_table.h)
// and its sentences: the side panel with the case's numbers, the line above the table, the
// drawing call and the command that prints the same table. UTF-8, U+2212 for minus.
#pragma once

#include "raster/dda.h"

#include <string>
#include <vector>

struct DdaParagraph {
    std::string lead, text; // the lead in bold ("" for none), then the text
};

// The panel's heading ("How the DDA steps") and its paragraphs: the steps and increments
// with the case's numbers, the rounding and the arithmetic chosen; none for coincident end
// points.
std::string ddaPanelTitle();
std::vector<DdaParagraph> ddaPanel(const TraceSetup &setup, DdaArithmetic arithmetic,
                                   DdaRounding rounding);
std::string ddaTableNote();
// "drawDda(10, 120, 18, 117, DDA_EXACT, DDA_HALF_UP)" and "torvenne-steps dda 10 120 18 117"
// with --float and --round where they are not the defaults.
std::string ddaCall(const TraceSetup &setup, DdaArithmetic arithmetic, DdaRounding rounding);
std::string ddaCommand(const TraceSetup &setup, DdaArithmetic arithmetic, DdaRounding rounding);
