#pragma once
// One-line texts drawn with a bitmap font.
//
// The font picture is a grid of 16 x 16 cells. Two glyph sets share it: set 0 in
// rows 0 to 7 and set 1 in rows 8 to 15, each holding the codes 32 to 127 in
// order in its first six rows, then the Latin-1 small letters 0xE0 to 0xFF (the
// accented letters of French among them) in its last two. Texts are Latin-1:
// set names come from UTF-8 file names converted on listing. Each cell is compiled into a display list that draws the
// glyph as a 1 x 1 quad (left edge at the pen, vertical middle on y = 0) and moves the pen 0.625 units to the right, so
// a whole text costs a single list call.

#include "services/Texture.h"

class cFont {
public:
    static constexpr float kPenAdvance = 0.625f;

    // An empty fileName builds an empty font: no texture, no lists.
    explicit cFont(const char* fileName = "", bool mipmaps = false);
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    // Loads the picture and builds the 256 glyph lists, in place of what the
    // font held before.
    void Load(const char* fileName, bool mipmaps);

    // Draws text in the current colour at the model-view origin, in font units,
    // centred on x = 0 when centred is set. Leaves the model-view matrix as it was
    // and the font texture bound. Latin-1 capitals 0xC0..0xDF are drawn without
    // their accent and 0xA0 as a space; other bytes outside 32..127 and 0xE0..0xFF,
    // and glyph sets other than 0 and 1, draw nothing.
    void Print(const char* text, unsigned char glyphSet, bool centred) const;

    // The font picture, shared with the fonts of the other screens through the
    // picture store (SharedTexture.h): kept from screen to screen.
    cSharedTexture texture;
    cDisplayLists listBase;  // 256 consecutive glyph lists, from the first
};
