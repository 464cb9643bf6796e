/*
 * Renders a picture into the lower-left width x height part of a square texture. Begin builds or
 * reuses the texture and its depth buffer, saves the viewport and redirects drawing to the cleared
 * target; End hands drawing back to the window and restores that viewport, so it must follow a
 * Begin that returned true. A failed build sets a flag that makes later Begins fail at once.
 */
#include "services/RenderTexture.h"

#include "services/FrameCache.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

cRenderTexture::~cRenderTexture()
{
    Free();
}

void cRenderTexture::Free()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (depthBuffer != 0)
        glDeleteRenderbuffers(1, &depthBuffer);
    if (colourTexture != 0)
        glDeleteTextures(1, &colourTexture);
    framebuffer = depthBuffer = colourTexture = 0;
    side = 0;
}

bool cRenderTexture::Begin(int newSide, int width, int height)
{
    if (refused || newSide <= 0 || width <= 0 || height <= 0 || width > newSide || height > newSide)
        return false;
    // Only the side decides on rebuilding: with a side of 512, a 300 x 200 picture and then a 512
    // x 100 one use the same texture.
    if (framebuffer == 0 || newSide != side) {
        Free();
        if (!FramebufferObjectsAvailable()) {
            refused = true;
            return false;
        }
        glGenTextures(1, &colourTexture);
        glBindTexture(GL_TEXTURE_2D, colourTexture);
        // The default minifying filter needs mipmaps; with only level 0 filled in, the texture
        // would be incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, newSide, newSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, newSide, newSide);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Free();
            refused = true;
            return false;
        }
        side = newSide;
    }
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // The viewport does not limit glClear, so what a larger earlier picture left outside this one
    // is wiped too.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    return true;
}

void cRenderTexture::End()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
