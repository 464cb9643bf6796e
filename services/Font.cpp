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
constexpr int kNoBreakSpace = 0xA0;

// The second picture: the codes 0xA0 to 0xDF, 64 cells to a set, 16 x 8 cells.
constexpr int kLatin1Cells = 128;
constexpr int kLatin1SetSize = 64;
constexpr int kLatin1First = 0xA0;
constexpr int kLatin1Rows = 8;

// Without the second picture, the Latin-1 capitals 0xC0 to 0xDF are drawn as
// their letter without the accent ("École" as "Ecole", as French capitals
// often are), or, for the three without a plain letter, as the small one.
constexpr char kCapitalStandIns[33] = "AAAAAA\xE6"
                                      "CEEEEIIIIDNOOOOOxOUUUUY\xFE"
                                      "s";

// The cell of a byte inside its glyph set of the first picture, or -1 when that
// picture has no glyph for it.
int CellOf(unsigned char c)
{
    if (c >= kFirstCode && c <= kLastCode)
        return c - kFirstCode;
    if (c >= kFirstAccented)
        return kAccentedCells + (c - kFirstAccented);
    if (c >= 0xC0)
        return CellOf(static_cast<unsigned char>(kCapitalStandIns[c - 0xC0]));
    if (c == kNoBreakSpace)
        return 0;
    return -1;
}

// The cell of a byte inside its glyph set of the second picture, or -1.
int Latin1CellOf(unsigned char c)
{
    return c > kNoBreakSpace && c < kFirstAccented ? c - kLatin1First : -1;
}

// One glyph quad of a cell of a picture columns x rows cells, then the pen's step.
void CompileGlyph(GLuint list, int cell, int rows)
{
    const float width = 1.0f / 16.0f;
    const float height = 1.0f / static_cast<float>(rows);
    const float s = static_cast<float>(cell % 16) * width;
    const float t = 1.0f - static_cast<float>(cell / 16) * height;  // top edge of the cell
    glNewList(list, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(s, t - height);
    glVertex2f(0.0f, -0.5f);
    glTexCoord2f(s + width, t - height);
    glVertex2f(1.0f, -0.5f);
    glTexCoord2f(s + width, t);
    glVertex2f(1.0f, 0.5f);
    glTexCoord2f(s, t);
    glVertex2f(0.0f, 0.5f);
    glEnd();
    glTranslatef(cFont::kPenAdvance, 0.0f, 0.0f);
    glEndList();
}

}  // namespace

cFont::cFont(const char* fileName, bool mipmaps)
{
    if (fileName && fileName[0] != '\0')
        Load(fileName, mipmaps);
}

std::string cFont::Latin1PictureName(const std::string& fileName)
{
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    const std::size_t cut =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : fileName.size();
    return fileName.substr(0, cut) + "Latin1" + fileName.substr(cut);
}

void cFont::Load(const char* fileName, bool mipmaps)
{
    texture = SharedTexture(fileName, mipmaps, false);
    listBase = cDisplayLists::Generate(kCells);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (int i = 0; i < kCells; ++i)
        CompileGlyph(listBase.Base() + static_cast<GLuint>(i), i, 16);

    latin1Texture = SharedTexture(Latin1PictureName(fileName).c_str(), mipmaps, false);
    latin1Lists.Reset();
    if (!latin1Texture.Empty()) {
        latin1Lists = cDisplayLists::Generate(kLatin1Cells);
        for (int i = 0; i < kLatin1Cells; ++i)
            CompileGlyph(latin1Lists.Base() + static_cast<GLuint>(i), i, kLatin1Rows);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void cFont::Print(const char* text, unsigned char glyphSet, bool centred) const
{
    if (!text || glyphSet > 1 || listBase.Empty())
        return;
    const bool latin1 = !latin1Lists.Empty();
    // Where a byte's glyph is: 0 the first picture, 1 the second, -1 nowhere.
    auto pictureOf = [latin1](unsigned char c) {
        if (latin1 && Latin1CellOf(c) >= 0)
            return 1;
        return CellOf(c) >= 0 ? 0 : -1;
    };
    // Characters without a glyph are left out, as if they were not in the text.
    int count = 0;
    for (const char* p = text; *p; ++p)
        count += pictureOf(static_cast<unsigned char>(*p)) >= 0 ? 1 : 0;

    glBindTexture(GL_TEXTURE_2D, texture);
    glListBase(listBase.Base() + glyphSet * kSetSize);
    glPushMatrix();
    if (centred)
        glTranslatef(-0.5f * kPenAdvance * static_cast<float>(count), 0.0f, 0.0f);

    // Runs of glyphs from one picture are drawn by one call of their lists.
    unsigned char chunk[128];
    int used = 0;
    int bound = 0;  // the picture whose texture and lists are set
    for (const char* p = text;; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const int picture = c != 0 ? pictureOf(c) : -1;
        if (used > 0 && (c == 0 || used == static_cast<int>(sizeof chunk) || (picture >= 0 && picture != bound))) {
            glCallLists(used, GL_UNSIGNED_BYTE, chunk);
            used = 0;
        }
        if (c == 0)
            break;
        if (picture < 0)
            continue;
        if (picture != bound) {
            bound = picture;
            glBindTexture(GL_TEXTURE_2D, bound == 1 ? latin1Texture : texture);
            glListBase(bound == 1 ? latin1Lists.Base() + glyphSet * kLatin1SetSize
                                  : listBase.Base() + glyphSet * kSetSize);
        }
        chunk[used++] = static_cast<unsigned char>(bound == 1 ? Latin1CellOf(c) : CellOf(c));
    }
    if (bound != 0)
        glBindTexture(GL_TEXTURE_2D, texture);
    glPopMatrix();
}
