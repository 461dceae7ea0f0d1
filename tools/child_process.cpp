// Running a command to its end with its outputs read back.

#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Reads what is there on fd, counting its lines; false at the end of the data.
static bool readSome(int fd, std::string *text, long *lines) {
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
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

// In the child: its outputs in place, every other end of the pipes closed, then the command.
[[noreturn]] static void execChild(const std::vector<std::string> &args, ChildOptions options,
                                   const int out[2], const int err[2]) {
    const int target = options.output == OUTPUT_DEV_FULL ? open("/dev/full", O_WRONLY) : out[1];
    dup2(target, 1);
    dup2(err[1], 2);
    // The reading ends stay with the parent alone, or closing them would end no pipe.
    for (int fd : {out[0], out[1], err[0], err[1], target}) {
        if (fd > 2) {
            close(fd);
        }
    }
    std::signal(SIGPIPE, options.ignoreSigpipe ? SIG_IGN : SIG_DFL);
    unsetenv("DISPLAY");
    std::vector<char *> argv;
    for (const std::string &arg : args) {
        argv.push_back(const_cast<char *>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

ChildRun runChild(const std::vector<std::string> &args, ChildOptions options) {
    ChildRun run;
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    if ((options.output != OUTPUT_DEV_FULL && pipe(out) != 0) || pipe(err) != 0) {
        return run;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execChild(args, options, out, err);
    }
    for (int fd : {out[1], err[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    int outFd = out[0], errFd = err[0];
    if (pid < 0) {
        for (int fd : {outFd, errFd}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        return run;
    }
    run.started = true;
    std::string *kept = options.output == OUTPUT_COUNT ? nullptr : &run.out;
    while (outFd >= 0 || errFd >= 0) {
        pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            continue;
        }
        const bool ended = fds[0].revents && !readSome(outFd, kept, &run.lines);
        if (ended || (outFd >= 0 && options.output == OUTPUT_FIRST_LINE && run.lines > 0)) {
            close(outFd);
            outFd = -1;
        }
        if (fds[1].revents && !readSome(errFd, &run.err, nullptr)) {
            close(errFd);
            errFd = -1;
        }
    }
    int status = 0;
    rusage usage = {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    run.maxRssKb = usage.ru_maxrss;
    return run;
}

long ownAnonymousKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("RssAnon:", 0) == 0) {
            return std::stol(line.substr(8));
        }
    }
    return -1;
}
