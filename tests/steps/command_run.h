// What the torvenne-steps tests share: the built command run with arguments to its end, and
// its output read back as lines and as comma-separated fields.
#pragma once

#include "child_process.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

// The built command with these arguments, run to its end.
inline ChildRun runSteps(const Strings &args, ChildOptions options = {}) {
    Strings argv = {STEPS_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    const ChildRun run = runChild(argv, options);
    EXPECT_TRUE(run.started);
    return run;
}

// One of the command's own commands (check, worksheet) with these arguments, run to its end.
inline ChildRun runStepsCommand(const char *command, const Strings &args) {
    Strings argv = {command};
    argv.insert(argv.end(), args.begin(), args.end());
    return runSteps(argv);
}

// The text's lines, the last one kept though no newline ends it.
inline Strings linesOf(const std::string &text) {
    Strings lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A CSV line's fields split at each comma (no field the command writes here is quoted).
inline Strings csvFields(const std::string &line) {
    Strings fields(1);
    for (const char c : line) {
        if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}
