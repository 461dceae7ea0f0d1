// The end-to-end tests' side of the X library: its calls asserted and kept to the test's time,
// and the X helpers only the tests need.

#include <gtest/gtest.h>

#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <sstream>

namespace {

// Time left at the end of a test for stopping the program, openbox and Xvfb (up to 5 s) and
// reporting.
const std::chrono::seconds CLEAN_UP_MARGIN(10);

const Clock::time_point PROCESS_START = Clock::now();

// The end of the test's own time, or the far future when no TIMEOUT was handed over.
Clock::time_point testDeadline() {
    const char *text = std::getenv("E2E_TIMEOUT_SECONDS");
    const long seconds = text ? std::strtol(text, nullptr, 10) : 0;
    if (seconds <= 0) {
        return Clock::time_point::max();
    }
    return PROCESS_START + std::chrono::seconds(seconds) - CLEAN_UP_MARGIN;
}

} // namespace

Clock::time_point deadlineWithin(std::chrono::milliseconds timeout) {
    return std::min(Clock::now() + timeout, testDeadline());
}

void noteIfOutOfTime(const char *what) {
    // Once is enough: every later wait ends at once, for the same reason.
    static bool noted = false;
    if (!noted && Clock::now() >= testDeadline()) {
        noted = true;
        ADD_FAILURE() << what << ": stopped waiting, the test's own time is up (its ctest "
                      << "TIMEOUT of " << std::getenv("E2E_TIMEOUT_SECONDS") << " s less "
                      << CLEAN_UP_MARGIN.count() << " s to clean up)";
    }
}

void startXServer(XServer &server, int screenWidth, int screenHeight) {
    const std::string why = startXvfb(server, screenWidth, screenHeight);
    ASSERT_EQ(why, "");
    // A program that dies mid-test takes its window with it; Xlib's default handler would
    // then end the whole test on the next request about that window, before the program's
    // own last words (a sanitizer's report) could be shown. Reads of a gone window come
    // back empty instead, and the test fails on them with the program's output.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
}

void launch(Program &program, const XServer &server, const std::string &binary,
            const std::vector<std::string> &args) {
    const std::string why = startProgram(program, server, binary, args, KEEP_OUTPUT);
    ASSERT_EQ(why, "");
}

Window waitForWindow(const XServer &server, const std::string &title,
                     std::chrono::milliseconds timeout) {
    const Window window = waitForWindow(server, title, deadlineWithin(timeout));
    if (!window) {
        noteIfOutOfTime(("waiting for the window \"" + title + "\"").c_str());
    }
    return window;
}

bool waitForExit(Program &program, std::chrono::milliseconds timeout) {
    const bool ended = waitForExit(program, deadlineWithin(timeout));
    if (!ended) {
        noteIfOutOfTime("waiting for a process to end");
    }
    return ended;
}

Picture waitForPicture(const XServer &server, Window window,
                       const std::function<bool(const Picture &)> &done,
                       std::chrono::milliseconds timeout) {
    const Picture last = waitForPicture(server, window, done, deadlineWithin(timeout));
    if (!done(last)) {
        noteIfOutOfTime("waiting for a picture");
    }
    return last;
}

void watchKeys(const XServer &server, Window window) {
    XSelectInput(server.connection, window, KeyPressMask);
    XSync(server.connection, False);
}

int keyPressesSeen(const XServer &server, Window window) {
    Display *dpy = server.connection;
    XSync(dpy, False);
    int count = 0;
    XEvent event;
    while (XCheckWindowEvent(dpy, window, KeyPressMask, &event)) {
        ++count;
    }
    return count;
}

void sendDeleteWindow(const XServer &server, Window window) {
    Display *dpy = server.connection;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, window, False, NoEventMask, &event);
    XSync(dpy, False);
}

void startWindowManager(Program &windowManager, const XServer &server) {
    ASSERT_NO_FATAL_FAILURE(launch(windowManager, server, "openbox", {"--sm-disable"}));
    // An EWMH window manager names its check window on the root once it has taken over
    // window management; a program mapped before that would not be framed.
    Display *dpy = server.connection;
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    const Clock::time_point deadline = deadlineWithin(std::chrono::seconds(20));
    for (;;) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        const bool found =
            XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            count == 1;
        if (data) {
            XFree(data);
        }
        if (found) {
            return;
        }
        ASSERT_LT(Clock::now(), deadline)
            << "openbox did not take over the display; it printed: " << outputOf(windowManager);
        ASSERT_FALSE(waitForExit(windowManager, std::chrono::milliseconds(20)))
            << "openbox ended with " << describeEnd(windowManager.ended)
            << "; it printed: " << outputOf(windowManager);
    }
}

Window frameOf(const XServer &server, Window window) {
    Display *dpy = server.connection;
    Window current = window;
    for (;;) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(dpy, current, &root, &parent, &children, &count)) {
            return current;
        }
        if (children) {
            XFree(children);
        }
        if (parent == root || parent == 0) {
            return current;
        }
        current = parent;
    }
}

int closeThroughWindowManager(const XServer &server, const std::string &title) {
    Program wmctrl;
    launch(wmctrl, server, "wmctrl", {"-F", "-c", title});
    const bool ended = waitForExit(wmctrl, std::chrono::seconds(10));
    stopProgram(wmctrl);
    return ended ? wmctrl.ended.exitCode : -1;
}

Window coverRectangle(const XServer &server, int x, int y, int width, int height) {
    Display *dpy = server.connection;
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
    const Window cover = XCreateWindow(
        dpy, DefaultRootWindow(dpy), x, y, unsigned(width), unsigned(height), 0, CopyFromParent,
        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(dpy, cover);
    XSync(dpy, False);
    return cover;
}

void removeCover(const XServer &server, Window cover) {
    XDestroyWindow(server.connection, cover);
    XSync(server.connection, False);
}

Window underlayOf(const XServer &server, Window window) {
    Display *dpy = server.connection;
    const WindowGeometry g = geometryOf(server, window);
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    attributes.background_pixmap = None;
    const Window underlay =
        XCreateWindow(dpy, DefaultRootWindow(dpy), g.x, g.y, unsigned(g.width), unsigned(g.height),
                      0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixmap, &attributes);
    XLowerWindow(dpy, underlay);
    XMapWindow(dpy, underlay);
    XSync(dpy, False);
    return underlay;
}

void resizeWindow(const XServer &server, Window window, int width, int height) {
    XResizeWindow(server.connection, window, width, height);
    XSync(server.connection, False);
}

std::string describeDifferences(const Picture &actual, const Picture &expected) {
    if (actual.width != expected.width || actual.height != expected.height) {
        std::ostringstream s;
        s << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
          << "x" << expected.height;
        return s.str();
    }
    std::ostringstream s;
    int count = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.at(x, y) != expected.at(x, y)) {
                if (count < 12) {
                    s << " (" << x << "," << y << ") is " << std::hex << actual.at(x, y) << " not "
                      << expected.at(x, y) << std::dec << ";";
                }
                ++count;
            }
        }
    }
    return std::to_string(count) + " pixels differ:" + s.str();
}
