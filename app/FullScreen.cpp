#include "app/FullScreen.h"

#include "platform/Trace.h"
#include "stage/DisplayMode.h"

#include <GL/freeglut.h>

namespace {

bool fullScreenWindow = false;
bool gameModeOn = false;
bool fullScreenModeInOptions = false;
int windowWidth = 0;
int windowHeight = 0;

bool cursorShown = true;
int lastMoveMs = 0;
int lastX = -1, lastY = -1;

bool FullScreen()
{
    return fullScreenWindow || gameModeOn;
}

void ShowCursor(bool shown)
{
    if (shown == cursorShown)
        return;
    glutSetCursor(shown ? GLUT_CURSOR_INHERIT : GLUT_CURSOR_NONE);
    cursorShown = shown;
}

}  // namespace

void WindowOpened(bool newFullScreenWindow, bool gameMode, int width, int height, bool modeInOptions)
{
    fullScreenWindow = newFullScreenWindow;
    gameModeOn = gameMode;
    fullScreenModeInOptions = modeInOptions;
    windowWidth = width;
    windowHeight = height;
    cursorShown = true;
    lastX = lastY = -1;
    if (FullScreen())
        ShowCursor(false);
}

bool InFullScreenWindow()
{
    return fullScreenWindow;
}

bool ToggleFullScreen()
{
    if (gameModeOn)
        return false;
    if (fullScreenWindow) {
        glutLeaveFullScreen();
        // Without a window manager to put it back, the toolkit leaves the
        // window as large as the screen: it is given its own size again.
        glutReshapeWindow(windowWidth, windowHeight);
        fullScreenWindow = false;
        ShowCursor(true);
    } else {
        windowWidth = glutGet(GLUT_WINDOW_WIDTH);
        windowHeight = glutGet(GLUT_WINDOW_HEIGHT);
        glutFullScreen();
        fullScreenWindow = true;
        ShowCursor(false);
    }
    Trace("fullscreen %s", fullScreenWindow ? "on" : "off");
    // A save that fails is told on the screen (SaveNotice.h); the switch stands.
    if (!fullScreenWindow && fullScreenModeInOptions) {
        // The options named a full-screen mode the display could not give: the
        // window now stands in its place.
        SaveDisplayMode({windowWidth, windowHeight, 0, 0, false});
        fullScreenModeInOptions = false;
    } else {
        SaveDesktopFullScreen(fullScreenWindow);
    }
    return true;
}

void PointerMoved(int x, int y, int nowMs)
{
    // The same place again is no move (a window that changed under a still
    // pointer).
    if (x == lastX && y == lastY)
        return;
    lastX = x;
    lastY = y;
    lastMoveMs = nowMs;
    if (FullScreen())
        ShowCursor(true);
}

void HideIdleCursor(int nowMs)
{
    if (FullScreen() && cursorShown && nowMs - lastMoveMs >= kCursorStillMs)
        ShowCursor(false);
}
