/*
 * Sets up the fixed-function OpenGL state and switches between the perspective view and flat
 * drawing in pixels. The pixel mode sets no blend function, so it uses the one chosen at start-up.
 * Its begin and end calls must be paired, as they push and pop both matrix stacks.
 */
#include "stage/GlState.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

void SetFixedGlState()
{
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_MULTISAMPLE);
    glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_NICEST);
    // Drivers without that hint (the software renderer among them) flag it as
    // an unknown name; the flag is dropped so that no screen finds it later.
    glGetError();
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

void SetWindowProjection(int width, int height)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, static_cast<double>(width) / (height > 0 ? height : 1), kNearPlane, kFarPlane);
}

void BeginWindowPixels(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

void EndWindowPixels()
{
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Pops the model-view first, relying on the caller to have left that matrix selected, as
    // BeginWindowPixels does.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
