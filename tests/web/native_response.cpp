// The native side of the browser's response benchmark: a program on a private Xvfb, timed
// from an XTest release to the moment one pixel of the segment's last square reads back.
//
// usage: native_response BINARY X1 Y1 X2 Y2 PIXEL_X PIXEL_Y
// Prints "ready" once the program's window is white, then for every line read from stdin
// makes the drag (X1, Y1) to (X2, Y2) in window pixels and prints the milliseconds from the
// release until PIXEL reads back green, or "failed". It ends at the end of input.

#include "xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char **environ;

static XServer server;
static Window window;
static int originX, originY;

static uint32_t pixelAt(int x, int y) {
    XImage *image = XGetImage(server.connection, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return 0;
    }
    const uint32_t pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Polls the pixel until it has the colour; false after the timeout.
static bool waitForPixel(int x, int y, uint32_t colour, std::chrono::milliseconds timeout) {
    const Clock::time_point end = Clock::now() + timeout;
    while (pixelAt(x, y) != colour) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The first top-level window mapped on the server, or 0 at the deadline.
static Window waitForWindow(std::chrono::seconds timeout) {
    const Clock::time_point end = Clock::now() + timeout;
    while (Clock::now() < end) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(server.connection, DefaultRootWindow(server.connection), &root, &parent,
                   &children, &count);
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(server.connection, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
        }
        if (children) {
            XFree(children);
        }
        if (found) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

static void moveTo(int x, int y) {
    XTestFakeMotionEvent(server.connection, -1, originX + x, originY + y, CurrentTime);
    XSync(server.connection, False);
}

static void button(bool down) {
    XTestFakeButtonEvent(server.connection, 1, down, CurrentTime);
    XSync(server.connection, False);
}

int main(int argc, char **argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: native_response BINARY X1 Y1 X2 Y2 PIXEL_X PIXEL_Y\n");
        return 2;
    }
    const int x1 = std::atoi(argv[2]), y1 = std::atoi(argv[3]);
    const int x2 = std::atoi(argv[4]), y2 = std::atoi(argv[5]);
    const int px = std::atoi(argv[6]), py = std::atoi(argv[7]);
    const std::string why = startXvfb(server, 1024, 768);
    if (!why.empty()) {
        std::fprintf(stderr, "native_response: %s\n", why.c_str());
        return 1;
    }
    const std::string display = "DISPLAY=" + server.display;
    char *childEnv[] = {const_cast<char *>(display.c_str()), nullptr};
    char *childArgs[] = {argv[1], nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, childArgs, childEnv) != 0) {
        std::fprintf(stderr, "native_response: cannot start %s\n", argv[1]);
        stopXvfb(server);
        return 1;
    }
    window = waitForWindow(std::chrono::seconds(20));
    Window child;
    if (window) {
        XTranslateCoordinates(server.connection, window, DefaultRootWindow(server.connection), 0, 0,
                              &originX, &originY, &child);
    }
    int status = 0;
    if (!window || !waitForPixel(px, py, 0xFFFFFF, std::chrono::seconds(20))) {
        std::fprintf(stderr, "native_response: the program showed no white window\n");
        status = 1;
    } else {
        std::cout << "ready" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
            moveTo(x1, y1);
            button(true);
            // The press wipes the window; the release must meet it white.
            const bool wiped = waitForPixel(px, py, 0xFFFFFF, std::chrono::seconds(10));
            moveTo(x2, y2);
            const Clock::time_point start = Clock::now();
            button(false);
            if (wiped && waitForPixel(px, py, 0x00FF00, std::chrono::seconds(20))) {
                const std::chrono::duration<double, std::milli> ms = Clock::now() - start;
                std::cout << ms.count() << std::endl;
            } else {
                std::cout << "failed" << std::endl;
            }
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    stopXvfb(server);
    return status;
}
