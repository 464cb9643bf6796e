#pragma once
// Text for the pictures, rendered with FreeType from the system's fonts into
// coverage masks. UTF-8 in, so French accents come out right.

#include "tools/assets/pictures/Canvas.h"

#include <string>

// The fonts the pictures use (Debian's fonts-dejavu-core, fonts-comfortaa, fonts-lobster).
extern const char* const kFontSans;      // body text
extern const char* const kFontSansBold;  // emphasis in body text
extern const char* const kFontMonoBold;  // glyph set 0 of the game font
extern const char* const kFontRound;     // glyph set 1, captions
extern const char* const kFontScript;    // titles

// False, with a message on the standard error stream, when a font file is missing.
bool FontsAvailable();

struct cTextMask {
    cMask mask;
    float baseline = 0;  // y of the baseline inside the mask
    float ascent = 0;    // height of a capital above the baseline, in pixels
    float width = 0;     // pen advance of the whole text
};

// Renders one line of text at the given pixel size (em size) with extra spacing
// between letters, leaving `pad` pixels free around the ink. squeeze < 1 narrows
// the glyphs horizontally, squeezeHeight < 1 lowers them towards the baseline.
cTextMask RenderText(const char* font, const std::string& utf8, float size, float tracking = 0, int pad = 0,
                     float squeeze = 1, float squeezeHeight = 1);

// Ink bounds of a rendered mask (threshold 0.02); false when it holds no ink.
bool InkBounds(const cMask& m, int& x0, int& y0, int& x1, int& y1);
