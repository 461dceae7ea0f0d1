// torvenne-steps printing the longest segment there is, 65,536 points from (-32768, -32768) to
// (32767, 32767), as an aligned table and as CSV, against the floor of any command writing
// the same bytes: `cat` of the command's own output, saved to a file first. Each is a real
// process writing into a pipe this program reads to the end, timed from fork to its exit.
// Ours and the floor alternate, which one goes first alternating too, and each row gives the
// median of each and the median of the pairs' ratios. The same runs give the command's peak
// memory, against that of a 100-point segment.
//
// Flags besides Google Benchmark's: --smoke (one pair each: keeps it working, times
// nothing), --pairs=N (default 40).

#include "child_process.h"
#include "result_table.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

static int pairs = 40;
static bool failed = false; // a run went wrong: the exit status says so

// Runs the command with its output into a pipe read to the end here.
static ChildRun runToEnd(const std::vector<std::string> &argv) {
    return runChild(argv, {OUTPUT_COUNT});
}

static std::vector<std::string> stepsCommand(bool csv, int points) {
    std::vector<std::string> args = {STEPS_BINARY, "line"};
    if (points == 65536) {
        args.insert(args.end(), {"-32768", "-32768", "32767", "32767"});
    } else {
        args.insert(args.end(), {"0", "0", std::to_string(points - 1), "33"});
    }
    if (csv) {
        args.push_back("--csv");
    }
    return args;
}

// A run that failed or printed other than a header and a line per point ends the benchmark.
static bool expect(benchmark::State &state, const ChildRun &ran, long lines) {
    if (ran.exitCode == 0 && ran.lines == lines) {
        return true;
    }
    state.SkipWithError("a run failed or printed the wrong number of lines");
    failed = true;
    return false;
}

// The command's own output in a temporary file, for `cat` to write again, or "" on failure.
// A shell redirects it there, so this program never holds the text (the memory rows read this
// program's own size).
static std::string savedOutput(const std::vector<std::string> &command) {
    char path[] = "/tmp/bench_steps_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return "";
    }
    close(fd);
    std::vector<std::string> redirected = {"/bin/sh", "-c", "exec \"$@\" > " + std::string(path),
                                           "sh"};
    redirected.insert(redirected.end(), command.begin(), command.end());
    if (runChild(redirected, {OUTPUT_COUNT}).exitCode != 0) {
        unlink(path);
        return "";
    }
    return path;
}

// The command against cat of the same bytes, in alternation, into the same kind of pipe.
static void benchPrint(benchmark::State &state, bool csv) {
    const std::vector<std::string> command = stepsCommand(csv, 65536);
    const std::string saved = savedOutput(command);
    if (saved.empty()) {
        state.SkipWithError("the command's output could not be saved for cat");
        failed = true;
        return;
    }
    const std::vector<std::string> cat = {"cat", saved};
    std::vector<double> ours, floor, ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        ChildRun a, b;
        if (oursFirst) {
            a = runToEnd(command);
            b = runToEnd(cat);
        } else {
            b = runToEnd(cat);
            a = runToEnd(command);
        }
        oursFirst = !oursFirst;
        if (!expect(state, a, 65537) || !expect(state, b, 65537)) {
            break;
        }
        ours.push_back(a.ms);
        floor.push_back(b.ms);
        ratios.push_back(a.ms / b.ms);
        state.SetIterationTime(a.ms / 1000);
    }
    unlink(saved.c_str());
    if (ours.empty()) {
        return;
    }
    const double ratio = median(ratios);
    state.counters["ours_ms"] = median(ours);
    state.counters["floor_ms"] = median(floor);
    state.counters["ratio"] = ratio;
    // Ours formats every row into one buffer (the aligned table twice, the first time to
    // measure its columns) and writes it in 64 KiB blocks; cat only copies. The goal leaves
    // room for a shared machine's noise and still catches a row written unbuffered or a
    // formatter that builds strings per cell again.
    addRatioResult(std::string("steps ") + (csv ? "--csv" : "aligned") +
                       ", 65536 pts into a pipe, vs cat of the same bytes, median of " +
                       std::to_string(ours.size()) + " pairs",
                   formatValue(median(ours), 1, "ms"), formatValue(median(floor), 1, "ms"), ratio,
                   3.0);
}

// Peak memory of the longest segment against a 100-point one, in alternation.
[[maybe_unused]] static void benchMemory(benchmark::State &state, bool csv) {
    const std::vector<std::string> large = stepsCommand(csv, 65536), small = stepsCommand(csv, 100);
    std::vector<double> ours, floor;
    for (auto _ : state) {
        const ChildRun a = runToEnd(large), b = runToEnd(small);
        if (!expect(state, a, 65537) || !expect(state, b, 101)) {
            return;
        }
        // Else the peak read would be this program's, copied, the same for both.
        if (ownAnonymousKb() >= b.maxRssKb / 2) {
            state.SkipWithError("this program's own memory would hide the command's peak");
            failed = true;
            return;
        }
        ours.push_back(double(a.maxRssKb));
        floor.push_back(double(b.maxRssKb));
        state.SetIterationTime((a.ms + b.ms) / 1000);
    }
    const double a = median(ours) / 1024, b = median(floor) / 1024;
    state.counters["ours_MiB"] = a;
    state.counters["floor_MiB"] = b;
    // Streaming: the longest trace needs about the memory of a short one (measured: 0.2 MiB
    // more, a fully used output buffer and the heap's high-water mark); holding the rows
    // would need 2.4 MiB of CSV text alone.
    addRatioResult(std::string("steps ") + (csv ? "--csv" : "aligned") +
                       ", peak memory, 65536 pts vs 100 pts, median of " +
                       std::to_string(ours.size()) + " pairs",
                   formatValue(a, 2, "MiB"), formatValue(b, 2, "MiB"), a / b, 1.25);
}

int main(int argc, char **argv) {
    // Take this program's own flags out before Google Benchmark reads the rest.
    takePairFlags(argc, argv, pairs);
    pairs = std::max(1, pairs);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    for (const bool csv : {false, true}) {
        benchmark::RegisterBenchmark(csv ? "print/csv" : "print/aligned", benchPrint, csv)
            ->Iterations(pairs)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // Under AddressSanitizer (a smoke run only) this program's own memory, shadow included,
    // is larger than the command's peak, so no peak of the command's could be read.
#if !defined(__SANITIZE_ADDRESS__)
    for (const bool csv : {false, true}) {
        benchmark::RegisterBenchmark(csv ? "memory/csv" : "memory/aligned", benchMemory, csv)
            ->Iterations(pairs)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printResults();
    return failed ? 1 : 0;
}
