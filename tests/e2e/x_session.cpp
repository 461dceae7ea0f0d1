// Xvfb, program processes, XTest input and XGetImage read-back for the end-to-end tests.

#include <gtest/gtest.h>

#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Has the child die with the test process, so no server or program outlives a crashed run.
void dieWithParent() { prctl(PR_SET_PDEATHSIG, SIGKILL); }

[[noreturn]] void execOrDie(const std::vector<std::string> &argv) {
    std::vector<char *> args;
    for (const std::string &a : argv) {
        args.push_back(const_cast<char *>(a.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

int statusOf(int wstatus) {
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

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

void stopXServer(XServer &server) { stopXvfb(server); }

void launch(Program &program, const XServer &server, const std::string &binary,
            const std::vector<std::string> &args) {
    char path[] = "/tmp/e2e-output-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    program.outputPath = path;
    program.exitStatus = -1;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dieWithParent();
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        setenv("DISPLAY", server.display.c_str(), 1);
        std::vector<std::string> argv = {binary};
        argv.insert(argv.end(), args.begin(), args.end());
        execOrDie(argv);
    }
    close(fd);
    program.pid = pid;
}

static bool findByTitle(Display *dpy, Window parent, const std::string &title, Window &found) {
    Window root, parentOut, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, parent, &root, &parentOut, &children, &count)) {
        return false;
    }
    bool ok = false;
    for (unsigned int i = 0; i < count && !ok; ++i) {
        char *name = nullptr;
        if (XFetchName(dpy, children[i], &name) && name) {
            XWindowAttributes attributes;
            if (title == name && XGetWindowAttributes(dpy, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                found = children[i];
                ok = true;
            }
            XFree(name);
        }
        if (!ok) {
            ok = findByTitle(dpy, children[i], title, found);
        }
    }
    if (children) {
        XFree(children);
    }
    return ok;
}

Window waitForWindow(const XServer &server, const std::string &title,
                     std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = deadlineWithin(timeout);
    Display *dpy = server.connection;
    while (Clock::now() < deadline) {
        Window found = 0;
        if (findByTitle(dpy, DefaultRootWindow(dpy), title, found)) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    noteIfOutOfTime(("waiting for the window \"" + title + "\"").c_str());
    return 0;
}

bool waitForExit(Program &program, std::chrono::milliseconds timeout) {
    if (program.pid <= 0) {
        return true;
    }
    const Clock::time_point deadline = deadlineWithin(timeout);
    int status;
    for (;;) {
        const pid_t r = waitpid(program.pid, &status, WNOHANG);
        if (r == program.pid) {
            program.exitStatus = statusOf(status);
            program.pid = -1;
            return true;
        }
        if (Clock::now() >= deadline) {
            noteIfOutOfTime("waiting for a process to end");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void stopProgram(Program &program) {
    if (program.pid > 0) {
        kill(program.pid, SIGKILL);
        int status;
        waitpid(program.pid, &status, 0);
        program.pid = -1;
    }
    if (!program.outputPath.empty()) {
        unlink(program.outputPath.c_str());
        program.outputPath.clear();
    }
}

std::string outputOf(const Program &program) {
    std::ifstream in(program.outputPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

WindowGeometry geometryOf(const XServer &server, Window window) {
    Display *dpy = server.connection;
    XWindowAttributes a = {};
    XGetWindowAttributes(dpy, window, &a);
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child);
    return {rx, ry, a.width, a.height};
}

std::string titleOf(const XServer &server, Window window) {
    char *name = nullptr;
    std::string title;
    if (XFetchName(server.connection, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

Picture grab(const XServer &server, Window window) {
    Display *dpy = server.connection;
    XWindowAttributes a;
    Picture picture;
    if (!XGetWindowAttributes(dpy, window, &a)) {
        return picture; // the window is gone
    }
    XImage *image = XGetImage(dpy, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) {
        return picture;
    }
    picture.width = a.width;
    picture.height = a.height;
    picture.pixels.resize(size_t(a.width) * a.height);
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < a.height; ++y) {
        const auto *row =
            reinterpret_cast<const uint32_t *>(image->data + size_t(y) * image->bytes_per_line);
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = direct ? row[x] : XGetPixel(image, x, y);
            picture.pixels[size_t(y) * a.width + x] =
                uint32_t(p & (image->red_mask | image->green_mask | image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

Picture waitForPicture(const XServer &server, Window window,
                       const std::function<bool(const Picture &)> &done,
                       std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = deadlineWithin(timeout);
    Picture last = grab(server, window);
    while (!done(last) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        last = grab(server, window);
    }
    if (!done(last)) {
        noteIfOutOfTime("waiting for a picture");
    }
    return last;
}

void queueMotion(const XServer &server, const WindowGeometry &window, int x, int y) {
    Display *dpy = server.connection;
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), window.x + x, window.y + y, CurrentTime);
}

void queueButton(const XServer &server, int button, bool press) {
    XTestFakeButtonEvent(server.connection, button, press ? True : False, CurrentTime);
}

void movePointer(const XServer &server, Window window, int x, int y) {
    queueMotion(server, geometryOf(server, window), x, y);
    XSync(server.connection, False);
}

void pressButton(const XServer &server, int button) {
    queueButton(server, button, true);
    XSync(server.connection, False);
}

void releaseButton(const XServer &server, int button) {
    queueButton(server, button, false);
    XSync(server.connection, False);
}

void drag(const XServer &server, Window window, int x1, int y1, int x2, int y2, int button) {
    movePointer(server, window, x1, y1);
    pressButton(server, button);
    movePointer(server, window, x2, y2);
    releaseButton(server, button);
}

void click(const XServer &server, Window window, int x, int y, int button) {
    drag(server, window, x, y, x, y, button);
}

void flushInput(const XServer &server) { XFlush(server.connection); }

bool tapKey(const XServer &server, const char *keysymName) {
    Display *dpy = server.connection;
    const KeySym keysym = XStringToKeysym(keysymName);
    const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(dpy, keysym);
    if (keycode == 0) {
        return false;
    }
    XTestFakeKeyEvent(dpy, keycode, True, CurrentTime);
    XTestFakeKeyEvent(dpy, keycode, False, CurrentTime);
    XSync(dpy, False);
    return true;
}

void focusWindow(const XServer &server, Window window) {
    XSetInputFocus(server.connection, window, RevertToPointerRoot, CurrentTime);
    XSync(server.connection, False);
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
            << "openbox ended with status " << windowManager.exitStatus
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
    return ended ? wmctrl.exitStatus : -1;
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
