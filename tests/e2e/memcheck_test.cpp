// Each real program under Valgrind's memcheck through one scripted session on a private
// Xvfb: presses, drags (one ending outside the window), a middle click, then a right press.
// Memcheck must find no invalid read or write and no use of an uninitialised value; reports
// raised wholly inside Mesa, X or freeglut are suppressed by tests/valgrind/libraries.supp,
// where each entry says why. Memcheck ends the program with status 99 when it reports
// anything, and it prints every report, so the exit status and the output tell.
//
// The programs run many times slower under memcheck (a session takes about 10 s), so the
// segments are short.

#include "three_programs.h"

#include <chrono>

namespace {

#if defined(__SANITIZE_ADDRESS__)
const bool SANITIZED_BUILD = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const bool SANITIZED_BUILD = true;
#else
const bool SANITIZED_BUILD = false;
#endif
#else
const bool SANITIZED_BUILD = false;
#endif

const int MEMCHECK_FOUND_ERRORS = 99;

// The suppressions sit in tests/valgrind beside this directory.
std::string suppressionsFile() {
    const std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/../valgrind/libraries.supp";
}

class Memcheck : public ProgramFixture, public testing::WithParamInterface<ProgramUnderTest> {
  protected:
    void SetUp() override {
        // Memcheck cannot run a program built with AddressSanitizer (both own the heap);
        // the plain build runs this test.
        if (SANITIZED_BUILD) {
            GTEST_SKIP() << "memcheck runs on the build without sanitizers";
        }
        under = GetParam();
        ASSERT_NO_FATAL_FAILURE(startXServer(server));
        ASSERT_NO_FATAL_FAILURE(
            launch(program, server, "valgrind",
                   {"--tool=memcheck", "--error-exitcode=" + std::to_string(MEMCHECK_FOUND_ERRORS),
                    "--error-limit=no", "--leak-check=no", "--undef-value-errors=yes",
                    "--suppressions=" + suppressionsFile(), "--quiet", under.binary}));
        window = waitForWindow(server, under.title, std::chrono::seconds(90));
        ASSERT_NE(window, 0u) << "no window under memcheck; it printed: " << outputOf(program);
    }

    // As expectPicture, with the patience memcheck needs.
    void expectSlowPicture(const Picture &expected, const char *what) {
        const Picture actual = waitForPicture(
            server, window, [&](const Picture &p) { return p == expected; },
            std::chrono::seconds(60));
        ASSERT_TRUE(actual == expected) << what << ": " << describeDifferences(actual, expected);
    }
};

// Catches out-of-bounds access and decisions on uninitialised memory anywhere on the paths a
// session takes: start-up, the wipe, both gestures, the rasteriser's branches and the exit.
TEST_P(Memcheck, ASessionHasNoMemoryErrors) {
    expectSlowPicture(white(), "white at start");
    // An x-major and a y-major segment, so both loop orientations run.
    drag(server, window, 100, 100, 124, 110);
    expectSlowPicture(segmentPicture(100, 100, 124, 110), "an x-major drag");
    drag(server, window, 300, 200, 290, 180);
    expectSlowPicture(segmentPicture(300, 200, 290, 180), "a y-major drag");
    // A press alone wipes; its release is a click in one place.
    click(server, window, 200, 150, X_LEFT);
    expectSlowPicture(white(), "a click in one place");
    // A row ending just outside the window, its release through the pointer grab.
    drag(server, window, under.width - 8, 50, under.width + 12, 50);
    expectSlowPicture(segmentPicture(under.width - 8, 50, under.width + 12, 50),
                      "a row ending outside the window");
    click(server, window, 320, 150, X_MIDDLE);
    expectSlowPicture(white(), "the middle click wipes");
    click(server, window, 200, 200, X_RIGHT);
    ASSERT_TRUE(waitForExit(program, std::chrono::seconds(60)));
    EXPECT_EQ(program.ended.exitCode, 1) << describeEnd(program.ended) << "; memcheck reported:\n"
                                         << outputOf(program);
    EXPECT_EQ(outputOf(program), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, Memcheck, testing::ValuesIn(THREE_PROGRAMS),
                         [](const testing::TestParamInfo<ProgramUnderTest> &info) {
                             return nameOf(info.param);
                         });

} // namespace
