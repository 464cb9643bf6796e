/*
 * Opens freeglut windows, starting the library on the first request and keeping that fact in a
 * static flag, so windows can be requested repeatedly.
 */
#include "tools/glwindow/GlWindow.h"

#include <GL/freeglut.h>

#include <cstdlib>

bool StartGlut(const char* programName)
{
    static bool started = false;
    if (started)
        return true;
    // glutInit ends the process when it cannot open a display, so an unset variable is caught
    // first.
    if (!std::getenv("DISPLAY"))
        return false;
    int argc = 1;
    char* argv[] = {const_cast<char*>(programName), nullptr};
    glutInit(&argc, argv);
    started = true;
    return true;
}

int CreateGlWindow(const char* title, int width, int height, bool multisample, bool visible)
{
    if (!StartGlut(title))
        return 0;
    const unsigned int mode = GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH;
    glutInitDisplayMode(multisample ? mode | GLUT_MULTISAMPLE : mode);
    glutInitWindowSize(width, height);
    const int window = glutCreateWindow(title);
    if (window <= 0)
        return 0;
    // freeglut insists on a display callback before it processes a window's events.
    glutDisplayFunc([] {});
    if (!visible)
        glutHideWindow();
    glutMainLoopEvent();
    return window;
}
