// The shell against the recording GL: start-up order and values, the wipe, both gestures as
// tables of mouse events with the calls each event must cause, and the build's settings
// table against what each program does.

#include "fixture.h"
#include "gl_double.h"
#include "shell/program.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

// The three programs' entry points, compiled from their main.cpp under these names.
int miravelMain(int argc, char **argv);
int ostrandMain(int argc, char **argv);
int kelvashMain(int argc, char **argv);

namespace {

// A test name from a case's description: letters and digits kept, the rest as '_'.
std::string nameFrom(const char *what) {
    std::string name(what);
    for (char &c : name) {
        if (!isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &info) {
    return nameFrom(info.param.what);
}

const int LEFT = GLUT_LEFT_BUTTON, MIDDLE = GLUT_MIDDLE_BUTTON, RIGHT = GLUT_RIGHT_BUTTON;
const int WHEEL_UP = 3, WHEEL_DOWN = 4; // how freeglut reports the wheel
const int DOWN = GLUT_DOWN, UP = GLUT_UP;

std::vector<Call> wipeCalls() {
    return {call(Fn::Clear, GL_COLOR_BUFFER_BIT), call(Fn::Color3f, 0, 1, 0), call(Fn::Flush)};
}

// ---- start-up -------------------------------------------------------------------------

// The window, point size and gesture of each program are in tests/fixtures/programs.tsv.
struct StartupCase {
    const char *name;
    int (*programMain)(int, char **);
    float clear[4];
    float initial[3];
};

void PrintTo(const StartupCase &c, std::ostream *os) { *os << c.name; }

const StartupCase PROGRAMS[] = {
    {
        .name = "miravel",
        .programMain = miravelMain,
        .clear = {1, 1, 1, 0},
        .initial = {0, 0, 0},
    },
    {
        .name = "ostrand",
        .programMain = ostrandMain,
        .clear = {1, 1, 1, 1},
        .initial = {1, 0, 0},
    },
    {
        .name = "kelvash",
        .programMain = kelvashMain,
        .clear = {1, 1, 1, 1},
        .initial = {1, 0, 0},
    },
};

class Startup : public testing::TestWithParam<StartupCase> {};

// Guards the order of start-up (window before render state, callbacks before the loop), each
// program's values, and the command line reaching glutInit untouched.
TEST_P(Startup, CallsInOrderWithTheProgramsValues) {
    const StartupCase &p = GetParam();
    const Fixture &settings = fixture("programs.tsv");
    const auto setting = [&](const char *column) { return fixtureCell(settings, p.name, column); };
    const auto number = [&](const char *column) { return std::stoi(setting(column)); };
    const std::map<std::string, MouseCallback> gestures = {{"pair", onMousePairGesture},
                                                           {"release", onMouseReleaseGesture}};
    ASSERT_EQ(gestures.count(setting("gesture")), 1u) << "gesture: " << setting("gesture");
    resetCalls();
    char arg0[] = "prog", arg1[] = "-display", arg2[] = ":7", arg3[] = "--unknown";
    char *argv[] = {arg0, arg1, arg2, arg3, nullptr};
    p.programMain(4, argv);

    const std::vector<Call> expected = {
        call(Fn::GlutInit, 4, 0, 0, 0, "prog -display :7 --unknown"),
        call(Fn::GlutInitDisplayMode, GLUT_RGB | GLUT_SINGLE),
        call(Fn::GlutInitWindowSize, number("width"), number("height")),
        call(Fn::GlutInitWindowPosition, number("x"), number("y")),
        call(Fn::GlutCreateWindow, 0, 0, 0, 0, setting("title")),
        call(Fn::GlutMouseFunc),
        call(Fn::GlutDisplayFunc),
        call(Fn::ClearColor, p.clear[0], p.clear[1], p.clear[2], p.clear[3]),
        call(Fn::Color3f, p.initial[0], p.initial[1], p.initial[2]),
        call(Fn::PointSize, number("point_size")),
        call(Fn::MatrixMode, GL_PROJECTION),
        call(Fn::LoadIdentity),
        call(Fn::Ortho2D, 0, 640, 480, 0),
        call(Fn::GlutMainLoop),
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(registeredMouse, gestures.at(setting("gesture")));
    EXPECT_EQ(registeredDisplay, onDisplay);
}

INSTANTIATE_TEST_SUITE_P(Programs, Startup, testing::ValuesIn(PROGRAMS),
                         [](const testing::TestParamInfo<StartupCase> &info) {
                             return std::string(info.param.name);
                         });

// A pair left half-done before start-up must not survive it in miravel: a release before
// its first press only wipes, and draws no segment from the press made before start-up.
TEST(Startup, MiravelStartsWithNoPairOpen) {
    char arg0[] = "miravel";
    char *argv[] = {arg0, nullptr};
    onMousePairGesture(LEFT, DOWN, 100, 100);
    miravelMain(1, argv);
    const MouseCallback mouse = registeredMouse;
    resetCalls();
    mouse(LEFT, UP, 300, 160);
    EXPECT_EQ(calls, wipeCalls());
}

// The redisplay only wipes, and the wipe reaches the screen: a clear without a flush would
// stay queued and leave the window black or the old segment showing.
TEST(Display, WipesAndFlushesAndDrawsNothing) {
    resetCalls();
    onDisplay();
    EXPECT_EQ(calls, wipeCalls());
}

// ---- gestures -------------------------------------------------------------------------

struct Event {
    int button, state, x, y;
};

// One mouse event and what it must draw after the wipe: nothing, or the segment from
// (x1, y1) to (x2, y2).
struct Step {
    Event event;
    bool draws;
    int x1, y1, x2, y2;
};

Step wipes(int button, int state, int x, int y) {
    return {{button, state, x, y}, false, 0, 0, 0, 0};
}
Step draws(int button, int state, int x, int y, int x1, int y1) {
    return {{button, state, x, y}, true, x1, y1, x, y};
}

struct GestureCase {
    const char *what;
    std::vector<Step> steps;
};

void PrintTo(const GestureCase &c, std::ostream *os) { *os << c.what; }

// What drawLine sends for a segment, taken from the rasteriser itself: the rasteriser's own
// tests pin those points, these tests pin which segment the gesture asks for.
std::vector<Call> segmentCalls(const Step &s, PointPlacement placement) {
    resetCalls();
    drawLine(s.x1, s.y1, s.x2, s.y2, placement);
    return calls;
}

// Runs start-up with a gesture, placement and point size so the shell holds them as a
// program would, then puts the gesture state back to what a new process has (whatever
// start-up does to it, which Startup checks).
void startAs(MouseCallback mouse, PointPlacement placement, float pointSize = 10) {
    const ProgramSettings settings = {
        .title = "test",
        .width = 600,
        .height = 300,
        .x = 0,
        .y = 0,
        .clearColour = {1, 1, 1, 1},
        .initialColour = {1, 0, 0},
        .pointSize = pointSize,
        .onMouse = mouse,
        .placement = placement,
    };
    char arg0[] = "test";
    char *argv[] = {arg0, nullptr};
    runProgram(settings, 1, argv);
    resetGestures();
}

void expectSteps(const GestureCase &c, MouseCallback mouse, PointPlacement placement,
                 bool setsSizeBeforeSegment) {
    startAs(mouse, placement);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step &s = c.steps[i];
        std::vector<Call> expected = wipeCalls();
        if (s.draws) {
            if (setsSizeBeforeSegment) {
                expected.push_back(call(Fn::PointSize, 10));
            }
            const std::vector<Call> segment = segmentCalls(s, placement);
            expected.insert(expected.end(), segment.begin(), segment.end());
        }
        resetCalls();
        mouse(s.event.button, s.event.state, s.event.x, s.event.y);
        EXPECT_EQ(calls, expected)
            << "event " << i << ": button " << s.event.button << ", state " << s.event.state;
    }
}

const GestureCase PAIR_CASES[] = {
    {"a drag draws at its release",
     {wipes(LEFT, DOWN, 100, 100), draws(LEFT, UP, 300, 160, 100, 100)}},
    {"a click in one place draws nothing",
     {wipes(LEFT, DOWN, 50, 60), draws(LEFT, UP, 50, 60, 50, 60)}},
    {"drags follow one another",
     {wipes(LEFT, DOWN, 1, 2), draws(LEFT, UP, 30, 9, 1, 2), wipes(LEFT, DOWN, 400, 20),
      draws(LEFT, UP, 390, 300, 400, 20)}},
    {"middle, right release and wheel only wipe, even inside a drag",
     {wipes(MIDDLE, DOWN, 5, 5), wipes(MIDDLE, UP, 5, 5), wipes(RIGHT, UP, 9, 9),
      wipes(LEFT, DOWN, 100, 100), wipes(WHEEL_UP, DOWN, 1, 1), wipes(WHEEL_UP, UP, 1, 1),
      wipes(WHEEL_DOWN, DOWN, 1, 1), wipes(WHEEL_DOWN, UP, 1, 1), wipes(MIDDLE, DOWN, 7, 7),
      wipes(MIDDLE, UP, 7, 7), draws(LEFT, UP, 200, 120, 100, 100)}},
    {"a release without a press only wipes and leaves the next drag whole",
     {wipes(LEFT, UP, 200, 200), wipes(LEFT, DOWN, 10, 10), draws(LEFT, UP, 60, 30, 10, 10),
      wipes(LEFT, DOWN, 70, 70), draws(LEFT, UP, 90, 75, 70, 70)}},
    {"two stray releases draw nothing",
     {wipes(LEFT, UP, 20, 20), wipes(LEFT, UP, 40, 25), wipes(LEFT, DOWN, 1, 1),
      draws(LEFT, UP, 8, 3, 1, 1)}},
    {"a second release after a drag only wipes",
     {wipes(LEFT, DOWN, 10, 10), draws(LEFT, UP, 20, 15, 10, 10), wipes(LEFT, UP, 30, 30)}},
    {"positions outside the window, negative and at the X11 limits, are used unchanged",
     {wipes(LEFT, DOWN, -20, -10), draws(LEFT, UP, 700, 520, -20, -10),
      wipes(LEFT, DOWN, -32768, 32767), draws(LEFT, UP, 32767, -32768, -32768, 32767)}},
};

class PairGesture : public testing::TestWithParam<GestureCase> {};

TEST_P(PairGesture, EachEventWipesAndDrawsAsExpected) {
    expectSteps(GetParam(), onMousePairGesture, PLAIN, false);
}

INSTANTIATE_TEST_SUITE_P(Table, PairGesture, testing::ValuesIn(PAIR_CASES), caseName<GestureCase>);

const GestureCase RELEASE_CASES[] = {
    {"a drag draws at its release",
     {wipes(LEFT, DOWN, 100, 100), draws(LEFT, UP, 300, 160, 100, 100)}},
    {"a release with no press since start draws from the top-left corner",
     {draws(LEFT, UP, 120, 80, 0, 0)}},
    {"a release after an earlier drag draws from the earlier press",
     {wipes(LEFT, DOWN, 40, 50), draws(LEFT, UP, 90, 60, 40, 50), wipes(MIDDLE, DOWN, 3, 3),
      draws(LEFT, UP, 10, 200, 40, 50)}},
    {"two releases in a row draw from the same start",
     {wipes(LEFT, DOWN, 300, 100), draws(LEFT, UP, 310, 103, 300, 100),
      draws(LEFT, UP, 200, 250, 300, 100)}},
    {"a click in one place draws nothing but still sets the size",
     {wipes(LEFT, DOWN, 50, 60), draws(LEFT, UP, 50, 60, 50, 60)}},
    {"middle, right release and wheel only wipe",
     {wipes(MIDDLE, DOWN, 5, 5), wipes(MIDDLE, UP, 5, 5), wipes(RIGHT, UP, 9, 9),
      wipes(WHEEL_UP, DOWN, 1, 1), wipes(WHEEL_DOWN, UP, 1, 1), wipes(LEFT, DOWN, 320, 240),
      wipes(MIDDLE, DOWN, 7, 7), draws(LEFT, UP, 320, 290, 320, 240)}},
    {"positions outside the window are used unchanged",
     {wipes(LEFT, DOWN, 590, 290), draws(LEFT, UP, -40, 700, 590, 290)}},
};

struct ReleaseProgram {
    const char *name;
    PointPlacement placement;
};

void PrintTo(const ReleaseProgram &p, std::ostream *os) { *os << p.name; }

class ReleaseGesture : public testing::TestWithParam<std::tuple<ReleaseProgram, GestureCase>> {};

TEST_P(ReleaseGesture, EachEventWipesAndDrawsAsExpected) {
    const ReleaseProgram &program = std::get<0>(GetParam());
    expectSteps(std::get<1>(GetParam()), onMouseReleaseGesture, program.placement, true);
}

const ReleaseProgram RELEASE_PROGRAMS[] = {{"ostrand", PLAIN}, {"kelvash", DASHED}};

INSTANTIATE_TEST_SUITE_P(Table, ReleaseGesture,
                         testing::Combine(testing::ValuesIn(RELEASE_PROGRAMS),
                                          testing::ValuesIn(RELEASE_CASES)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    nameFrom(std::get<1>(info.param).what);
                         });

// The release gesture's placement is the program's: dashed squares for kelvash.
TEST(ReleaseGesture, KelvashSpreadsTheSlantedSegment) {
    startAs(onMouseReleaseGesture, DASHED);
    onMouseReleaseGesture(LEFT, DOWN, 100, 100);
    resetCalls();
    onMouseReleaseGesture(LEFT, UP, 110, 103);
    const std::vector<Call> drawn(calls.begin() + 4, calls.end());
    const std::vector<Vertex> points = pointsOf(drawn);
    ASSERT_EQ(points.size(), 11u);
    EXPECT_EQ(points[2], (Vertex{152, 101, true}));
    EXPECT_EQ(points.back(), (Vertex{560, 103, true}));
}

// The size the release sets before each segment is the running program's own, not a number
// of the gesture's: here 7, where the programs' 10 would hide the difference.
TEST(ReleaseGesture, SetsTheRunningProgramsPointSize) {
    std::vector<Call> expected = wipeCalls();
    expected.push_back(call(Fn::PointSize, 7));
    const std::vector<Call> segment = segmentCalls(draws(LEFT, UP, 12, 11, 10, 10), PLAIN);
    expected.insert(expected.end(), segment.begin(), segment.end());

    startAs(onMouseReleaseGesture, PLAIN, 7);
    onMouseReleaseGesture(LEFT, DOWN, 10, 10);
    resetCalls();
    onMouseReleaseGesture(LEFT, UP, 12, 11);
    EXPECT_EQ(calls, expected);
}

// A right press ends the program with status 1, whatever is under way.
using RightPressDeathTest = testing::TestWithParam<MouseCallback>;

TEST_P(RightPressDeathTest, ExitsWithStatusOne) {
    const MouseCallback mouse = GetParam();
    startAs(mouse, PLAIN);
    EXPECT_EXIT(mouse(RIGHT, DOWN, 10, 10), testing::ExitedWithCode(1), "");
    mouse(LEFT, DOWN, 10, 10);
    EXPECT_EXIT(mouse(RIGHT, DOWN, 200, 100), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(mouse(RIGHT, DOWN, -32768, 32767), testing::ExitedWithCode(1), "");
}

INSTANTIATE_TEST_SUITE_P(Gestures, RightPressDeathTest,
                         testing::Values(onMousePairGesture, onMouseReleaseGesture),
                         [](const testing::TestParamInfo<MouseCallback> &info) {
                             return std::string(info.param == onMousePairGesture ? "pair"
                                                                                 : "release");
                         });

// ---- the settings table ---------------------------------------------------------------

using TableRow = std::map<std::string, std::string>; // column name -> cell

std::vector<std::string> cellsOf(const std::string &line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '\t')) {
        cells.push_back(cell);
    }
    return cells;
}

// A table the build wrote, its rows by the names in its header row.
std::vector<TableRow> readTable(const char *path) {
    std::ifstream file(path);
    std::string line;
    std::vector<TableRow> rows;
    if (!std::getline(file, line)) {
        ADD_FAILURE() << "no header row in " << path;
        return rows;
    }
    const std::vector<std::string> header = cellsOf(line);
    while (std::getline(file, line)) {
        const std::vector<std::string> cells = cellsOf(line);
        EXPECT_EQ(cells.size(), header.size()) << "row: " << line;
        TableRow row;
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            row[header[i]] = cells[i];
        }
        rows.push_back(row);
    }
    return rows;
}

// The first call of `fn` since the last resetCalls(), or a call that matches no expectation.
Call firstCallOf(Fn fn) {
    const auto found =
        std::find_if(calls.begin(), calls.end(), [fn](const Call &c) { return c.fn == fn; });
    return found == calls.end() ? Call{fn, {-1, -1, -1, -1}, "(not called)"} : *found;
}

// The calls from the first point on: a segment's, after the wipe and any point size.
std::vector<Call> fromFirstPoint(const std::vector<Call> &recorded) {
    const auto first = std::find_if(recorded.begin(), recorded.end(),
                                    [](const Call &c) { return c.fn == Fn::Begin; });
    return std::vector<Call>(first, recorded.end());
}

struct ProgramMain {
    const char *name;
    int (*programMain)(int, char **);
};

const ProgramMain MAINS[] = {
    {"miravel", miravelMain}, {"ostrand", ostrandMain}, {"kelvash", kelvashMain}};

// The table the scripts and the pages read (programs.tsv) against the programs themselves:
// each row is what its own program sets at start-up (window size, position, title, point
// size, mouse callback) and how it places a slanted segment after a drag. Catches a row given
// another program's values, cells under the wrong column, a program missing or twice.
TEST(SettingsTable, EachRowIsWhatItsProgramDoes) {
    const std::vector<TableRow> rows = readTable(PROGRAMS_TSV);
    ASSERT_EQ(rows.size(), std::size(MAINS));
    for (const ProgramMain &program : MAINS) {
        SCOPED_TRACE(program.name);
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const TableRow &row) {
            return row.count("name") && row.at("name") == program.name;
        });
        ASSERT_NE(found, rows.end());
        TableRow row = *found;
        const auto number = [&](const char *column) { return std::stod(row[column]); };

        char arg0[] = "prog";
        char *argv[] = {arg0, nullptr};
        resetCalls();
        program.programMain(1, argv);
        EXPECT_EQ(firstCallOf(Fn::GlutInitWindowSize),
                  call(Fn::GlutInitWindowSize, number("width"), number("height")));
        EXPECT_EQ(firstCallOf(Fn::GlutInitWindowPosition),
                  call(Fn::GlutInitWindowPosition, number("x"), number("y")));
        EXPECT_EQ(firstCallOf(Fn::GlutCreateWindow),
                  call(Fn::GlutCreateWindow, 0, 0, 0, 0, row["title"]));
        EXPECT_EQ(firstCallOf(Fn::PointSize), call(Fn::PointSize, number("point_size")));
        const std::map<std::string, MouseCallback> gestures = {{"pair", onMousePairGesture},
                                                               {"release", onMouseReleaseGesture}};
        ASSERT_EQ(gestures.count(row["gesture"]), 1u) << "gesture: " << row["gesture"];
        EXPECT_EQ(registeredMouse, gestures.at(row["gesture"]));

        const std::map<std::string, PointPlacement> placements = {{"PLAIN", PLAIN},
                                                                  {"DASHED", DASHED}};
        ASSERT_EQ(placements.count(row["placement"]), 1u) << "placement: " << row["placement"];
        const MouseCallback mouse = registeredMouse;
        const std::vector<Call> expected =
            segmentCalls(draws(LEFT, UP, 110, 103, 100, 100), placements.at(row["placement"]));
        mouse(LEFT, DOWN, 100, 100);
        resetCalls();
        mouse(LEFT, UP, 110, 103);
        EXPECT_EQ(fromFirstPoint(calls), expected);

        // The third point lies dash_spacing right of where a plain line puts it.
        const std::vector<Vertex> drawn = pointsOf(fromFirstPoint(calls));
        const std::vector<Vertex> plain =
            pointsOf(segmentCalls(draws(LEFT, UP, 110, 103, 100, 100), PLAIN));
        ASSERT_GE(drawn.size(), 3u);
        EXPECT_EQ(drawn[2].x - plain[2].x, number("dash_spacing"));
    }
}

} // namespace
