// A private X server for the tests and benchmarks: Xvfb on a display number it picks itself,
// and one client connection to it with XTest available.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>

using Clock = std::chrono::steady_clock;

// Xlib's own types, declared here so users need not take in Xlib's macros (None, True,
// Status...), which clash with GoogleTest.
typedef struct _XDisplay Display;
typedef unsigned long Window;

const uint32_t WHITE = 0xFFFFFF;
const uint32_t GREEN = 0x00FF00;

struct XServer {
    pid_t pid = -1;
    std::string display; // ":N"
    Display *connection = nullptr;
};

// Starts Xvfb with a 24-bit screen of the given size and connects to it. Returns "" once the
// server accepts clients and offers XTest, otherwise why not (and leaves nothing running).
// The server dies with the calling process, so none outlives a crashed run.
std::string startXvfb(XServer &server, int screenWidth, int screenHeight);
void stopXvfb(XServer &server);
