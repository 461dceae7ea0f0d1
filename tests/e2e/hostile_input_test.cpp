// Input the programs must shrug off or end on cleanly, on each real program: a right press in
// the middle of a drag, pointer motion and keys, the window manager closing the window, and a
// display that cannot be opened.

#include "three_programs.h"

#include <tuple>

namespace {

class EachProgram : public ProgramFixture, public testing::WithParamInterface<ProgramUnderTest> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start(GetParam()));
        expectPicture(white(), "white at start");
    }
};

std::string programName(const testing::TestParamInfo<ProgramUnderTest> &info) {
    return nameOf(info.param);
}

// Motion with no button down and key presses reach the window but are not followed: catches
// a motion or keyboard callback that draws, wipes or ends the program.
TEST_P(EachProgram, MotionAndKeysChangeNothing) {
    drawAndWait(100, 100, 300, 160);
    const Picture segment = segmentPicture(100, 100, 300, 160);
    focusWindow(server, window);
    watchKeys(server, window);

    const int path[][2] = {{10, 10},   {320, 240}, {599, 299}, {-5, 100}, {700, 500},
                           {150, -20}, {101, 101}, {300, 160}, {0, 0},    {250, 120}};
    for (const auto &p : path) {
        movePointer(server, window, p[0], p[1]);
    }
    // The keys a user might try: letters, quit-like keys, arrows, modifiers, function keys.
    const char *const KEYS[] = {"a",     "q",         "x",        "Escape", "Return",
                                "space", "BackSpace", "Delete",   "Left",   "Up",
                                "F1",    "Shift_L",   "Control_L"};
    int sent = 0;
    for (const char *key : KEYS) {
        movePointer(server, window, 250, 120);
        if (tapKey(server, key)) {
            ++sent;
        }
    }
    ASSERT_GT(sent, 8) << "the server's keyboard lacks most keys";
    // Every key press reached the window: the test's own connection watches it too.
    EXPECT_EQ(keyPressesSeen(server, window), sent);
    expectStays(segment, "motion and keys leave the segment alone");
    // Still running, and the gesture still in step.
    drag(server, window, 50, 200, 400, 60);
    expectPicture(segmentPicture(50, 200, 400, 60), "a drag after motion and keys");
    expectRightPressEndsIt();
}

// A window manager closing the window sends WM_DELETE_WINDOW: the program ends by itself,
// with an exit status, not a signal or a core dump, and prints nothing.
TEST_P(EachProgram, WindowManagerCloseEndsItWithoutASignal) {
    drawAndWait(100, 100, 300, 160);
    sendDeleteWindow(server, window);
    ASSERT_TRUE(waitForExit(program, std::chrono::seconds(20)))
        << "still running after WM_DELETE_WINDOW";
    EXPECT_EQ(program.ended.signal, 0) << "ended by " << describeEnd(program.ended);
    // freeglut's default on a closed window: leave the main loop and exit(0).
    EXPECT_EQ(program.ended.exitCode, 0);
    EXPECT_EQ(outputOf(program), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, EachProgram, testing::ValuesIn(THREE_PROGRAMS), programName);

// Where the pointer is when the right button goes down during a drag.
enum RightPressAt { INSIDE, OUTSIDE };

class RightPressInADrag
    : public ProgramFixture,
      public testing::WithParamInterface<std::tuple<ProgramUnderTest, RightPressAt>> {};

// A right press while the left button is still down ends the program at once with status 1:
// catches a right press that waits for the drag to finish, or is lost while the left
// button's grab is on (outside the window the press only arrives through the grab).
TEST_P(RightPressInADrag, EndsTheProgramAtOnceWithStatusOne) {
    const ProgramUnderTest p = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(start(p));
    expectPicture(white(), "white at start");
    movePointer(server, window, 100, 100);
    pressButton(server, X_LEFT);
    if (std::get<1>(GetParam()) == INSIDE) {
        movePointer(server, window, 300, 160);
    } else {
        movePointer(server, window, p.width + 40, p.height / 2);
    }
    pressButton(server, X_RIGHT);
    // The left button is still down: the program must not wait for its release.
    ASSERT_TRUE(waitForExit(program, std::chrono::seconds(20)));
    EXPECT_EQ(program.ended.exitCode, 1) << describeEnd(program.ended);
    EXPECT_EQ(outputOf(program), "");
    releaseButton(server, X_RIGHT);
    releaseButton(server, X_LEFT);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RightPressInADrag,
    testing::Combine(testing::ValuesIn(THREE_PROGRAMS), testing::Values(INSIDE, OUTSIDE)),
    [](const testing::TestParamInfo<std::tuple<ProgramUnderTest, RightPressAt>> &info) {
        return nameOf(std::get<0>(info.param)) +
               (std::get<1>(info.param) == INSIDE ? "_inside" : "_outside");
    });

// How the display is named when it cannot be opened.
struct UnopenableDisplay {
    const char *what;
    bool asOption; // -display on the command line, otherwise DISPLAY in the environment
};

void PrintTo(const UnopenableDisplay &d, std::ostream *os) { *os << d.what; }

class NoDisplay : public testing::TestWithParam<std::tuple<ProgramUnderTest, UnopenableDisplay>> {};

// No server at the named display: freeglut's message and exit status 1, not a crash and not
// a sanitizer report (which would use another status).
TEST_P(NoDisplay, GetsGlutsMessageAndExitStatusOne) {
    const ProgramUnderTest p = std::get<0>(GetParam());
    const UnopenableDisplay how = std::get<1>(GetParam());
    XServer none;
    none.display = how.asOption ? ":65001" : ":65002";
    Program program;
    if (how.asOption) {
        launch(program, none, p.binary, {"-display", ":65002"});
    } else {
        launch(program, none, p.binary);
    }
    ASSERT_TRUE(waitForExit(program, std::chrono::seconds(20)));
    EXPECT_EQ(program.ended.exitCode, 1) << describeEnd(program.ended);
    const std::string output = outputOf(program);
    EXPECT_NE(output.find("failed to open display ':65002'"), std::string::npos) << output;
    stopProgram(program);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, NoDisplay,
    testing::Combine(testing::ValuesIn(THREE_PROGRAMS),
                     testing::Values(UnopenableDisplay{"option", true},
                                     UnopenableDisplay{"environment", false})),
    [](const testing::TestParamInfo<std::tuple<ProgramUnderTest, UnopenableDisplay>> &info) {
        return nameOf(std::get<0>(info.param)) + "_" + std::get<1>(info.param).what;
    });

} // namespace
