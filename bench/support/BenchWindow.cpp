#include "BenchWindow.h"

#include <GL/freeglut.h>

#include <cstdlib>

bool EnsureBenchWindow()
{
    static int window = 0;
    if (window)
        return true;
    if (!std::getenv("DISPLAY"))
        return false;
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(256, 256);
    window = glutCreateWindow("bench");
    glutDisplayFunc([] {});
    glutHideWindow();
    glutMainLoopEvent();
    return window > 0;
}
