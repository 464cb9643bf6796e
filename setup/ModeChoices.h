#pragma once
// The lines the chooser offers: windows that fit on the screen, then the
// full-screen modes the X server can switch to, the screen's own mode first.

#include "stage/DisplayMode.h"

#include <vector>

// What the X server says about its screen: its size in pixels, the bits per
// pixel of its colour depth, and every size and refresh rate it can switch to
// (as full-screen modes, bits filled in), with the one in use marked.
struct cScreenModes {
    int width = 0;
    int height = 0;
    int bits = 32;
    std::vector<cDisplayMode> modes;
    int current = -1;  // index into modes of the mode in use, -1 when unknown
};

// The window sizes offered, smallest first; only those that fit on the screen
// with its title bar and the desktop's panel (WindowFitsOnScreen) are listed.
extern const cDisplayMode kWindowSizes[8];

// Windows first (smallest first), then full-screen modes: the mode in use, then
// the others by width, height and refresh rate, largest first. Modes the chooser
// would refuse to write (sizes or rates out of range) and repeated modes are
// left out.
std::vector<cDisplayMode> BuildChoices(const cScreenModes& screen);

// The chooser's list: the choices above with the line for full screen at the
// desktop's size after the windows. It remembers a window to come back to when
// the player leaves full screen: the configured window (or the one of a
// configured desktop line), else the largest window offered, else 800 x 600.
std::vector<cDisplayMode> WithDesktopChoice(std::vector<cDisplayMode> choices, const cDisplayMode& configured);

// The line to start on: the configured mode when it is in the list (a window of
// the same size; the desktop's full screen; a full-screen mode of the same size
// and rate, or of the same size when the rate differs). Otherwise the largest
// window, or the first line when no window fits. -1 for an empty list.
int PreselectedChoice(const std::vector<cDisplayMode>& choices, const cDisplayMode& configured);
