// Recording definitions of the GL, GLU and GLUT entry points, with the C signatures of the
// real headers so the code under test compiles and links against them unchanged.

#include "gl_double.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

// One log serves the whole test program, so a test that does not reset it first also reads the
// calls left by earlier ones.
std::vector<Call> calls;
void (*registeredMouse)(int, int, int, int);
void (*registeredDisplay)();

// The callbacks are cleared with the log, so a registration left from an earlier test cannot pass
// for a new one.
void resetCalls() {
    calls.clear();
    registeredMouse = nullptr;
    registeredDisplay = nullptr;
}

Call call(Fn fn, double a, double b, double c, double d, std::string text) {
    return Call{fn, {a, b, c, d}, std::move(text)};
}

// Arguments are compared exactly, with no tolerance. A GLfloat is widened to double when recorded,
// so an expected 0.1 has to be written 0.1f to match.
bool operator==(const Call &a, const Call &b) {
    for (int i = 0; i < 4; ++i) {
        if (a.args[i] != b.args[i]) {
            return false;
        }
    }
    return a.fn == b.fn && a.text == b.text;
}

// The names are looked up by the enumerator's value with no range check, so this table must keep
// the order of Fn and grow with it.
static const char *nameOf(Fn fn) {
    static const char *const NAMES[] = {
        "glBegin",
        "glEnd",
        "glVertex2i",
        "glVertex2f",
        "glFlush",
        "glClear",
        "glClearColor",
        "glColor3f",
        "glPointSize",
        "glMatrixMode",
        "glLoadIdentity",
        "gluOrtho2D",
        "glutInit",
        "glutInitDisplayMode",
        "glutInitWindowSize",
        "glutInitWindowPosition",
        "glutCreateWindow",
        "glutMouseFunc",
        "glutDisplayFunc",
        "glutMainLoop",
    };
    return NAMES[static_cast<int>(fn)];
}

void PrintTo(const Call &c, std::ostream *os) {
    *os << nameOf(c.fn) << "(" << c.args[0] << ", " << c.args[1] << ", " << c.args[2] << ", "
        << c.args[3];
    if (!c.text.empty()) {
        *os << ", \"" << c.text << "\"";
    }
    *os << ")";
}

// The type sent to GL counts as well: (1, 1) sent as integers differs from (1, 1) sent as floats.
bool operator==(const Vertex &a, const Vertex &b) {
    return a.x == b.x && a.y == b.y && a.isFloat == b.isFloat;
}

void PrintTo(const Vertex &v, std::ostream *os) {
    *os << "(" << v.x << ", " << v.y << (v.isFloat ? ", float)" : ", int)");
}

std::vector<Vertex> ints(std::initializer_list<std::pair<int, int>> xy) {
    std::vector<Vertex> out;
    for (const auto &p : xy) {
        out.push_back({double(p.first), double(p.second), false});
    }
    return out;
}

// Each point takes four calls, glBegin, one vertex, glEnd and glFlush, so n points are exactly 4n
// calls and an empty log gives no points.
std::vector<Vertex> pointsOf(const std::vector<Call> &recorded) {
    std::vector<Vertex> points;
    for (size_t i = 0; i < recorded.size(); i += 4) {
        // The length is tested first, so a log that breaks off inside a batch is reported instead
        // of being read past its end.
        const bool batch =
            i + 3 < recorded.size() && recorded[i].fn == Fn::Begin &&
            recorded[i].args[0] == GL_POINTS &&
            (recorded[i + 1].fn == Fn::Vertex2i || recorded[i + 1].fn == Fn::Vertex2f) &&
            recorded[i + 2].fn == Fn::End && recorded[i + 3].fn == Fn::Flush;
        if (!batch) {
            // ADD_FAILURE does not leave the function, so the points read so far are still
            // returned for the caller's comparison.
            ADD_FAILURE() << "call " << i << " does not open a one-point batch with its flush: "
                          << testing::PrintToString(recorded[i]);
            return points;
        }
        const Call &v = recorded[i + 1];
        points.push_back({v.args[0], v.args[1], v.fn == Fn::Vertex2f});
    }
    return points;
}

// The defaults are the same zeros and empty text as those of call(), so arguments an entry point
// lacks compare equal.
static void record(Fn fn, double a = 0, double b = 0, double c = 0, double d = 0,
                   std::string text = "") {
    calls.push_back(call(fn, a, b, c, d, std::move(text)));
}

extern "C" {

void glBegin(GLenum mode) { record(Fn::Begin, mode); }
void glEnd(void) { record(Fn::End); }
void glVertex2i(GLint x, GLint y) { record(Fn::Vertex2i, x, y); }
void glVertex2f(GLfloat x, GLfloat y) { record(Fn::Vertex2f, x, y); }
void glFlush(void) { record(Fn::Flush); }
void glClear(GLbitfield mask) { record(Fn::Clear, mask); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    record(Fn::ClearColor, r, g, b, a);
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { record(Fn::Color3f, r, g, b); }
void glPointSize(GLfloat size) { record(Fn::PointSize, size); }
void glMatrixMode(GLenum mode) { record(Fn::MatrixMode, mode); }
void glLoadIdentity(void) { record(Fn::LoadIdentity); }
void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
    record(Fn::Ortho2D, left, right, bottom, top);
}

// Only a record is made: argc and argv stay as they were, whereas the real glutInit takes out the
// options it recognises. Arguments {"a", "b"} are logged as "a b".
void glutInit(int *pargc, char **argv) {
    std::string joined;
    for (int i = 0; i < *pargc; ++i) {
        joined += i ? " " : "";
        joined += argv[i];
    }
    record(Fn::GlutInit, *pargc, 0, 0, 0, joined);
}
void glutInitDisplayMode(unsigned int mode) { record(Fn::GlutInitDisplayMode, mode); }
void glutInitWindowSize(int width, int height) { record(Fn::GlutInitWindowSize, width, height); }
void glutInitWindowPosition(int x, int y) { record(Fn::GlutInitWindowPosition, x, y); }
int glutCreateWindow(const char *title) {
    record(Fn::GlutCreateWindow, 0, 0, 0, 0, title);
    // GLUT numbers its windows from 1, so the code under test gets a plausible identifier.
    return 1;
}
// The record says only that a callback was registered. The pointer itself is kept in
// registeredMouse, where a test can compare it or call it as GLUT would.
void glutMouseFunc(void (*callback)(int, int, int, int)) {
    registeredMouse = callback;
    record(Fn::GlutMouseFunc);
}
void glutDisplayFunc(void (*callback)(void)) {
    registeredDisplay = callback;
    record(Fn::GlutDisplayFunc);
}
// The real loop never returns; this one does, so a test can read what start-up did.
void glutMainLoop(void) { record(Fn::GlutMainLoop); }
}
