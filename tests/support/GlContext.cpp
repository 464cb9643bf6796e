/*
 * Keeps one window for the whole test program and reads pixels and texture names back from its
 * context. EnsureContext has to succeed before the functions that call GL, as they act on
 * whichever context is current; ResetState then gives a test a known starting state.
 */
#include "tests/support/GlContext.h"

#include "tools/glwindow/GlWindow.h"

#include <GL/freeglut.h>

namespace gltest {

namespace {
int window = 0;
}  // namespace

bool EnsureContext()
{
    if (window != 0) {
        glutSetWindow(window);
        return true;
    }
    window = CreateGlWindow("gltest", kWidth, kHeight, false);
    return window > 0;
}

void ResetState()
{
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<Rgb> ReadPixels()
{
    glFinish();
    std::vector<Rgb> pixels(static_cast<size_t>(kWidth) * kHeight);
    // With alignment 1 the rows are packed without padding, as the vector of Rgb expects; 4 is
    // GL's default, put back afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

Rgb PixelAt(const std::vector<Rgb>& pixels, int x, int y)
{
    return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
}

GLuint NextTextureName()
{
    GLuint highest = 0;
    // The scan goes on past a free name, since deleted textures leave gaps: with 1 and 3 in use
    // the result is 4.
    for (GLuint name = 1; name <= 65536; ++name)
        if (glIsTexture(name))
            highest = name;
    return highest + 1;
}

int LiveTextureCount()
{
    int count = 0;
    for (GLuint name = 1; name <= 65536; ++name)
        count += glIsTexture(name) ? 1 : 0;
    return count;
}

}  // namespace gltest
