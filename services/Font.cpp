#include "services/Font.h"

#include "services/SharedTexture.h"
#include "services/Texture.h"

#include <GL/gl.h>

namespace {

constexpr int kCells = 256;
constexpr int kSetSize = 128;  // glyph set g starts at cell g * 128
constexpr int kFirstCode = 32;
constexpr int kLastCode = 127;
constexpr int kFirstAccented = 0xE0;  // Latin-1 small letters with accents
constexpr int kAccentedCells = 96;    // they fill rows 6 and 7 of each set

// Latin-1 capitals 0xC0 to 0xDF have no glyph of their own: each is drawn as its
// letter without the accent ("École" as "Ecole", as French capitals often are),
// or, for the three without a plain letter, as the small one.
constexpr char kCapitalStandIns[33] = "AAAAAA\xE6"
                                      "CEEEEIIIIDNOOOOOxOUUUUY\xFE"
                                      "s";

// The cell of a byte inside its glyph set, or -1 when the font has no glyph for it.
int CellOf(unsigned char c)
{
    if (c >= kFirstCode && c <= kLastCode)
        return c - kFirstCode;
    if (c >= kFirstAccented)
        return kAccentedCells + (c - kFirstAccented);
    if (c >= 0xC0)
        return CellOf(static_cast<unsigned char>(kCapitalStandIns[c - 0xC0]));
    if (c == 0xA0)  // no-break space
        return 0;
    return -1;
}

}  // namespace

cFont::cFont(const char* fileName, bool mipmaps)
{
    if (fileName && fileName[0] != '\0')
        Load(fileName, mipmaps);
}

void cFont::Load(const char* fileName, bool mipmaps)
{
    texture = SharedTexture(fileName, mipmaps, false);
    listBase = cDisplayLists::Generate(kCells);
    glBindTexture(GL_TEXTURE_2D, texture);
    const float cell = 1.0f / 16.0f;
    for (int i = 0; i < kCells; ++i) {
        const float s = static_cast<float>(i % 16) * cell;
        const float t = 1.0f - static_cast<float>(i / 16) * cell;  // top edge of the cell
        glNewList(listBase.Base() + static_cast<GLuint>(i), GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(s, t - cell);
        glVertex2f(0.0f, -0.5f);
        glTexCoord2f(s + cell, t - cell);
        glVertex2f(1.0f, -0.5f);
        glTexCoord2f(s + cell, t);
        glVertex2f(1.0f, 0.5f);
        glTexCoord2f(s, t);
        glVertex2f(0.0f, 0.5f);
        glEnd();
        glTranslatef(kPenAdvance, 0.0f, 0.0f);
        glEndList();
    }
}

void cFont::Print(const char* text, unsigned char glyphSet, bool centred) const
{
    if (!text || glyphSet > 1 || listBase.Empty())
        return;
    // Characters without a glyph are left out, as if they were not in the text.
    int count = 0;
    for (const char* p = text; *p; ++p)
        count += CellOf(static_cast<unsigned char>(*p)) >= 0 ? 1 : 0;

    glBindTexture(GL_TEXTURE_2D, texture);
    glListBase(listBase.Base() + glyphSet * kSetSize);
    glPushMatrix();
    if (centred)
        glTranslatef(-0.5f * kPenAdvance * static_cast<float>(count), 0.0f, 0.0f);

    unsigned char chunk[128];
    int used = 0;
    for (const char* p = text;; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const int cell = c != 0 ? CellOf(c) : -1;
        if (cell >= 0)
            chunk[used++] = static_cast<unsigned char>(cell);
        if ((c == 0 || used == static_cast<int>(sizeof chunk)) && used > 0) {
            glCallLists(used, GL_UNSIGNED_BYTE, chunk);
            used = 0;
        }
        if (c == 0)
            break;
    }
    glPopMatrix();
}
