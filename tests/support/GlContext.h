#pragma once
// One hidden freeglut window on the (virtual) display, shared by every GL test of
// a test program, with helpers to read back what was drawn.

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace gltest {

constexpr int kWidth = 256;
constexpr int kHeight = 256;

// Creates the window on first use and makes its context current. Returns false
// when no display is available (the test should then fail with a clear message).
bool EnsureContext();

// Sets the default state of a game frame: viewport over the window, identity
// matrices, colour white, depth test off, texturing on, blending off.
void ResetState();

struct Rgb {
    unsigned char r, g, b;
};

// Reads the back buffer (after a glFinish). Rows bottom-up, as GL gives them.
std::vector<Rgb> ReadPixels();
Rgb PixelAt(const std::vector<Rgb>& pixels, int x, int y);

// For "no texture was created" checks: one past the highest texture name in use
// (names up to 65536 are examined). Unchanged by a call that creates no texture.
GLuint NextTextureName();

// Number of texture objects that exist among the names 1 to 65536.
int LiveTextureCount();

}  // namespace gltest

// Base of GL test fixtures: fails the test when there is no display.
#include <gtest/gtest.h>
class GlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gltest::EnsureContext()) << "no display: run the tests under the virtual display";
        gltest::ResetState();
    }
};
