#pragma once
// What a screen test needs to drive a real screen on a real GL context: a
// private copy of the built game folder to run in, a frame of the game's size
// with the game's fixed GL state and projection, the manual clock, and pictures
// of the frames for looking at them.

#include "tests/support/GlContext.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace stagetest {

// A fresh copy of the built game folder (F and Levels), entered as the working
// folder for the lifetime of the object. Tests that write options or progress
// write into the copy, never into build/game.
class cGameCopy {
public:
    cGameCopy();
    const cTempDir& Dir() const { return dir; }
    std::string operator/(const std::string& name) const { return dir / name; }

private:
    cTempDir dir;
};

// Makes the shared test window width x height, applies the GL state the game
// sets once at start-up (smooth shading, depth test less-or-equal, culling,
// texturing, multisampling, blend function source alpha / one with blending off)
// and the projection of the game's reshape: viewport over the window and a
// 45-degree perspective from 0.95 to 1000, the projection matrix left selected.
void PrepareFrame(int width, int height);

// The manual clock at the given time (ms).
void SetTime(int milliseconds);
void AdvanceTime(int milliseconds);

// The back buffer of the last frame, rows bottom-up, after a glFinish.
struct cFrame {
    int width = 0;
    int height = 0;
    std::vector<gltest::Rgb> pixels;
    gltest::Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Mean brightness (0..255) of a rectangle, x and y from the bottom left.
    double MeanLuma(int x0, int y0, int x1, int y1) const;
};
cFrame ReadFrame();

// Writes the frame as a PNG (top row first) for review. Returns false on failure.
bool WritePng(const cFrame& frame, const std::string& path);

// Where review pictures go: $TORVANE_REVIEW_DIR when set, else nothing is
// written (empty string).
std::string ReviewDir();

}  // namespace stagetest
