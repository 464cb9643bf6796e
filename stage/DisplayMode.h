#pragma once
// The display mode the game starts in, shared by the game and its companion
// torvane-setup: one type, one reader, one writer.
//
// The options file keeps it under [Options] Resolution as "WxH:bits@refresh":
// "1024x768:0@0" for a 1024 x 768 window, "1920x1080:32@60" for full screen at
// 32 bits and 60 Hz. A width of 0 means that no mode is configured; bits 0 means
// a window; a refresh below 2 leaves the rate to the toolkit.
//
// Beside it, [Options] FullScreen=1 asks for full screen at the desktop's own
// size, without changing the display's mode: the game opens its window of the
// Resolution's size and fills the screen with it, and that size comes back when
// the player leaves full screen (F11 or Alt+Enter switch between the two). It
// counts only with a window's Resolution (bits 0).

#include "platform/Paths.h"

#include <cstddef>
#include <string>

struct cDisplayMode {
    int width = 0;         // pixels; 0: no mode chosen
    int height = 0;        // pixels
    int bits = 0;          // colour depth in full screen; 0: a window
    int refresh = 0;       // Hz in full screen; below 2 the toolkit chooses
    bool desktop = false;  // a window of this size filling the screen (FullScreen=1)

    bool IsWindow() const { return bits == 0; }
    bool operator==(const cDisplayMode& other) const
    {
        return width == other.width && height == other.height && bits == other.bits && refresh == other.refresh &&
               desktop == other.desktop;
    }
    bool operator!=(const cDisplayMode& other) const { return !(*this == other); }
};

// Where the mode is kept in the options file (kOptionsPath).
constexpr const char* kModeSection = "Options";
constexpr const char* kModeKey = "Resolution";
constexpr const char* kFullScreenKey = "FullScreen";

// The text is read into a buffer of this size, and at most kResolutionRead - 1
// characters of the key are used; the same buffer later holds the game-mode string.
constexpr std::size_t kResolutionBuffer = 32;
constexpr std::size_t kResolutionRead = 20;

// No side of a window or a screen of X reaches this.
constexpr int kMaxDisplaySide = 65536;

// --- Reading, as the game reads --------------------------------------------

// Reads "Resolution" of the options file at path (default "0x0:0@0") into text,
// which must hold kResolutionBuffer characters.
void ReadResolutionText(char* text, const char* path = kOptionsPath);

// Reads the text the way the game does: only its first kResolutionRead - 1
// characters, "%dx%d:%d@%d" field after field while they match, the fields the
// text does not supply 0, a number too large for an int held at the limit. A
// side of kMaxDisplaySide or more gives the empty mode (width 0): no display mode.
cDisplayMode ReadDisplayMode(const char* text);

// The mode the options file at path configures, read the way the game reads it,
// with `desktop` set by FullScreen=1 beside a window's Resolution.
cDisplayMode ReadConfiguredMode(const char* path = kOptionsPath);

// Whether the options at path ask for full screen at the desktop's size
// (FullScreen is a non-zero number), whatever the Resolution.
bool ReadDesktopFullScreen(const char* path = kOptionsPath);

// Writes FullScreen alone, keeping the Resolution and everything else; false
// when the file could not be written.
bool SaveDesktopFullScreen(bool on, const char* path = kOptionsPath);

// The string handed to the toolkit's game mode: the text as read when the refresh
// is 2 or more, otherwise "W x H : bits" rebuilt without the refresh. out must
// hold kResolutionBuffer characters; out may be text itself.
void GameModeString(const char* text, const cDisplayMode& mode, char* out);

// A window needs more of the screen than its own size: its title bar and frame,
// and the desktop's panel (a bar at the top or bottom, a dock at one side). The
// game and the chooser share this one rule: a window fits on a screen when it
// fits in the screen less this room (at most half the screen either way).
constexpr int kWindowRoomWidth = 64;
constexpr int kWindowRoomHeight = 80;

// The part of a screen of screenWidth x screenHeight a window may take.
void WindowRoom(int screenWidth, int screenHeight, int& roomWidth, int& roomHeight);

// A window of mode's size fits on the screen (WindowRoom). A screen of unknown
// size (a side of 0 or less) takes any window.
bool WindowFitsOnScreen(const cDisplayMode& mode, int screenWidth, int screenHeight);

// A window that does not fit on the screen would open partly out of sight or
// under a panel: such a mode becomes the largest window of the same aspect that
// fits (sides rounded down, at least 1). A window that fits, a full-screen mode,
// and a screen of unknown size leave the mode as it is.
cDisplayMode FitWindowOnScreen(const cDisplayMode& mode, int screenWidth, int screenHeight);

// --- Checking and writing, as the companion writes ---------------------------

// Limits of a mode worth writing: anything outside them is refused.
constexpr int kMinModeSize = 320;
constexpr int kMaxModeSize = 16384;
constexpr int kMaxRefresh = 500;

// Reads a mode typed by a player or a script: width "x" height, optionally
// ":" bits, optionally then "@" refresh, digits only, nothing before or after.
// Width and height must lie in 320..16384, bits be 0, 16, 24 or 32, refresh lie
// in 0..500. Returns false with a French explanation in error otherwise. Every
// mode it accepts is read back unchanged by ReadDisplayMode.
bool ParseDisplayMode(const std::string& text, cDisplayMode& mode, std::string& error);

// The text the options file holds: "WxH:bits@refresh", every field written.
std::string FormatDisplayMode(const cDisplayMode& mode);

// Writes the mode into the options file (Resolution, and FullScreen from
// `desktop` when that is set or the file had the key), keeping every other key
// and section; the file is replaced atomically. Returns false when it could not
// be written.
bool SaveDisplayMode(const cDisplayMode& mode, const char* path = kOptionsPath);

// The line the chooser shows for a mode, in French (UTF-8):
// "Fenêtre 1024 × 768", "Plein écran 1920 × 1080, 60 Hz" (no rate when the
// toolkit chooses it), "Plein écran, taille du bureau" for the desktop's size.
std::string DisplayModeLabel(const cDisplayMode& mode);
