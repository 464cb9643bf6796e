#pragma once
// Asking the X server about its screen: size, colour depth and the full-screen
// modes it can switch to, through the resize-and-rotate extension (the same
// sizes and rates the window toolkit's game mode switches between).

#include "setup/ModeChoices.h"

#include <string>

// Fills screen from the display named by DISPLAY. Returns false, with a French
// message in error, when DISPLAY is not set or the X server refuses the
// connection. A server without the extension reports its own size as its one
// full-screen mode, without a rate.
bool QueryScreenModes(cScreenModes& screen, std::string& error);

// The multisampling the chooser window would save: the options file's own
// value when it has one, else the choice for the renderer (Multisampling.h)
// that a context on the display named by DISPLAY reports: 1 on, 0 off; -1
// when neither is known (no display, or no OpenGL there).
int ChooserMultisampling();
