// Start-up sequence, render state, display callback and the drag gestures.

#include "shell/program.h"

#include <GL/glu.h>
#include <GL/glut.h>
#include <cstdlib>

// The running program's settings, copied once by runProgram.
static ProgramSettings program;

// The gestures' state: the last left press and release, and whether a press has opened a
// pair (1) or a release has completed it (2). Zero when the process starts.
static Point startPoint;
static Point endPoint;
static int eventCount;

void resetGestures() {
    startPoint = {0, 0};
    endPoint = {0, 0};
    eventCount = 0;
}

// Clears to the clear colour and sets green. The flush matters: Mesa keeps a clear that no
// flush follows queued, so without it the window would stay black at start and a click
// would leave the old segment on screen.
static void wipe() {
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0, 1, 0);
    glFlush();
}

int runProgram(const ProgramSettings &settings, int argc, char **argv) {
    program = settings;
    resetGestures();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
    glutInitWindowSize(settings.width, settings.height);
    glutInitWindowPosition(settings.x, settings.y);
    glutCreateWindow(settings.title);
    glutMouseFunc(settings.onMouse);
    glutDisplayFunc(onDisplay);
    initRenderState();
    glutMainLoop();
    return 0;
}

void initRenderState() {
    const ColourRGBA &clear = program.clearColour;
    glClearColor(clear.red, clear.green, clear.blue, clear.alpha);
    glColor3f(program.initialColour.red, program.initialColour.green, program.initialColour.blue);
    glPointSize(program.pointSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top at 0 and bottom at 480, so world y grows downwards like GLUT's mouse y.
    gluOrtho2D(0, WORLD_WIDTH, WORLD_HEIGHT, 0);
}

void onDisplay() { wipe(); }

void wipeOrExit(int button, int state) {
    wipe();
    if (button == GLUT_RIGHT_BUTTON && state == GLUT_DOWN) {
        exit(1);
    }
}

void onMousePairGesture(int button, int state, int x, int y) {
    wipeOrExit(button, state);
    if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN) {
        startPoint = {x, y};
        eventCount = 1;
    }
    // A release completes only a pair that a press opened: one that comes without a press
    // (the button went down in another window) would otherwise leave every later drag out
    // of step, drawn at its press towards the previous release and wiped at its release.
    if (button == GLUT_LEFT_BUTTON && state == GLUT_UP) {
        endPoint = {x, y};
        if (eventCount == 1) {
            eventCount = 2;
        }
    }
    if (eventCount == 2) {
        drawLine(startPoint.x, startPoint.y, endPoint.x, endPoint.y, program.placement);
        eventCount = 0;
    }
}

void onMouseReleaseGesture(int button, int state, int x, int y) {
    wipeOrExit(button, state);
    if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN) {
        startPoint = {x, y};
    }
    if (button == GLUT_LEFT_BUTTON && state == GLUT_UP) {
        endPoint = {x, y};
        glPointSize(program.pointSize);
        drawLine(startPoint.x, startPoint.y, endPoint.x, endPoint.y, program.placement);
    }
}
