// The rasterisers' own cost: drawLine, drawCircle and drawEllipse against GL entry points
// that do nothing, and the floor no rasteriser can beat, a bare loop making the same
// glBegin/glVertex2i/glEnd/glFlush calls. Reported per point, with the ratio to the floor and
// how flat the cost per point is in the size.
//
// The machine is shared, so each benchmark times ours and its floor in alternation, in
// rounds of a few tens of microseconds each, and reports the medians and the median of the
// rounds' ratios: a change in the load lasting longer than a round falls on both alike.
//
// A loop of a few instructions a point also runs faster or slower by where its code lands,
// with the very same instructions. So the same objects are linked at several code
// placements (bench/CMakeLists.txt); this program runs the other builds first, and each row
// is the median over all of them.
//
// Flags besides Google Benchmark's: --rounds=N (default 2000; ctest's smoke run uses a few),
// --one-placement (measure this build alone and print each row's figures for the program
// that runs it; the other builds are run so).

#include "child_process.h"
#include "gl_noop.h"
#include "raster/curve.h"
#include "raster/line.h"
#include "result_table.h"

#include <GL/gl.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

// The other builds of this program, as "PATH:PATH:..." (bench/placements.cpp).
extern const char *const OTHER_PLACEMENT_BINARIES;

// Points of a segment, radii of a curve.
static const int SIZES[] = {10, 100, 1000, 10000};

static int rounds = 2000;
static bool onePlacement = false;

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

struct Measured {
    double ours, floor, ratio; // ns per point, and their ratio
};

// Times `ours` and `floor` (drawing `oursPoints` and `floorPoints` points a call) in
// alternating rounds, which one goes first alternating too: the medians per point and the
// median of the rounds' ratios, also shown in Google Benchmark's report.
template <typename Ours, typename Floor>
static Measured timePairs(benchmark::State &state, int64_t oursPoints, Ours ours,
                          int64_t floorPoints, Floor floor) {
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
    const Measured measured = {median(oursNs), median(floorNs), median(ratios)};
    state.counters["ours_ns"] = measured.ours;
    state.counters["floor_ns"] = measured.floor;
    state.counters["ratio"] = measured.ratio;
    return measured;
}

// What the other placements measured, by row.
static std::map<std::string, std::vector<Measured>> placed;
// Each row's ratio at every placement, for the report.
static std::vector<std::string> spreads;

// The rows guard against gross regressions, not the last few per cent: the loops hand each
// point to a sink chosen at run time (raster/sink.h), which costs a loop of four no-op calls
// a point about a tenth or two of that floor, and no user can see it. A second call or a
// copy a point would pass 1.25; the bands catch a cost per point that grows with the size.
const double FLOOR_CEILING = 1.25;
const double FLAT_LOW = 0.90, FLAT_HIGH = 1.10;

// Hands on a benchmark's figures: printed for the program that runs this build, or, in that
// program, added as its row, each figure the median over every placement. A row's goal is
// FLOOR_CEILING, or with `band` to stay within FLAT_LOW to FLAT_HIGH.
static void addRow(const std::string &row, const Measured &here, bool band) {
    if (onePlacement) {
        std::printf("PLACED\t%s\t%.17g\t%.17g\t%.17g\n", row.c_str(), here.ours, here.floor,
                    here.ratio);
        return;
    }
    std::vector<Measured> all = placed[row];
    all.push_back(here);
    std::vector<double> ours, floor, ratios;
    std::string spread = row + ":";
    for (const Measured &m : all) {
        ours.push_back(m.ours);
        floor.push_back(m.floor);
        ratios.push_back(m.ratio);
        spread += ' ';
        spread += formatValue(m.ratio, 3);
    }
    spreads.push_back(spread);
    const std::string oursText = formatValue(median(ours), 2, "ns/pt");
    const std::string floorText = formatValue(median(floor), 2, "ns/pt");
    if (band) {
        addBandResult(row, oursText, floorText, median(ratios), FLAT_LOW, FLAT_HIGH);
    } else {
        addRatioResult(row, oursText, floorText, median(ratios), FLOOR_CEILING);
    }
}

// Runs one other build with --one-placement and these flags: its report goes to this
// program's output, its figures to `placed`. Whether it ran to the end.
static bool runPlacement(const std::string &binary, const std::vector<std::string> &flags) {
    std::vector<std::string> args = {binary, "--one-placement"};
    args.insert(args.end(), flags.begin(), flags.end());
    const ChildRun run = runChild(args);
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string tag, row;
        Measured m;
        if (std::getline(fields, tag, '\t') && tag == "PLACED" && std::getline(fields, row, '\t') &&
            fields >> m.ours >> m.floor >> m.ratio) {
            placed[row].push_back(m);
        } else {
            std::printf("%s\n", line.c_str());
        }
    }
    std::fputs(run.err.c_str(), stderr);
    return run.started && run.exitCode == 0;
}

// "line plain" or "line dashed".
static std::string lineLabel(PointPlacement placement) {
    return placement == PLAIN ? "line plain" : "line dashed";
}

static std::string pointsLabel(int points) { return std::to_string(points) + " pts"; }

static std::string radiusLabel(int r) { return "r = " + std::to_string(r); }

static void benchLine(benchmark::State &state, PointPlacement placement) {
    const int points = static_cast<int>(state.range(0));
    const Measured measured = timePairs(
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
    addRow("1 " + lineLabel(placement) + ", " + pointsLabel(points) + ", no-op GL", measured,
           false);
}

static void benchCurve(benchmark::State &state, bool circle) {
    const int r = static_cast<int>(state.range(0));
    const std::vector<Point> caught = curvePoints(circle, r);
    const Measured measured = timePairs(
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
    addRow(std::string("1 ") + (circle ? "circle" : "ellipse") + ", " + radiusLabel(r) +
               ", no-op GL",
           measured, false);
}

// Cost per point at one size against another, timed in alternation like a floor: drift in
// the machine's load between two separate benchmarks would otherwise pass for a slope.
static void benchLineFlatness(benchmark::State &state, PointPlacement placement) {
    const int large = static_cast<int>(state.range(0)), small = static_cast<int>(state.range(1));
    const Measured measured = timePairs(
        state, large, [&] { drawSegment(large, placement); }, small,
        [&] { drawSegment(small, placement); });
    addRow("1 " + lineLabel(placement) + ", cost per point, " + pointsLabel(large) + " vs " +
               pointsLabel(small),
           measured, true);
}

static void benchCurveFlatness(benchmark::State &state, bool circle) {
    const int large = static_cast<int>(state.range(0)), small = static_cast<int>(state.range(1));
    const Measured measured = timePairs(
        state, int64_t(curvePoints(circle, large).size()), [&] { drawCurve(circle, large); },
        int64_t(curvePoints(circle, small).size()), [&] { drawCurve(circle, small); });
    addRow(std::string("1 ") + (circle ? "circle" : "ellipse") + ", cost per point, " +
               radiusLabel(large) + " vs " + radiusLabel(small),
           measured, true);
}

int main(int argc, char **argv) {
    std::vector<std::string> passedOn; // for the other placements
    takeOwnFlags(argc, argv, [&](const char *argument) {
        if (const char *value = flagValue(argument, "--rounds=")) {
            rounds = std::max(1, std::atoi(value));
            passedOn.push_back(argument);
        } else if (std::strcmp(argument, "--one-placement") == 0) {
            onePlacement = true;
        } else {
            return false;
        }
        return true;
    });
    for (int i = 1; i < argc; ++i) {
        passedOn.push_back(argv[i]);
    }

    // Each kind in turn, the sizes first, then the same cost per point at a large size
    // against a small one: the line against 100 points, the curves against radius 10.
    auto registered = [&](benchmark::internal::Benchmark *b) {
        b->Iterations(rounds)->UseManualTime()->Unit(benchmark::kNanosecond);
    };
    for (const PointPlacement placement : {PLAIN, DASHED}) {
        const std::string name = placement == PLAIN ? "line_plain" : "line_dashed";
        for (int size : SIZES) {
            registered(benchmark::RegisterBenchmark(name.c_str(), benchLine, placement)->Arg(size));
        }
        registered(
            benchmark::RegisterBenchmark((name + "_flat").c_str(), benchLineFlatness, placement)
                ->Args({10000, 100}));
    }
    for (const bool circle : {true, false}) {
        const std::string name = circle ? "circle" : "ellipse";
        for (int size : SIZES) {
            registered(benchmark::RegisterBenchmark(name.c_str(), benchCurve, circle)->Arg(size));
        }
        registered(
            benchmark::RegisterBenchmark((name + "_flat").c_str(), benchCurveFlatness, circle)
                ->Args({10000, 10}));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }

    bool othersRan = true;
    if (!onePlacement) {
        std::istringstream others(OTHER_PLACEMENT_BINARIES);
        std::string binary;
        while (std::getline(others, binary, ':')) {
            std::printf("== placement: %s\n", binary.c_str());
            std::fflush(stdout);
            if (!binary.empty() && !runPlacement(binary, passedOn)) {
                std::fprintf(stderr, "bench_raster: %s failed\n", binary.c_str());
                othersRan = false;
            }
        }
    }
    if (!onePlacement) {
        std::printf("== placement: this build, with no padding\n");
        std::fflush(stdout);
    }
    // Google Benchmark's console report without colours, whose escapes would run into the
    // result lines.
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!onePlacement) {
        std::printf("Ratio at each placement, this build's last:\n");
        for (const std::string &spread : spreads) {
            std::printf("  %s\n", spread.c_str());
        }
        printResults();
    }
    return othersRan ? 0 : 1;
}
