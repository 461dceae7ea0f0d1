// The rasteriser's own cost: drawLine against GL entry points that do nothing, and the floor
// no rasteriser can beat, a bare loop making the same glBegin/glVertex2i/glEnd/glFlush calls.
// Reported per point, with the ratio to the floor and how flat the cost is in the length.

#include "raster/line.h"
#include "result_table.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <map>
#include <string>

static const int SIZES[] = {10, 100, 1000, 10000};

// A slanted x-major segment of exactly `points` points (the general loop draws dMajor + 1).
static void drawSegment(int points, PointPlacement placement) {
    drawLine(0, 0, points - 1, (points - 1) / 3, placement);
}

static void benchDrawLine(benchmark::State &state, PointPlacement placement) {
    const int points = static_cast<int>(state.range(0));
    for (auto _ : state) {
        drawSegment(points, placement);
    }
    state.SetItemsProcessed(state.iterations() * points);
}

// The floor: one batch and one flush per point, with nothing decided between them.
static void benchFloor(benchmark::State &state) {
    const int points = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < points; ++i) {
            glBegin(GL_POINTS);
            glVertex2i(i, 0);
            glEnd();
            glFlush();
        }
    }
    state.SetItemsProcessed(state.iterations() * points);
}

// Google Benchmark's console report (without colours, whose escapes would run into the
// result lines), keeping each run's CPU time per iteration (in ns) by name; with
// repetitions the median is kept.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}

    std::map<std::string, double> nsPerIteration;

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool isMedian =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || isMedian) {
                nsPerIteration[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

static std::string nameFor(const char *what, int points) {
    return std::string(what) + "/" + std::to_string(points);
}

int main(int argc, char **argv) {
    for (int points : SIZES) {
        benchmark::RegisterBenchmark(nameFor("drawLine_plain", points).c_str(), benchDrawLine,
                                     PLAIN)
            ->Arg(points)
            ->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(nameFor("drawLine_dashed", points).c_str(), benchDrawLine,
                                     DASHED)
            ->Arg(points)
            ->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(nameFor("floor", points).c_str(), benchFloor)
            ->Arg(points)
            ->Unit(benchmark::kNanosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Registered names carry the argument once more ("floor/10/10"), as Google Benchmark
    // appends it to the given name.
    auto perPoint = [&](const char *what, int points) {
        const std::string name = nameFor(what, points) + "/" + std::to_string(points);
        auto found = reporter.nsPerIteration.find(name);
        return found == reporter.nsPerIteration.end() ? -1.0 : found->second / points;
    };
    for (const char *placement : {"plain", "dashed"}) {
        const std::string what = std::string("drawLine_") + placement;
        for (int points : SIZES) {
            const double ours = perPoint(what.c_str(), points);
            const double floor = perPoint("floor", points);
            if (ours < 0 || floor < 0) {
                continue;
            }
            addResult("1 raster " + std::string(placement) + " " + std::to_string(points) +
                          " pts, no-op GL",
                      formatValue(ours, 2, "ns/pt"), formatValue(floor, 2, "ns/pt"),
                      formatValue(ours / floor, 3), "<= 1.10");
        }
        const double at100 = perPoint(what.c_str(), 100);
        const double at10000 = perPoint(what.c_str(), 10000);
        if (at100 > 0 && at10000 > 0) {
            addResult("1 raster " + std::string(placement) + " flatness, 10000 vs 100 pts",
                      formatValue(at10000, 2, "ns/pt"), formatValue(at100, 2, "ns/pt"),
                      formatValue(at10000 / at100, 3), "<= 1.10");
        }
    }
    printResults();
    return 0;
}
