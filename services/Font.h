#pragma once
// One-line texts drawn with a bitmap font.
//
// The font picture is a grid of 16 x 16 cells. Two glyph sets share it: set 0 in
// rows 0 to 7 and set 1 in rows 8 to 15, each holding the codes 32 to 127 in
// order in its first six rows, then the Latin-1 small letters 0xE0 to 0xFF (the
// accented letters of French among them) in its last two. The rest of Latin-1,
// the signs 0xA0 to 0xBF and the capitals 0xC0 to 0xDF (É, À, Ç and the others
// with their accents), is a second picture beside the first, named after it
// with "Latin1" before the extension ("Font.jpg", "FontLatin1.jpg"): 16 x 8
// cells of the same size, set 0 in rows 0 to 3 and set 1 in rows 4 to 7. Texts
// are Latin-1: set names come from UTF-8 file names converted on listing. Each
// cell is compiled into a display list that draws the glyph as a 1 x 1 quad
// (left edge at the pen, vertical middle on y = 0) and moves the pen 0.625 units
// to the right, so a text costs a single list call, and one more for each run
// of letters from the second picture.

#include "services/Texture.h"

#include <string>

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
    // and the font texture bound. 0xA0 is drawn as a space. Without the second
    // picture the capitals 0xC0..0xDF are drawn without their accent and the
    // signs 0xA1..0xBF draw nothing; so do the bytes below 32 and 0x80..0x9F,
    // and glyph sets other than 0 and 1.
    void Print(const char* text, unsigned char glyphSet, bool centred) const;

    // The second picture's name for a font picture's: "F/T/FontLatin1.jpg" for
    // "F/T/Font.jpg".
    static std::string Latin1PictureName(const std::string& fileName);

    // The font picture, shared with the fonts of the other screens through the
    // picture store (SharedTexture.h): kept from screen to screen.
    cSharedTexture texture;
    cDisplayLists listBase;        // 256 consecutive glyph lists, from the first
    cSharedTexture latin1Texture;  // the second picture; empty when it is missing
    cDisplayLists latin1Lists;     // its 128 glyph lists, built only with the picture
};
