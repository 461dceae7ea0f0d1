// The DDA's loop over a sink (raster/sink.h), which drawDda (raster/dda_plot.cpp) and
// traceDda (raster/trace.cpp) each call once. Private to raster/.
#pragma once

#include "raster/dda.h"
#include "raster/sink.h"

// `watch`, when not null, is handed each point's values before the sink gets the point.
void ddaLine(LoopSink sink, const DdaSink *watch, int x1, int y1, int x2, int y2,
             DdaArithmetic arithmetic, DdaRounding rounding);
