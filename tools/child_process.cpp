// Starting children, reading how they ended, and running a command to its end with its
// outputs read back.

#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts child processes and turns their raw wait statuses into ChildEnd values. startChild
// prepares strings and descriptors, then forks; the child side ends in execPrepared, while the
// parent gets a process id that must later be reaped. reapChild does that reaping, and
// waitForChild and endChild add a deadline and a kill to it. runChild joins these steps: it makes
// pipes, starts the child, closes its own writing ends, reads until both outputs are finished, and
// only then reaps.
extern char **environ;

using Clock = std::chrono::steady_clock;

// On Linux a raw status of 256 gives exitCode 1, and a raw 9 gives signal 9. A status that is
// neither an exit nor a kill leaves the defaults, which describeEnd reports as no end yet.
ChildEnd endOf(int waitStatus) {
    ChildEnd end;
    if (WIFEXITED(waitStatus)) {
        end.exitCode = WEXITSTATUS(waitStatus);
    } else if (WIFSIGNALED(waitStatus)) {
        end.signal = WTERMSIG(waitStatus);
    }
    return end;
}

std::string describeEnd(const ChildEnd &end) {
    if (end.signal != 0) {
        const char *name = sigabbrev_np(end.signal);
        return "signal " + std::to_string(end.signal) + " (SIG" + (name ? name : "?") + ")";
    }
    if (end.exitCode >= 0) {
        return "status " + std::to_string(end.exitCode);
    }
    return "no end yet";
}

// ---- children started and waited for -------------------------------------------------

// Strings as the NULL-ended array of pointers exec takes; they point into `strings`.
static std::vector<char *> execArray(std::vector<std::string> &strings) {
    // The pointers hold only while the strings are neither moved nor destroyed, so the list must
    // be complete before this call.
    std::vector<char *> array;
    for (std::string &s : strings) {
        array.push_back(s.data());
    }
    array.push_back(nullptr);
    return array;
}

// In the child: its descriptors and signals in place, then the command. Only system calls.
[[noreturn]] static void execPrepared(char *const argv[], char *const envp[], const int from[3],
                                      bool ignoreSigpipe, bool dieWithParent) {
    if (dieWithParent) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    }
    // Each source is first copied above the targets, so that placing one cannot overwrite
    // another that sits where a target is; the copies close at exec.
    int copies[3];
    for (int i = 0; i < 3; ++i) {
        // With from = {2, 1, -1}, placing 2 on 1 directly would lose the old 1 before it reached
        // 2. The copies take the lowest free numbers from 10 up.
        copies[i] = from[i] < 0 ? -1 : fcntl(from[i], F_DUPFD_CLOEXEC, 10);
    }
    for (int i = 0; i < 3; ++i) {
        if (copies[i] >= 0) {
            // The duplicate does not inherit close-on-exec, so descriptors 1 to 3 stay open in the
            // new program.
            dup2(copies[i], i + 1);
        }
    }
    struct sigaction action = {};
    // An ignored signal stays ignored across exec, so the default is set explicitly, or the
    // parent's own choice would leak into the child.
    action.sa_handler = ignoreSigpipe ? SIG_IGN : SIG_DFL;
    sigaction(SIGPIPE, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask also survives exec; a signal blocked in the parent would otherwise stay
    // pending in the child.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvpe(argv[0], argv, envp);
    // Reached only when exec fails. _exit skips the exit handlers and stdio flushing, so output
    // buffered in the parent before the fork is not written twice.
    _exit(127);
}

pid_t startChild(const ChildStart &start) {
    if (start.argv.empty()) {
        return -1;
    }
    std::vector<std::string> argvStrings = start.argv;
    std::vector<std::string> envStrings;
    if (!start.display.empty()) {
        envStrings.push_back("DISPLAY=" + start.display);
    }
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) {
            envStrings.push_back(*e);
        }
    }
    const std::vector<char *> argv = execArray(argvStrings), envp = execArray(envStrings);
    int devNull = -1;
    if (start.outputFd < 0 || start.errorFd < 0) {
        devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devNull < 0) {
            return -1;
        }
    }
    const int from[3] = {start.outputFd < 0 ? devNull : start.outputFd,
                         start.errorFd < 0 ? devNull : start.errorFd, start.extraFd};
    const pid_t pid = fork();
    if (pid == 0) {
        execPrepared(argv.data(), envp.data(), from, start.ignoreSigpipe, start.dieWithParent);
    }
    if (devNull >= 0) {
        close(devNull);
    }
    return pid < 0 ? -1 : pid;
}

bool reapChild(pid_t pid, bool block, ChildEnd &end, rusage *usage) {
    int status = 0;
    pid_t reaped;
    // With WNOHANG a running child gives 0, an error gives -1; both return false below and leave
    // `end` untouched.
    while ((reaped = wait4(pid, &status, block ? 0 : WNOHANG, usage)) < 0 && errno == EINTR) {
    }
    if (reaped != pid) {
        return false;
    }
    end = endOf(status);
    return true;
}

bool waitForChild(pid_t pid, ChildEnd &end, Clock::time_point deadline) {
    // The child is checked before the clock, so even a deadline already past gets one check.
    while (!reapChild(pid, false, end)) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

ChildEnd endChild(pid_t pid, int signal, std::chrono::milliseconds grace) {
    ChildEnd end;
    kill(pid, signal);
    if (!waitForChild(pid, end, Clock::now() + grace)) {
        // Until it is reaped the child keeps its process id, so this cannot hit a newer process.
        // If it exits by itself just before, `end` holds that exit.
        kill(pid, SIGKILL);
        reapChild(pid, true, end);
    }
    return end;
}

// ---- a command run to its end -----------------------------------------------------------

// Reads what is there on fd, counting its lines; false at the end of the data.
static bool readSome(int fd, std::string *text, long *lines) {
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // An interrupted read counts as more to come; the caller polls again.
    if (n < 0 && errno == EINTR) {
        return true;
    }
    if (n <= 0) {
        return false;
    }
    if (lines) {
        *lines += std::count(buffer, buffer + n, '\n');
    }
    if (text) {
        text->append(buffer, size_t(n));
    }
    return true;
}

static void closeAll(std::initializer_list<int> fds) {
    for (int fd : fds) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

ChildRun runChild(const std::vector<std::string> &args, ChildOptions options) {
    ChildRun run;
    // The parent's ends close at exec, so the child holds only its own; else closing the
    // reading end would end no pipe.
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    if (options.output == OUTPUT_DEV_FULL) {
        out[1] = open("/dev/full", O_WRONLY | O_CLOEXEC);
    } else if (pipe2(out, O_CLOEXEC) != 0) {
        return run;
    }
    if (out[1] < 0 || pipe2(err, O_CLOEXEC) != 0) {
        closeAll({out[0], out[1]});
        return run;
    }
    const auto start = Clock::now();
    ChildStart child;
    child.argv = args;
    child.outputFd = out[1];
    child.errorFd = err[1];
    child.ignoreSigpipe = options.ignoreSigpipe;
    const pid_t pid = startChild(child);
    // While a writing end stayed open here, its pipe would never report its end and the loop below
    // would not finish.
    closeAll({out[1], err[1]});
    int outFd = out[0], errFd = err[0];
    if (pid < 0) {
        closeAll({outFd, errFd});
        return run;
    }
    run.started = true;
    std::string *kept = options.output == OUTPUT_COUNT ? nullptr : &run.out;
    // Both outputs are drained together, since a child blocked on one full pipe would never finish
    // the other.
    while (outFd >= 0 || errFd >= 0) {
        // poll skips a negative descriptor and reports no events for it, so a closed output, or
        // the missing pipe of OUTPUT_DEV_FULL, drops out.
        pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            continue;
        }
        const bool ended = fds[0].revents && !readSome(outFd, kept, &run.lines);
        // After the first line the child's further writes raise SIGPIPE, or fail if it is ignored;
        // its errors are still read. `out` can hold more than that line, as a whole block is read
        // at once.
        if (ended || (outFd >= 0 && options.output == OUTPUT_FIRST_LINE && run.lines > 0)) {
            close(outFd);
            outFd = -1;
        }
        if (fds[1].revents && !readSome(errFd, &run.err, nullptr)) {
            close(errFd);
            errFd = -1;
        }
    }
    rusage usage = {};
    reapChild(pid, true, run, &usage);
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.maxRssKb = usage.ru_maxrss;
    return run;
}

long ownAnonymousKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("RssAnon:", 0) == 0) {
            // Skips the 8 characters of the label; stol passes over the blanks and stops before
            // the unit, so "RssAnon:  5120 kB" gives 5120.
            return std::stol(line.substr(8));
        }
    }
    return -1;
}
