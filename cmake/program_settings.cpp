// Writes the settings tables the scripts and the pages read, as the compiler reads the
// settings: programs.tsv from programs/<name>/settings.h and curve_demo.tsv from
// demos/curve_demo/settings.h. Each table goes to standard output as its file's name on a
// line, its header row and one row a program or curve, tab-separated, then an empty line.
// cmake/program_settings.cmake builds and runs it at configure time and writes the files.
//
// It links neither the shell nor the rasterisers, so that the browser's cross build can run
// it too. What the settings name but the tables never call is defined here as empty
// functions, only so that each has an address to tell it by.

#include "demos/curve_demo/settings.h"
#include "programs/programs_table.h"

#include <cstdio>
#include <cstring>

void onMousePairGesture(int, int, int, int) {}
void onMouseReleaseGesture(int, int, int, int) {}
void drawCircle(int, int, int, int) {}
void drawEllipse(int, int, int, int) {}
void drawDda(int, int, int, int, DdaArithmetic, DdaRounding) {}

static bool failed = false;

// A text cell, refused where a tab or a line break would break the table.
static const char *cell(const char *text) {
    if (std::strpbrk(text, "\t\n\r") != nullptr) {
        std::fprintf(stderr, "program_settings: a tab or line break in \"%s\"\n", text);
        failed = true;
    }
    return text;
}

static const char *placementName(PointPlacement placement) {
    return placement == DASHED ? "DASHED" : "PLAIN";
}

static const char *gestureName(MouseCallback onMouse) {
    if (onMouse == onMousePairGesture) {
        return "pair";
    }
    if (onMouse == onMouseReleaseGesture) {
        return "release";
    }
    std::fprintf(stderr, "program_settings: a mouse callback that is neither gesture\n");
    failed = true;
    return "";
}

int main() {
    std::printf("programs.tsv\n");
    std::printf("name\ttitle\twidth\theight\tx\ty\tpoint_size\tplacement\tdash_spacing\t"
                "gesture\n");
    for (const ProgramTableRow &row : PROGRAM_TABLE) {
        const ProgramSettings &s = row.settings;
        // How much further right each loop point lies than the one before: none when plain.
        const int dashSpacing = s.placement == DASHED ? DASH_SPACING : 0;
        std::printf("%s\t%s\t%d\t%d\t%d\t%d\t%g\t%s\t%d\t%s\n", cell(row.name), cell(s.title),
                    s.width, s.height, s.x, s.y, double(s.pointSize), placementName(s.placement),
                    dashSpacing, gestureName(s.onMouse));
    }
    std::printf("\ncurve_demo.tsv\n");
    std::printf("name\ttitle\tpress_x\tpress_y\trelease_x\trelease_y\n");
    for (const CurveSettings &c : CURVES) {
        std::printf("%s\t%s\t%d\t%d\t%d\t%d\n", cell(c.curve), cell(c.title), c.press.x, c.press.y,
                    c.release.x, c.release.y);
    }
    std::printf("\n");
    return failed ? 1 : 0;
}
