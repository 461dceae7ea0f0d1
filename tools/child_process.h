// The process runner for the tests, the benchmarks and the X library (tools/x_client.h):
// children started with their outputs where the caller wants them, how each ended, and a
// command run to its end with its outputs read back, how long it ran and its peak memory.
//
// Contract
//   A child's end reads one way everywhere: the status it exited with, or the signal that
//   killed it (ChildEnd), never a number standing for both. A child killed by SIGHUP has
//   exitCode -1 and signal SIGHUP; one that exits with 129 has exitCode 129 and signal 0.
//   startChild forks and execs argv[0] (looked up on PATH when it has no '/'), DISPLAY set
//   to the given display or removed; everything the child needs is made before the fork, so
//   between fork and exec it only makes system calls, as a child of a process with threads
//   must. A command that cannot be executed exits with 127, as in the shell.
//   runChild runs one to its end without DISPLAY and reads both of its outputs through pipes
//   until they end. The peak (maxRssKb) is the child's own as long as this process's
//   anonymous memory (ownAnonymousKb) is smaller: fork starts the child from a copy of that,
//   and the kernel counts it in the child's peak; posix_spawn would share all of this
//   process's memory instead and count that.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

struct rusage;

// How a child ended.
struct ChildEnd {
    int exitCode = -1; // the status it exited with; -1 while it runs or when a signal ended it
    int signal = 0;    // the signal that ended it; 0 while it runs or when it exited
};

// The end a wait status (from waitpid) tells of.
ChildEnd endOf(int waitStatus);

// "status 1" or "signal 1 (SIGHUP)", for messages; "no end yet" while it runs.
std::string describeEnd(const ChildEnd &end);

// ---- children started and waited for -------------------------------------------------

// What a child is started with. An output left at -1 goes to /dev/null; a descriptor given
// here is the child's from its start and stays the caller's to close.
struct ChildStart {
    std::vector<std::string> argv;
    std::string display;        // DISPLAY in its environment; "" for none
    int outputFd = -1;          // its standard output
    int errorFd = -1;           // its standard error
    int extraFd = -1;           // handed over as its descriptor 3 (Xvfb's -displayfd 3)
    bool ignoreSigpipe = false; // SIGPIPE ignored, as some parents start their children
    bool dieWithParent = false; // killed when the thread that started it ends, so that none
                                // outlives a crashed run
};

// Starts the child; its process id, or -1 when it could not be started.
pid_t startChild(const ChildStart &start);

// Reaps the child if it has ended, waiting for that when `block`: whether it had, and then
// how in `end` (and its resource use in `usage`, if given).
bool reapChild(pid_t pid, bool block, ChildEnd &end, rusage *usage = nullptr);

// Waits until the child ends or the deadline passes; whether it ended (then how, in `end`).
bool waitForChild(pid_t pid, ChildEnd &end, std::chrono::steady_clock::time_point deadline);

// Sends the signal, then gives the child up to `grace` to end before it is killed; how it
// ended.
ChildEnd endChild(pid_t pid, int signal, std::chrono::milliseconds grace);

// ---- a command run to its end -----------------------------------------------------------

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

struct ChildRun : ChildEnd {
    bool started = false;
    std::string out, err;
    long lines = 0; // newlines read from its standard output
    double ms = 0;  // from fork to reaped
    long maxRssKb = 0;
};

ChildRun runChild(const std::vector<std::string> &argv, ChildOptions options = {});

// This process's anonymous resident memory in kB, from /proc; -1 if unknown.
long ownAnonymousKb();
