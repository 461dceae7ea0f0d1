// The C++ side of steps.html: runs a trace of the rasterisers' own loops (raster/trace.h)
// and keeps it, so the page reads every number it shows from here and never works one out.
//
// The page calls stepsTraceLine, stepsTraceCircle or stepsTraceEllipse, then reads the
// set-up (stepsSetup), the steps' numbers through typed-array views over the heap
// (stepsFields, stepsValues, stepsPoints; STEP_FIELDS ints per step, in the order of the
// Field enum below) and the text cells on demand: a row's cells (tab-separated), a step's
// sentence, the headings, the whole table as CSV. A text answer stays valid until the next
// call that answers in text. Any call may grow the heap, which leaves views made before it
// empty: steps.js makes them afresh when the heap's buffer has changed.

#include "raster/trace.h"
#include "steps/step_table.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

// web/steps.js reads walks, step kinds and placements by these numbers.
static_assert(WALK_NOTHING == 0 && WALK_COLUMN == 1 && WALK_ROW == 2 && WALK_X_MAJOR == 3 &&
                  WALK_Y_MAJOR == 4 && WALK_CIRCLE == 5 && WALK_ELLIPSE == 6,
              "steps.js numbers the walks so");
static_assert(STEP_START == 0 && STEP_STRAIGHT == 1 && STEP_DIAGONAL == 2 && STEP_RUN == 3,
              "steps.js numbers the step kinds so");
static_assert(PLAIN == 0 && DASHED == 1, "steps.js numbers the placements so");

// The ints kept for each step, in this order.
enum Field {
    FIELD_KIND,
    FIELD_REGION,
    FIELD_K,
    FIELD_AT_X,
    FIELD_AT_Y,
    FIELD_STRAIGHT_X,
    FIELD_STRAIGHT_Y,
    FIELD_DIAGONAL_X,
    FIELD_DIAGONAL_Y,
    FIELD_POINT_COUNT,
    FIELD_FIRST_POINT, // index of the step's first point in the points array
    STEP_FIELDS,
};

// The set-up as the page reads it: walk, placement, from.x, from.y, to.x, to.y, dMajor,
// dMinor, radius, rx, ry, step count, point count.
static const int SETUP_FIELDS = 13;

static TraceSetup setup;
static std::vector<TraceStep> steps;
static std::vector<int32_t> fields; // STEP_FIELDS per step
static std::vector<double> values;  // value4, next4 per step: exact, they stay below 2^53
static std::vector<int32_t> points; // x, y per point drawn, in drawing order
static int32_t setupFields[SETUP_FIELDS];
static std::string text;

static void onSetup(void *, const TraceSetup &s) { setup = s; }

static void onStep(void *, const TraceStep &step) {
    steps.push_back(step);
    const int32_t row[STEP_FIELDS] = {
        step.kind,
        step.region,
        int32_t(step.k),
        step.at.x,
        step.at.y,
        step.straight.x,
        step.straight.y,
        step.diagonal.x,
        step.diagonal.y,
        step.pointCount,
        int32_t(points.size() / 2),
    };
    fields.insert(fields.end(), row, row + STEP_FIELDS);
    values.push_back(double(step.value4));
    values.push_back(double(step.next4));
    // A dashed x is a whole number as GL gets it, well inside 32 bits.
    for (int i = 0; i < step.pointCount; ++i) {
        points.push_back(int32_t(step.points[i].x));
        points.push_back(step.points[i].y);
    }
}

static const TraceSink SINK = {onSetup, onStep, nullptr};

static void clear() {
    setup = TraceSetup();
    steps.clear();
    fields.clear();
    values.clear();
    points.clear();
}

// Fills the set-up the page reads and answers the number of steps.
static int finish() {
    const int32_t s[SETUP_FIELDS] = {
        setup.walk,
        setup.placement,
        setup.from.x,
        setup.from.y,
        setup.to.x,
        setup.to.y,
        setup.dMajor,
        setup.dMinor,
        setup.radius,
        setup.rx,
        setup.ry,
        int32_t(steps.size()),
        int32_t(points.size() / 2),
    };
    for (int i = 0; i < SETUP_FIELDS; ++i) {
        setupFields[i] = s[i];
    }
    return int(steps.size());
}

// Cells joined by tabs, which no cell holds, kept in `text`.
static const char *tabbed(const std::vector<std::string> &cells) {
    text.clear();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) {
            text += '\t';
        }
        text += cells[i];
    }
    return text.c_str();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int stepsTraceLine(int x1, int y1, int x2, int y2, int dashed) {
    clear();
    traceLine(x1, y1, x2, y2, dashed ? DASHED : PLAIN, SINK);
    return finish();
}

EMSCRIPTEN_KEEPALIVE int stepsTraceCircle(int xc, int yc, int xr, int yr) {
    clear();
    traceCircle(xc, yc, xr, yr, SINK);
    return finish();
}

EMSCRIPTEN_KEEPALIVE int stepsTraceEllipse(int xc, int yc, int xe, int ye) {
    clear();
    traceEllipse(xc, yc, xe, ye, SINK);
    return finish();
}

EMSCRIPTEN_KEEPALIVE const int32_t *stepsSetup() { return setupFields; }

EMSCRIPTEN_KEEPALIVE int stepsFieldCount() { return STEP_FIELDS; }

EMSCRIPTEN_KEEPALIVE const int32_t *stepsFields() { return fields.data(); }

EMSCRIPTEN_KEEPALIVE const double *stepsValues() { return values.data(); }

EMSCRIPTEN_KEEPALIVE const int32_t *stepsPoints() { return points.data(); }

// The column headings, tab-separated.
EMSCRIPTEN_KEEPALIVE const char *stepsHeadings() { return tabbed(tableHeadings(setup)); }

// Step i's cells, tab-separated (no cell holds a tab).
EMSCRIPTEN_KEEPALIVE const char *stepsRow(int i) {
    if (i < 0 || size_t(i) >= steps.size()) {
        return "";
    }
    return tabbed(tableRow(setup, steps[i]));
}

// Step i's sentence, in UTF-8.
EMSCRIPTEN_KEEPALIVE const char *stepsSentence(int i) {
    if (i < 0 || size_t(i) >= steps.size()) {
        return "";
    }
    const TraceStep *previous = i > 0 ? &steps[i - 1] : nullptr;
    const TraceStep *next = size_t(i) + 1 < steps.size() ? &steps[i + 1] : nullptr;
    text = explainStep(setup, steps[i], previous, next);
    return text.c_str();
}

// The whole table as CSV, the lines torvenne-steps --csv prints: the headings, then a line
// per step.
EMSCRIPTEN_KEEPALIVE const char *stepsCsv() {
    std::string csv = csvLine(tableHeadings(setup));
    csv += '\n';
    for (const TraceStep &step : steps) {
        csv += csvLine(tableRow(setup, step));
        csv += '\n';
    }
    text.swap(csv);
    return text.c_str();
}

} // extern "C"
