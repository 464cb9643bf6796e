#pragma once
// The display mode the game starts in, as kept in the options file under
// [Options] Resolution: "1024x768:0@0" for a 1024 x 768 window, "1920x1080:32@60"
// for full screen at 32 bits and 60 Hz.
//
// The game reads at most 19 characters of that text with "%dx%d:%d@%d" and
// takes a width of 0 as "no mode chosen yet". Everything written here is checked
// first, so the game never meets a text it would read differently.

#include <string>

struct cDisplayMode {
    int width = 0;    // pixels; 0: no mode chosen
    int height = 0;   // pixels
    int bits = 0;     // colour depth in full screen; 0: a window
    int refresh = 0;  // Hz in full screen; below 2 the system chooses

    bool IsWindow() const { return bits == 0; }
    bool operator==(const cDisplayMode& other) const
    {
        return width == other.width && height == other.height && bits == other.bits &&
               refresh == other.refresh;
    }
    bool operator!=(const cDisplayMode& other) const { return !(*this == other); }
};

// Limits of a mode worth writing: anything outside them is refused.
constexpr int kMinModeSize = 320;
constexpr int kMaxModeSize = 16384;
constexpr int kMaxRefresh = 500;

// The options file and where the mode is kept in it.
constexpr const char* kOptionsPath = "./F/I/Options.ini";
constexpr const char* kModeSection = "Options";
constexpr const char* kModeKey = "Resolution";

// Reads a mode typed by a player or a script: width "x" height, optionally
// ":" bits, optionally then "@" refresh, digits only, nothing before or after.
// Width and height must lie in 320..16384, bits be 0, 16, 24 or 32, refresh lie
// in 0..500. Returns false with a French explanation in error otherwise.
bool ParseDisplayMode(const std::string& text, cDisplayMode& mode, std::string& error);

// The text the options file holds: "WxH:bits@refresh", every field written.
std::string FormatDisplayMode(const cDisplayMode& mode);

// The mode as the game itself reads it from text: only the first 19 characters,
// fields read one after the other while they match, the missing ones 0.
cDisplayMode ReadModeAsGame(const char* text);

// The mode the options file at path configures, read the way the game reads it.
cDisplayMode ReadConfiguredMode(const char* path = kOptionsPath);

// Writes the mode into the options file, keeping every other key and section;
// the file is replaced atomically. Returns false when it could not be written.
bool SaveDisplayMode(const cDisplayMode& mode, const char* path = kOptionsPath);

// The line the chooser shows for a mode, in French (UTF-8):
// "Fenêtre 1024 × 768", "Plein écran 1920 × 1080, 60 Hz" (no rate when the
// system chooses it).
std::string DisplayModeLabel(const cDisplayMode& mode);
