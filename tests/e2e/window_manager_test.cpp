// The three programs under a window manager, as users run them: openbox on the private Xvfb,
// decorating, placing, raising and closing the windows. Real binaries, real XTest input,
// pixels read back.

#include "three_programs.h"

namespace {

class UnderOpenbox : public ProgramFixture, public testing::WithParamInterface<ProgramUnderTest> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start(GetParam(), {}, true));
        expectPicture(white(), "white at start");
    }
};

// The frame goes where the program asked and the client area inside it keeps the program's
// size: catches a program that gives up its position or size to the window manager, or
// leaves placement to it. Where openbox puts the client in its frame is openbox's choice,
// so only containment is checked there.
TEST_P(UnderOpenbox, FrameAtTheProgramsPositionClientAtItsSize) {
    const Window frame = frameOf(server, window);
    ASSERT_NE(frame, window) << "openbox did not frame the window";
    const WindowGeometry f = geometryOf(server, frame);
    const WindowGeometry c = geometryOf(server, window);
    EXPECT_EQ(f.x, under.x);
    EXPECT_EQ(f.y, under.y);
    EXPECT_EQ(c.width, under.width);
    EXPECT_EQ(c.height, under.height);
    EXPECT_TRUE(c.x >= f.x && c.y >= f.y && c.x + c.width <= f.x + f.width &&
                c.y + c.height <= f.y + f.height)
        << "client " << c.width << "x" << c.height << "+" << c.x << "+" << c.y
        << " is not inside its frame " << f.width << "x" << f.height << "+" << f.x << "+" << f.y;
    EXPECT_EQ(titleOf(server, window), under.title);
}

// A close request from the window manager (its close button, here through wmctrl) ends the
// program as GLUT does by default, with status 0 (measured on freeglut), printing nothing:
// catches a program that ignores the request, hangs in it, or crashes on the way out.
TEST_P(UnderOpenbox, WindowManagerCloseEndsItWithStatusZero) {
    drawAndWait(100, 100, 300, 160);
    ASSERT_EQ(closeThroughWindowManager(server, under.title), 0) << "wmctrl found no window";
    ASSERT_TRUE(waitForExit(program, std::chrono::seconds(20)))
        << "still running after the window manager closed its window";
    EXPECT_EQ(program.ended.exitCode, 0) << describeEnd(program.ended);
    EXPECT_EQ(outputOf(program), "");
}

// Another window over part of the segment, then gone: the uncovered window is reported to the
// program, which redisplays and so wipes. Without a redisplay the window would keep the
// segment beside the cover's black (Xvfb keeps no hidden contents).
TEST_P(UnderOpenbox, UncoveringRedisplaysAndWipes) {
    drawAndWait(100, 100, 300, 160);
    const WindowGeometry c = geometryOf(server, window);
    const Window cover = coverRectangle(server, c.x + 80, c.y + 40, 150, 80);
    const Picture covered = waitForPicture(
        server, window, [](const Picture &p) { return p.width > 0 && p.at(100, 60) == 0; });
    ASSERT_TRUE(covered.width > 0 && covered.at(100, 60) == 0) << "the cover did not show";
    removeCover(server, cover);
    expectPicture(white(), "wiped by the redisplay after uncovering");
}

// Input through the window manager: the first press also focuses and raises the window, and
// must still reach it. A drag draws exactly its squares, a right press ends it with status 1.
TEST_P(UnderOpenbox, DragDrawsItsSquaresAndRightPressEndsIt) {
    drag(server, window, 100, 100, 300, 160);
    expectPicture(segmentPicture(100, 100, 300, 160), "segment (100,100)-(300,160)");
    drag(server, window, 500, 280, 420, 20);
    expectPicture(segmentPicture(500, 280, 420, 20), "a second, steep segment replaces it");
    expectRightPressEndsIt();
}

INSTANTIATE_TEST_SUITE_P(Programs, UnderOpenbox, testing::ValuesIn(THREE_PROGRAMS),
                         [](const testing::TestParamInfo<ProgramUnderTest> &info) {
                             return nameOf(info.param);
                         });

} // namespace
