// Drawing on real Mesa in a real window, start-up and response of the real programs, each
// against its floor measured in the same run on a private Xvfb this program starts itself.
//
//   mesa_draw:  drawLine of a 601-point segment against a bare loop of 601 point batches,
//               alternately in this program's own freeglut window.
//   startup/*:  exec to the first all-white frame read back, each program against
//               start_floor; resident memory then, and CPU used while idle.
//   response/*: from an XTest release to the segment's last square read back, against the
//               bare loop of as many point batches in this program's window.
// Every per-call GL cost varies a lot under Xvfb, so each benchmark runs ours and the floor
// in alternation and reports the median of each and the median of the pairs' ratios, which
// a drift in the machine's load over the run leaves alone.
//
// Flags besides Google Benchmark's: --smoke (one pair each, short idle: keeps it working,
// times nothing), --pairs=N.

#include "programs_table.h"
#include "raster/line.h"
#include "result_table.h"
#include "shell/program.h"
#include "x_client.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

static XServer server;
static Window benchWindow;
static int glutWindow;

static bool failed = false; // a benchmark could not measure: the exit status says so

static int pairs = 0; // 0: each benchmark's own default
static double idleSeconds = 2.0;

// This program's own window: the miravel size, out of the way of the programs' windows.
const int BENCH_WIDTH = 640, BENCH_HEIGHT = 480, BENCH_X = 900, BENCH_Y = 600;

// A program's name and settings, from programs/<name>/settings.h.
static const ProgramTableRow &settingsOf(const char *name) {
    for (const ProgramTableRow &row : PROGRAM_TABLE) {
        if (std::strcmp(row.name, name) == 0) {
            return row;
        }
    }
    std::fprintf(stderr, "no settings for %s in the programs' table\n", name);
    std::exit(2);
}

struct ProgramCase {
    const ProgramTableRow &table; // its name, and its settings: window and point size
    const char *binary;
    Point press, release; // the drag of the response benchmark, 100 points
    Point last;           // the last point of that segment
};

// kelvash gets a level segment: it is drawn solid, where a slanted one would spread its
// dashes out of the window.
static const ProgramCase PROGRAMS[] = {
    {settingsOf("miravel"), MIRAVEL_BINARY, {100, 100}, {199, 140}, {199, 140}},
    {settingsOf("ostrand"), OSTRAND_BINARY, {100, 100}, {199, 140}, {199, 140}},
    {settingsOf("kelvash"), KELVASH_BINARY, {100, 100}, {200, 100}, {199, 100}},
};

struct Position {
    int x, y;
};

// Milliseconds from `start` to now.
static double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Ends the benchmark with an error, which also fails the whole run.
static void fail(benchmark::State &state, const char *why) {
    state.SkipWithError(why);
    failed = true;
}

// The pair count given with --pairs or --smoke, else the benchmark's own.
static int pairsOr(int fallback) { return pairs > 0 ? pairs : fallback; }

// Whether every pixel of the window reads back as this colour.
static bool windowIs(Window window, uint32_t colour) {
    const Picture now = grab(server, window);
    return !now.pixels.empty() && std::all_of(now.pixels.begin(), now.pixels.end(),
                                              [&](uint32_t p) { return p == colour; });
}

// How many pixels of the window read back as this colour.
static long countOf(Window window, uint32_t colour) {
    const Picture now = grab(server, window);
    return now.pixels.empty() ? -1 : long(std::count(now.pixels.begin(), now.pixels.end(), colour));
}

// Resident memory in kB, from /proc.
static long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// User plus system CPU time in ms, from /proc.
static double cpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces: the
    // state comes first, utime and stime are the 12th and 13th from it (fields 14 and 15).
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12) {
            utime = std::stol(field);
        }
        if (i == 13) {
            stime = std::stol(field);
        }
    }
    return 1000.0 * double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// A pixel only the square of world point `last` covers in a window of this size, when the
// segment ends going right: the rightmost pixel column whose centre the square holds, on
// its middle row. Every earlier point lies at least one world unit further left.
static Position lastSquarePixel(int width, int height, float pointSize, Point last) {
    const double centreX = last.x * double(width) / WORLD_WIDTH;
    const double centreY = last.y * double(height) / WORLD_HEIGHT;
    return {int(std::ceil(centreX + pointSize / 2 - 0.5)) - 1, int(centreY)};
}

// Clears this program's window and waits until GL has done it, so no timing inherits it.
static void wipe() {
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    glFinish();
}

// The floor: `points` batches of one point each, flushed one by one, with nothing decided
// between them; the points climb by `rise` units over the run.
static void drawFloor(int points, int x, int y, int rise) {
    for (int i = 0; i < points; ++i) {
        glBegin(GL_POINTS);
        glVertex2i(x + i, y + rise * i / (points > 1 ? points - 1 : 1));
        glEnd();
        glFlush();
    }
}

// Puts the medians and their ratio in Google Benchmark's own report as well.
static void showInReport(benchmark::State &state, double oursMs, double floorMs, double ratio) {
    state.counters["ours_ms"] = oursMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = ratio;
}

// The median of ours[i] / floor[i] over the pairs.
static double pairRatio(const std::vector<double> &ours, const std::vector<double> &floor) {
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size() && i < floor.size(); ++i) {
        ratios.push_back(ours[i] / floor[i]);
    }
    return median(ratios);
}

// freeglut wants a display callback; a redisplay only wipes, as in the programs.
static void onBenchDisplay() { wipe(); }

// Opens this program's window on the private server, with the programs' render state.
static bool openBenchWindow() {
    setenv("DISPLAY", server.display.c_str(), 1);
    int argc = 1;
    char name[] = "bench_display";
    char *argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
    glutInitWindowSize(BENCH_WIDTH, BENCH_HEIGHT);
    glutInitWindowPosition(BENCH_X, BENCH_Y);
    followWindows(server);
    glutWindow = glutCreateWindow("bench");
    glutDisplayFunc(onBenchDisplay);
    glClearColor(1, 1, 1, 1);
    glColor3f(0, 1, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, WORLD_WIDTH, WORLD_HEIGHT, 0);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    while (!benchWindow && Clock::now() < deadline) {
        glutMainLoopEvent();
        benchWindow = waitForMap(server, Clock::now() + std::chrono::milliseconds(20));
    }
    if (!benchWindow) {
        return false;
    }
    glutMainLoopEvent();
    wipe();
    return windowIs(benchWindow, PAPER);
}

// 2. drawLine of a 601-point segment against the bare loop of 601 batches, in turn.
static void benchMesaDraw(benchmark::State &state) {
    glPointSize(4);
    std::vector<double> ours, floor;
    for (auto _ : state) {
        wipe();
        Clock::time_point start = Clock::now();
        drawLine(20, 40, 620, 440);
        glFinish();
        ours.push_back(msSince(start));
        wipe();
        start = Clock::now();
        drawFloor(601, 20, 40, 400);
        glFinish();
        floor.push_back(msSince(start));
        state.SetIterationTime(ours.back() / 1000);
    }
    const double a = median(ours), b = median(floor), ratio = pairRatio(ours, floor);
    showInReport(state, a, b, ratio);
    addRatioResult("2 Mesa draw 601 pts, median of " + std::to_string(ours.size()) + " pairs",
                   formatValue(a, 1, "ms"), formatValue(b, 1, "ms"), ratio, 1.05);
}

struct StartRun {
    bool ok = false;
    double ms = 0;
    long rssKb = 0;
    double idleCpuMs = 0;
};

// Runs the binary from exec to its first all-white frame, reads its resident memory and,
// if asked, the CPU it uses while left idle, then ends it.
static StartRun startOnce(const std::string &binary, const std::vector<std::string> &args,
                          bool measureIdle) {
    StartRun run;
    followWindows(server);
    const Clock::time_point start = Clock::now();
    Program program;
    if (startProgram(program, server, binary, args, DISCARD_OUTPUT) != "") {
        return run;
    }
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    const Window window = waitForMap(server, deadline);
    bool white = false;
    while (window && !white && Clock::now() < deadline) {
        white = windowIs(window, PAPER);
        if (!white) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    run.ms = msSince(start);
    run.rssKb = residentKb(program.pid);
    if (white && measureIdle) {
        const double before = cpuMs(program.pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
        run.idleCpuMs = cpuMs(program.pid) - before;
    }
    stopProgram(program);
    // The next run must not see this window's pixels, so its end is waited for.
    run.ok = white && waitForDestroy(server, window, Clock::now() + std::chrono::seconds(5));
    return run;
}

// 3. A program's start-up against start_floor with a window of the same size, in turn.
static void benchStartup(benchmark::State &state, const ProgramCase &program) {
    const ProgramSettings &settings = program.table.settings;
    const std::vector<std::string> floorArgs = {
        std::to_string(settings.width), std::to_string(settings.height), std::to_string(settings.x),
        std::to_string(settings.y)};
    std::vector<double> ours, floor, oursKb, floorKb;
    double oursIdle = 0, floorIdle = 0;
    bool first = true;
    for (auto _ : state) {
        const StartRun a = startOnce(program.binary, {}, first);
        const StartRun b = startOnce(START_FLOOR_BINARY, floorArgs, first);
        if (!a.ok || !b.ok) {
            fail(state, a.ok ? "start_floor showed no white window"
                             : "the program showed no white window");
            return;
        }
        if (first) {
            oursIdle = a.idleCpuMs;
            floorIdle = b.idleCpuMs;
            first = false;
        }
        ours.push_back(a.ms);
        floor.push_back(b.ms);
        oursKb.push_back(a.rssKb);
        floorKb.push_back(b.rssKb);
        state.SetIterationTime(a.ms / 1000);
    }
    const double a = median(ours), b = median(floor), ratio = pairRatio(ours, floor);
    const double aKb = median(oursKb), bKb = median(floorKb);
    showInReport(state, a, b, ratio);
    state.counters["rss_ratio"] = aKb / bKb;
    const std::string name = program.table.name;
    const std::string runs = std::to_string(ours.size()) + " pairs";
    addRatioResult("3 start-up " + name + ", exec to white frame, median of " + runs,
                   formatValue(a, 1, "ms"), formatValue(b, 1, "ms"), ratio, 1.10);
    addRatioResult("3 start-up " + name + ", VmRSS, median of " + runs,
                   formatValue(aKb / 1024, 2, "MiB"), formatValue(bKb / 1024, 2, "MiB"), aKb / bKb,
                   1.05);
    addResult("3 start-up " + name + ", CPU while idle " + formatValue(idleSeconds, 1, "s"),
              formatValue(oursIdle, 0, "ms"), formatValue(floorIdle, 0, "ms"), "-",
              "0 ms (none measurable)", oursIdle == 0);
}

// Whether the window's picture is already final: on the first pair, proof that the pixel
// watched really is the last point's and the time taken ends with the segment.
static bool settled(Window window) {
    const long green = countOf(window, INK);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return green > 0 && countOf(window, INK) == green;
}

// 4. From an XTest release to the last square of a 100-point segment on screen, against the
// bare loop of 100 batches in this program's window until its last square reads back.
static void benchResponse(benchmark::State &state, const ProgramCase &program) {
    const ProgramSettings &settings = program.table.settings;
    followWindows(server);
    Program running;
    const bool started = startProgram(running, server, program.binary, {}, DISCARD_OUTPUT) == "";
    const Clock::time_point ready = Clock::now() + std::chrono::seconds(20);
    const Window window = started ? waitForMap(server, ready) : 0;
    while (window && !windowIs(window, PAPER) && Clock::now() < ready) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!window || !windowIs(window, PAPER)) {
        stopProgram(running);
        fail(state, "the program showed no white window");
        return;
    }
    const Position target =
        lastSquarePixel(settings.width, settings.height, settings.pointSize, program.last);
    const Position floorTarget =
        lastSquarePixel(BENCH_WIDTH, BENCH_HEIGHT, settings.pointSize, {199, 100});
    glPointSize(settings.pointSize);

    std::vector<double> ours, floor;
    bool ok = true;
    for (auto _ : state) {
        movePointer(server, window, program.press.x, program.press.y);
        queueButton(server, 1, true);
        flushInput(server);
        // The press wipes the window; the release must meet it settled and white.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ok = waitForPixel(server, window, target.x, target.y, PAPER,
                          Clock::now() + std::chrono::seconds(5));
        movePointer(server, window, program.release.x, program.release.y);
        Clock::time_point start = Clock::now();
        queueButton(server, 1, false);
        flushInput(server);
        ok = ok && waitForPixel(server, window, target.x, target.y, INK,
                                Clock::now() + std::chrono::seconds(20));
        ours.push_back(msSince(start));
        ok = ok && (ours.size() > 1 || settled(window));

        wipe();
        ok = ok && waitForPixel(server, benchWindow, floorTarget.x, floorTarget.y, PAPER,
                                Clock::now() + std::chrono::seconds(5));
        start = Clock::now();
        drawFloor(100, 100, 100, 0);
        ok = ok && waitForPixel(server, benchWindow, floorTarget.x, floorTarget.y, INK,
                                Clock::now() + std::chrono::seconds(20));
        floor.push_back(msSince(start));
        ok = ok && (floor.size() > 1 || settled(benchWindow));
        if (!ok) {
            break;
        }
        state.SetIterationTime(ours.back() / 1000);
    }
    stopProgram(running);
    waitForDestroy(server, window, Clock::now() + std::chrono::seconds(5));
    if (!ok) {
        fail(state, "a last square did not read back green in time, or was not last");
        return;
    }
    const double a = median(ours), b = median(floor), ratio = pairRatio(ours, floor);
    showInReport(state, a, b, ratio);
    addRatioResult("4 response " + std::string(program.table.name) +
                       ", release to last of 100 pts, " + "median of " +
                       std::to_string(ours.size()) + " pairs",
                   formatValue(a, 1, "ms"), formatValue(b, 1, "ms"), ratio, 1.20);
}

int main(int argc, char **argv) {
    if (takePairFlags(argc, argv, pairs)) {
        idleSeconds = 0.2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }

    const std::string why = startXvfb(server, 1600, 1200);
    if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    if (!openBenchWindow()) {
        std::fprintf(stderr, "the benchmark's own window did not show white\n");
        stopXServer(server);
        return 1;
    }

    benchmark::RegisterBenchmark("mesa_draw", benchMesaDraw)
        ->Iterations(pairsOr(40))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const ProgramCase &program : PROGRAMS) {
        benchmark::RegisterBenchmark(("startup/" + std::string(program.table.name)).c_str(),
                                     benchStartup, program)
            ->Iterations(pairsOr(40))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const ProgramCase &program : PROGRAMS) {
        benchmark::RegisterBenchmark(("response/" + std::string(program.table.name)).c_str(),
                                     benchResponse, program)
            ->Iterations(pairsOr(40))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printResults();

    glutDestroyWindow(glutWindow);
    glutExit();
    stopXServer(server);
    return failed ? 1 : 0;
}
