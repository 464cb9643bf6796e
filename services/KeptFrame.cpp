/*
 * Drawing is redirected into an offscreen framebuffer that survives between frames, then blitted
 * to the window. Begin resolves the unchecked support state on first use, has EnsureBuffer match
 * the buffer to the current viewport and binds it; End copies it out and gives the window its
 * viewport back. Both share the support state: once it turns unsupported, nothing here sets it
 * back, and Begin returns false from then on.
 */
#include "services/KeptFrame.h"

#include "services/FrameCache.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

cKeptFrame::~cKeptFrame()
{
    FreeBuffer();
}

void cKeptFrame::FreeBuffer()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (colourBuffer != 0)
        glDeleteRenderbuffers(1, &colourBuffer);
    if (depthBuffer != 0)
        glDeleteRenderbuffers(1, &depthBuffer);
    // Zeroed names make a second call harmless and tell EnsureBuffer to build again.
    framebuffer = colourBuffer = depthBuffer = 0;
    width = height = 0;
}

void cKeptFrame::Decline()
{
    support = kUnsupported;
    FreeBuffer();
}

bool cKeptFrame::EnsureBuffer(int newWidth, int newHeight)
{
    if (framebuffer != 0 && newWidth == width && newHeight == height)
        return true;
    FreeBuffer();
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colourBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    if (framebuffer == 0 || colourBuffer == 0 || depthBuffer == 0)
        return false;
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, newWidth, newHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, newWidth, newHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        FreeBuffer();
        return false;
    }
    // The size is recorded only for a complete framebuffer, so a match in the test at the top
    // means the storage really has that size.
    width = newWidth;
    height = newHeight;
    return true;
}

bool cKeptFrame::Begin()
{
    fresh = false;
    if (support == kUnchecked)
        support = OffscreenCopiesUsable() ? kSupported : kUnsupported;
    if (support != kSupported)
        return false;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    // Must be worked out before EnsureBuffer, which overwrites width and height: afterwards a
    // change from 640 x 480 to 800 x 600 would look like no change, and the new storage would go
    // uncleared.
    const bool made = framebuffer == 0 || viewport[2] != width || viewport[3] != height;
    if (!EnsureBuffer(viewport[2], viewport[3])) {
        support = kUnsupported;
        return false;
    }
    viewportX = viewport[0];
    viewportY = viewport[1];
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    if (made) {
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        fresh = true;
    }
    return true;
}

void cKeptFrame::End()
{
    // Whether the window takes the copy is seen on the first one.
    if (!copyChecked)
        while (glGetError() != GL_NO_ERROR) {}
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // With a 640 x 480 viewport at (100, 50), the copy fills (100, 50) to (740, 530); equal sizes
    // mean no scaling.
    glBlitFramebuffer(0, 0, width, height, viewportX, viewportY, viewportX + width, viewportY + height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewportX, viewportY, width, height);
    if (!copyChecked) {
        if (glGetError() != GL_NO_ERROR) {
            // A window whose buffers the copy cannot fill: the screen paints
            // its own way from the next frame on.
            support = kUnsupported;
            // Comes after the viewport is restored, since FreeBuffer zeroes the width and height
            // used there.
            FreeBuffer();
            return;
        }
        copyChecked = true;
    }
}
