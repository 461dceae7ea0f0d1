// torvenne-steps printing the longest segment there is, 65,536 points from (-32768, -32768) to
// (32767, 32767), as an aligned table and as CSV, against the floor of any command writing
// the same bytes: `cat` of the command's own output, saved to a file first. Each is a real
// process writing into a pipe this program reads to the end, timed from fork to its exit.
// Ours and the floor alternate, which one goes first alternating too, and each row gives the
// median of each and the median of the pairs' ratios. The same runs give the command's peak
// memory, against that of a 100-point segment. Last, torvenne-steps check of 300 textbook-size
// tables against printing the same table 300 times (benchCheck).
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

// torvenne-steps check of 300 textbook-size tables (the line from (20, 10) to (30, 18), two
// files in three with one slip), against printing the same table 300 times: as 300 runs of
// check, one file each, and as one run over all 300 files, each against the 300 printing
// runs of the same pair. Ours and the floor alternate, which one goes first alternating too.
static const char *const CHECK_CASE[] = {"line", "20", "10", "30", "18"};
static const int CHECK_FILES = 300;

// The 300 files in a folder of their own, or "" on failure.
static std::string checkFiles(std::vector<std::string> &files) {
    char folder[] = "/tmp/bench_check_XXXXXX";
    if (!mkdtemp(folder)) {
        return "";
    }
    static const char *const ROWS[] = {",,20,10",    "0,6,21,11",  "1,2,22,12", "2,-2,23,12",
                                       "3,14,24,13", "4,10,25,14", "5,6,26,15", "6,2,27,16",
                                       "7,-2,28,16", "8,14,29,17", "9,10,30,18"};
    // The same rows with p one more (the start row has none).
    static const char *const SLIPS[] = {",,20,10",    "0,7,21,11",  "1,3,22,12", "2,-1,23,12",
                                        "3,15,24,13", "4,11,25,14", "5,7,26,15", "6,3,27,16",
                                        "7,-1,28,16", "8,15,29,17", "9,11,30,18"};
    for (int i = 0; i < CHECK_FILES; ++i) {
        // Every third file right; the others with one slip, at k = 0 to 9 in turn.
        std::string text = "k,p,x,y\n";
        for (int row = 0; row < 11; ++row) {
            text += i % 3 && row == 1 + i % 10 ? SLIPS[row] : ROWS[row];
            text += '\n';
        }
        std::string file = folder;
        file += "/";
        file += std::to_string(i);
        file += ".csv";
        files.push_back(file);
        std::FILE *out = std::fopen(file.c_str(), "w");
        if (!out || std::fputs(text.c_str(), out) < 0 || std::fclose(out) != 0) {
            return "";
        }
    }
    return folder;
}

static std::vector<std::string> checkCommand(const std::vector<std::string> &files) {
    std::vector<std::string> args = {STEPS_BINARY, "check"};
    args.insert(args.end(), std::begin(CHECK_CASE), std::end(CHECK_CASE));
    args.insert(args.end(), files.begin(), files.end());
    return args;
}

// Runs each command to its end, its exit status one of `statuses`; the total time, or -1.
static double runAll(const std::vector<std::vector<std::string>> &commands,
                     std::initializer_list<int> statuses) {
    double ms = 0;
    for (const std::vector<std::string> &command : commands) {
        const ChildRun ran = runToEnd(command);
        if (std::find(statuses.begin(), statuses.end(), ran.exitCode) == statuses.end()) {
            return -1;
        }
        ms += ran.ms;
    }
    return ms;
}

static void benchCheck(benchmark::State &state, bool oneRun) {
    std::vector<std::string> files;
    const std::string folder = checkFiles(files);
    if (folder.empty()) {
        state.SkipWithError("the tables could not be written");
        failed = true;
        return;
    }
    std::vector<std::vector<std::string>> ours, floor;
    if (oneRun) {
        ours.push_back(checkCommand(files));
    }
    std::vector<std::string> print(std::begin(CHECK_CASE), std::end(CHECK_CASE));
    print.insert(print.begin(), STEPS_BINARY);
    print.push_back("--csv");
    for (const std::string &file : files) {
        if (!oneRun) {
            ours.push_back(checkCommand({file}));
        }
        floor.push_back(print);
    }
    std::vector<double> oursMs, floorMs, ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        double a, b;
        if (oursFirst) {
            a = runAll(ours, {0, 1});
            b = runAll(floor, {0});
        } else {
            b = runAll(floor, {0});
            a = runAll(ours, {0, 1});
        }
        oursFirst = !oursFirst;
        if (a < 0 || b < 0) {
            state.SkipWithError("a run failed");
            failed = true;
            break;
        }
        oursMs.push_back(a);
        floorMs.push_back(b);
        ratios.push_back(a / b);
        state.SetIterationTime(a / 1000);
    }
    std::system(("rm -rf '" + folder + "'").c_str());
    if (oursMs.empty()) {
        return;
    }
    // A check reads and checks a few hundred bytes where printing traces the same ten steps:
    // both are mostly a process's start. 3x leaves room for the reading, the checker's rules
    // and a shared machine's noise.
    addRatioResult(std::string("steps check, 300 textbook tables ") +
                       (oneRun ? "in one run" : "a run each") +
                       ", vs 300 runs printing the table, median of " +
                       std::to_string(oursMs.size()) + " pairs",
                   formatValue(median(oursMs), 1, "ms"), formatValue(median(floorMs), 1, "ms"),
                   median(ratios), 3.0);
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
    for (const bool oneRun : {false, true}) {
        benchmark::RegisterBenchmark(oneRun ? "check/one-run" : "check/run-each", benchCheck,
                                     oneRun)
            ->Iterations(std::max(1, pairs / 4))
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
