/*
 * Prepares the shared GL test window, reads its back buffer and saves pictures of it. PrepareFrame
 * comes first, then the drawing, then ReadFrame before a swap, because clearing, drawing and
 * reading share the back buffer. SetTime and AdvanceTime pass straight on to the manual clock.
 */
#include "tests/support/StageHarness.h"

#include "platform/Clock.h"
#include "tests/support/FreshGame.h"
#include "stage/GlState.h"

#include <GL/freeglut.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace stagetest {

cGameCopy::cGameCopy()
{
    // The copy is filled before it becomes the working folder; the destructor of dir later goes
    // back and deletes it.
    CopyFreshGame(dir.Path(), {"F", "Levels"});
    dir.Enter();
}

void PrepareFrame(int width, int height)
{
    gltest::EnsureContext();
    if (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != height) {
        glutReshapeWindow(width, height);
        // A reshape is a request to the window system, so events are pumped until the reported
        // size matches, for at most 50 rounds.
        for (int k = 0; k < 50 && (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != height); ++k)
            glutMainLoopEvent();
        // The drawable's buffers follow the new size at the next swap.
        glutSwapBuffers();
        glutMainLoopEvent();
        glFinish();
    }
    SetFixedGlState();
    // glClear obeys the depth mask, so with writes off the old depth values would survive the
    // clear below.
    glDepthMask(GL_TRUE);
    glColor4f(1, 1, 1, 1);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    SetWindowProjection(width, height);
}

void SetTime(int milliseconds)
{
    SetManualClock(milliseconds);
}

void AdvanceTime(int milliseconds)
{
    AdvanceManualClock(milliseconds);
}

double cFrame::MeanLuma(int x0, int y0, int x1, int y1) const
{
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const gltest::Rgb p = At(x, y);
            sum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
            ++count;
        }
    // x1 and y1 are exclusive, so an empty rectangle counts no pixels and gives 0 instead of
    // dividing by zero.
    return count ? sum / count : 0;
}

cFrame ReadFrame()
{
    glFinish();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    cFrame frame;
    frame.width = glutGet(GLUT_WINDOW_WIDTH);
    frame.height = glutGet(GLUT_WINDOW_HEIGHT);
    frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
    // With the default alignment of 4, a 5-pixel row of 15 bytes would be padded to 16 and the
    // rows after it would shift.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE, frame.pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return frame;
}

bool WritePng(const cFrame& frame, const std::string& path)
{
    std::vector<unsigned char> rows(static_cast<size_t>(frame.width) * frame.height * 3);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // Frame rows run bottom-up, so in a 480-row frame output row 0 comes from y = 479.
            const gltest::Rgb p = frame.At(x, frame.height - 1 - y);
            unsigned char* out = &rows[(static_cast<size_t>(y) * frame.width + x) * 3];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
        }
    return stbi_write_png(path.c_str(), frame.width, frame.height, 3, rows.data(), frame.width * 3) != 0;
}

std::string ReviewDir()
{
    const char* dir = std::getenv("TORVANE_REVIEW_DIR");
    if (!dir || !*dir)
        return std::string();
    fs::create_directories(dir);
    return dir;
}

}  // namespace stagetest
