// The rasterisers' one drawing primitive, and their one use of GL. Only what draws links
// this file (the programs, and the unit tests with their recording GL double); the traces
// and everything built on them link the loops without it.

#include "raster/line.h"

#include <GL/gl.h>

void plotPoint(int x, int y) {
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
    glFlush();
}

void plotPoint(float x, int y) {
    glBegin(GL_POINTS);
    glVertex2f(x, static_cast<GLfloat>(y));
    glEnd();
    glFlush();
}
