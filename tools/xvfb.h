// A connection to an X server for the tests, benchmarks and tools: a private Xvfb on a
// display number it picks itself, with XTest available, or a server that is already running.
#pragma once

#include <string>
#include <sys/types.h>

// Xlib's own types, declared here so users need not take in Xlib's macros (None, True,
// Status...), which clash with GoogleTest.
typedef struct _XDisplay Display;
typedef unsigned long Window;

struct XServer {
    pid_t pid = -1;      // the Xvfb this process started, if it did
    std::string display; // ":N"
    Display *connection = nullptr;
};

// Starts Xvfb with a 24-bit screen of the given size and connects to it. Returns "" once the
// server accepts clients and offers XTest, otherwise why not (and leaves nothing running).
// The server dies with the calling process, so none outlives a crashed run.
std::string startXvfb(XServer &server, int screenWidth, int screenHeight);

// Connects to a server that is already running: the display named ("" for $DISPLAY).
// Returns "" or why not.
std::string connectToXServer(XServer &server, const std::string &display);

// Closes the connection, and ends the server if startXvfb started it.
void stopXServer(XServer &server);
