#pragma once
// French texts spelt with the game's bitmap font.
//
// The font holds the codes 32 to 127 only. A French letter with an accent is
// drawn as its plain letter with the accent laid over it, taken from the font's
// own accent-like glyphs (^ for the circumflex, ` for the grave accent and, mirrored,
// for the acute one, a raised pair of dots for the diaeresis, a comma below for
// the cedilla). The multiplication sign becomes an x. This keeps the texts'
// spelling without a second font picture.

#include <string>

// Marks laid over (or under) a letter.
enum class eAccent : char {
    none = ' ',
    acute = '\'',
    grave = '`',
    circumflex = '^',
    diaeresis = '"',
    cedilla = ',',
};

// A text split into what the font draws: one byte per drawn character (codes
// 32..127 only) and, for each, the accent over it.
struct cAccentedText {
    std::string letters;
    std::string accents;  // same length; eAccent values
};

// Decodes UTF-8. Letters of French with accents become their plain letter and
// accent, "×" an "x", the typographic apostrophe and quotes their ASCII forms,
// non-breaking spaces spaces; any other character beyond ASCII, and any byte
// that is no valid UTF-8, becomes "?".
cAccentedText SpellForFont(const std::string& utf8);
