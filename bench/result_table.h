// The rows a benchmark program hands to scripts/bench: one tab-separated line per result,
// "RESULT name ours floor ratio goal", printed after Google Benchmark's own report.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

struct ResultRow {
    std::string name, ours, floor, ratio, goal;
};

inline std::vector<ResultRow> &resultRows() {
    static std::vector<ResultRow> rows;
    return rows;
}

inline void addResult(const std::string &name, const std::string &ours, const std::string &floor,
                      const std::string &ratio, const std::string &goal) {
    resultRows().push_back({name, ours, floor, ratio, goal});
}

// A number with a fixed count of decimals and an optional unit.
inline std::string formatValue(double value, int decimals, const char *unit = "") {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%s%s", decimals, value, *unit ? " " : "", unit);
    return text;
}

inline void printResults() {
    for (const ResultRow &row : resultRows()) {
        std::printf("RESULT\t%s\t%s\t%s\t%s\t%s\n", row.name.c_str(), row.ours.c_str(),
                    row.floor.c_str(), row.ratio.c_str(), row.goal.c_str());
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
