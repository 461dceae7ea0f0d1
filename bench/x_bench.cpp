// Xvfb, program processes, XTest input and XGetImage read-back for the display benchmarks.

#include "x_bench.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Puts a program on an X server and watches it from outside, through synthetic input and pixels
// read back. Everything but the two /proc readers goes through the one connection in XServer, so
// startXServer has to come first. It asks for the root window's structure events, which fill the
// queue that waitForMap and waitForDestroy take from and dropEvents empties. A wait discards the
// events it passes over, so waits must follow the order in which things happen.
extern char **environ;

bool startXServer(XServer &server, int screenWidth, int screenHeight) {
    const std::string why = startXvfb(server, screenWidth, screenHeight);
    if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return false;
    }
    // X reports an event only to clients that had already asked for it. The sync makes sure the
    // server has handled the request before a program can be launched and map its window.
    XSelectInput(server.connection, DefaultRootWindow(server.connection), SubstructureNotifyMask);
    XSync(server.connection, False);
    return true;
}

void stopXServer(XServer &server) { stopXvfb(server); }

// Returns the child's pid, or -1 if it could not be spawned. The caller passes it to stopProcess,
// which also reaps it.
pid_t launch(const XServer &server, const std::string &binary,
             const std::vector<std::string> &args) {
    // The inherited DISPLAY is left out below, so the child sees just this one.
    std::vector<std::string> env = {"DISPLAY=" + server.display};
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) {
            env.push_back(*e);
        }
    }
    // These pointers reach into the strings of env, which must not grow or change from here until
    // the spawn.
    std::vector<char *> envp;
    for (std::string &e : env) {
        envp.push_back(&e[0]);
    }
    envp.push_back(nullptr);
    std::vector<std::string> argvStrings = {binary};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : argvStrings) {
        argv.push_back(&a[0]);
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // No PATH search is made, so binary has to be a path. After a failure pid is unspecified,
    // hence the reset.
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stopProcess(pid_t pid) {
    // kill would take 0 or -1 as a whole group of processes, and -1 is what a failed launch
    // returns.
    if (pid > 0) {
        kill(pid, SIGKILL);
        int status;
        waitpid(pid, &status, 0);
    }
}

// The sync first brings in events the server has already sent, so that a later wait cannot match
// an old one.
void dropEvents(const XServer &server) {
    XSync(server.connection, False);
    XEvent event;
    while (XPending(server.connection)) {
        XNextEvent(server.connection, &event);
    }
}

// The next structure event on the root window of the given type, for any window when
// `window` is 0; false at the deadline.
static bool waitForEvent(const XServer &server, int type, Window window, Clock::time_point deadline,
                         Window &found) {
    Display *dpy = server.connection;
    const int fd = ConnectionNumber(dpy);
    while (true) {
        // Xlib may already have read events off the socket, and poll would not wake for those, so
        // the queue is emptied before each sleep.
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (event.type != type) {
                continue;
            }
            const Window w = type == MapNotify ? event.xmap.window : event.xdestroywindow.window;
            if (window == 0 || w == window) {
                found = w;
                return true;
            }
        }
        // Worked out afresh on each pass, so unrelated events cannot stretch the wait. Less than a
        // millisecond left rounds down to 0 and counts as the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
}

Window waitForMap(const XServer &server, Clock::time_point deadline) {
    Window found = 0;
    return waitForEvent(server, MapNotify, 0, deadline, found) ? found : 0;
}

bool waitForDestroy(const XServer &server, Window window, Clock::time_point deadline) {
    Window found = 0;
    return waitForEvent(server, DestroyNotify, window, deadline, found);
}

// Drops the bits outside the colour channels, such as a padding byte: with 8-bit masks in RGB
// order, 0xff336699 becomes 0x336699.
static uint32_t rgbOf(const XImage *image, unsigned long pixel) {
    return uint32_t(pixel & (image->red_mask | image->green_mask | image->blue_mask));
}

// Copies the window in one request and stops at the first pixel that differs. A window that cannot
// be read gives false too.
bool windowIs(const XServer &server, Window window, uint32_t colour) {
    Display *dpy = server.connection;
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, window, &a)) {
        return false;
    }
    XImage *image = XGetImage(dpy, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) {
        return false;
    }
    bool same = true;
    for (int y = 0; y < a.height && same; ++y) {
        for (int x = 0; x < a.width && same; ++x) {
            same = rgbOf(image, XGetPixel(image, x, y)) == colour;
        }
    }
    XDestroyImage(image);
    return same;
}

// -1 means the window could not be read, as distinct from 0 matching pixels.
long countOf(const XServer &server, Window window, uint32_t colour) {
    Display *dpy = server.connection;
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, window, &a)) {
        return -1;
    }
    XImage *image = XGetImage(dpy, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) {
        return -1;
    }
    long count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            count += rgbOf(image, XGetPixel(image, x, y)) == colour;
        }
    }
    XDestroyImage(image);
    return count;
}

uint32_t pixelAt(const XServer &server, Window window, int x, int y) {
    XImage *image = XGetImage(server.connection, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        return 0;
    }
    const uint32_t rgb = rgbOf(image, XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return rgb;
}

bool waitForPixel(const XServer &server, Window window, int x, int y, uint32_t colour,
                  Clock::time_point deadline) {
    // The pixel is read before the clock, so a colour already there succeeds even when the
    // deadline has passed.
    while (pixelAt(server, window, x, y) != colour) {
        if (Clock::now() > deadline) {
            return false;
        }
        // Short enough to add little to a wait of milliseconds, long enough to leave the
        // single-threaded server to the program it waits on.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

Position positionOf(const XServer &server, Window window) {
    Display *dpy = server.connection;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return {x, y};
}

// XTest takes screen coordinates: for a window at (100, 50), the point (20, 30) becomes (120, 80).
// The sync returns once the server has handled the motion, so a button event sent next happens
// there.
void movePointer(const XServer &server, Window window, int x, int y) {
    const Position p = positionOf(server, window);
    Display *dpy = server.connection;
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), p.x + x, p.y + y, CurrentTime);
    XSync(dpy, False);
}

// Flushes without waiting for a reply, so a caller timing the response does not pay for a round
// trip here.
void pressButton(const XServer &server, int button) {
    XTestFakeButtonEvent(server.connection, button, True, CurrentTime);
    XFlush(server.connection);
}

void releaseButton(const XServer &server, int button) {
    XTestFakeButtonEvent(server.connection, button, False, CurrentTime);
    XFlush(server.connection);
}

long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) {
            // stol skips the blanks before the number and stops at the unit after it.
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// CPU time of the whole process since it started, so the cost of an interval is the difference of
// two readings. -1 if the process has no stat to read.
double cpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces: the
    // state comes first, utime and stime are the 12th and 13th from it (fields 14 and 15).
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12) {
            utime = std::stol(field);
        }
        if (i == 13) {
            stime = std::stol(field);
        }
    }
    // Ticks to milliseconds: at 100 ticks a second, 12 user and 3 system ticks give 150.
    return 1000.0 * double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}
