// A test fixture that owns a private Xvfb and one real program running on it.
#pragma once

#include "x_session.h"

#include <gtest/gtest.h>
#include <string>

struct ProgramUnderTest {
    const char *binary;
    const char *title;
    int width, height; // window size
    int x, y;          // window position
    int pointSize;
    Placement placement;
};

// X buttons: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
const int X_LEFT = 1, X_MIDDLE = 2, X_RIGHT = 3, X_WHEEL_UP = 4, X_WHEEL_DOWN = 5;

inline void PrintTo(const ProgramUnderTest &p, std::ostream *os) { *os << p.binary; }

class ProgramFixture : public testing::Test {
  protected:
    // Starts the X server, openbox when asked, then the program, and waits for its window.
    void start(const ProgramUnderTest &p, const std::vector<std::string> &args = {},
               bool underWindowManager = false) {
        under = p;
        ASSERT_NO_FATAL_FAILURE(startXServer(server));
        if (underWindowManager) {
            ASSERT_NO_FATAL_FAILURE(startWindowManager(windowManager, server));
        }
        ASSERT_NO_FATAL_FAILURE(launch(program, server, p.binary, args));
        window = waitForWindow(server, p.title);
        ASSERT_NE(window, 0u) << p.binary << " opened no window titled \"" << p.title
                              << "\"; it printed: " << outputOf(program);
    }

    void TearDown() override {
        stopProgram(program);
        stopProgram(windowManager);
        stopXServer(server);
    }

    // Waits for the window to show exactly `expected`; fails with the differences otherwise.
    void expectPicture(const Picture &expected, const char *what) {
        const Picture actual =
            waitForPicture(server, window, [&](const Picture &p) { return p == expected; });
        EXPECT_TRUE(actual == expected)
            << what << ": " << describeDifferences(actual, expected) << programSaid();
    }

    // The picture of this program's window after drawing the segment.
    Picture segmentPicture(int x1, int y1, int x2, int y2) {
        return expectedPicture(under.width, under.height,
                               linePoints(x1, y1, x2, y2, under.placement), under.pointSize);
    }

    Picture white() { return blank(under.width, under.height); }

    // One pixel of the window as the X server has it now, for checks worked out by hand and
    // so independent of the picture model; an impossible colour when it is not there.
    uint32_t screenAt(int x, int y) {
        const Picture now = grab(server, window);
        return x >= 0 && y >= 0 && x < now.width && y < now.height ? now.at(x, y) : 0xFF000000;
    }

    // Draws a segment with a drag and waits for it, so a later event meets it on screen.
    void drawAndWait(int x1, int y1, int x2, int y2) {
        drag(server, window, x1, y1, x2, y2);
        expectPicture(segmentPicture(x1, y1, x2, y2), "the segment of the drag");
    }

    // Polls for a while and expects the window to stay as it is. Used where an event must
    // draw nothing: there is no later picture to wait for, only the absence of one.
    void expectStays(const Picture &expected, const char *what) {
        const Clock::time_point until = deadlineWithin(std::chrono::milliseconds(600));
        while (Clock::now() < until) {
            const Picture now = grab(server, window);
            ASSERT_TRUE(now == expected) << what << ": " << describeDifferences(now, expected);
        }
        noteIfOutOfTime(what);
    }

    // What the program printed, for a failure message: a sanitizer's report, or nothing.
    std::string programSaid() {
        const std::string said = outputOf(program);
        return said.empty() ? "" : "\nthe program printed:\n" + said;
    }

    // Title, size and position are what users and window managers see.
    void expectItsOwnWindow() {
        EXPECT_EQ(titleOf(server, window), under.title);
        const WindowGeometry g = geometryOf(server, window);
        EXPECT_EQ(g.x, under.x);
        EXPECT_EQ(g.y, under.y);
        EXPECT_EQ(g.width, under.width);
        EXPECT_EQ(g.height, under.height);
    }

    // A right press ends the program at once with status 1, having printed nothing (so no
    // sanitizer spoke up either).
    void expectRightPressEndsIt() {
        click(server, window, 200, 200, X_RIGHT);
        ASSERT_TRUE(waitForExit(program, std::chrono::seconds(20)));
        EXPECT_EQ(program.ended.exitCode, 1) << describeEnd(program.ended);
        EXPECT_EQ(outputOf(program), "");
    }

    ProgramUnderTest under{};
    XServer server;
    Program program;
    Program windowManager; // openbox, in the suites that run one
    Window window = 0;
};
