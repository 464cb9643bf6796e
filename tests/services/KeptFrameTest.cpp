// The kept frame: what a frame drew into it is there at the start of the next
// one, whatever the window's back buffer holds; it starts black, and black
// again when the viewport changes size; a multisampled window declines it.

#include "services/KeptFrame.h"
#include "tests/support/GlContext.h"
#include "tools/glwindow/GlWindow.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <vector>

namespace {

// A square of colour (r, g, b) over the left half, drawn without depth test.
void DrawLeftHalf(float r, float g, float b)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(0.0f, -1.0f);
    glVertex2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
}

// Fills the window's back buffer with magenta, as a driver may hand back any
// old picture after a swap.
void SpoilBackBuffer()
{
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

class KeptFrameTest : public GlTest {};

TEST_F(KeptFrameTest, WhatAFrameDrewIsThereInTheNext)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    cKeptFrame kept;
    SpoilBackBuffer();
    ASSERT_TRUE(kept.Begin());
    EXPECT_TRUE(kept.Fresh());
    DrawLeftHalf(1.0f, 0.0f, 0.0f);
    kept.End();
    const std::vector<gltest::Rgb> first = gltest::ReadPixels();
    const int middle = gltest::kHeight / 2;
    EXPECT_GT(gltest::PixelAt(first, 10, middle).r, 200);
    EXPECT_EQ(gltest::PixelAt(first, gltest::kWidth - 10, middle).r, 0) << "black, not the back buffer's magenta";
    EXPECT_EQ(gltest::PixelAt(first, gltest::kWidth - 10, middle).b, 0);

    // The next frame draws nothing: the painting comes back all the same.
    SpoilBackBuffer();
    ASSERT_TRUE(kept.Begin());
    EXPECT_FALSE(kept.Fresh());
    kept.End();
    const std::vector<gltest::Rgb> second = gltest::ReadPixels();
    EXPECT_GT(gltest::PixelAt(second, 10, middle).r, 200);
    EXPECT_EQ(gltest::PixelAt(second, gltest::kWidth - 10, middle).b, 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], gltest::kWidth);
    EXPECT_EQ(viewport[3], gltest::kHeight);

    // A viewport of another size starts a new painting, black.
    glViewport(0, 0, gltest::kWidth / 2, gltest::kHeight / 2);
    ASSERT_TRUE(kept.Begin());
    EXPECT_TRUE(kept.Fresh());
    kept.End();
    glViewport(0, 0, gltest::kWidth, gltest::kHeight);
    EXPECT_LT(gltest::PixelAt(gltest::ReadPixels(), 5, 5).r, 10);

    kept.Decline();
    EXPECT_FALSE(kept.Begin());
}

TEST_F(KeptFrameTest, AMultisampledWindowDeclines)
{
    const int window = CreateGlWindow("kept frame, multisampled", gltest::kWidth, gltest::kHeight, true);
    ASSERT_GT(window, 0);
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers > 0) {
        cKeptFrame kept;
        EXPECT_FALSE(kept.Begin());
    }
    glutDestroyWindow(window);
    ASSERT_TRUE(gltest::EnsureContext());
    EXPECT_GT(sampleBuffers, 0) << "the display gave no multisampled window";
}

}  // namespace
