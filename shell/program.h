// Program shell: start-up, render state, the display callback and the two drag gestures.
//
// Contract
//   runProgram(settings, argc, argv) is a program's whole main: it hands the command line to
//   glutInit untouched, opens one single-buffered RGB window with the settings' size,
//   position and title, registers the settings' mouse callback and onDisplay (nothing else:
//   motion, keys and reshape are not followed), sets the render state and enters
//   glutMainLoop, which does not return. The gestures start afresh before glutInit.
//
//   The world is 640 x 480 units, y downwards, whatever the window's size: mouse positions are
//   used as world positions unchanged, so in a window of another size the picture is scaled.
//
//   Every redisplay and every mouse event, any button and either state, wipes the window to
//   the clear colour, sets the colour to green and flushes the wipe to the screen; nothing
//   drawn is kept. A right-button press ends the process with exit(1).
//
//   onMousePairGesture (miravel): a left press records startPoint, a left release endPoint;
//     the release that follows a press draws the segment. A press always opens a new pair
//     and a release with no press before it only wipes, so a stray release cannot put the
//     gesture out of step.
//   onMouseReleaseGesture (ostrand, kelvash): a left press records startPoint; every left
//     release records endPoint, sets the point size to the settings' again and draws from
//     startPoint, which is (0, 0) until the first press.
//   Positions are never rejected: values outside the window, negative or at the X11 limits,
//   and buttons beyond the three (the wheel) are handled like any others.
#pragma once

#include "raster/line.h"

// The world the projection spans, in world units.
const int WORLD_WIDTH = 640;
const int WORLD_HEIGHT = 480;

struct ColourRGB {
    float red, green, blue;
};

struct ColourRGBA {
    float red, green, blue, alpha;
};

// GLUT's mouse callback shape: button, state, window x, window y.
typedef void (*MouseCallback)(int button, int state, int x, int y);

// The fixed settings in which the programs differ.
struct ProgramSettings {
    const char *title;
    int width, height; // window size in pixels
    int x, y;          // window position in screen pixels
    ColourRGBA clearColour;
    ColourRGB initialColour;
    float pointSize;
    MouseCallback onMouse;
    PointPlacement placement;
};

// Puts the gestures back to the state a new process starts in: no pair open, both end
// points (0, 0). runProgram does it first, before glutInit.
void resetGestures();

// Runs the program described by settings; glutMainLoop does not return.
int runProgram(const ProgramSettings &settings, int argc, char **argv);

// Clear colour, initial colour, point size and projection, from the running program's settings.
void initRenderState();

// Wipes the window on every redisplay.
void onDisplay();

// What every mouse callback does first (the gestures', the curve demo's): wipes the window,
// and ends the program with exit(1) on a right press.
void wipeOrExit(int button, int state);

// Draws a segment once a left press and a left release have been seen.
void onMousePairGesture(int button, int state, int x, int y);

// Draws a segment at every left release, from the last left press.
void onMouseReleaseGesture(int button, int state, int x, int y);
