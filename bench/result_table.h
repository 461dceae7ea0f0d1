// The rows a benchmark program hands to scripts/bench: one tab-separated line per result,
// "RESULT name ours floor ratio goal met", printed after Google Benchmark's own report; met
// is "yes" or "MISSED", so the script can say which rows miss their goals. Each benchmark
// adds its own rows when it has measured; printResults prints them all at the end.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Takes this program's own flags out of argv before Google Benchmark reads the rest: `own`
// is shown each argument and returns whether it is one of them (having read it).
template <typename Own> void takeOwnFlags(int &argc, char **argv, Own own) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (!own(argv[i])) {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

// The value of a "--name=value" argument when it is the flag `prefix` ("--name="), else null.
inline const char *flagValue(const char *argument, const char *prefix) {
    const size_t length = std::strlen(prefix);
    return std::strncmp(argument, prefix, length) == 0 ? argument + length : nullptr;
}

// The flags of the benchmarks that time whole runs in pairs: --smoke, one pair to keep the
// benchmark working, and --pairs=N. Takes them out of argv; returns whether --smoke was given.
inline bool takePairFlags(int &argc, char **argv, int &pairs) {
    bool smoke = false;
    takeOwnFlags(argc, argv, [&](const char *argument) {
        if (std::strcmp(argument, "--smoke") == 0) {
            smoke = true;
            pairs = 1;
        } else if (const char *value = flagValue(argument, "--pairs=")) {
            pairs = std::atoi(value);
        } else {
            return false;
        }
        return true;
    });
    return smoke;
}

struct ResultRow {
    std::string name, ours, floor, ratio, goal;
    bool met;
};

inline std::vector<ResultRow> &resultRows() {
    static std::vector<ResultRow> rows;
    return rows;
}

inline void addResult(const std::string &name, const std::string &ours, const std::string &floor,
                      const std::string &ratio, const std::string &goal, bool met) {
    resultRows().push_back({name, ours, floor, ratio, goal, met});
}

// A number with a fixed count of decimals and an optional unit.
inline std::string formatValue(double value, int decimals, const char *unit = "") {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%s%s", decimals, value, *unit ? " " : "", unit);
    return text;
}

// A ratio whose goal is a ceiling; a ratio that could not be formed (NaN) misses it.
inline void addRatioResult(const std::string &name, const std::string &ours,
                           const std::string &floor, double ratio, double ceiling) {
    addResult(name, ours, floor, formatValue(ratio, 3), "<= " + formatValue(ceiling, 2),
              ratio <= ceiling);
}

// A ratio whose goal is to stay within a band about 1 (a cost that neither grows nor
// shrinks with the size).
inline void addBandResult(const std::string &name, const std::string &ours,
                          const std::string &floor, double ratio, double low, double high) {
    addResult(name, ours, floor, formatValue(ratio, 3),
              formatValue(low, 2) + " to " + formatValue(high, 2), ratio >= low && ratio <= high);
}

inline void printResults() {
    for (const ResultRow &row : resultRows()) {
        std::printf("RESULT\t%s\t%s\t%s\t%s\t%s\t%s\n", row.name.c_str(), row.ours.c_str(),
                    row.floor.c_str(), row.ratio.c_str(), row.goal.c_str(),
                    row.met ? "yes" : "MISSED");
    }
    std::fflush(stdout);
}

// The median of the values (their middle one, or the mean of the two middle ones).
inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
