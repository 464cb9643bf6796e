#pragma once
// Asking the X server about its screen: size, colour depth and the full-screen
// modes it can switch to, through the resize-and-rotate extension (the same
// sizes and rates the window toolkit's game mode switches between).

#include "setup/ModeChoices.h"

#include <string>

// Xlib's Display, without its header.
struct _XDisplay;

// Fills screen from the display named by DISPLAY, over a connection of its own
// that is closed again (for the mode list, which opens no window). Returns
// false, with a French message in error, when DISPLAY is not set or the X
// server refuses the connection. A server without the extension reports its
// own size as its one full-screen mode, without a rate.
bool QueryScreenModes(cScreenModes& screen, std::string& error);

// The same over a connection that is already open (the chooser window's).
void QueryScreenModes(_XDisplay* display, cScreenModes& screen);

// The French message for a missing DISPLAY; empty when it is set.
std::string MissingDisplayMessage();

// The multisampling the chooser window would save: the options file's own
// value when it has one, else the choice for the renderer (Multisampling.h)
// that a context on the display named by DISPLAY reports: 1 on, 0 off; -1
// when neither is known (no display, or no OpenGL there).
int ChooserMultisampling();
