#include "setup/FrenchPrint.h"

#include "setup/FrenchText.h"

#include <GL/gl.h>

namespace {

// How far an accent glyph is lifted, in font units, over a small letter and over
// a capital. The font's glyphs share one layout in every cell (small letters
// from 0.22 above the middle, capitals from 0.36, the accent-like glyphs high in
// the cell, the full stop on the base line), so the lifts put each accent just
// above its letter in both glyph sets.
struct cLift {
    float small;
    float capital;
};
constexpr cLift kCircumflexLift = {0.08f, 0.25f};
constexpr cLift kGraveLift = {0.0f, 0.13f};
constexpr cLift kDotsLift = {0.52f, 0.66f};
// Glyphs are centred on half the pen advance, not on the middle of the cell.
constexpr float kGlyphMiddle = 0.5f * cFont::kPenAdvance;

void PrintAccent(const cFont& font, eAccent accent, bool capital, unsigned char glyphSet)
{
    auto lift = [capital](const cLift& l) { return capital ? l.capital : l.small; };
    glPushMatrix();
    switch (accent) {
    case eAccent::circumflex:
        glTranslatef(0.0f, lift(kCircumflexLift), 0.0f);
        font.Print("^", glyphSet, false);
        break;
    case eAccent::grave:
        glTranslatef(0.0f, lift(kGraveLift), 0.0f);
        font.Print("`", glyphSet, false);
        break;
    case eAccent::acute: {
        // The grave accent mirrored about the glyph's middle. Mirroring turns the
        // quad round, so culling is off for it.
        const GLboolean culling = glIsEnabled(GL_CULL_FACE);
        glDisable(GL_CULL_FACE);
        glTranslatef(kGlyphMiddle, lift(kGraveLift), 0.0f);
        glScalef(-1.0f, 1.0f, 1.0f);
        glTranslatef(-kGlyphMiddle, 0.0f, 0.0f);
        font.Print("`", glyphSet, false);
        if (culling)
            glEnable(GL_CULL_FACE);
        break;
    }
    case eAccent::diaeresis:
        glTranslatef(-0.12f, lift(kDotsLift), 0.0f);
        font.Print(".", glyphSet, false);
        glTranslatef(0.24f, 0.0f, 0.0f);
        font.Print(".", glyphSet, false);
        break;
    case eAccent::cedilla:
        glTranslatef(0.0f, -0.13f, 0.0f);
        font.Print(",", glyphSet, false);
        break;
    case eAccent::none:
        break;
    }
    glPopMatrix();
}

}  // namespace

void PrintFrench(const cFont& font, const std::string& utf8, unsigned char glyphSet, bool centred)
{
    const cAccentedText text = SpellForFont(utf8);
    font.Print(text.letters.c_str(), glyphSet, centred);
    const float start = centred ? -0.5f * cFont::kPenAdvance * static_cast<float>(text.letters.size()) : 0.0f;
    for (std::size_t k = 0; k < text.letters.size(); ++k) {
        const eAccent accent = static_cast<eAccent>(text.accents[k]);
        if (accent == eAccent::none)
            continue;
        const char letter = text.letters[k];
        glPushMatrix();
        glTranslatef(start + cFont::kPenAdvance * static_cast<float>(k), 0.0f, 0.0f);
        PrintAccent(font, accent, letter >= 'A' && letter <= 'Z', glyphSet);
        glPopMatrix();
    }
}
