#pragma once
// The display mode of the options file: "Resolution" in section "Options", as
// width x height : bits @ refresh ("1024x768:0@0" for a window, "1920x1080:32@60"
// for full screen). A width of 0 means that no mode is configured; bits 0 means
// a window; a refresh below 2 leaves the rate to the toolkit.

#include <cstddef>

struct cDisplayMode {
    int width = 0;
    int height = 0;
    int bits = 0;
    int refresh = 0;
};

// The text is read into a buffer of this size, and at most kResolutionRead - 1
// characters of the key are used; the same buffer later holds the game-mode string.
constexpr std::size_t kResolutionBuffer = 32;
constexpr std::size_t kResolutionRead = 20;

// Reads "Resolution" of "./F/I/Options.ini" (default "0x0:0@0") into text, which
// must hold kResolutionBuffer characters.
void ReadResolutionText(char* text);

// No side of a window or a screen of X reaches this.
constexpr int kMaxDisplaySide = 65536;

// Parses "%dx%d:%d@%d"; fields the text does not supply stay 0, a number too
// large for an int is held at the limit. A side of kMaxDisplaySide or more gives
// the empty mode (width 0): no display mode.
cDisplayMode ParseDisplayMode(const char* text);

// The string handed to the toolkit's game mode: the text as read when the refresh
// is 2 or more, otherwise "W x H : bits" rebuilt without the refresh. out must
// hold kResolutionBuffer characters; out may be text itself.
void GameModeString(const char* text, const cDisplayMode& mode, char* out);

// A window larger than the screen would open partly out of sight: such a mode
// becomes the largest window of the same aspect that fits on the screen (sides
// rounded down, at least 1). A window that fits, a full-screen mode, and a
// screen of unknown size (a side of 0 or less) leave the mode as it is.
cDisplayMode FitWindowOnScreen(const cDisplayMode& mode, int screenWidth, int screenHeight);
