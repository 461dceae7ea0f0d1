// Programs on an X server, their windows, XTest input and XGetImage read-back.

#include "x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

// ---- programs -------------------------------------------------------------------------

std::string startProgram(Program &program, const XServer &server, const std::string &binary,
                         const std::vector<std::string> &args, ProgramOutput output) {
    // Whatever pid and output path the record held are dropped here, neither killed nor unlinked,
    // so a reused Program goes through stopProgram first.
    program = Program();
    ChildStart start;
    start.argv = {binary};
    start.argv.insert(start.argv.end(), args.begin(), args.end());
    start.display = server.display;
    start.dieWithParent = true;
    int fd = -1;
    if (output == KEEP_OUTPUT) {
        char path[] = "/tmp/x-program-output-XXXXXX";
        fd = mkostemp(path, O_CLOEXEC);
        if (fd < 0) {
            return "no file for the program's output: " + std::string(std::strerror(errno));
        }
        program.outputPath = path;
        start.outputFd = start.errorFd = fd;
    }
    const pid_t pid = startChild(start);
    if (fd >= 0) {
        close(fd);
    }
    if (pid < 0) {
        stopProgram(program);
        return "cannot start " + binary;
    }
    program.pid = pid;
    return "";
}

// Returns true at once for a program already waited for or never started. The pid is cleared at
// the end because the system may give that number to another process, which a later stopProgram
// would then kill.
bool waitForExit(Program &program, Clock::time_point deadline) {
    if (program.pid > 0 && waitForChild(program.pid, program.ended, deadline)) {
        program.pid = -1;
    }
    return program.pid <= 0;
}

// A second call finds pid -1 and an empty path and does nothing. After waitForExit has seen the
// end, the kill is skipped and `ended` is kept. outputOf has to be called before this, while the
// file exists.
void stopProgram(Program &program) {
    if (program.pid > 0) {
        program.ended = endChild(program.pid, SIGKILL, std::chrono::milliseconds(0));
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

// ---- windows --------------------------------------------------------------------------

static bool findByTitle(Display *dpy, Window parent, const std::string &title, Window &found) {
    // Searches depth first: a child is tested, then everything below it, before its next sibling.
    // `found` is written only on a match, so the caller's 0 survives a failed search.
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
            // The title is compared first, so only a window with the right name costs another
            // round trip. IsViewable also needs every ancestor mapped, so a window inside an
            // unmapped frame does not count.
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

Window waitForWindow(const XServer &server, const std::string &title, Clock::time_point deadline) {
    Display *dpy = server.connection;
    Window found = 0;
    pollUntil(deadline, std::chrono::milliseconds(20),
              [&] { return findByTitle(dpy, DefaultRootWindow(dpy), title, found); });
    return found;
}

void followWindows(const XServer &server) {
    Display *dpy = server.connection;
    // Call this before starting the program whose window is awaited, or its MapNotify may be gone
    // before the server is asked to report it. The mask replaces the one this connection had on
    // the root window.
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    XEvent event;
    while (XPending(dpy)) {
        XNextEvent(dpy, &event);
    }
}

// The next structure event on the root window of the given type, for any window when
// `window` is 0; 0 at the deadline. It sleeps in poll on the connection, so it wakes the
// moment the event comes.
static Window waitForEvent(const XServer &server, int type, Window window,
                           Clock::time_point deadline) {
    Display *dpy = server.connection;
    for (;;) {
        // The queue is drained before poll because Xlib may already have read events off the
        // socket; poll would then sleep with the wanted event in hand. XPending also flushes
        // requests still buffered.
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
            // Events that don't match are dropped, not kept: a MapNotify read while waitForDestroy
            // runs will not be seen by a later waitForMap.
            if (event.type != type) {
                continue;
            }
            const Window w = type == MapNotify ? event.xmap.window : event.xdestroywindow.window;
            if (window == 0 || w == window) {
                return w;
            }
        }
        // Rounded down to whole milliseconds, so with 0.7 ms left this gives 0 and the wait ends
        // slightly early rather than spinning on poll with a zero timeout.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return 0;
        }
        pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
}

Window waitForMap(const XServer &server, Clock::time_point deadline) {
    return waitForEvent(server, MapNotify, 0, deadline);
}

bool waitForDestroy(const XServer &server, Window window, Clock::time_point deadline) {
    return waitForEvent(server, DestroyNotify, window, deadline) != 0;
}

WindowGeometry geometryOf(const XServer &server, Window window) {
    Display *dpy = server.connection;
    XWindowAttributes a = {};
    XGetWindowAttributes(dpy, window, &a);
    int rx = 0, ry = 0;
    Window child;
    // a.x and a.y are relative to the parent, which under a window manager is often a frame, so
    // the window's own corner (0, 0) is translated to root coordinates instead.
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

// ---- pictures -------------------------------------------------------------------------

// The rectangle of the window at (x, y), width x height; empty when it cannot be read.
static Picture readArea(const XServer &server, Window window, int x, int y, int width, int height) {
    // The picture's pixels are taken before Xlib's copy: freed the other way round, the two
    // left malloc enough at the top of the heap to give back to the system and fault in
    // again at every grab, which slowed the frame grabber by half.
    Picture picture;
    picture.pixels.resize(size_t(width) * height);
    XImage *image = XGetImage(server.connection, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) {
        return Picture();
    }
    picture.width = width;
    picture.height = height;
    const unsigned long rgb = image->red_mask | image->green_mask | image->blue_mask;
    // A 24-bit TrueColor image holds one 32-bit pixel per word: read directly, since
    // XGetPixel for every pixel would halve the frame grabber's rate.
    const bool words = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                       image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int row = 0; row < height; ++row) {
        uint32_t *to = &picture.pixels[size_t(row) * width];
        const char *from = image->data + size_t(row) * image->bytes_per_line;
        if (words) {
            for (int column = 0; column < width; ++column) {
                uint32_t word;
                std::memcpy(&word, from + 4 * size_t(column), 4);
                // The top byte carries no colour: 0xFF336699 is kept as 0x336699. Clearing it also
                // means that no pixel read here can equal NO_PIXEL, 0xFF000000.
                to[column] = word & 0xFFFFFF;
            }
        } else {
            for (int column = 0; column < width; ++column) {
                to[column] = uint32_t(XGetPixel(image, column, row) & rgb);
            }
        }
    }
    XDestroyImage(image);
    return picture;
}

Picture grab(const XServer &server, Window window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(server.connection, window, &a)) {
        return Picture(); // the window is gone
    }
    return readArea(server, window, 0, 0, a.width, a.height);
}

uint32_t pixelAt(const XServer &server, Window window, int x, int y) {
    const Picture pixel = readArea(server, window, x, y, 1, 1);
    return pixel.pixels.empty() ? NO_PIXEL : pixel.at(0, 0);
}

Picture waitForPicture(const XServer &server, Window window,
                       const std::function<bool(const Picture &)> &done,
                       Clock::time_point deadline) {
    Picture last;
    // `done` runs at least once and may be handed an empty picture. The last grab is returned
    // whether or not it passed, so a caller that must know tests the result again.
    pollUntil(deadline, std::chrono::milliseconds(15), [&] {
        last = grab(server, window);
        return done(last);
    });
    return last;
}

bool waitForPixel(const XServer &server, Window window, int x, int y, uint32_t colour,
                  Clock::time_point deadline) {
    return pollUntil(deadline, std::chrono::microseconds(100),
                     [&] { return pixelAt(server, window, x, y) == colour; });
}

// ---- input ----------------------------------------------------------------------------

void queueMotion(const XServer &server, const WindowGeometry &window, int x, int y) {
    Display *dpy = server.connection;
    // With the window at (300, 200), position (10, 5) goes out as (310, 205). The geometry comes
    // from the caller, since asking the server here would send the queue early; read it again if
    // the window moves.
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), window.x + x, window.y + y, CurrentTime);
}

void queueButton(const XServer &server, int button, bool press) {
    // The last argument is a delay in milliseconds; CurrentTime is 0, so there is none. The button
    // acts wherever the pointer then is, so its motion is queued first.
    XTestFakeButtonEvent(server.connection, button, press ? True : False, CurrentTime);
}

void flushInput(const XServer &server) { XFlush(server.connection); }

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

// The pointer jumps from one end to the other with no positions between. The window's place is
// read again for the second move, so the end point follows a window that has moved meanwhile.
void drag(const XServer &server, Window window, int x1, int y1, int x2, int y2, int button) {
    movePointer(server, window, x1, y1);
    pressButton(server, button);
    movePointer(server, window, x2, y2);
    releaseButton(server, button);
}

void click(const XServer &server, Window window, int x, int y, int button) {
    drag(server, window, x, y, x, y, button);
}

bool tapKey(const XServer &server, const char *keysymName) {
    Display *dpy = server.connection;
    // No modifier is pressed: on a usual layout "A" finds the same key as "a" and types "a". An
    // unknown name and a keysym on no key both end in keycode 0, before anything is sent.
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
    // The window must be viewable, or the server answers with a BadMatch error, so wait for it
    // first. If it is later unmapped, the focus reverts to the pointer root.
    XSetInputFocus(server.connection, window, RevertToPointerRoot, CurrentTime);
    XSync(server.connection, False);
}
