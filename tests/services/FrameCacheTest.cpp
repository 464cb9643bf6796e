// The frame cache: a layer copied from its buffer, its depth drawn again, gives
// the very pixels that drawing it gives; it is drawn again whenever the
// viewport, a matrix or the key changes; a key that changes every frame never
// goes through the buffer; a multisampled window always draws.

#include "services/FrameCache.h"
#include "tests/support/GlContext.h"
#include "tools/glwindow/GlWindow.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <functional>
#include <vector>

namespace {

// A layer of two overlapping squares at different depths, the far one drawn
// last, so the picture depends on the layer's own depth test.
void DrawLayer()
{
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glColor3f(1.0f, 0.0f, 0.0f);  // near, left half and more
    glVertex3f(-1.0f, -1.0f, -0.5f);
    glVertex3f(0.2f, -1.0f, -0.5f);
    glVertex3f(0.2f, 1.0f, -0.5f);
    glVertex3f(-1.0f, 1.0f, -0.5f);
    glColor3f(0.0f, 0.0f, 1.0f);  // far, right half and more
    glVertex3f(-0.2f, -1.0f, 0.5f);
    glVertex3f(1.0f, -1.0f, 0.5f);
    glVertex3f(1.0f, 1.0f, 0.5f);
    glVertex3f(-0.2f, 1.0f, 0.5f);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
}

// What a frame draws after the layer: a green bar across the middle at a depth
// between the squares, hidden by the near one only where the layer's depth is
// in the buffer.
void DrawProbe()
{
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(-1.0f, -0.2f, 0.0f);
    glVertex3f(1.0f, -0.2f, 0.0f);
    glVertex3f(1.0f, 0.2f, 0.0f);
    glVertex3f(-1.0f, 0.2f, 0.0f);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
}

struct cFrame {
    std::vector<gltest::Rgb> pixels;
    bool drawn = false;   // the layer's drawing was called
    bool copied = false;  // the cache copied it
};

cFrame Frame(cFrameCache& cache, const std::vector<float>& key = {})
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cFrame frame;
    cache.Draw(
        key,
        [&] {
            frame.drawn = true;
            DrawLayer();
        },
        DrawLayer);
    frame.copied = cache.LastCopied();
    DrawProbe();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    frame.pixels = gltest::ReadPixels();
    return frame;
}

bool SamePixels(const cFrame& a, const cFrame& b)
{
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i].r != b.pixels[i].r || a.pixels[i].g != b.pixels[i].g || a.pixels[i].b != b.pixels[i].b)
            return false;
    return a.pixels.size() == b.pixels.size();
}

class FrameCacheTest : public GlTest {};

TEST_F(FrameCacheTest, ACopiedLayerAndItsDepthPassGiveTheDrawnPixels)
{
    cFrameCache cache;
    const cFrame first = Frame(cache);
    const cFrame second = Frame(cache);
    const cFrame third = Frame(cache);
    EXPECT_TRUE(first.drawn);
    EXPECT_FALSE(first.copied);
    EXPECT_TRUE(second.drawn);  // into the buffer, the key having held
    EXPECT_TRUE(second.copied);
    EXPECT_FALSE(third.drawn);
    EXPECT_TRUE(third.copied);
    EXPECT_TRUE(SamePixels(first, second));
    EXPECT_TRUE(SamePixels(first, third));

    // The picture itself: red left, blue right, the bar hidden by the near red
    // square and over the far blue one.
    const int middle = gltest::kHeight / 2;
    const gltest::Rgb left = gltest::PixelAt(third.pixels, 20, middle);
    const gltest::Rgb right = gltest::PixelAt(third.pixels, gltest::kWidth - 20, middle);
    const gltest::Rgb top = gltest::PixelAt(third.pixels, gltest::kWidth - 20, gltest::kHeight - 10);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 50);
    EXPECT_GT(right.g, 200);
    EXPECT_GT(top.b, 200);
}

// A colour copy leaves the depth cleared, unless the layer draws its depth
// again: then the bar hides behind the near square as when drawn.
TEST_F(FrameCacheTest, AColourCopyLeavesTheDepthToItsDepthPass)
{
    for (bool depthPass : {false, true}) {
        SCOPED_TRACE(depthPass ? "with a depth pass" : "without");
        cFrameCache cache;
        auto frame = [&] {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            cache.Draw({}, DrawLayer, depthPass ? std::function<void()>(DrawLayer) : std::function<void()>());
            DrawProbe();
            glDisable(GL_DEPTH_TEST);
            glEnable(GL_TEXTURE_2D);
            return gltest::ReadPixels();
        };
        const auto drawn = frame();
        frame();
        ASSERT_TRUE(cache.LastCopied());
        const auto copied = frame();
        const gltest::Rgb left = gltest::PixelAt(copied, 20, gltest::kHeight / 2);
        if (depthPass) {
            EXPECT_GT(left.r, 200);
            EXPECT_LT(left.g, 50);
        } else {
            EXPECT_GT(left.g, 200);
        }
        // The copy writes colour again afterwards: the right half is the layer's.
        EXPECT_GT(gltest::PixelAt(copied, gltest::kWidth - 20, gltest::kHeight - 10).b, 200);
        EXPECT_EQ(gltest::PixelAt(drawn, gltest::kWidth - 20, gltest::kHeight - 10).b,
                  gltest::PixelAt(copied, gltest::kWidth - 20, gltest::kHeight - 10).b);
        GLboolean mask[4];
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    }
}

TEST_F(FrameCacheTest, WhatTheLayerDependsOnDrawsItAgain)
{
    struct cChange {
        const char* what;
        void (*apply)();
        void (*undo)();
    };
    const cChange changes[] = {
        {"model-view matrix", [] { glTranslatef(0.25f, 0.0f, 0.0f); }, [] { glLoadIdentity(); }},
        {"projection matrix",
         [] {
             glMatrixMode(GL_PROJECTION);
             glScalef(0.5f, 0.5f, 1.0f);
             glMatrixMode(GL_MODELVIEW);
         },
         [] {
             glMatrixMode(GL_PROJECTION);
             glLoadIdentity();
             glMatrixMode(GL_MODELVIEW);
         }},
        {"viewport", [] { glViewport(0, 0, gltest::kWidth / 2, gltest::kHeight / 2); },
         [] { glViewport(0, 0, gltest::kWidth, gltest::kHeight); }},
    };
    for (const cChange& change : changes) {
        SCOPED_TRACE(change.what);
        cFrameCache cache;
        Frame(cache);
        ASSERT_TRUE(Frame(cache).copied);
        change.apply();
        const cFrame changed = Frame(cache);
        EXPECT_TRUE(changed.drawn);
        EXPECT_FALSE(changed.copied);
        const cFrame held = Frame(cache);
        EXPECT_TRUE(held.copied);
        EXPECT_TRUE(SamePixels(changed, held));
        change.undo();
        EXPECT_TRUE(Frame(cache).drawn);
    }
}

TEST_F(FrameCacheTest, AKeyThatChangesEveryFrameAlwaysDraws)
{
    cFrameCache cache;
    for (int frame = 0; frame < 6; ++frame) {
        const cFrame drawn = Frame(cache, {static_cast<float>(frame)});
        EXPECT_TRUE(drawn.drawn) << "frame " << frame;
        EXPECT_FALSE(drawn.copied) << "frame " << frame;
    }
    // Held for two frames, then copied; the same key after another one is not
    // taken for the buffer's picture once Invalidate has been called.
    Frame(cache, {7.0f});
    EXPECT_TRUE(Frame(cache, {7.0f}).copied);
    cache.Invalidate();
    const cFrame again = Frame(cache, {7.0f});
    EXPECT_TRUE(again.drawn);
    EXPECT_TRUE(again.copied);
}

TEST_F(FrameCacheTest, AMultisampledWindowAlwaysDraws)
{
    const int window = CreateGlWindow("frame cache, multisampled", gltest::kWidth, gltest::kHeight, true);
    ASSERT_GT(window, 0);
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers > 0) {
        gltest::ResetState();
        cFrameCache cache;
        for (int frame = 0; frame < 3; ++frame) {
            const cFrame drawn = Frame(cache);
            EXPECT_TRUE(drawn.drawn);
            EXPECT_FALSE(drawn.copied);
            EXPECT_GT(gltest::PixelAt(drawn.pixels, 20, gltest::kHeight / 2).r, 200);
        }
    }
    glutDestroyWindow(window);
    ASSERT_TRUE(gltest::EnsureContext());
    EXPECT_GT(sampleBuffers, 0) << "the display gave no multisampled window";
}

}  // namespace
