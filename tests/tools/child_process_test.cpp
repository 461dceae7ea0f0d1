// The process runner on real children: how each ended, where its outputs went, what it was
// started with.

#include "child_process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct EndCase {
    const char *script; // for sh -c
    int exitCode, signal;
};

void PrintTo(const EndCase &c, std::ostream *os) { *os << c.script; }

class HowItEnded : public testing::TestWithParam<EndCase> {};

// A status read as a signal or the other way round: SIGHUP read as status 1 (the programs'
// right-press status), or a child's own 129 read as SIGHUP.
TEST_P(HowItEnded, ReadsAsItsStatusOrItsSignal) {
    const EndCase &c = GetParam();
    const ChildRun run = runChild({"sh", "-c", c.script});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, c.exitCode) << describeEnd(run);
    EXPECT_EQ(run.signal, c.signal) << describeEnd(run);
}

INSTANTIATE_TEST_SUITE_P(Children, HowItEnded,
                         testing::Values(EndCase{"exit 0", 0, 0}, EndCase{"exit 1", 1, 0},
                                         EndCase{"exit 129", 129, 0}, EndCase{"exit 255", 255, 0},
                                         EndCase{"kill -HUP $$", -1, SIGHUP},
                                         EndCase{"kill -TERM $$", -1, SIGTERM},
                                         EndCase{"kill -KILL $$", -1, SIGKILL}));

// The words a failure message uses for each kind of end.
TEST(ChildEnds, AreDescribedByKind) {
    EXPECT_EQ(describeEnd({1, 0}), "status 1");
    EXPECT_EQ(describeEnd({-1, SIGHUP}), "signal 1 (SIGHUP)");
    EXPECT_EQ(describeEnd({}), "no end yet");
}

// A command that cannot be executed ends as the shell's "not found" does.
TEST(ChildProcess, AMissingCommandExitsWith127) {
    const ChildRun run = runChild({"/nonexistent/command"});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 127);
    EXPECT_EQ(run.signal, 0);
}

// Outputs mixed up or lost, or lines miscounted.
TEST(ChildProcess, KeepsEachOutputApart) {
    const ChildRun run = runChild({"sh", "-c", "echo one; echo two >&2; echo three"});
    EXPECT_EQ(run.out, "one\nthree\n");
    EXPECT_EQ(run.err, "two\n");
    EXPECT_EQ(run.lines, 2);

    const ChildRun counted = runChild({"sh", "-c", "seq 5000"}, {OUTPUT_COUNT});
    EXPECT_EQ(counted.out, "");
    EXPECT_EQ(counted.lines, 5000);
    EXPECT_EQ(counted.exitCode, 0);
}

// The signals a child run with these options starts with ignored, from its /proc status.
unsigned long long ignoredSignals(ChildOptions options) {
    const ChildRun run = runChild({"grep", "^SigIgn:", "/proc/self/status"}, options);
    const size_t colon = run.out.find(':');
    return colon == std::string::npos ? ~0ull : std::stoull(run.out.substr(colon + 1), nullptr, 16);
}

const unsigned long long sigpipeBit = 1ull << (SIGPIPE - 1);

// A command run to its end sees no display, and SIGPIPE as asked.
TEST(ChildProcess, StartsWithoutDisplayAndWithSigpipeAsAsked) {
    setenv("DISPLAY", ":4242", 1);
    const ChildRun run = runChild({"sh", "-c", "echo \"[${DISPLAY-unset}]\""});
    unsetenv("DISPLAY");
    EXPECT_EQ(run.out, "[unset]\n");

    EXPECT_EQ(ignoredSignals({}) & sigpipeBit, 0u);
    EXPECT_EQ(ignoredSignals({OUTPUT_KEEP, true}) & sigpipeBit, sigpipeBit);
}

// Starts the shell script in the background with a pipe as its descriptor 3 and reads its
// first line from there, so the test knows the script got that far.
pid_t startReporting(const std::string &script, const std::string &display, std::string &line) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    ChildStart start;
    start.argv = {"sh", "-c", script};
    start.display = display;
    start.extraFd = fds[1];
    const pid_t pid = startChild(start);
    close(fds[1]);
    line.clear();
    for (char c; read(fds[0], &c, 1) == 1 && c != '\n';) {
        line += c;
    }
    close(fds[0]);
    return pid;
}

// A background child: its display and its descriptor 3, a wait that ends at its deadline,
// and a stop that ends it whatever it does with the signal.
TEST(ChildProcess, StartsWaitsForAndEndsABackgroundChild) {
    std::string line;
    const pid_t shown = startReporting("echo \"$DISPLAY\" >&3", ":77", line);
    ASSERT_GT(shown, 0);
    EXPECT_EQ(line, ":77");
    ChildEnd end;
    EXPECT_TRUE(waitForChild(shown, end, Clock::now() + std::chrono::seconds(10)));
    EXPECT_EQ(end.exitCode, 0) << describeEnd(end);

    const pid_t sleeper = startReporting("echo up >&3; exec sleep 30", "", line);
    ASSERT_GT(sleeper, 0);
    const Clock::time_point before = Clock::now();
    EXPECT_FALSE(waitForChild(sleeper, end, before + std::chrono::milliseconds(100)));
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(5));
    end = endChild(sleeper, SIGHUP, std::chrono::seconds(5));
    EXPECT_EQ(end.signal, SIGHUP) << describeEnd(end);
    EXPECT_EQ(end.exitCode, -1);

    // One that ignores the signal is killed once its grace is over.
    const pid_t stubborn = startReporting("trap '' TERM; echo up >&3; exec sleep 30", "", line);
    ASSERT_GT(stubborn, 0);
    ASSERT_EQ(line, "up");
    end = endChild(stubborn, SIGTERM, std::chrono::milliseconds(200));
    EXPECT_EQ(end.signal, SIGKILL) << describeEnd(end);
}

} // namespace
