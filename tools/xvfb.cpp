// Starting and stopping a private Xvfb, and connecting to a server.

#include "xvfb.h"

#include "child_process.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

std::string connectToXServer(XServer &server, const std::string &display) {
    server.connection = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!server.connection) {
        return "cannot open the display " + (display.empty() ? "in DISPLAY" : display);
    }
    // Filled from the connection, so it holds the real name even when `display` was empty and
    // DISPLAY supplied it; startProgram passes it on to programs.
    server.display = DisplayString(server.connection);
    return "";
}

std::string startXvfb(XServer &server, int screenWidth, int screenHeight) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return "no pipe for Xvfb's display number";
    }
    const std::string screen =
        std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
    ChildStart start;
    start.argv = {"Xvfb", "-displayfd", "3",   "-screen", "0",
                  screen, "-nolisten",  "tcp", "-noreset"};
    start.extraFd = fds[1];
    start.dieWithParent = true;
    const pid_t pid = startChild(start);
    // Xvfb must hold the only write end: if it dies before reporting, read then gives end of file
    // and the loop stops at once instead of running out its 20 seconds.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return "cannot start Xvfb";
    }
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
        // Read a byte at a time up to the newline: "99\n" leaves "99" and the display ":99".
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
    // The connection is closed while the server still runs, since Xlib by default exits the whole
    // process when it uses a connection whose server is gone.
    if (server.connection) {
        XCloseDisplay(server.connection);
        server.connection = nullptr;
    }
    // A server reached through connectToXServer alone has pid -1 and is left running.
    if (server.pid <= 0) {
        return;
    }
    endChild(server.pid, SIGTERM, std::chrono::seconds(5));
    server.pid = -1;
}
