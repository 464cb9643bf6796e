#pragma once
// The texts a frame draws with the game's font, read back from its glyph quads.
//
// The drawing runs in GL feedback mode, which hands back every polygon as it
// would reach the screen, with its texture coordinates. A glyph quad is known
// by them: exactly one cell of the font's 16 x 16 grid, or of the second
// picture's 16 x 8 grid. The glyphs come in the order they were drawn, and one
// that stands at the pen's advance from the one before (along the glyph's own
// baseline, so turned and scaled texts read too) continues its text. Glyphs cut
// by the edge of the view are not read.

#include <functional>
#include <string>
#include <vector>

namespace glyphcapture {

struct cDrawnText {
    std::string text;  // Latin-1, as the font draws it
    int glyphSet = 0;
};

// Runs draw with feedback on and gives the texts it drew, in drawing order.
std::vector<cDrawnText> CaptureTexts(const std::function<void()>& draw);

}  // namespace glyphcapture
