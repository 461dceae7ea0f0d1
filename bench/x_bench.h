// A private Xvfb for the display benchmarks, programs started on it, XTest input and pixels
// read back. Smaller than the end-to-end harness, which links GoogleTest and the recording
// GL double: a benchmark program links the real GL.
#pragma once

#include "xvfb.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// Starts Xvfb on a display number it picks itself and connects to it, with the root
// window's structure events selected so mapped and destroyed windows can be waited for.
// Returns false (and prints why) when it does not come up.
bool startXServer(XServer &server, int screenWidth, int screenHeight);
void stopXServer(XServer &server);

// Starts the binary with DISPLAY set to the server (posix_spawn, so the benchmark's own
// large address space is not copied); its output goes to /dev/null.
pid_t launch(const XServer &server, const std::string &binary,
             const std::vector<std::string> &args = {});
void stopProcess(pid_t pid);

// Forgets every structure event seen so far.
void dropEvents(const XServer &server);
// The next top-level window mapped, or 0 when none is mapped before the deadline.
Window waitForMap(const XServer &server, Clock::time_point deadline);
// Waits for the window's destruction (its client gone); false at the deadline.
bool waitForDestroy(const XServer &server, Window window, Clock::time_point deadline);

// Whether every pixel of the window reads back as this colour.
bool windowIs(const XServer &server, Window window, uint32_t colour);
// How many pixels of the window read back as this colour.
long countOf(const XServer &server, Window window, uint32_t colour);
// One pixel of the window, 0xRRGGBB.
uint32_t pixelAt(const XServer &server, Window window, int x, int y);
// Polls until the pixel reads back as the colour; false at the deadline.
bool waitForPixel(const XServer &server, Window window, int x, int y, uint32_t colour,
                  Clock::time_point deadline);

struct Position {
    int x, y;
};
Position positionOf(const XServer &server, Window window);

// XTest input: a pointer move to a window-relative position, a button press or release.
// Each is flushed to the server before returning.
void movePointer(const XServer &server, Window window, int x, int y);
void pressButton(const XServer &server, int button);
void releaseButton(const XServer &server, int button);

// From /proc: resident memory in kB, and user plus system CPU time in ms.
long residentKb(pid_t pid);
double cpuMs(pid_t pid);
