// The bitmap font: glyph cells, pen advance, centring and glyph sets, read back
// as pixels from a font picture whose every cell has its own colour.

#include "tests/services/Fixtures.h"
#include "services/Font.h"
#include "services/SharedTexture.h"
#include "tests/support/GlContext.h"
#include "tests/support/TempDir.h"
#include "services/Texture.h"

#include <GL/gl.h>

#include <cstring>

namespace {

// Cell i (row i / 16 from the top, column i % 16) is filled with one colour;
// the second picture's cells have a blue of their own.
FixturePixel CellColour(int cell, unsigned char blue = 200)
{
    return {static_cast<unsigned char>((cell % 16) * 16 + 8), static_cast<unsigned char>((cell / 16) * 16 + 8), blue};
}
constexpr unsigned char kLatin1Blue = 90;

class FontTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        dir.Enter();
        FixtureRows rows(256, std::vector<FixturePixel>(256));
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = CellColour((y / 16) * 16 + x / 16);
        dir.Write("F/T/keep", "");
        WriteBmp("F/T/Font.bmp", rows);
        // 32 pixels per font unit; the origin at the middle of the window.
        glMatrixMode(GL_PROJECTION);
        glOrtho(-4, 4, -4, 4, -1, 1);
        glMatrixMode(GL_MODELVIEW);
    }

    std::vector<gltest::Rgb> Draw(const cFont& font, const char* text, unsigned char set, bool centred)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        GLfloat before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        font.Print(text, set, centred);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        EXPECT_EQ(std::memcmp(before, after, sizeof before), 0) << "the model-view matrix changed";
        return gltest::ReadPixels();
    }

    // The colour at font-unit x on the line y = 0.
    static gltest::Rgb At(const std::vector<gltest::Rgb>& pixels, double x)
    {
        return gltest::PixelAt(pixels, static_cast<int>((x + 4) * 32), 128);
    }

    // The second picture, 16 x 8 cells of 16 pixels.
    void WriteLatin1Picture() const
    {
        FixtureRows rows(128, std::vector<FixturePixel>(256));
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = CellColour((y / 16) * 16 + x / 16, kLatin1Blue);
        WriteBmp("F/T/FontLatin1.bmp", rows);
    }

    static ::testing::AssertionResult ShowsCell(gltest::Rgb pixel, int cell, unsigned char blue = 200)
    {
        FixturePixel want = CellColour(cell, blue);
        if (std::abs(pixel.r - want.r) <= 6 && std::abs(pixel.g - want.g) <= 6 && std::abs(pixel.b - want.b) <= 6)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "pixel (" << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b) << ") is not cell " << cell;
    }

    static ::testing::AssertionResult IsBlank(gltest::Rgb pixel)
    {
        if (pixel.r == 0 && pixel.g == 0 && pixel.b == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "pixel (" << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b) << ") is not blank";
    }

    cTempDir dir;
};

TEST_F(FontTest, GlyphCellsAndPenAdvance)
{
    cFont font("F/T/Font.bmp", false);
    ASSERT_NE(font.texture, kNoTexture);

    auto pixels = Draw(font, "AB", 0, false);
    EXPECT_TRUE(IsBlank(At(pixels, -0.1)));
    EXPECT_TRUE(ShowsCell(At(pixels, 0.3), 33)) << "A: row 2, column 1";
    EXPECT_TRUE(ShowsCell(At(pixels, 1.2), 34)) << "B from 0.625 covers the overlap";
    EXPECT_TRUE(ShowsCell(At(pixels, 1.6), 34)) << "B ends at 1.625";
    EXPECT_TRUE(IsBlank(At(pixels, 1.7)));
    // The glyph quad spans y from -0.5 to 0.5.
    EXPECT_TRUE(ShowsCell(gltest::PixelAt(pixels, 137, 128 + 14), 33));
    EXPECT_TRUE(IsBlank(gltest::PixelAt(pixels, 137, 128 + 18)));

    pixels = Draw(font, "AB", 1, false);
    EXPECT_TRUE(ShowsCell(At(pixels, 0.3), 161)) << "glyph set 1: row 10";
    EXPECT_TRUE(ShowsCell(At(pixels, 1.2), 162));

    pixels = Draw(font, " ", 0, false);
    EXPECT_TRUE(ShowsCell(At(pixels, 0.5), 0)) << "space is the top-left cell";
    pixels = Draw(font, " ", 1, false);
    EXPECT_TRUE(ShowsCell(At(pixels, 0.5), 128));
    pixels = Draw(font, "\x7F", 0, false);
    EXPECT_TRUE(ShowsCell(At(pixels, 0.5), 95)) << "code 127 is the last cell of the set";
}

TEST_F(FontTest, CentredTextSpansHalfItsAdvanceEachSide)
{
    cFont font("F/T/Font.bmp", false);
    auto pixels = Draw(font, "ABCD", 0, true);
    EXPECT_TRUE(IsBlank(At(pixels, -1.3)));
    EXPECT_TRUE(ShowsCell(At(pixels, -1.2), 33)) << "starts at -1.25";
    EXPECT_TRUE(ShowsCell(At(pixels, 1.6), 36)) << "D ends at 1.625";
    EXPECT_TRUE(IsBlank(At(pixels, 1.7)));
}

TEST_F(FontTest, TextsWithoutGlyphsDrawNothing)
{
    cFont font("F/T/Font.bmp", false);
    auto pixels = Draw(font, "", 0, true);
    EXPECT_TRUE(IsBlank(At(pixels, 0.3)));
    // Bytes without a glyph are left out: "A\x85\x1F\xAB" "B" draws as "AB".
    pixels = Draw(font,
                  "A\x85\x1F\xAB"
                  "B",
                  0, false);
    EXPECT_TRUE(ShowsCell(At(pixels, 0.3), 33));
    EXPECT_TRUE(ShowsCell(At(pixels, 1.2), 34));
    EXPECT_TRUE(IsBlank(At(pixels, 1.7)));
    pixels = Draw(font, "AB", 2, false);
    EXPECT_TRUE(IsBlank(At(pixels, 0.3))) << "no glyph set 2";
    font.Print(nullptr, 0, false);
}

// Latin-1 text: the small letters 0xE0..0xFF have cells of their own after the
// set's last row of codes; without the second picture capitals lose their
// accent; all of them count when a text is centred.
TEST_F(FontTest, AccentedLettersOfLatin1)
{
    cFont font("F/T/Font.bmp", false);
    struct Case {
        const char* text;
        unsigned char set;
        int cell;
    } cases[] = {
        {"\xE9", 0, 96 + 9},     // é: row 6, column 9
        {"\xE0", 0, 96},         // à: the first of them
        {"\xFF", 0, 127},        // ÿ: the last cell of set 0
        {"\xE7", 1, 128 + 103},  // ç in set 1: row 14
        {"\xC9", 0, 37},         // É as E
        {"\xC7", 1, 128 + 35},   // Ç as C
        {"\xA0", 0, 0},          // no-break space as a space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto pixels = Draw(font, c.text, c.set, false);
        EXPECT_TRUE(ShowsCell(At(pixels, 0.5), c.cell));
    }
    // "D\xE9fis" (5 letters) centred starts at -0.3125 x 5; é is the second glyph.
    auto pixels = Draw(font,
                       "D\xE9"
                       "fis",
                       0, true);
    EXPECT_TRUE(IsBlank(At(pixels, -1.62)));
    EXPECT_TRUE(ShowsCell(At(pixels, -1.5), 36));
    EXPECT_TRUE(ShowsCell(At(pixels, -0.6), 105));
}

// With the second picture beside the first, the rest of Latin-1 has glyphs of
// its own: the capitals keep their accents. Runs of either picture's glyphs
// follow each other on one line, and the first picture is bound afterwards.
TEST_F(FontTest, SecondPictureHoldsTheCapitalsAndSigns)
{
    EXPECT_EQ(cFont::Latin1PictureName("F/T/Font.jpg"), "F/T/FontLatin1.jpg");
    EXPECT_EQ(cFont::Latin1PictureName("./F.T/Font"), "./F.T/FontLatin1");
    WriteLatin1Picture();
    cFont font("F/T/Font.bmp", false);
    ASSERT_FALSE(font.latin1Texture.Empty());
    const struct {
        const char* text;
        unsigned char set;
        int cell;
        unsigned char blue;
    } cases[] = {
        {"\xC9", 0, 0xC9 - 0xA0, kLatin1Blue},       // É: row 2, column 9 of the second picture
        {"\xC9", 1, 64 + 0xC9 - 0xA0, kLatin1Blue},  // É of set 1: row 6
        {"\xA7", 0, 7, kLatin1Blue},                 // §
        {"\xDF", 1, 127, kLatin1Blue},               // ß: the second picture's last cell
        {"\xA0", 0, 0, 200},                         // the no-break space stays the first picture's space
        {"\xE9", 0, 96 + 9, 200},                    // é stays where it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.text[0])));
        auto pixels = Draw(font, c.text, c.set, false);
        EXPECT_TRUE(ShowsCell(At(pixels, 0.5), c.cell, c.blue));
    }

    // "ÉtÉ" centred: three glyphs from -0.9375, the pen going on across the pictures.
    auto pixels = Draw(font,
                       "\xC9"
                       "t\xC9",
                       0, true);
    EXPECT_TRUE(IsBlank(At(pixels, -1.0)));
    EXPECT_TRUE(ShowsCell(At(pixels, -0.85), 0xC9 - 0xA0, kLatin1Blue));
    EXPECT_TRUE(ShowsCell(At(pixels, 0.0), 't' - 32));
    EXPECT_TRUE(ShowsCell(At(pixels, 1.0), 0xC9 - 0xA0, kLatin1Blue));
    EXPECT_TRUE(IsBlank(At(pixels, 1.5)));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned int>(bound), font.texture.Name()) << "the font picture is left bound";
}

TEST_F(FontTest, DestructionReleasesWhatTheFontOwns)
{
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    {
        cFont empty;
        EXPECT_EQ(empty.texture, kNoTexture);
        EXPECT_EQ(empty.listBase, 0u);
    }
    EXPECT_TRUE(glIsTexture(other)) << "an empty font deletes nothing";

    GLuint lists = 0, texture = 0;
    {
        cFont font("F/T/Font.bmp", true);
        lists = font.listBase;
        texture = font.texture;
        EXPECT_TRUE(glIsList(lists) && glIsList(lists + 255));
    }
    EXPECT_FALSE(glIsList(lists));
    EXPECT_FALSE(glIsList(lists + 255));
    // The picture is shared by the fonts of every screen: it stays, and the
    // next font of the same file draws with it instead of decoding it again.
    EXPECT_TRUE(IsSharedTexture(texture));
    EXPECT_TRUE(glIsTexture(texture));
    {
        cFont again("F/T/Font.bmp", true);
        EXPECT_EQ(again.texture, texture);
    }
    EXPECT_TRUE(glIsTexture(texture));

    {
        // A missing picture: the lists are built anyway, and released too.
        cFont missing("F/T/Missing.jpg", true);
        EXPECT_EQ(missing.texture, kNoTexture);
        lists = missing.listBase;
        EXPECT_TRUE(glIsList(lists));
        missing.Print("AB", 0, false);
    }
    EXPECT_FALSE(glIsList(lists));
    EXPECT_TRUE(glIsTexture(other));
    glDeleteTextures(1, &other);
}

TEST_F(FontTest, LoadingAgainReleasesWhatTheFontHeld)
{
    cFont font("F/T/Font.bmp", true);
    const GLuint firstLists = font.listBase;
    ASSERT_TRUE(glIsList(firstLists));
    const long owners = font.texture.Owners();
    font.Load("F/T/Font.bmp", true);
    EXPECT_TRUE(glIsList(font.listBase));
    ASSERT_NE(font.listBase.Base(), firstLists);
    EXPECT_FALSE(glIsList(firstLists) || glIsList(firstLists + 255)) << "the first lists are deleted";
    EXPECT_EQ(font.texture.Owners(), owners) << "the picture is held once";

    font.Load("F/T/Missing.jpg", true);
    EXPECT_EQ(font.texture, kNoTexture);
    EXPECT_EQ(font.texture.Owners(), 0);
    EXPECT_TRUE(glIsList(font.listBase));
}

}  // namespace
