// torvenne-steps: a rasteriser's trace printed as the step table (steps/step_table.h), in a
// terminal.
//
// Contract
//   parseStepsArguments reads the command's arguments (without the command's own name):
//     line X1 Y1 X2 Y2 [--dashed] [--why] [--csv] | circle XC YC XR YR [--why] [--csv]
//     | ellipse XC YC XE YE [--why] [--csv] | --help | --version
//   [--convention ID] (a convention of steps/step_rules.h for the shape) or, for a circle,
//   [--variant three-minus-2r] print that rule's table instead of the programs' own; an
//   aligned one says under it, after a blank line, which rule it follows.
//   Options go anywhere; "-5" is a number, not an option. Each value is an integer in the X11
//   coordinate range -32768..32767. --help (or -h) anywhere asks for the usage, whatever
//   else is there; --version, anywhere, for the version, unless help is asked for too. On
//   bad input it returns false and says in one line what was wrong.
//
//   printSteps traces the request with the rasteriser's own loops and writes its table to
//   `out` as the trace is made, keeping no row: aligned columns under a heading line (numeric
//   columns right-aligned, the rest left-aligned, two spaces apart), or with --csv a header
//   line and one line per step, comma-separated, a cell quoted only where RFC 4180 needs it;
//   --why adds the geometry's columns (steps/step_table.h).
//   It stops writing at the first write error and returns its errno, or 0.
#pragma once

#include "raster/trace.h"
#include "steps/step_rules.h"

#include <cstdio>
#include <string>

enum StepsCurve { STEPS_LINE, STEPS_CIRCLE, STEPS_ELLIPSE };

struct StepsRequest {
    StepsCurve curve;
    int values[4]; // the drawing function's arguments, in its order
    bool dashed;
    bool why;
    bool csv;
    bool help;
    bool version;
    StepRule rule; // --convention ID or --variant ID: the rule whose table is printed
};

extern const char *const STEPS_USAGE;
extern const char *const STEPS_VERSION; // the line --version prints

bool parseStepsArguments(int argc, const char *const *argv, StepsRequest &request,
                         std::string &error);

int printSteps(const StepsRequest &request, std::FILE *out);

// Traces the request's curve with the programs' own loop into `sink`, whatever its rule.
void traceOwnLoop(const StepsRequest &request, const TraceSink &sink);

// One value of the command's arguments, read as parseStepsArguments reads each.
enum ValueFault { VALUE_OK, NOT_AN_INTEGER, OUT_OF_RANGE };
ValueFault parseCoordinate(const char *text, int &value);

// Whether an argument is an option: a dash and then anything but a digit ("-5" is a value).
bool isOption(const char *arg);

// An argument in single quotes, as a message shows what was typed.
std::string quotedArgument(const char *text);
