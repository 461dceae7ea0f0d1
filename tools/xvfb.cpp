// Starting and stopping a private Xvfb, and connecting to a server.

#include "xvfb.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

std::string connectToXServer(XServer &server, const std::string &display) {
    server.connection = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!server.connection) {
        return "cannot open the display " + (display.empty() ? "in DISPLAY" : display);
    }
    server.display = DisplayString(server.connection);
    return "";
}

std::string startXvfb(XServer &server, int screenWidth, int screenHeight) {
    int fds[2];
    if (pipe(fds) != 0) {
        return "no pipe for Xvfb's display number";
    }
    const std::string fd = std::to_string(fds[1]);
    const std::string screen =
        std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return "cannot fork for Xvfb";
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    server.pid = pid;

    // Xvfb writes the display number it chose, then a newline, once it accepts clients.
    std::string number;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        pollfd p = {fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        char c;
        if (read(fds[0], &c, 1) <= 0 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        stopXServer(server);
        return "Xvfb did not report a display (is the xvfb package in?)";
    }
    const std::string display = ":" + number;
    int event, error, major, minor;
    if (!connectToXServer(server, display).empty() ||
        !XTestQueryExtension(server.connection, &event, &error, &major, &minor)) {
        stopXServer(server);
        return "cannot use " + display + " with XTest";
    }
    return "";
}

void stopXServer(XServer &server) {
    if (server.connection) {
        XCloseDisplay(server.connection);
        server.connection = nullptr;
    }
    if (server.pid <= 0) {
        return;
    }
    kill(server.pid, SIGTERM);
    int status;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (waitpid(server.pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(server.pid, SIGKILL);
            waitpid(server.pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    server.pid = -1;
}
