#pragma once
// What the window shows of a screen's scene, whatever its shape: every screen
// sets its eye on the z axis looking down -z, and the window may be anything from
// 5:4 to 21:9 and beyond, so pictures that must fill it and texts that must stay
// inside it are placed from the current projection, not from a 4:3 window.

class cFrameCache;

// Half the width and half the height of what the current projection shows at
// `distance` in front of the eye (on the view axis).
void ViewHalfExtent(double distance, double& halfWidth, double& halfHeight);

// The uniform scale (at least 1) that makes a square of side `side`, centred on
// the view axis at `distance` in front of the eye, cover the whole window: the
// picture keeps its shape and what lies beyond the window is cut off.
double CoverScale(double side, double distance);

// The uniform scale (at most `scale`) at which a text of `width` units fits in
// `room` units.
double FitScale(double scale, double width, double room);

// The screens' background: the 7 x 7 picture in `list`, 1.8 behind the origin
// seen from an eye at z = 4.375, scaled to cover the window whatever its shape.
// It draws in white and leaves the matrix as it found it.
void DrawCoverPicture(unsigned int list);

// The background as the first thing of a frame cleared in colour and depth:
// DrawCoverPicture through `cache`, so the picture is drawn once and copied
// while the window keeps its size. Everything the screens draw lies in front of
// it, so only its colour is kept.
void DrawCoverBackground(unsigned int list, cFrameCache& cache);
