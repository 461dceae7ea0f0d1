// Talking to an X server (tools/xvfb.h) for the end-to-end tests, the benchmarks and the frame
// grabber: programs started on it and stopped (through the process runner,
// tools/child_process.h), their windows waited for, real pointer and key input through XTest,
// and windows read back into pictures (tools/picture_model.h). All XTest input goes out here.
//
// No test framework: each call says in its result how it went, and the caller decides what
// a failure means. Waits end at a deadline on the steady clock and poll, since X has no
// event for a picture being finished.
#pragma once

#include "child_process.h"
#include "picture_model.h"
#include "xvfb.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

// ---- programs -------------------------------------------------------------------------

// A program started on the server.
struct Program {
    pid_t pid = -1;
    std::string outputPath; // stdout and stderr together; "" when they went to /dev/null
    ChildEnd ended;         // once it ended: its exit status or the signal that killed it
};

// Where a program's stdout and stderr go: a temporary file outputOf reads, or nowhere.
enum ProgramOutput { KEEP_OUTPUT, DISCARD_OUTPUT };

// Starts the binary (looked up on PATH when it has no '/') with the arguments and DISPLAY
// set to the server's. Returns "" or why not. The program is killed when the thread that
// started it ends, so none outlives a crashed run.
std::string startProgram(Program &program, const XServer &server, const std::string &binary,
                         const std::vector<std::string> &args, ProgramOutput output);

// Waits for the program to end; false if it still runs at the deadline.
bool waitForExit(Program &program, std::chrono::steady_clock::time_point deadline);

// Ends the program if it still runs and removes its output file.
void stopProgram(Program &program);

// Everything the program printed so far ("" when its output was discarded).
std::string outputOf(const Program &program);

// ---- windows --------------------------------------------------------------------------

// Calls `done` until it returns true or the deadline passes, pausing between calls; whether
// it did.
template <typename Done>
bool pollUntil(std::chrono::steady_clock::time_point deadline, std::chrono::microseconds pause,
               Done done) {
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(pause);
    }
    return true;
}

// The viewable window with exactly this title, wherever it is in the window tree (a window
// manager puts it in a frame); 0 when none shows by the deadline.
Window waitForWindow(const XServer &server, const std::string &title,
                     std::chrono::steady_clock::time_point deadline);

// From now on, notes every window mapped or destroyed just below the root (a frame, under a
// window manager), forgetting those noted so far: for waits that must see a window the
// moment it comes.
void followWindows(const XServer &server);
// The next window mapped since followWindows, or 0 when none is by the deadline.
Window waitForMap(const XServer &server, std::chrono::steady_clock::time_point deadline);
// Waits for the window's destruction (its client gone); false at the deadline.
bool waitForDestroy(const XServer &server, Window window,
                    std::chrono::steady_clock::time_point deadline);

struct WindowGeometry {
    int x, y, width, height; // position on the root window, size in pixels
};
WindowGeometry geometryOf(const XServer &server, Window window);
std::string titleOf(const XServer &server, Window window);

// ---- pictures -------------------------------------------------------------------------

// The window's pixels as the server has them; an empty picture when the window is gone.
Picture grab(const XServer &server, Window window);

// What pixelAt gives for a pixel it cannot read: no colour a window has.
const uint32_t NO_PIXEL = 0xFF000000;
// One pixel of the window, read alone, which is far quicker than the whole window.
uint32_t pixelAt(const XServer &server, Window window, int x, int y);

// Grabs the window until `done` holds for the picture or the deadline passes; the last grab.
Picture waitForPicture(const XServer &server, Window window,
                       const std::function<bool(const Picture &)> &done,
                       std::chrono::steady_clock::time_point deadline);

// Reads one pixel until it is this colour; false at the deadline. It looks every 0.1 ms:
// little added to a wait of milliseconds, yet the single-threaded server is left to the
// program it waits on.
bool waitForPixel(const XServer &server, Window window, int x, int y, uint32_t colour,
                  std::chrono::steady_clock::time_point deadline);

// ---- input ----------------------------------------------------------------------------

// Real pointer input through XTest, at window-relative pixel positions (they may lie
// outside the window), X's button numbers (1 left, 2 middle, 3 right, 4 and 5 the wheel).
// Each waits until the server has handled it.
void movePointer(const XServer &server, Window window, int x, int y);
void pressButton(const XServer &server, int button);
void releaseButton(const XServer &server, int button);
void drag(const XServer &server, Window window, int x1, int y1, int x2, int y2, int button = 1);
void click(const XServer &server, Window window, int x, int y, int button);

// Pointer input queued without waiting: the requests go out in order at the next
// flushInput (or any later call that waits), so a program meets them as one burst, and the
// caller's clock can start the moment they are sent.
void queueMotion(const XServer &server, const WindowGeometry &window, int x, int y);
void queueButton(const XServer &server, int button, bool press);
void flushInput(const XServer &server);

// A key pressed and released through XTest; the key is named as an X keysym ("a", "Escape",
// "F1"...). Returns false when the server's keyboard has no such key.
bool tapKey(const XServer &server, const char *keysymName);

// Gives the window the keyboard focus, as a window manager would on a click.
void focusWindow(const XServer &server, Window window);
