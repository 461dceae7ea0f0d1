// curve_demo: the midpoint circle and ellipse, and the DDA's line, drawn point by point, in a
// window like miravel's.
//
// usage: curve_demo circle|ellipse|dda [GLUT options...]
// A left press puts the centre, the left release that follows draws the curve: the circle
// through the release point, the ellipse whose bounding box has the release point for a
// corner, or the DDA's segment from the press to the release. Any mouse event wipes first, and a
// right press ends the demo with status 1, as in the programs. Not installed: it is for watching
// the rasterisers and for scripts/demo.

#include "settings.h"
#include "shell/program.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstring>

static CurveDrawer drawCurve;
static Point centre;
static bool pressed;

// A left press then its release draws; a release with no press before it only wipes.
static void onMouseCurveGesture(int button, int state, int x, int y) {
    wipeOrExit(button, state);
    if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN) {
        centre = {x, y};
        pressed = true;
    }
    if (button == GLUT_LEFT_BUTTON && state == GLUT_UP && pressed) {
        pressed = false;
        drawCurve(centre.x, centre.y, x, y);
    }
}

static ProgramSettings demo = {
    .title = nullptr, // the curve's, from the command line
    .width = 640,
    .height = 480,
    .x = 10,
    .y = 30,
    .clearColour = {1, 1, 1, 0},
    .initialColour = {0, 0, 0},
    .pointSize = 4,
    .onMouse = onMouseCurveGesture,
    .placement = PLAIN,
};

int main(int argc, char **argv) {
    for (const CurveSettings &curve : CURVES) {
        if (argc >= 2 && std::strcmp(argv[1], curve.curve) == 0) {
            demo.title = curve.title;
            drawCurve = curve.draw;
        }
    }
    if (drawCurve == nullptr) {
        std::fprintf(stderr, "usage: curve_demo circle|ellipse|dda [GLUT options...]\n");
        return 2;
    }
    // The curve's name is ours; GLUT gets the program name and the rest.
    argv[1] = argv[0];
    return runProgram(demo, argc - 1, argv + 1);
}
