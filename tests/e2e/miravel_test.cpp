// miravel on a private X server: real binary, real XTest input, pixels read back.

#include "three_programs.h"

#include <set>

namespace {

class Miravel : public ProgramFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start(MIRAVEL));
        expectPicture(white(), "white at start");
    }
};

TEST_F(Miravel, OpensItsWindowWithTitleSizeAndPosition) { expectItsOwnWindow(); }

// The start-up wipe reaches the screen (a clear left unflushed shows black).
TEST_F(Miravel, IsWhiteAtStartAndPrintsNothing) {
    EXPECT_TRUE(grab(server, window) == white());
    EXPECT_EQ(outputOf(program), "");
}

// The drag's segment, exactly its 4 x 4 squares under the pointer, and nothing else.
TEST_F(Miravel, DragDrawsExactlyTheSegmentsSquares) {
    drag(server, window, 100, 100, 300, 160);
    expectPicture(segmentPicture(100, 100, 300, 160), "segment (100,100)-(300,160)");
    drag(server, window, 500, 400, 480, 20);
    expectPicture(segmentPicture(500, 400, 480, 20), "a second, steep segment replaces it");
}

// Frames read while a long segment is drawn each show a prefix of its points: the segment
// grows one point at a time, in drawing order, rather than appearing at once.
TEST_F(Miravel, SegmentGrowsPointByPointInOrder) {
    const std::vector<WorldPoint> points = linePoints(20, 240, 620, 250, Placement::PLAIN);
    drag(server, window, 20, 240, 620, 250);

    // Point k first covers column x_k + 1 of its row band; the number of such frontier
    // pixels that are green tells how many points a frame shows.
    std::set<size_t> partialCounts;
    const Picture full = expectedPicture(640, 480, points, 4);
    const Clock::time_point deadline = deadlineWithin(std::chrono::seconds(20));
    Picture frame = grab(server, window);
    while (!(frame == full) && Clock::now() < deadline) {
        size_t shown = 0;
        while (shown < points.size() && frame.at(points[shown].x + 1, points[shown].y) == INK) {
            ++shown;
        }
        const Picture prefix = expectedPicture(
            640, 480, std::vector<WorldPoint>(points.begin(), points.begin() + shown), 4);
        ASSERT_TRUE(frame == prefix)
            << "a frame with " << shown
            << " points is not the prefix: " << describeDifferences(frame, prefix);
        if (shown > 0) {
            partialCounts.insert(shown);
        }
        frame = grab(server, window);
    }
    EXPECT_TRUE(frame == full) << describeDifferences(frame, full);
    EXPECT_GE(partialCounts.size(), 3u) << "the segment did not visibly grow";
}

// A press alone wipes the last segment, before any release.
TEST_F(Miravel, PressWipesThePreviousSegment) {
    drawAndWait(100, 100, 300, 160);
    movePointer(server, window, 400, 400);
    pressButton(server, X_LEFT);
    expectPicture(white(), "wiped by the press");
    releaseButton(server, X_LEFT);
}

// Middle clicks and wheel turns wipe and draw nothing.
TEST_F(Miravel, OtherButtonsOnlyWipe) {
    for (const int button : {X_MIDDLE, X_WHEEL_UP, X_WHEEL_DOWN}) {
        SCOPED_TRACE("X button " + std::to_string(button));
        drawAndWait(50, 50, 200, 90);
        click(server, window, 320, 240, button);
        expectPicture(white(), "wiped");
        expectStays(white(), "nothing drawn after the wipe");
    }
}

// A click in one place is a segment with coincident ends: nothing.
TEST_F(Miravel, ClickInOnePlaceDrawsNothing) {
    drawAndWait(100, 100, 300, 160);
    click(server, window, 250, 250, X_LEFT);
    expectPicture(white(), "wiped by the click");
    expectStays(white(), "nothing drawn by the click");
}

// The pointer grab sends the release even outside the window; squares past the world's
// right edge are clipped away.
TEST_F(Miravel, DragEndingOutsideTheWindowIsClipped) {
    drag(server, window, 600, 400, 800, 450);
    expectPicture(segmentPicture(600, 400, 800, 450), "clipped at the right edge");
    drag(server, window, 300, 300, 200, -25);
    expectPicture(segmentPicture(300, 300, 200, -25), "clipped at the top edge");
    drag(server, window, 630, 100, 641, 300);
    expectPicture(segmentPicture(630, 100, 641, 300), "squares half past the right edge");
}

// A resize wipes; mouse positions stay world positions, so in a window twice the size a
// segment shows twice as far from the corner as the pointer was.
TEST_F(Miravel, ResizedWindowScalesTheWorld) {
    drawAndWait(100, 100, 300, 160);
    resizeWindow(server, window, 1280, 960);
    under.width = 1280;
    under.height = 960;
    expectPicture(white(), "the resize wiped the segment");
    drag(server, window, 100, 100, 200, 100);
    const Picture expected = segmentPicture(100, 100, 200, 100);
    expectPicture(expected, "world (100,100)-(199,100) at twice the scale");
    // On screen, the run's first square is centred on window (200, 200), its last on
    // (398, 200).
    EXPECT_EQ(screenAt(198, 198), INK);
    EXPECT_EQ(screenAt(197, 198), PAPER);
    EXPECT_EQ(screenAt(399, 201), INK);
    EXPECT_EQ(screenAt(400, 200), PAPER);
}

// A press outside the window goes to the root and starts no grab, so after moving in, the
// window gets the release alone. That release wipes and draws nothing (catches a release
// that completes a pair no press opened, drawing from the last drag's press), and the next
// drag draws normally (catches a gesture the lone release knocked out of step).
TEST_F(Miravel, ReleaseWithoutAPressDrawsNothing) {
    drawAndWait(100, 100, 300, 160);
    movePointer(server, window, -5, -5); // on the root window, left of and above the window
    pressButton(server, X_LEFT);
    movePointer(server, window, 400, 300);
    releaseButton(server, X_LEFT);
    // The wipe shows the release reached the program.
    expectPicture(white(), "wiped by the lone release");
    expectStays(white(), "nothing drawn by the lone release");
    drag(server, window, 200, 50, 350, 220);
    expectPicture(segmentPicture(200, 50, 350, 220), "the next drag");
}

TEST_F(Miravel, RightPressExitsWithStatusOne) { expectRightPressEndsIt(); }

// Options reach GLUT untouched: -display names a server that is not there, and GLUT's own
// message and exit follow, not a crash.
TEST(MiravelStartup, UnopenableDisplayGetsGlutsMessageAndExit) {
    Program program;
    XServer none;
    none.display = ":65000";
    launch(program, none, MIRAVEL_BINARY, {"-display", ":65000"});
    ASSERT_TRUE(waitForExit(program, std::chrono::seconds(10)));
    EXPECT_EQ(program.ended.exitCode, 1) << describeEnd(program.ended);
    EXPECT_NE(outputOf(program).find("failed to open display"), std::string::npos)
        << outputOf(program);
    stopProgram(program);
}

} // namespace
