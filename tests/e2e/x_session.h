// The end-to-end tests' side of the X library (tools/x_client.h): its calls wrapped in
// assertions, its waits given timeouts that keep to the test's own time, and what only the
// tests need: key presses watched, window-manager messages, openbox, and windows of the
// test's own that cover or underlie a program's. Input itself goes through the X library.
#pragma once

#include "x_client.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

// The end of a wait of `timeout` from now, brought forward to the end of the test's own time:
// its ctest TIMEOUT, which tests/e2e/CMakeLists.txt also hands over in E2E_TIMEOUT_SECONDS,
// less a margin for stopping the processes. ctest runs each test in a process of its own, so
// the time counts from the process's start. Every wait here keeps to it, so a slow test fails
// with its own message instead of being killed by ctest. Without E2E_TIMEOUT_SECONDS (a run
// by hand) each wait keeps its own timeout.
Clock::time_point deadlineWithin(std::chrono::milliseconds timeout);

// Fails the test with a note (once) if the test's own time is up: for a wait that ended
// unmet, or a watch that may have been cut short.
void noteIfOutOfTime(const char *what);

// Starts Xvfb with a screen of the given size on a display number it picks itself, and
// connects to it. Fails the test (fatally) when the server does not come up. stopXServer
// (tools/xvfb.h) ends it.
void startXServer(XServer &server, int screenWidth = 1600, int screenHeight = 1200);

// Runs the binary on the server with its output kept for outputOf; fails the test (fatally)
// when it cannot be started.
void launch(Program &program, const XServer &server, const std::string &binary,
            const std::vector<std::string> &args = {});

// The library's waits, each ending `timeout` from now or at the end of the test's time, with
// a note when that ended it.
Window waitForWindow(const XServer &server, const std::string &title,
                     std::chrono::milliseconds timeout = std::chrono::seconds(20));
bool waitForExit(Program &program, std::chrono::milliseconds timeout);
Picture waitForPicture(const XServer &server, Window window,
                       const std::function<bool(const Picture &)> &done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(15));

// Has the test's own connection see the key presses the window gets, and counts those that
// arrived since the last call: proof that keys sent did reach the window.
void watchKeys(const XServer &server, Window window);
int keyPressesSeen(const XServer &server, Window window);

// Sends WM_PROTOCOLS / WM_DELETE_WINDOW to the window, as a window manager does when the user
// closes it.
void sendDeleteWindow(const XServer &server, Window window);

// Starts openbox on the server, its output captured like a program's, and waits until it
// manages windows (it has announced itself on the root window). Fails the test (fatally)
// when it does not come up.
void startWindowManager(Program &windowManager, const XServer &server);

// The window a window manager put around the client: the client's ancestor just below the
// root (the client itself when nothing is around it).
Window frameOf(const XServer &server, Window window);

// Asks the window manager to close the window with exactly this title, as its close button
// does (wmctrl -F -c). Returns wmctrl's exit status; -1 if it did not end in time or a
// signal ended it.
int closeThroughWindowManager(const XServer &server, const std::string &title);

// A black window no window manager handles, mapped over the given screen rectangle on top of
// everything; removeCover unmaps and destroys it, so what was under it is uncovered.
Window coverRectangle(const XServer &server, int x, int y, int width, int height);
void removeCover(const XServer &server, Window cover);

// A window of the test's own, under the given one and over exactly its rectangle, that
// has no background: the server never paints it, so once the window above is gone it still
// shows that window's last picture, and grab reads it. Unlike reading the window itself,
// this can wait for the program to end and so to have handled every event sent before.
Window underlayOf(const XServer &server, Window window);

// Asks the server to resize the window (with no window manager it takes effect at once).
void resizeWindow(const XServer &server, Window window, int width, int height);

// Differences between two pictures of the same size, for a failure message.
std::string describeDifferences(const Picture &actual, const Picture &expected);
