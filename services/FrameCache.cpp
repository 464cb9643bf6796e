#include "services/FrameCache.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace {

// Framebuffer objects and their blit: core since OpenGL 3.0, an extension
// before. Checked once per context; the game has one.
bool FramebuffersSupported()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr)
        return false;
    if (version[0] >= '3' && version[0] <= '9' && version[1] == '.')
        return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

// The frame's key: the viewport and both matrices, then the caller's values.
std::vector<float> FullKey(const GLint viewport[4], const std::vector<float>& key)
{
    std::vector<float> full(4 + 32);
    for (int i = 0; i < 4; ++i)
        full[i] = static_cast<float>(viewport[i]);
    glGetFloatv(GL_PROJECTION_MATRIX, full.data() + 4);
    glGetFloatv(GL_MODELVIEW_MATRIX, full.data() + 20);
    full.insert(full.end(), key.begin(), key.end());
    return full;
}

// Equal bit for bit: a key of the same values is the same picture.
bool SameKey(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

cFrameCache::~cFrameCache()
{
    FreeBuffer();
}

void cFrameCache::FreeBuffer()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (colourBuffer != 0)
        glDeleteRenderbuffers(1, &colourBuffer);
    framebuffer = colourBuffer = 0;
    bufferWidth = bufferHeight = 0;
    bufferValid = false;
}

void cFrameCache::Invalidate()
{
    bufferValid = false;
    bufferKey.clear();
}

bool cFrameCache::EnsureBuffer(int width, int height)
{
    if (framebuffer != 0 && width == bufferWidth && height == bufferHeight)
        return true;
    FreeBuffer();
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colourBuffer);
    if (framebuffer == 0 || colourBuffer == 0)
        return false;
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        FreeBuffer();
        return false;
    }
    bufferWidth = width;
    bufferHeight = height;
    return true;
}

bool FramebufferObjectsAvailable()
{
    return FramebuffersSupported();
}

bool OffscreenCopiesUsable()
{
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    return sampleBuffers == 0 && FramebuffersSupported();
}

bool cFrameCache::Usable()
{
    if (support == kUnchecked)
        support = OffscreenCopiesUsable() ? kSupported : kUnsupported;
    return support == kSupported;
}

void cFrameCache::Draw(const std::vector<float>& key, const std::function<void()>& draw,
                       const std::function<void()>& depth)
{
    lastCopied = false;
    if (!Usable()) {
        draw();
        return;
    }

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<float> full = FullKey(viewport, key);
    const bool held = SameKey(full, lastKey);
    lastKey = full;
    if (bufferValid && SameKey(full, bufferKey)) {
        // Copied below.
    } else if (held && viewport[2] > 0 && viewport[3] > 0) {
        if (!EnsureBuffer(viewport[2], viewport[3])) {
            support = kUnsupported;
            draw();
            return;
        }
        // The layer drawn into the buffer as into a frame just cleared, its faces
        // depth-tested against each other as in the frame; the depth is thrown
        // away once drawn, so only the colour stays held.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        GLuint drawingDepth = 0;
        glGenRenderbuffers(1, &drawingDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, drawingDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, viewport[2], viewport[3]);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawingDepth);
        glViewport(0, 0, viewport[2], viewport[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &drawingDepth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        bufferKey = std::move(full);
        bufferValid = true;
    } else {
        draw();
        return;
    }

    // Whether the window takes the copy is seen on the first one; the errors
    // are not asked for again every frame.
    if (!copyChecked)
        while (glGetError() != GL_NO_ERROR) {}
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, bufferWidth, bufferHeight, viewport[0], viewport[1], viewport[0] + bufferWidth,
                      viewport[1] + bufferHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!copyChecked) {
        if (glGetError() != GL_NO_ERROR) {
            // A window whose buffers the copy cannot fill: draw from now on.
            support = kUnsupported;
            FreeBuffer();
            draw();
            return;
        }
        copyChecked = true;
    }
    lastCopied = true;
    if (depth) {
        const GLboolean textured = glIsEnabled(GL_TEXTURE_2D);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_TEXTURE_2D);
        depth();
        if (textured)
            glEnable(GL_TEXTURE_2D);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
}
