// The C++ side of steps.html: runs a trace of the rasterisers' own loops (raster/trace.h)
// and keeps it, so the page reads every number it shows from here and never works one out.
//
// The page calls stepsTraceLine, stepsTraceCircle or stepsTraceEllipse, then reads the
// set-up (stepsSetup) and the steps' records (stepsSteps, stepsCount) straight from the heap,
// by the layout stepsLayout gives as JSON: each field's byte offset and type by name, the
// names of the walks, step kinds, placements and regions, the coordinate range and the dash
// spacing. A decided step's geometry (stepsGeometry) is a record read the same way, by the
// layout's "geometry" fields. Text comes on demand: a row's cells (tab-separated), a step's
// sentence and its geometry, the headings, the whole table as CSV, the case's numbers and
// rules for the page's explanation (stepsCaseNumbers, JSON). A text answer stays valid until the
// next call that answers in text. Any call may grow the heap, which leaves views made before it
// empty: the page makes them afresh when the heap's buffer has changed.

#include "raster/trace.h"
#include "steps/step_table.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

static TraceSetup setup;
static std::vector<TraceStep> steps;
static std::string text;

// A decided step's geometry as the grid draws it, in doubles, its positions counted as the
// step's own are (a curve's from its centre). decided is 0 for a step that decides nothing,
// and the rest is then 0.
struct GeometryRecord {
    int32_t decided;
    double midX, midY;     // the midpoint between the two candidates
    double crossX, crossY; // where the ideal line or curve crosses the line through them
    double offset;         // from the midpoint to the crossing, towards the diagonal candidate
    double f;              // a curve's f at the midpoint
    double slopeX, slopeY; // the ellipse's: 2·ry²·x and 2·rx²·y at the step's point
};
static GeometryRecord geometry;

static void onSetup(void *, const TraceSetup &s) { setup = s; }

static void onStep(void *, const TraceStep &step) { steps.push_back(step); }

static const TraceSink SINK = {onSetup, onStep, nullptr};

static void clear() {
    setup = TraceSetup();
    steps.clear();
}

// How the page reads a field of type T from the heap.
template <typename T> static const char *typeName() {
    static_assert(sizeof(T) == 4 || std::is_same_v<T, int64_t> || std::is_same_v<T, double>,
                  "the page reads 32-bit integers, 64-bit integers and doubles");
    if constexpr (std::is_same_v<T, double>) {
        return "f64";
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return "i64";
    } else {
        return "i32";
    }
}

// Appends `"name": value` to a JSON object being written, with a comma after the first.
static void member(std::string &json, const char *name, const std::string &value) {
    if (json.back() != '{') {
        json += ", ";
    }
    json += '"';
    json += name;
    json += "\": ";
    json += value;
}

static std::string field(size_t offset, const char *type) {
    return "{\"offset\": " + std::to_string(offset) + ", \"type\": \"" + type + "\"}";
}

#define FIELD(json, Record, name)                                                                  \
    member(json, #name, field(offsetof(Record, name), typeName<decltype(Record::name)>()))

// A Point member as two fields, name.x and name.y.
#define POINT_FIELD(json, Record, name)                                                            \
    member(json, #name ".x", field(offsetof(Record, name) + offsetof(Point, x), "i32"));           \
    member(json, #name ".y", field(offsetof(Record, name) + offsetof(Point, y), "i32"))

static std::string number(double value) {
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// The layout of the records and the names of the numbers in them, as JSON.
static std::string layoutJson() {
    std::string setupFields = "{";
    FIELD(setupFields, TraceSetup, walk);
    FIELD(setupFields, TraceSetup, placement);
    POINT_FIELD(setupFields, TraceSetup, from);
    POINT_FIELD(setupFields, TraceSetup, to);
    FIELD(setupFields, TraceSetup, dMajor);
    FIELD(setupFields, TraceSetup, dMinor);
    FIELD(setupFields, TraceSetup, radius);
    FIELD(setupFields, TraceSetup, rx);
    FIELD(setupFields, TraceSetup, ry);
    setupFields += '}';

    std::string stepFields = "{";
    FIELD(stepFields, TraceStep, kind);
    FIELD(stepFields, TraceStep, region);
    FIELD(stepFields, TraceStep, k);
    FIELD(stepFields, TraceStep, value4);
    FIELD(stepFields, TraceStep, next4);
    POINT_FIELD(stepFields, TraceStep, at);
    POINT_FIELD(stepFields, TraceStep, straight);
    POINT_FIELD(stepFields, TraceStep, diagonal);
    FIELD(stepFields, TraceStep, pointCount);
    member(stepFields, "points", field(offsetof(TraceStep, points), "TracePoint"));
    stepFields += '}';

    std::string geometryFields = "{";
    FIELD(geometryFields, GeometryRecord, decided);
    FIELD(geometryFields, GeometryRecord, midX);
    FIELD(geometryFields, GeometryRecord, midY);
    FIELD(geometryFields, GeometryRecord, crossX);
    FIELD(geometryFields, GeometryRecord, crossY);
    FIELD(geometryFields, GeometryRecord, offset);
    FIELD(geometryFields, GeometryRecord, f);
    FIELD(geometryFields, GeometryRecord, slopeX);
    FIELD(geometryFields, GeometryRecord, slopeY);
    geometryFields += '}';

    std::string pointFields = "{";
    FIELD(pointFields, TracePoint, x);
    FIELD(pointFields, TracePoint, y);
    pointFields += '}';

    const auto names = [](std::initializer_list<std::pair<const char *, int>> list) {
        std::string json = "{";
        for (const auto &[name, value] : list) {
            member(json, name, std::to_string(value));
        }
        return json + '}';
    };
    std::string json = "{";
    member(json, "setup", setupFields);
    member(json, "step", stepFields);
    member(json, "stepSize", std::to_string(sizeof(TraceStep)));
    member(json, "point", pointFields);
    member(json, "pointSize", std::to_string(sizeof(TracePoint)));
    member(json, "geometry", geometryFields);
    member(json, "walks",
           names({{"nothing", WALK_NOTHING},
                  {"column", WALK_COLUMN},
                  {"row", WALK_ROW},
                  {"xMajor", WALK_X_MAJOR},
                  {"yMajor", WALK_Y_MAJOR},
                  {"circle", WALK_CIRCLE},
                  {"ellipse", WALK_ELLIPSE}}));
    member(json, "kinds",
           names({{"start", STEP_START},
                  {"straight", STEP_STRAIGHT},
                  {"diagonal", STEP_DIAGONAL},
                  {"run", STEP_RUN}}));
    member(json, "placements", names({{"plain", PLAIN}, {"dashed", DASHED}}));
    member(json, "regions",
           names({{"region1", ELLIPSE_REGION_1},
                  {"region2", ELLIPSE_REGION_2},
                  {"closingRun", ELLIPSE_CLOSING_RUN}}));
    // The X11 coordinate range, which the traces are exact over and torvenne-steps takes.
    member(json, "range", names({{"lowest", COORDINATE_MIN}, {"highest", COORDINATE_MAX}}));
    member(json, "dashSpacing", number(DASH_SPACING));
    return json + '}';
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

// A string as a JSON string: the texts here hold no quote, backslash or control character
// but may hold UTF-8, which JSON takes as it is.
static std::string quoted(const std::string &value) { return '"' + value + '"'; }

// The geometry of step `step` as the record gives it.
static GeometryRecord geometryRecord(const TraceStep &step) {
    const StepGeometry g = stepGeometry(setup, step);
    GeometryRecord r = {};
    if (!g.decided) {
        return r;
    }
    r.decided = 1;
    r.midX = toDouble(g.midX);
    r.midY = toDouble(g.midY);
    // The candidates differ in one coordinate: the crossing is on the line along it.
    const bool alongY = step.straight.x == step.diagonal.x;
    const double toward =
        alongY ? step.diagonal.y - step.straight.y : step.diagonal.x - step.straight.x;
    double across = 0;
    if (setup.walk == WALK_X_MAJOR || setup.walk == WALK_Y_MAJOR) {
        across = toDouble(g.lineAt);
        r.offset = toDouble(g.offset);
    } else {
        across = setup.walk == WALK_CIRCLE ? g.circleY : g.ellipseAt;
        r.offset = (across - (alongY ? r.midY : r.midX)) * toward;
        r.f = toDouble(g.f);
        r.slopeX = double(g.slopeX);
        r.slopeY = double(g.slopeY);
    }
    r.crossX = alongY ? r.midX : across;
    r.crossY = alongY ? across : r.midY;
    return r;
}

// The case's numbers the explanation writes out, exactly, as decimal text: the radii, their
// squares and the products the updates add; and the decision rules in words.
static std::string caseNumbersJson() {
    const int64_t a2 = int64_t(setup.rx) * setup.rx, b2 = int64_t(setup.ry) * setup.ry;
    // rx²·ry² stays below 2^60 over the coordinate range.
    const auto exact = [](int64_t v) { return quoted(std::to_string(v)); };
    std::string json = "{";
    member(json, "r", exact(setup.radius));
    member(json, "rx", exact(setup.rx));
    member(json, "ry", exact(setup.ry));
    member(json, "rx2", exact(a2));
    member(json, "ry2", exact(b2));
    member(json, "twoRx2", exact(2 * a2));
    member(json, "twoRy2", exact(2 * b2));
    member(json, "rx2ry2", exact(a2 * b2));
    member(json, "rule", quoted(ruleText(decisionRule(setup, ELLIPSE_REGION_1))));
    member(json, "rule2", quoted(ruleText(decisionRule(setup, ELLIPSE_REGION_2))));
    return json + '}';
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char *stepsLayout() {
    text = layoutJson();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int stepsTraceLine(int x1, int y1, int x2, int y2, int dashed) {
    clear();
    traceLine(x1, y1, x2, y2, dashed ? DASHED : PLAIN, SINK);
    return int(steps.size());
}

EMSCRIPTEN_KEEPALIVE int stepsTraceCircle(int xc, int yc, int xr, int yr) {
    clear();
    traceCircle(xc, yc, xr, yr, SINK);
    return int(steps.size());
}

EMSCRIPTEN_KEEPALIVE int stepsTraceEllipse(int xc, int yc, int xe, int ye) {
    clear();
    traceEllipse(xc, yc, xe, ye, SINK);
    return int(steps.size());
}

EMSCRIPTEN_KEEPALIVE const TraceSetup *stepsSetup() { return &setup; }

EMSCRIPTEN_KEEPALIVE int stepsCount() { return int(steps.size()); }

EMSCRIPTEN_KEEPALIVE const TraceStep *stepsSteps() { return steps.data(); }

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

// Step i's geometry, in the record the layout's "geometry" fields read; valid until the next
// call of this.
EMSCRIPTEN_KEEPALIVE const GeometryRecord *stepsGeometry(int i) {
    geometry = i < 0 || size_t(i) >= steps.size() ? GeometryRecord() : geometryRecord(steps[i]);
    return &geometry;
}

// Step i's geometry in words, in UTF-8: empty for a step that decides nothing.
EMSCRIPTEN_KEEPALIVE const char *stepsGeometryText(int i) {
    if (i < 0 || size_t(i) >= steps.size()) {
        return "";
    }
    text = stepGeometry(setup, steps[i]).text;
    return text.c_str();
}

// The case's numbers and rules for the explanation, as JSON.
EMSCRIPTEN_KEEPALIVE const char *stepsCaseNumbers() {
    text = caseNumbersJson();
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
