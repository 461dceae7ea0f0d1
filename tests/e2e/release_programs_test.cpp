// ostrand and kelvash on a private X server: real binaries, real XTest input, pixels read
// back and compared with the squares the scaled world points give.

#include "three_programs.h"

namespace {

class ReleasePrograms : public ProgramFixture,
                        public testing::WithParamInterface<ProgramUnderTest> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start(GetParam()));
        expectPicture(white(), "white at start");
    }
};

TEST_P(ReleasePrograms, OpensItsWindowWithTitleSizeAndPosition) {
    expectItsOwnWindow();
    EXPECT_EQ(outputOf(program), "");
}

// The 640 x 480 world squeezed into 600 x 300: world (100,100)-(300,160) shows from window
// (93.75, 62.5) to (281.25, 100); in kelvash the loop points spread 51 units apart and those
// beyond the world's right edge are gone.
TEST_P(ReleasePrograms, DragDrawsTheScaledSquares) {
    drag(server, window, 100, 100, 300, 160);
    const Picture expected = segmentPicture(100, 100, 300, 160);
    expectPicture(expected, "segment (100,100)-(300,160)");
    // On screen, the first square is centred on window (93.75, 62.5): columns 89 to 98.
    EXPECT_EQ(screenAt(89, 58), INK);
    EXPECT_EQ(screenAt(88, 58), PAPER);
}

// A vertical drag is a continuous run in both programs: world (320, 240) to (320, 289),
// window x 300, y 150 down to about 180.6.
TEST_P(ReleasePrograms, VerticalDragIsAContinuousRun) {
    drag(server, window, 320, 240, 320, 290);
    const Picture expected = segmentPicture(320, 240, 320, 290);
    expectPicture(expected, "run (320,240)-(320,289)");
    EXPECT_EQ(screenAt(300, 150), INK);
    EXPECT_EQ(screenAt(300, 185), INK);
    EXPECT_EQ(screenAt(300, 186), PAPER);
}

// Rightward, leftward, steep and long segments, and one that ends outside the window.
TEST_P(ReleasePrograms, SegmentsInEveryDirection) {
    const int segments[][4] = {
        {300, 100, 290, 103}, {100, 100, 103, 110}, {550, 280, 20, 10},
        {10, 290, 590, 5},    {400, 50, 380, 290},  {500, 200, 700, 260},
    };
    for (const auto &s : segments) {
        SCOPED_TRACE(std::to_string(s[0]) + "," + std::to_string(s[1]) + " -> " +
                     std::to_string(s[2]) + "," + std::to_string(s[3]));
        drag(server, window, s[0], s[1], s[2], s[3]);
        expectPicture(segmentPicture(s[0], s[1], s[2], s[3]), "the segment");
    }
}

// A press and a middle click each wipe the segment; the press draws nothing of its own.
TEST_P(ReleasePrograms, PressAndMiddleClickWipe) {
    drawAndWait(100, 100, 300, 160);
    movePointer(server, window, 200, 200);
    pressButton(server, X_LEFT);
    expectPicture(white(), "wiped by the press");
    expectStays(white(), "nothing drawn by the press");
    releaseButton(server, X_LEFT);
    expectStays(white(), "a click in one place draws nothing");

    drawAndWait(50, 250, 500, 20);
    click(server, window, 300, 150, X_MIDDLE);
    expectPicture(white(), "wiped by the middle click");
    expectStays(white(), "nothing drawn by the middle click");
}

TEST_P(ReleasePrograms, RightPressExitsWithStatusOne) {
    drawAndWait(100, 100, 300, 160);
    expectRightPressEndsIt();
}

INSTANTIATE_TEST_SUITE_P(Programs, ReleasePrograms, testing::Values(OSTRAND, KELVASH),
                         [](const testing::TestParamInfo<ProgramUnderTest> &info) {
                             return std::string(
                                 info.param.placement == Placement::DASHED ? "kelvash" : "ostrand");
                         });

} // namespace
