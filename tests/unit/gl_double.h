// A recording stand-in for GL, GLU and GLUT, linked in place of the real libraries: every
// entry point the programs call appends one Call, so a test reads the exact call sequence.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

enum class Fn {
    Begin,
    End,
    Vertex2i,
    Vertex2f,
    Flush,
    Clear,
    ClearColor,
    Color3f,
    PointSize,
    MatrixMode,
    LoadIdentity,
    Ortho2D,
    GlutInit,
    GlutInitDisplayMode,
    GlutInitWindowSize,
    GlutInitWindowPosition,
    GlutCreateWindow,
    GlutMouseFunc,
    GlutDisplayFunc,
    GlutMainLoop,
};

struct Call {
    Fn fn;
    double args[4];
    std::string text; // window title, or glutInit's argv joined by spaces
};

bool operator==(const Call &a, const Call &b);
void PrintTo(const Call &call, std::ostream *os);

// Shorthand for an expected call.
Call call(Fn fn, double a = 0, double b = 0, double c = 0, double d = 0, std::string text = "");

// Every call since the last resetCalls().
extern std::vector<Call> calls;
void resetCalls();

// The callbacks the code under test handed to GLUT.
extern void (*registeredMouse)(int, int, int, int);
extern void (*registeredDisplay)();

// A drawn point: where, and whether GL got it as integers or floats.
struct Vertex {
    double x, y;
    bool isFloat;
};
bool operator==(const Vertex &a, const Vertex &b);
void PrintTo(const Vertex &v, std::ostream *os);

// Integer vertices at these (x, y), for the tables of expected points.
std::vector<Vertex> ints(std::initializer_list<std::pair<int, int>> xy);

// The points in `recorded`, checking that each is a GL_POINTS batch of one vertex followed by
// a flush, and that nothing else is in between. Fails the current test otherwise.
std::vector<Vertex> pointsOf(const std::vector<Call> &recorded);
