// A command run to its end as a child process, for tests and benchmarks: its exit status or
// signal, what it wrote on standard output and error, how long it ran and its own peak
// memory.
//
// Contract
//   runChild forks, execs argv[0] (looked up on PATH) without DISPLAY, and reads both of its
//   outputs through pipes until they end, then reaps it. The peak (maxRssKb) is the child's
//   own as long as this process's anonymous memory (ownAnonymousKb) is smaller: fork starts
//   the child from a copy of that, and the kernel counts it in the child's peak; posix_spawn
//   would share all of this process's memory instead and count that.
#pragma once

#include <string>
#include <vector>

// Where the child's standard output goes.
enum ChildOutput {
    OUTPUT_KEEP,       // read to the end and kept in `out`
    OUTPUT_COUNT,      // read to the end, only its lines counted
    OUTPUT_FIRST_LINE, // read up to the first line, then the reading end closed (`| head -1`)
    OUTPUT_DEV_FULL,   // /dev/full, where every write fails
};

struct ChildOptions {
    ChildOutput output = OUTPUT_KEEP;
    bool ignoreSigpipe = false; // start it with SIGPIPE ignored, as some parents do
};

struct ChildRun {
    bool started = false;
    int exitCode = -1; // -1 when a signal ended it
    int signal = 0;
    std::string out, err;
    long lines = 0; // newlines read from its standard output
    double ms = 0;  // from fork to reaped
    long maxRssKb = 0;
};

ChildRun runChild(const std::vector<std::string> &argv, ChildOptions options = {});

// This process's anonymous resident memory in kB, from /proc; -1 if unknown.
long ownAnonymousKb();
