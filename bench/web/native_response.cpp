// The native side of the browser's response benchmark: a program on a private Xvfb, timed
// from an XTest release to the moment one pixel of the segment's last square reads back.
//
// usage: native_response BINARY X1 Y1 X2 Y2 PIXEL_X PIXEL_Y
// Prints "ready" once the program's window is white, then for every line read from stdin
// makes the drag (X1, Y1) to (X2, Y2) in window pixels and prints the milliseconds from the
// release until PIXEL reads back green, or "failed". It ends at the end of input.

#include "x_client.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using Clock = std::chrono::steady_clock;

int main(int argc, char **argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: native_response BINARY X1 Y1 X2 Y2 PIXEL_X PIXEL_Y\n");
        return 2;
    }
    const int x1 = std::atoi(argv[2]), y1 = std::atoi(argv[3]);
    const int x2 = std::atoi(argv[4]), y2 = std::atoi(argv[5]);
    const int px = std::atoi(argv[6]), py = std::atoi(argv[7]);
    XServer server;
    const std::string why = startXvfb(server, 1024, 768);
    if (!why.empty()) {
        std::fprintf(stderr, "native_response: %s\n", why.c_str());
        return 1;
    }
    followWindows(server);
    Program program;
    if (startProgram(program, server, argv[1], {}, DISCARD_OUTPUT) != "") {
        std::fprintf(stderr, "native_response: cannot start %s\n", argv[1]);
        stopXServer(server);
        return 1;
    }
    const auto within = [](int seconds) { return Clock::now() + std::chrono::seconds(seconds); };
    const Window window = waitForMap(server, within(20));
    int status = 0;
    if (!window || !waitForPixel(server, window, px, py, PAPER, within(20))) {
        std::fprintf(stderr, "native_response: the program showed no white window\n");
        status = 1;
    } else {
        std::cout << "ready" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
            movePointer(server, window, x1, y1);
            queueButton(server, 1, true);
            flushInput(server);
            // The press wipes the window; the release must meet it white.
            const bool wiped = waitForPixel(server, window, px, py, PAPER, within(10));
            movePointer(server, window, x2, y2);
            const Clock::time_point start = Clock::now();
            queueButton(server, 1, false);
            flushInput(server);
            if (wiped && waitForPixel(server, window, px, py, INK, within(20))) {
                const std::chrono::duration<double, std::milli> ms = Clock::now() - start;
                std::cout << ms.count() << std::endl;
            } else {
                std::cout << "failed" << std::endl;
            }
        }
    }
    stopProgram(program);
    stopXServer(server);
    return status;
}
