// The start-up floor: the least a freeglut program can do to show a white window. It opens a
// single-buffered RGB window of the size and position it is given, and clears and flushes
// it on every redisplay. Usage: start_floor WIDTH HEIGHT X Y

#include <GL/freeglut.h>
#include <cstdlib>

static void onDisplay() {
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
}

int main(int argc, char **argv) {
    glutInit(&argc, argv);
    if (argc != 5) {
        return 2;
    }
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
    glutInitWindowSize(std::atoi(argv[1]), std::atoi(argv[2]));
    glutInitWindowPosition(std::atoi(argv[3]), std::atoi(argv[4]));
    glutCreateWindow("start floor");
    glutDisplayFunc(onDisplay);
    glClearColor(1, 1, 1, 1);
    glutMainLoop();
    return 0;
}
