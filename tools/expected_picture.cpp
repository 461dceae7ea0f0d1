// expected_picture WIDTH HEIGHT POINT_SIZE plain|dashed X1 Y1 X2 Y2
//
// Prints, as one line of JSON, the world points of the segment from (X1, Y1) to (X2, Y2) in
// drawing order and the pixel rectangle each one's square covers in a WIDTH x HEIGHT window:
//   {"points":[[x,y],...],"squares":[[left,top,right,bottom],...]}
// right and bottom exclusive, cut to the window (left >= right: nothing visible). For test
// harnesses in other languages (the browser tests) that need the same expected picture as
// the X tests. Bad arguments: a usage message on stderr and exit status 2.

#include "picture_model.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char USAGE[] = "usage: expected_picture WIDTH HEIGHT POINT_SIZE plain|dashed "
                            "X1 Y1 X2 Y2\n";

// Reads a whole decimal int from text, with bounds; false when it is anything else.
static bool readInt(const char *text, long lo, long hi, int &out) {
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < lo || value > hi) {
        return false;
    }
    out = int(value);
    return true;
}

static int usage(const char *why) {
    std::fprintf(stderr, "expected_picture: %s\n%s", why, USAGE);
    return 2;
}

int main(int argc, char **argv) {
    if (argc != 9) {
        return usage("expected 8 arguments");
    }
    int width, height, pointSize, x1, y1, x2, y2;
    // X11 limits: window sizes to 32767, positions -32768 .. 32767.
    if (!readInt(argv[1], 1, 32767, width) || !readInt(argv[2], 1, 32767, height)) {
        return usage("WIDTH and HEIGHT must be whole numbers from 1 to 32767");
    }
    if (!readInt(argv[3], 1, 1024, pointSize)) {
        return usage("POINT_SIZE must be a whole number from 1 to 1024");
    }
    Placement placement;
    if (std::strcmp(argv[4], "plain") == 0) {
        placement = Placement::PLAIN;
    } else if (std::strcmp(argv[4], "dashed") == 0) {
        placement = Placement::DASHED;
    } else {
        return usage("the placement must be plain or dashed");
    }
    if (!readInt(argv[5], -32768, 32767, x1) || !readInt(argv[6], -32768, 32767, y1) ||
        !readInt(argv[7], -32768, 32767, x2) || !readInt(argv[8], -32768, 32767, y2)) {
        return usage("X1 Y1 X2 Y2 must be whole numbers from -32768 to 32767");
    }

    const std::vector<WorldPoint> points = linePoints(x1, y1, x2, y2, placement);
    std::fputs("{\"points\":[", stdout);
    for (size_t i = 0; i < points.size(); ++i) {
        std::printf("%s[%d,%d]", i ? "," : "", points[i].x, points[i].y);
    }
    std::fputs("],\"squares\":[", stdout);
    for (size_t i = 0; i < points.size(); ++i) {
        const PixelRect r = squareOf(points[i], pointSize, width, height);
        std::printf("%s[%d,%d,%d,%d]", i ? "," : "", r.left, r.top, r.right, r.bottom);
    }
    std::fputs("]}\n", stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
