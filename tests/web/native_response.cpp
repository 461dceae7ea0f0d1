// The native side of the browser's response benchmark: a program on a private Xvfb, timed
// from an XTest release to the moment one pixel of the segment's last square reads back.
//
// usage: native_response BINARY X1 Y1 X2 Y2 PIXEL_X PIXEL_Y
// Prints "ready" once the program's window is white, then for every line read from stdin
// makes the drag (X1, Y1) to (X2, Y2) in window pixels and prints the milliseconds from the
// release until PIXEL reads back green, or "failed". It ends at the end of input.

#include "x_bench.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: native_response BINARY X1 Y1 X2 Y2 PIXEL_X PIXEL_Y\n");
        return 2;
    }
    const int x1 = std::atoi(argv[2]), y1 = std::atoi(argv[3]);
    const int x2 = std::atoi(argv[4]), y2 = std::atoi(argv[5]);
    const int px = std::atoi(argv[6]), py = std::atoi(argv[7]);
    XServer server;
    if (!startXServer(server, 1024, 768)) {
        return 1;
    }
    const pid_t pid = launch(server, argv[1]);
    if (pid <= 0) {
        std::fprintf(stderr, "native_response: cannot start %s\n", argv[1]);
        stopXServer(server);
        return 1;
    }
    const auto within = [](int seconds) { return Clock::now() + std::chrono::seconds(seconds); };
    const Window window = waitForMap(server, within(20));
    int status = 0;
    if (!window || !waitForPixel(server, window, px, py, 0xFFFFFF, within(20))) {
        std::fprintf(stderr, "native_response: the program showed no white window\n");
        status = 1;
    } else {
        std::cout << "ready" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
            movePointer(server, window, x1, y1);
            pressButton(server, 1);
            // The press wipes the window; the release must meet it white.
            const bool wiped = waitForPixel(server, window, px, py, 0xFFFFFF, within(10));
            movePointer(server, window, x2, y2);
            const Clock::time_point start = Clock::now();
            releaseButton(server, 1);
            if (wiped && waitForPixel(server, window, px, py, 0x00FF00, within(20))) {
                const std::chrono::duration<double, std::milli> ms = Clock::now() - start;
                std::cout << ms.count() << std::endl;
            } else {
                std::cout << "failed" << std::endl;
            }
        }
    }
    stopProcess(pid);
    stopXServer(server);
    return status;
}
