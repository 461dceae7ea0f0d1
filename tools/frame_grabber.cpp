// Reads a window back from the X server as fast as it can while a program draws, and keeps
// every picture that differs from the one before. When the picture has been still for a while
// it writes the first picture, at most MAX_FRAMES taken evenly from the rest, and the last
// one, as PPM files OUT_DIR/00000.ppm, 00001.ppm, ...
//
// usage: frame_grabber WINDOW_ID OUT_DIR MAX_FRAMES STILL_MS
// OUT_DIR/ready appears once the first picture is taken, so the caller knows when to start
// the drawing.
#include "x_client.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using Clock = std::chrono::steady_clock;

// A picture as runs of equal pixels, row after row: the frames are mostly white, so hundreds
// of them fit in a few megabytes.
using Runs = std::vector<std::pair<uint32_t, uint32_t>>; // (length, 0xRRGGBB)

static Runs grabRuns(const XServer &server, Window window) {
    const Picture picture = grab(server, window);
    if (picture.pixels.empty()) {
        std::fprintf(stderr, "frame_grabber: cannot read the window\n");
        std::exit(1);
    }
    Runs runs;
    for (const uint32_t pixel : picture.pixels) {
        if (!runs.empty() && runs.back().second == pixel) {
            ++runs.back().first;
        } else {
            runs.push_back({1, pixel});
        }
    }
    return runs;
}

static void writePpm(const std::string &path, const Runs &runs, int width, int height) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (const auto &run : runs) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(run.second >> 16),
                                      static_cast<unsigned char>(run.second >> 8),
                                      static_cast<unsigned char>(run.second)};
        for (uint32_t i = 0; i < run.first; ++i) {
            std::fwrite(rgb, 1, 3, file);
        }
    }
    std::fclose(file);
}

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: frame_grabber WINDOW_ID OUT_DIR MAX_FRAMES STILL_MS\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const std::string outDir = argv[2];
    const long maxFrames = std::atol(argv[3]);
    const std::chrono::milliseconds stillFor(std::atol(argv[4]));
    XServer server;
    if (!connectToXServer(server, "").empty()) {
        std::fprintf(stderr, "frame_grabber: cannot open the display\n");
        return 1;
    }
    const WindowGeometry geometry = geometryOf(server, window);
    const int width = geometry.width, height = geometry.height;

    std::vector<Runs> frames{grabRuns(server, window)};
    std::fclose(std::fopen((outDir + "/ready").c_str(), "w"));
    const Clock::time_point start = Clock::now();
    Clock::time_point changed = start;
    long grabs = 1;
    // Still means unchanged since the last change, and only after the drawing has begun.
    while (Clock::now() - start < std::chrono::seconds(20)) {
        Runs now = grabRuns(server, window);
        ++grabs;
        if (now != frames.back()) {
            frames.push_back(std::move(now));
            changed = Clock::now();
        } else if (frames.size() > 1 && Clock::now() - changed >= stillFor) {
            break;
        }
    }
    stopXServer(server);

    // The first picture, then evenly spaced ones that end with the last.
    const long last = static_cast<long>(frames.size()) - 1;
    long written = 0, previous = -1;
    char name[32];
    for (long i = 0; i <= maxFrames; ++i) {
        const long pick = last * i / maxFrames;
        if (pick == previous) {
            continue;
        }
        previous = pick;
        std::snprintf(name, sizeof name, "/%05ld.ppm", written++);
        writePpm(outDir + name, frames[pick], width, height);
    }
    std::printf("%ld grabs, %zu distinct pictures, %ld written\n", grabs, frames.size(), written);
    return 0;
}
