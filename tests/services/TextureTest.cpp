// Pictures become upright textures; anything that is no picture gives the
// "no texture" name without creating one and without ending the program.

#include "tests/services/Fixtures.h"
#include "tests/support/GlContext.h"
#include "tests/support/TempDir.h"
#include "services/Texture.h"

#include <GL/gl.h>

#include <string>

namespace {

// Writes tiny pictures of known colours, loads them with LoadTexture or LoadJpegPicture, then
// checks the decoded bytes, the state OpenGL reports or the pixels drawn. Fixture rows are listed
// top row first, while decoded buffers and the y of PixelAt start at the bottom, so the expected
// positions are turned over between the two. DrawFullScreen is the common way from texture to
// pixels; it changes the texture's filters, so the filter test queries a texture without drawing
// it. Tests delete the textures they load successfully.
const FixturePixel kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

// 4 x 2: top row red, bottom row blue, with a green pixel at the top left.
FixtureRows FourByTwo()
{
    // The single green corner makes a left-right mirror visible, and the blue row makes an
    // upside-down picture visible.
    return {{kGreen, kRed, kRed, kRed}, {kBlue, kBlue, kBlue, kBlue}};
}

// JPEG is lossy, so a colour may drift in each channel by up to the tolerance: a red of 231 still
// passes for 255, since it is 24 away, and 230 does not.
bool Near(gltest::Rgb pixel, FixturePixel want, int tolerance = 24)
{
    return std::abs(pixel.r - want.r) <= tolerance && std::abs(pixel.g - want.g) <= tolerance &&
           std::abs(pixel.b - want.b) <= tolerance;
}

::testing::AssertionResult Is(gltest::Rgb pixel, FixturePixel want)
{
    if (Near(pixel, want))
        return ::testing::AssertionSuccess();
    // The int casts print the channels as numbers; a byte-sized value sent to a stream comes out
    // as a character.
    return ::testing::AssertionFailure() << "pixel (" << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b)
                                         << ") wanted (" << int(want.r) << "," << int(want.g) << "," << int(want.b)
                                         << ")";
}

class TextureTest : public GlTest {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base version, so it has to be called by hand, ahead of
        // this fixture's own preparations.
        GlTest::SetUp();
        dir.Enter();
        dir.Write("F/T/keep", "");
    }
    // Draws the texture over the whole viewport with a quad from MakeQuadList.
    std::vector<gltest::Rgb> DrawFullScreen(unsigned int texture)
    {
        // The quad is centred on the origin, so a size of 2 by 2 runs from -1 to 1 both ways and
        // fills the viewport as long as the matrices are identity.
        unsigned int list = MakeQuadList(texture, 2.0, 2.0);
        glClear(GL_COLOR_BUFFER_BIT);
        // Filters belong to the texture object, so it must be bound before they are set. Nearest
        // sampling gives each texel a flat block of its own colour, with no blending at the
        // borders, and reads level 0 even when the texture has mipmaps. The setting stays on the
        // texture afterwards.
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glCallList(list);
        // Only the list is freed here; the texture stays with the caller, who deletes it.
        glDeleteLists(list, 1);
        return gltest::ReadPixels();
    }
    cTempDir dir;
};

// OpenGL takes the first row of an upload as the bottom of the texture, so the decoder must
// deliver the rows in that order for pictures to stand upright.
TEST_F(TextureTest, JpegBufferIsBottomUpRgb)
{
    WriteJpeg("F/T/Pic.jpg", FourByTwo());
    cPicture picture;
    ASSERT_TRUE(LoadJpegPicture("./F/T/Pic.jpg", picture));
    ASSERT_EQ(picture.width, 4u);
    ASSERT_EQ(picture.height, 2u);
    // The first 12 bytes are the bottom row (blue), then the top row.
    for (int x = 0; x < 4; ++x) {
        // Three bytes make a pixel, so x * 3 is its red and x * 3 + 2 its blue. The margin of 40
        // leaves room for JPEG loss.
        EXPECT_LT(picture.pixels[x * 3], 40) << x;
        EXPECT_GT(picture.pixels[x * 3 + 2], 215) << x;
    }
    // Byte 12 starts the top row, after 4 pixels of 3 bytes. Adding 1 gives the green of its first
    // pixel, adding 3 the red of its second.
    EXPECT_GT(picture.pixels[12 + 1], 200) << "green pixel at the top left";
    EXPECT_GT(picture.pixels[12 + 3], 200) << "red after it";
}

TEST_F(TextureTest, PicturesShowUpright)
{
    WriteJpeg("F/T/Pic.jpg", FourByTwo());
    WriteBmp("F/T/Pic.bmp", FourByTwo());
    // Two of the names differ from the written file in upper and lower case, so on a
    // case-sensitive file system the loader has to find the real spelling itself.
    for (const char* name : {"F/T/Pic.jpg", "f/t/pic.JPG", "F/T/PIC.JPG", "F/T/Pic.bmp"}) {
        SCOPED_TRACE(name);
        unsigned int texture = LoadTexture(name, false, false);
        ASSERT_NE(texture, kNoTexture);
        auto pixels = DrawFullScreen(texture);
        // Each of the four columns takes a quarter of the width and each row half the height. A y
        // of 240 is near the top because y grows upwards.
        EXPECT_TRUE(Is(gltest::PixelAt(pixels, 16, 240), kGreen)) << "top left";
        EXPECT_TRUE(Is(gltest::PixelAt(pixels, 200, 200), kRed)) << "top right";
        EXPECT_TRUE(Is(gltest::PixelAt(pixels, 40, 40), kBlue)) << "bottom";
        glDeleteTextures(1, &texture);
    }
}

TEST_F(TextureTest, NothingReadableGivesNoTextureAndCreatesNone)
{
    // The text starts as a JPEG file does, so a look at the first bytes is not enough to turn it
    // down; the decoder itself has to fail without ending the program.
    dir.Write("F/T/Corrupt.jpg", std::string("\xFF\xD8\xFF\xE0 this is not a picture at all", 34));
    dir.Write("F/T/Empty.jpg", "");
    dir.Write("F/T/Text.bmp", "BM but nothing else");
    WriteJpeg("F/T/RealJpeg.bin", FourByTwo());                           // no ".jpg": goes to the bitmap decoder
    const std::string tooLong = "F/T/" + std::string(250, 'a') + ".jpg";  // 258 characters
    struct Case {
        std::string name;
        const char* why;
    } cases[] = {
        {"F/T/Missing.jpg", "missing file"},
        {"F/T/Corrupt.jpg", "corrupt JPEG (the library prints its message)"},
        {"F/T/Empty.jpg", "empty file"},
        {"F/T/Text.bmp", "no bitmap"},
        {"F/T/RealJpeg.bin", "JPEG content under another name"},
        {"F/T", "a folder"},
        {"", "the empty name: the data folder itself"},
        {tooLong, "longer than 257 characters"},
    };
    for (const Case& c : cases) {
        // The count is taken anew for each case, so a texture name made before the failure and
        // then forgotten is pinned on the input that caused it.
        int before = gltest::LiveTextureCount();
        EXPECT_EQ(LoadTexture(c.name.c_str(), true, false), kNoTexture) << c.why;
        EXPECT_EQ(gltest::LiveTextureCount(), before) << c.why << ": a texture was created";
    }
    // A null name is tried apart from the table, whose std::string members cannot be built from a
    // null pointer.
    EXPECT_EQ(LoadTexture(nullptr, false, false), kNoTexture);
}

// The decoded buffer must have three equal bytes per pixel even when the file has one channel.
// Pixel 0 is the bottom left (60); byte 12 is white only if the bottom row took 4 * 3 bytes.
TEST_F(TextureTest, GreyscaleJpegBecomesRgb)
{
    FixtureRows rows = {{kWhite, kWhite, kWhite, kWhite}, {{60, 60, 60}, {60, 60, 60}, {60, 60, 60}, {60, 60, 60}}};
    WriteJpeg("F/T/Grey.jpg", rows, true);
    cPicture picture;
    ASSERT_TRUE(LoadJpegPicture("./F/T/Grey.jpg", picture));
    EXPECT_NEAR(picture.pixels[0], 60, 4);
    EXPECT_NEAR(picture.pixels[1], 60, 4);
    EXPECT_NEAR(picture.pixels[2], 60, 4);
    EXPECT_GT(picture.pixels[12], 250);
    unsigned int texture = LoadTexture("F/T/Grey.jpg", false, false);
    ASSERT_NE(texture, kNoTexture);
    auto pixels = DrawFullScreen(texture);
    EXPECT_TRUE(Is(gltest::PixelAt(pixels, 128, 200), kWhite));
    glDeleteTextures(1, &texture);
}

// A picture grey everywhere is kept in one channel and draws the same greys; a
// single coloured pixel keeps the whole picture in colour. Odd widths (3 and 5
// bytes a row once grey) still upload row by row; mipmaps are tried on the
// widths of a power of two (GLU rescales other sizes first).
TEST_F(TextureTest, GreyPicturesTakeOneChannelAndDrawTheSame)
{
    // The tint is off grey by one step of blue, 61 against 60, so the test for grey has to be
    // exact. It is used once, at the end of the bottom row, where a check of the first pixels
    // alone would miss it.
    const FixturePixel dark{60, 60, 60}, tint{60, 60, 61};
    struct cCase {
        const char* name;
        FixtureRows rows;
        bool grey;
    };
    // These are bitmaps because they lose nothing: the greys stay exact and the tint survives,
    // which JPEG would not promise.
    const cCase cases[] = {
        {"F/T/Grey3.bmp", {{kWhite, dark, kWhite}, {dark, kWhite, dark}}, true},
        {"F/T/Grey4.bmp", {{kWhite, dark, kWhite, dark}, {dark, dark, kWhite, kWhite}}, true},
        {"F/T/Grey5.bmp", {{kWhite, dark, kWhite, dark, kWhite}, {dark, kWhite, dark, kWhite, dark}}, true},
        {"F/T/Tinted3.bmp", {{kWhite, dark, kWhite}, {dark, kWhite, tint}}, false},
        {"F/T/Tinted4.bmp", {{kWhite, dark, kWhite, dark}, {dark, dark, kWhite, tint}}, false},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBmp(c.name, c.rows);
        const int columns = static_cast<int>(c.rows[0].size());
        for (bool mipmaps : {false, true}) {
            if (mipmaps && columns != 4)
                continue;
            SCOPED_TRACE(mipmaps ? "mipmaps" : "one level");
            unsigned int texture = LoadTexture(c.name, mipmaps, false);
            ASSERT_NE(texture, kNoTexture);
            // A one-channel luminance texture reports bits for luminance and none for red, and a
            // colour texture the reverse. Asking for both sizes tells the stored format apart,
            // whatever depth the driver picked.
            GLint luminance = 0, red = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_LUMINANCE_SIZE, &luminance);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &red);
            EXPECT_EQ(luminance > 0, c.grey);
            EXPECT_EQ(red > 0, !c.grey);
            const auto pixels = DrawFullScreen(texture);
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < columns; ++column) {
                    // The sample is the middle of the texel's block. With 4 columns, column 1 is
                    // read at 3/8 of the width. Row 0, the top one, is read at 3/4 of the height
                    // and row 1 at 1/4.
                    const gltest::Rgb pixel = gltest::PixelAt(pixels, (2 * column + 1) * gltest::kWidth / (2 * columns),
                                                              (2 * (1 - row) + 1) * gltest::kHeight / 4);
                    const FixturePixel want = c.rows[row][column];
                    // Equality is exact here, without the tolerance of Is, since neither the
                    // bitmap nor nearest sampling alters a value.
                    EXPECT_EQ(pixel.r, want.r) << row << "," << column;
                    EXPECT_EQ(pixel.g, want.g) << row << "," << column;
                    EXPECT_EQ(pixel.b, want.b) << row << "," << column;
                }
            glDeleteTextures(1, &texture);
        }
    }
}

// Under the default alignment of 4, OpenGL would step 12 bytes from row to row instead of 9. The
// upper row would then be read 3 bytes late, one whole pixel, and its colours would shift
// sideways.
TEST_F(TextureTest, WidthsThatAreNoMultipleOfFourUploadCorrectly)
{
    // 3 x 2: a row is 9 bytes, so the upload needs an alignment of 1.
    FixtureRows rows = {{kRed, kGreen, kBlue}, {kBlue, kRed, kGreen}};
    WriteJpeg("F/T/Odd.jpg", rows);
    WriteBmp("F/T/Odd.bmp", rows);
    for (const char* name : {"F/T/Odd.jpg", "F/T/Odd.bmp"}) {
        SCOPED_TRACE(name);
        unsigned int texture = LoadTexture(name, false, false);
        ASSERT_NE(texture, kNoTexture);
        auto pixels = DrawFullScreen(texture);
        EXPECT_TRUE(Is(gltest::PixelAt(pixels, 40, 200), kRed));
        EXPECT_TRUE(Is(gltest::PixelAt(pixels, 128, 200), kGreen));
        EXPECT_TRUE(Is(gltest::PixelAt(pixels, 220, 200), kBlue));
        EXPECT_TRUE(Is(gltest::PixelAt(pixels, 40, 40), kBlue));
        EXPECT_TRUE(Is(gltest::PixelAt(pixels, 220, 40), kGreen));
        // The alignment is state of the context, not of the texture, so a value left at 1 would
        // carry over into later uploads elsewhere.
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 4) << "the global unpack alignment is left at its default";
        glDeleteTextures(1, &texture);
    }
}

TEST_F(TextureTest, FiltersWrapModesAndMipmaps)
{
    WriteJpeg("F/T/Pic.jpg", FourByTwo());
    GLint value = 0;
    unsigned int plain = LoadTexture("F/T/Pic.jpg", false, false);
    // The parameter queries below ask about whichever texture is bound, so they describe this one
    // only because LoadTexture leaves it bound.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned int>(bound), plain) << "left bound";
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_REPEAT);
    // A level that was never defined reports a width of 0.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 0) << "only level 0 exists";

    // With both flags set, the minifying filter uses mipmaps and the wrap mode is no longer repeat
    // in either direction.
    unsigned int mipmapped = LoadTexture("F/T/Pic.jpg", true, true);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, 0x812F);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, 0x812F);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &value);
    // Level 1 halves the width of 4 to 2.
    EXPECT_EQ(value, 2);
    glDeleteTextures(1, &plain);
    glDeleteTextures(1, &mipmapped);
}

TEST_F(TextureTest, QuadListCornersAndTextureCoordinates)
{
    // A 2 x 2 picture with four colours shows each colour in its own corner of a
    // 2 x 1 quad, which covers the middle half of the viewport's height.
    FixtureRows rows = {{kGreen, kRed}, {kBlue, kWhite}};
    WriteBmp("F/T/Corners.bmp", rows);
    unsigned int texture = LoadTexture("F/T/Corners.bmp", false, false);
    ASSERT_NE(texture, kNoTexture);
    // Linear filtering with repeat would mix in the opposite edge near the quad's borders, just
    // where the corners are sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    unsigned int list = MakeQuadList(texture, 2.0, 1.0);
    // Nothing is bound when the list runs, so the binding found afterwards can only come from the
    // list.
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_CULL_FACE);  // counter-clockwise seen from +z: front facing
    glCallList(list);
    glDisable(GL_CULL_FACE);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned int>(bound), texture) << "the list binds its texture";
    auto pixels = gltest::ReadPixels();
    // The quad spans the height from one quarter to three quarters. Rows 66 and 189 lie just
    // inside its edges and rows 60 and 196 just outside, so a wrong height or offset of a few
    // pixels shows.
    EXPECT_TRUE(Is(gltest::PixelAt(pixels, 2, 66), kBlue)) << "(-1, -0.5) at (0, 0)";
    EXPECT_TRUE(Is(gltest::PixelAt(pixels, 253, 66), kWhite)) << "(1, -0.5) at (1, 0)";
    EXPECT_TRUE(Is(gltest::PixelAt(pixels, 253, 189), kRed)) << "(1, 0.5) at (1, 1)";
    EXPECT_TRUE(Is(gltest::PixelAt(pixels, 2, 189), kGreen)) << "(-1, 0.5) at (0, 1)";
    EXPECT_TRUE(Is(gltest::PixelAt(pixels, 128, 60), {0, 0, 0})) << "below the quad";
    EXPECT_TRUE(Is(gltest::PixelAt(pixels, 128, 196), {0, 0, 0})) << "above the quad";
    glDeleteLists(list, 1);
    glDeleteTextures(1, &texture);
}

TEST_F(TextureTest, FileExistsForFilesAndFolders)
{
    // The content is no picture, which does not matter: only existence is asked for.
    dir.Write("F/T/Pic.jpg", "x");
    EXPECT_TRUE(FileExists("./F/T/Pic.jpg"));
    EXPECT_TRUE(FileExists("./F/T/PIC.JPG"));
    EXPECT_TRUE(FileExists("./F"));
    EXPECT_FALSE(FileExists("./F/T/Nope.jpg"));
    EXPECT_FALSE(FileExists(nullptr));
}

}  // namespace
