// The rasterisers' own cost: drawLine, drawCircle and drawEllipse against GL entry points
// that do nothing, and the floor no rasteriser can beat, a bare loop making the same
// glBegin/glVertex2i/glEnd/glFlush calls. Reported per point, with the ratio to the floor and
// how flat the cost per point is in the size.
//
// The machine is shared, so each benchmark times ours and its floor in alternation, in
// rounds of a few tens of microseconds each, and reports the medians and the median of the
// rounds' ratios: a change in the load lasting longer than a round falls on both alike.
//
// Flags besides Google Benchmark's: --rounds=N (default 2000; ctest's smoke run uses a few).

#include "gl_noop.h"
#include "raster/curve.h"
#include "raster/line.h"
#include "result_table.h"

#include <GL/gl.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

// Points of a segment, radii of a curve.
static const int SIZES[] = {10, 100, 1000, 10000};

static int rounds = 2000;

// Calls per round for each side: enough points that the clock's own cost vanishes, few
// enough that a round is rarely cut by the scheduler.
const int64_t POINTS_PER_ROUND = 4000;

// A slanted x-major segment of exactly `points` points (the general loop draws dMajor + 1).
static void drawSegment(int points, PointPlacement placement) {
    drawLine(0, 0, points - 1, (points - 1) / 3, placement);
}

// The circle of radius r, and the ellipse of radii r and 2r/3, so both of its regions are
// walked at every size.
static void drawCurve(bool circle, int r) {
    if (circle) {
        drawCircle(0, 0, r, 0);
    } else {
        drawEllipse(0, 0, r, 2 * r / 3);
    }
}

// The points a curve sends to GL, caught once, before anything is timed.
static std::vector<Point> curvePoints(bool circle, int r) {
    std::vector<Point> points;
    capturedVertices = &points;
    drawCurve(circle, r);
    capturedVertices = nullptr;
    return points;
}

static double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Calls `draw` often enough to make about a round's worth of points; the time per point.
template <typename Draw> static double nsPerPoint(int64_t points, Draw draw) {
    const int64_t calls = std::max<int64_t>(1, POINTS_PER_ROUND / points);
    const Clock::time_point start = Clock::now();
    for (int64_t i = 0; i < calls; ++i) {
        draw();
    }
    return nsSince(start) / double(calls * points);
}

// Times `ours` and `floor` (drawing `oursPoints` and `floorPoints` points a call) in
// alternating rounds, which one goes first alternating too, and leaves the medians per point
// and the median of the rounds' ratios in the counters.
template <typename Ours, typename Floor>
static void timePairs(benchmark::State &state, int64_t oursPoints, Ours ours, int64_t floorPoints,
                      Floor floor) {
    std::vector<double> oursNs, floorNs, ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        double a, b;
        if (oursFirst) {
            a = nsPerPoint(oursPoints, ours);
            b = nsPerPoint(floorPoints, floor);
        } else {
            b = nsPerPoint(floorPoints, floor);
            a = nsPerPoint(oursPoints, ours);
        }
        oursFirst = !oursFirst;
        oursNs.push_back(a);
        floorNs.push_back(b);
        ratios.push_back(a / b);
        state.SetIterationTime(a * double(std::max(oursPoints, POINTS_PER_ROUND)) * 1e-9);
    }
    state.counters["ours_ns"] = median(oursNs);
    state.counters["floor_ns"] = median(floorNs);
    state.counters["ratio"] = median(ratios);
}

static void benchLine(benchmark::State &state, PointPlacement placement) {
    const int points = static_cast<int>(state.range(0));
    timePairs(
        state, points, [&] { drawSegment(points, placement); }, points,
        [&] {
            // The floor: one batch and one flush per point, nothing decided between them.
            for (int i = 0; i < points; ++i) {
                glBegin(GL_POINTS);
                glVertex2i(i, 0);
                glEnd();
                glFlush();
            }
        });
}

static void benchCurve(benchmark::State &state, bool circle) {
    const int r = static_cast<int>(state.range(0));
    const std::vector<Point> caught = curvePoints(circle, r);
    timePairs(
        state, int64_t(caught.size()), [&] { drawCurve(circle, r); }, int64_t(caught.size()),
        [&] {
            // The floor: the same calls for the same points, read from where they were caught.
            for (const Point &p : caught) {
                glBegin(GL_POINTS);
                glVertex2i(p.x, p.y);
                glEnd();
                glFlush();
            }
        });
}

// Cost per point at one size against another, timed in alternation like a floor: drift in
// the machine's load between two separate benchmarks would otherwise pass for a slope.
static void benchLineFlatness(benchmark::State &state, PointPlacement placement) {
    const int large = static_cast<int>(state.range(0)), small = static_cast<int>(state.range(1));
    timePairs(
        state, large, [&] { drawSegment(large, placement); }, small,
        [&] { drawSegment(small, placement); });
}

static void benchCurveFlatness(benchmark::State &state, bool circle) {
    const int large = static_cast<int>(state.range(0)), small = static_cast<int>(state.range(1));
    timePairs(
        state, int64_t(curvePoints(circle, large).size()), [&] { drawCurve(circle, large); },
        int64_t(curvePoints(circle, small).size()), [&] { drawCurve(circle, small); });
}

struct Measured {
    double ours, floor, ratio;
};

// Google Benchmark's console report (without colours, whose escapes would run into the
// result lines), keeping each run's counters by name; with repetitions the median is kept.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}

    std::map<std::string, Measured> measured;

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool isMedian =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || isMedian) {
                auto counter = [&](const char *name) {
                    const auto found = run.counters.find(name);
                    return found == run.counters.end() ? -1.0 : double(found->second);
                };
                measured[run.run_name.str()] = {counter("ours_ns"), counter("floor_ns"),
                                                counter("ratio")};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

int main(int argc, char **argv) {
    // Take this program's own flag out before Google Benchmark reads the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::max(1, std::atoi(argv[i] + 9));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;

    auto registered = [&](benchmark::internal::Benchmark *b) {
        b->Iterations(rounds)->UseManualTime()->Unit(benchmark::kNanosecond);
    };
    for (int size : SIZES) {
        registered(benchmark::RegisterBenchmark("line_plain", benchLine, PLAIN)->Arg(size));
        registered(benchmark::RegisterBenchmark("line_dashed", benchLine, DASHED)->Arg(size));
        registered(benchmark::RegisterBenchmark("circle", benchCurve, true)->Arg(size));
        registered(benchmark::RegisterBenchmark("ellipse", benchCurve, false)->Arg(size));
    }
    // The line against 100 points, the curves against radius 10.
    registered(benchmark::RegisterBenchmark("line_plain_flat", benchLineFlatness, PLAIN)
                   ->Args({10000, 100}));
    registered(benchmark::RegisterBenchmark("line_dashed_flat", benchLineFlatness, DASHED)
                   ->Args({10000, 100}));
    registered(
        benchmark::RegisterBenchmark("circle_flat", benchCurveFlatness, true)->Args({10000, 10}));
    registered(
        benchmark::RegisterBenchmark("ellipse_flat", benchCurveFlatness, false)->Args({10000, 10}));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Google Benchmark names a run by the given name, the arguments and the settings
    // ("circle/10/iterations:2000/manual_time").
    auto find = [&](const std::string &prefix) {
        for (const auto &entry : reporter.measured) {
            if (entry.first.compare(0, prefix.size(), prefix) == 0) {
                return entry.second;
            }
        }
        return Measured{-1, -1, -1};
    };
    auto addRows = [&](const std::string &label, const std::string &what, bool curve) {
        auto sized = [&](int size) {
            return curve ? "r = " + std::to_string(size) : std::to_string(size) + " pts";
        };
        for (int size : SIZES) {
            const Measured m = find(what + "/" + std::to_string(size) + "/");
            if (m.ratio > 0) {
                addRatioResult("1 " + label + ", " + sized(size) + ", no-op GL",
                               formatValue(m.ours, 2, "ns/pt"), formatValue(m.floor, 2, "ns/pt"),
                               m.ratio, 1.10);
            }
        }
        const int small = curve ? 10 : 100;
        const Measured flat = find(what + "_flat/");
        if (flat.ratio > 0) {
            addBandResult("1 " + label + ", cost per point, " + sized(10000) + " vs " +
                              sized(small),
                          formatValue(flat.ours, 2, "ns/pt"), formatValue(flat.floor, 2, "ns/pt"),
                          flat.ratio, 0.90, 1.10);
        }
    };
    addRows("line plain", "line_plain", false);
    addRows("line dashed", "line_dashed", false);
    addRows("circle", "circle", true);
    addRows("ellipse", "ellipse", true);
    printResults();
    return 0;
}
