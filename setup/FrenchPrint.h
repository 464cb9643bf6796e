#pragma once
// Drawing French texts with the game's bitmap font (see FrenchText.h for how
// accented letters are spelt with its glyphs).

#include "services/Font.h"

#include <string>

// Prints a UTF-8 text like cFont::Print: in the current colour, at the model-view
// origin, centred on x = 0 when centred is set, leaving the matrix as it was.
// Accents are drawn over their letters; the text is as wide as its letters.
void PrintFrench(const cFont& font, const std::string& utf8, unsigned char glyphSet, bool centred);
