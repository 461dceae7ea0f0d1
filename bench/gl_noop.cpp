// GL entry points that do nothing but touch a volatile sink, linked in place of libGL so the
// rasteriser's own cost per point can be timed. This file is its own translation unit and
// the build uses no LTO, so the compiler cannot see through the calls and drop them.

#include "gl_noop.h"

#include <GL/gl.h>

static volatile GLenum modeSink;
static volatile GLint intSink;
static volatile GLfloat floatSink;
static volatile int flushSink;

void glBegin(GLenum mode) { modeSink = mode; }

void glEnd() { modeSink = 0; }

std::vector<Point> *capturedVertices = nullptr;

// The capture test is taken by every caller alike, the floors included, and always goes the
// same way while timing.
void glVertex2i(GLint x, GLint y) {
    intSink = x;
    intSink = y;
    if (capturedVertices) {
        capturedVertices->push_back({x, y});
    }
}

void glVertex2f(GLfloat x, GLfloat y) {
    floatSink = x;
    floatSink = y;
}

void glFlush() { flushSink = flushSink + 1; }
