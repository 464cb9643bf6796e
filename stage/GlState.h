#pragma once
// The OpenGL state the game sets once at start-up and every screen relies on,
// and the projection of the window, shared by the game, its screen tests and
// its frame benchmarks so that all three draw under the very same state.

// Smooth shading, depth test less-or-equal, multisampling with its best filter,
// the best perspective correction, 2-D texturing, back-face culling, the depth
// test, and the additive blend function (source alpha, one) with blending off.
void SetFixedGlState();

// The window's perspective: the vertical field of view in degrees and the near
// and far planes. The pointer's hit tests (Pick.h) project with the same.
constexpr double kFieldOfView = 45.0;
constexpr double kNearPlane = 0.95;
constexpr double kFarPlane = 1000.0;

// Viewport over the whole window and a 45-degree perspective from 0.95 to 1000
// with the window's aspect (a height of 0, as a minimised window may report,
// counts as 1). The model-view matrix is reset and the projection left selected.
void SetWindowProjection(int width, int height);

// Drawing in window pixels over a frame: pushes an orthographic projection of
// width x height pixels (origin at the bottom left) and an identity model-view,
// turns depth writes and the depth test off and blending on. EndWindowPixels
// pops both matrices, turns blending off and the depth test and writes back on,
// and leaves the model-view selected.
void BeginWindowPixels(int width, int height);
void EndWindowPixels();
