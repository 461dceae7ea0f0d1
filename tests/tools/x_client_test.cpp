// The X library on a private Xvfb the fixture starts and stops: a window of the test's own
// read back, found by its title and placed where it is, pointer and key input delivered to
// it through XTest, and programs started on the server and ended.

#include <gtest/gtest.h>

#include "x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <chrono>
#include <csignal>

namespace {

using Clock = std::chrono::steady_clock;

const char *const TITLE = "x_client test window";
// The window, away from the screen's corner so that window and screen positions differ.
const int LEFT = 37, TOP = 53, WIDTH = 120, HEIGHT = 80;
// Its background, and a rectangle drawn on it: every channel differs, so a swap shows.
const uint32_t BACKGROUND = 0x123456, MARK = 0xFEDCBA;
const int MARK_X = 10, MARK_Y = 20, MARK_WIDTH = 21, MARK_HEIGHT = 6;

Clock::time_point inSeconds(int seconds) { return Clock::now() + std::chrono::seconds(seconds); }

class XClient : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(startXvfb(server, 640, 480), "");
        // A read of a gone window or outside one is an X error; the library reports it in its
        // result, so Xlib's default handler must not end the test first.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        Display *dpy = server.connection;
        window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), LEFT, TOP, WIDTH, HEIGHT, 0, 0,
                                     BACKGROUND);
        XStoreName(dpy, window, TITLE);
        XSelectInput(dpy, window,
                     ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask);
        XMapWindow(dpy, window);
        XSync(dpy, False);
        GC gc = XCreateGC(dpy, window, 0, nullptr);
        XSetForeground(dpy, gc, MARK);
        XFillRectangle(dpy, window, gc, MARK_X, MARK_Y, MARK_WIDTH, MARK_HEIGHT);
        XFreeGC(dpy, gc);
        XSync(dpy, False);
    }

    void TearDown() override { stopXServer(server); }

    // The next event of this type for the window, within 5 s; its type is 0 when none came.
    XEvent nextEvent(int type) {
        XEvent event = {};
        const Clock::time_point deadline = inSeconds(5);
        while (!XCheckTypedWindowEvent(server.connection, window, type, &event)) {
            if (Clock::now() > deadline) {
                return XEvent{};
            }
            XSync(server.connection, False);
        }
        return event;
    }

    // The button event of this type: its button and window position, or zeros.
    struct Press {
        unsigned button;
        int x, y;
        bool operator==(const Press &) const = default;
    };
    Press nextButton(int type) {
        const XEvent e = nextEvent(type);
        return e.type == type ? Press{e.xbutton.button, e.xbutton.x, e.xbutton.y} : Press{0, 0, 0};
    }

    // The keysym of the next key event of this type, or 0.
    KeySym nextKey(int type) {
        XEvent e = nextEvent(type);
        return e.type == type ? XLookupKeysym(&e.xkey, 0) : 0;
    }

    XServer server;
    Window window = 0;
};

// A window missed in the tree, or its place or size read off another origin.
TEST_F(XClient, FindsAWindowByItsTitleWithItsPlaceAndSize) {
    EXPECT_EQ(waitForWindow(server, TITLE, inSeconds(5)), window);
    EXPECT_EQ(waitForWindow(server, "no such title", Clock::now()), 0u);
    EXPECT_EQ(titleOf(server, window), TITLE);
    const WindowGeometry g = geometryOf(server, window);
    EXPECT_EQ(g.x, LEFT);
    EXPECT_EQ(g.y, TOP);
    EXPECT_EQ(g.width, WIDTH);
    EXPECT_EQ(g.height, HEIGHT);
}

// Pixels read back with their channels swapped, rows or columns shifted, or the picture cut.
TEST_F(XClient, ReadsAWindowBackPixelByPixel) {
    const Picture picture = grab(server, window);
    ASSERT_EQ(picture.width, WIDTH);
    ASSERT_EQ(picture.height, HEIGHT);
    int wrong = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const bool inMark =
                x >= MARK_X && x < MARK_X + MARK_WIDTH && y >= MARK_Y && y < MARK_Y + MARK_HEIGHT;
            wrong += picture.at(x, y) != (inMark ? MARK : BACKGROUND);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pixelAt(server, window, MARK_X, MARK_Y), MARK);
    EXPECT_EQ(pixelAt(server, window, MARK_X + MARK_WIDTH, MARK_Y), BACKGROUND);
    EXPECT_EQ(pixelAt(server, window, WIDTH, 0), NO_PIXEL);
    EXPECT_TRUE(waitForPixel(server, window, MARK_X, MARK_Y + MARK_HEIGHT - 1, MARK, inSeconds(5)));
}

// Presses delivered off their place (screen against window position), with the wrong
// button, or without their release; the release of a drag out of the window goes to it too,
// at a position outside it.
TEST_F(XClient, DeliversClicksAndDragsAtWindowPositions) {
    click(server, window, 15, 22, 3);
    EXPECT_EQ(nextButton(ButtonPress), (Press{3, 15, 22}));
    EXPECT_EQ(nextButton(ButtonRelease), (Press{3, 15, 22}));

    drag(server, window, 5, 6, 100, 70);
    EXPECT_EQ(nextButton(ButtonPress), (Press{1, 5, 6}));
    EXPECT_EQ(nextButton(ButtonRelease), (Press{1, 100, 70}));

    drag(server, window, 60, 40, -20, 300, 2);
    EXPECT_EQ(nextButton(ButtonPress), (Press{2, 60, 40}));
    EXPECT_EQ(nextButton(ButtonRelease), (Press{2, -20, 300}));
}

// A key lost, sent as another, or left down.
TEST_F(XClient, DeliversKeysToTheFocusedWindow) {
    focusWindow(server, window);
    for (const char *name : {"a", "Escape", "F1"}) {
        ASSERT_TRUE(tapKey(server, name));
        EXPECT_EQ(nextKey(KeyPress), XStringToKeysym(name)) << name;
        EXPECT_EQ(nextKey(KeyRelease), XStringToKeysym(name)) << name;
    }
    EXPECT_FALSE(tapKey(server, "NoSuchKeysym"));
}

// A program sees the server as its display, its output is kept, and its end reads as it was:
// a program killed by SIGHUP is not one that exited with status 1.
TEST_F(XClient, RunsProgramsOnTheServerAndReadsTheirEnd) {
    Program program;
    ASSERT_EQ(startProgram(program, server, "sh", {"-c", "echo \"$DISPLAY\"; exit 1"}, KEEP_OUTPUT),
              "");
    ASSERT_TRUE(waitForExit(program, inSeconds(10)));
    EXPECT_EQ(program.ended.exitCode, 1) << describeEnd(program.ended);
    EXPECT_EQ(program.ended.signal, 0);
    EXPECT_EQ(outputOf(program), server.display + "\n");
    const std::string outputPath = program.outputPath;
    stopProgram(program);
    EXPECT_NE(access(outputPath.c_str(), F_OK), 0) << outputPath << " left behind";

    Program hungUp;
    ASSERT_EQ(startProgram(hungUp, server, "sleep", {"30"}, DISCARD_OUTPUT), "");
    EXPECT_FALSE(waitForExit(hungUp, Clock::now() + std::chrono::milliseconds(50)));
    kill(hungUp.pid, SIGHUP);
    ASSERT_TRUE(waitForExit(hungUp, inSeconds(10)));
    EXPECT_EQ(hungUp.ended.signal, SIGHUP) << describeEnd(hungUp.ended);
    EXPECT_EQ(hungUp.ended.exitCode, -1);

    Program running;
    ASSERT_EQ(startProgram(running, server, "sleep", {"30"}, DISCARD_OUTPUT), "");
    stopProgram(running);
    EXPECT_EQ(running.pid, -1);
    EXPECT_EQ(running.ended.signal, SIGKILL) << describeEnd(running.ended);
}

} // namespace
