// torvenne-steps dda on a 65,536-point segment whose values are fractions, from (-32768,
// -32768) to (32767, 32766) (steps 65535, y advancing by 65534/65535), against the Bresenham
// table of the same segment: `torvenne-steps line` with the same values, which prints a row a
// point too. Each is a real process writing into a pipe this program reads to the end, timed
// from fork to its exit; the two alternate, which goes first alternating too, and each row
// gives the median of each and the median of the pairs' ratios.
//
// Flags besides Google Benchmark's: --smoke (one pair each: keeps it working, times
// nothing), --pairs=N (default 40).

#include "child_process.h"
#include "result_table.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

static int pairs = 40;
static bool failed = false; // a run went wrong: the exit status says so

static std::vector<std::string> command(const char *word, bool csv) {
    std::vector<std::string> args = {STEPS_BINARY, word, "-32768", "-32768", "32767", "32766"};
    if (csv) {
        args.push_back("--csv");
    }
    return args;
}

// A header and a line per point, and status 0.
static bool printedWhole(benchmark::State &state, const ChildRun &ran) {
    if (ran.exitCode == 0 && ran.lines == 65537) {
        return true;
    }
    state.SkipWithError("a run failed or printed the wrong number of lines");
    failed = true;
    return false;
}

static void benchDda(benchmark::State &state, bool csv) {
    const std::vector<std::string> dda = command("dda", csv), line = command("line", csv);
    std::vector<double> ours, floor, ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        ChildRun a, b;
        if (oursFirst) {
            a = runChild(dda, {OUTPUT_COUNT});
            b = runChild(line, {OUTPUT_COUNT});
        } else {
            b = runChild(line, {OUTPUT_COUNT});
            a = runChild(dda, {OUTPUT_COUNT});
        }
        oursFirst = !oursFirst;
        if (!printedWhole(state, a) || !printedWhole(state, b)) {
            return;
        }
        ours.push_back(a.ms);
        floor.push_back(b.ms);
        ratios.push_back(a.ms / b.ms);
        state.SetIterationTime(a.ms / 1000);
    }
    const double ratio = median(ratios);
    state.counters["ours_ms"] = median(ours);
    state.counters["floor_ms"] = median(floor);
    state.counters["ratio"] = ratio;
    // A DDA row has nine cells to Bresenham's six, two of them floating values written
    // shortest and one a fraction reduced to lowest terms: for this segment the aligned
    // table is 6.7 MB to the line table's 3.1 MB (CSV 5.3 MB to 2.6 MB), so much of the
    // ratio is the bytes through the pipe alone.
    addRatioResult(std::string("steps dda ") + (csv ? "--csv" : "aligned") +
                       ", 65536 pts of fractions, vs the line table of the same segment, "
                       "median of " +
                       std::to_string(ours.size()) + " pairs",
                   formatValue(median(ours), 1, "ms"), formatValue(median(floor), 1, "ms"), ratio,
                   2.0);
}

int main(int argc, char **argv) {
    takePairFlags(argc, argv, pairs);
    pairs = std::max(1, pairs);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    for (const bool csv : {false, true}) {
        benchmark::RegisterBenchmark(csv ? "dda/csv" : "dda/aligned", benchDda, csv)
            ->Iterations(pairs)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printResults();
    return failed ? 1 : 0;
}
