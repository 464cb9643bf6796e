// The pictures of the game folder: each one present under its name, decoded by
// the game's own LoadTexture, of the right size and not blank; the font's glyphs
// inside their pen advance, the accented capitals with their accents; the
// pictures with words in English too; the board's materials apart from each
// other in every pairing; and the generator giving the same bytes again.

#include "platform/Paths.h"
#include "tests/support/GlContext.h"
#include "tests/support/TempDir.h"
#include "services/Texture.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct cExpected {
    const char* name;  // as the game writes it (Latin-1 for the é)
    const char* file;  // on disk, UTF-8
    int width, height;
};

const cExpected kPictures[] = {
    {"Font.jpg", "Font.jpg", 1024, 1024},
    {"FontLatin1.jpg", "FontLatin1.jpg", 1024, 512},
    {"Orlen.jpg", "Orlen.jpg", 1024, 512},
    {"Presente.jpg", "Presente.jpg", 1024, 512},
    {"Torvane.jpg", "Torvane.jpg", 1024, 512},
    {"Partie.jpg", "Partie.jpg", 512, 256},
    {"Options.jpg", "Options.jpg", 512, 256},
    {"Aide.jpg", "Aide.jpg", 512, 256},
    {"Quitter.jpg", "Quitter.jpg", 512, 256},
    {"Mousse.jpg", "Mousse.jpg", 512, 512},
    {"ChoixPartie.jpg", "ChoixPartie.jpg", 512, 256},
    {"LeftArrow.jpg", "LeftArrow.jpg", 128, 64},
    {"RightArrow.jpg", "RightArrow.jpg", 128, 64},
    {"Niveau.jpg", "Niveau.jpg", 256, 128},
    {"Texte.jpg", "Texte.jpg", 1024, 1024},
    {"F\xE9licitations.jpg", "F\xC3\xA9licitations.jpg", 512, 256},
    {"Floor0.jpg", "Floor0.jpg", 512, 512},
    {"Floor1.jpg", "Floor1.jpg", 512, 512},
    {"Floor2.jpg", "Floor2.jpg", 512, 512},
    {"Floor3.jpg", "Floor3.jpg", 512, 512},
    {"Floor4.jpg", "Floor4.jpg", 512, 512},
    {"Floor5.jpg", "Floor5.jpg", 512, 512},
    {"Wall0.jpg", "Wall0.jpg", 512, 512},
    {"Wall1.jpg", "Wall1.jpg", 512, 512},
    {"Wall2.jpg", "Wall2.jpg", 512, 512},
    {"Wall3.jpg", "Wall3.jpg", 512, 512},
    {"Wall4.jpg", "Wall4.jpg", 512, 512},
    {"Wall5.jpg", "Wall5.jpg", 512, 512},
    {"Wall6.jpg", "Wall6.jpg", 512, 512},
    {"Wall7.jpg", "Wall7.jpg", 512, 512},
    {"Ball0.jpg", "Ball0.jpg", 512, 256},
    {"Ball1.jpg", "Ball1.jpg", 512, 256},
    {"Ball2.jpg", "Ball2.jpg", 512, 256},
    {"Ball3.jpg", "Ball3.jpg", 512, 256},
    {"Cube0.jpg", "Cube0.jpg", 256, 256},
    {"Cube1.jpg", "Cube1.jpg", 256, 256},
    {"Cube2.jpg", "Cube2.jpg", 256, 256},
    {"Cube3.jpg", "Cube3.jpg", 256, 256},
    {"Brick.jpg", "Brick.jpg", 512, 64},
    {"left.jpg", "left.jpg", 512, 512},
    {"right.jpg", "right.jpg", 512, 512},
    {"down.jpg", "down.jpg", 512, 512},
    {"front.jpg", "front.jpg", 512, 512},
    {"Smoke.jpg", "Smoke.jpg", 128, 128},
    {"lightmap.jpg", "lightmap.jpg", 128, 128},
    {"Envroll.jpg", "Envroll.jpg", 256, 256},
    {"Particule.jpg", "Particule.jpg", 128, 128},
    {"Flamme.jpg", "Flamme.jpg", 128, 128},
    {"Etincelle.jpg", "Etincelle.jpg", 128, 128},
    {"Fumee.jpg", "Fumee.jpg", 128, 128},
};

// The pictures with words, painted in English too (F/T/en), as the game names them.
const char* const kWithWords[] = {"Presente.jpg",    "Partie.jpg", "Options.jpg",          "Aide.jpg", "Quitter.jpg",
                                  "ChoixPartie.jpg", "Niveau.jpg", "F\xE9licitations.jpg", "Texte.jpg"};

// The game reads its pictures relative to the game folder.
class PicturesTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous = here;
        ASSERT_EQ(chdir(TORVANE_GAME_DIR), 0) << TORVANE_GAME_DIR;
    }
    void TearDown() override
    {
        if (!previous.empty()) {
            EXPECT_EQ(chdir(previous.c_str()), 0);
        }
    }

    // Loads a picture as the game does and reads the texture back (rows bottom-up).
    std::vector<unsigned char> Load(const std::string& name, int& width, int& height)
    {
        const unsigned int texture = LoadTexture(("F/T/" + name).c_str(), false, false);
        width = height = 0;
        if (texture == kNoTexture)
            return {};
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        GLuint name_ = texture;
        glDeleteTextures(1, &name_);
        return pixels;
    }

    std::string previous;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PicturesTest, EveryPictureLoadsWithItsSizeAndIsNotBlank)
{
    for (const cExpected& e : kPictures) {
        SCOPED_TRACE(e.file);
        int width, height;
        const std::vector<unsigned char> pixels = Load(e.name, width, height);
        ASSERT_FALSE(pixels.empty()) << "missing or undecodable";
        EXPECT_EQ(width, e.width);
        EXPECT_EQ(height, e.height);
        // Not blank: some light, and real variation rather than one flat colour
        // (the backgrounds are dark by design, so the bar is low).
        double sum = 0, squares = 0;
        int brightest = 0;
        const size_t count = pixels.size() / 3;
        for (size_t i = 0; i < count; ++i) {
            const int l = (pixels[i * 3] * 299 + pixels[i * 3 + 1] * 587 + pixels[i * 3 + 2] * 114) / 1000;
            sum += l;
            squares += static_cast<double>(l) * l;
            brightest = std::max(brightest, l);
        }
        const double mean = sum / count;
        const double deviation = std::sqrt(std::max(0.0, squares / count - mean * mean));
        EXPECT_GT(brightest, 16) << "black picture";
        EXPECT_GT(deviation, 2.0) << "flat picture";
    }
}

// Ink of a cell's column range, as the largest channel value found, in a font
// picture `width` pixels wide of cells width / 16 pixels square.
int Ink(const std::vector<unsigned char>& pixels, int width, int height, int cell, int fromX, int toX)
{
    const int cellSize = width / 16;
    const int column = cell % 16, row = cell / 16;  // row 0 is the top of the picture
    int most = 0;
    for (int y = 0; y < cellSize; ++y) {
        const int bufferRow = height - 1 - (row * cellSize + y);  // the buffer is bottom-up
        for (int x = fromX; x < toX; ++x) {
            const size_t i = (static_cast<size_t>(bufferRow) * width + column * cellSize + x) * 3;
            most = std::max(
                {most, static_cast<int>(pixels[i]), static_cast<int>(pixels[i + 1]), static_cast<int>(pixels[i + 2])});
        }
    }
    return most;
}

// The first and last inked rows of a cell (from the cell's top), top > bottom
// when it has none.
void InkedRows(const std::vector<unsigned char>& pixels, int width, int height, int cell, int& top, int& bottom)
{
    const int cellSize = width / 16;
    const int column = cell % 16, row = cell / 16;
    top = cellSize;
    bottom = -1;
    for (int y = 0; y < cellSize; ++y)
        for (int x = 0; x < cellSize; ++x) {
            const int bufferRow = height - 1 - (row * cellSize + y);
            if (pixels[(static_cast<size_t>(bufferRow) * width + column * cellSize + x) * 3] > 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
}

TEST_F(PicturesTest, GlyphsOfBothSetsLieWithinThePenAdvance)
{
    int width, height;
    const std::vector<unsigned char> font = Load("Font.jpg", width, height);
    ASSERT_FALSE(font.empty());
    ASSERT_EQ(width, height);
    const int cell = width / 16;
    const int advance = cell * 5 / 8;  // 0.625 of the cell
    for (int set = 0; set < 2; ++set) {
        // Codes 32 to 127, then the Latin-1 small letters 0xE0 to 0xFF.
        for (int code = 32; code < 256; code = code == 127 ? 0xE0 : code + 1) {
            SCOPED_TRACE("glyph set " + std::to_string(set) + ", code " + std::to_string(code));
            const int index = set * 128 + (code < 128 ? code - 32 : 96 + code - 0xE0);
            // Beyond the pen advance only compression noise may remain.
            EXPECT_LT(Ink(font, width, height, index, advance, cell), 40);
            if (code == 32 || code == 127) {
                EXPECT_LT(Ink(font, width, height, index, 0, cell), 40) << "a blank glyph shows ink";
            } else {
                EXPECT_GT(Ink(font, width, height, index, 0, advance), 160) << "no glyph";
            }
        }
    }
}

// The rest of Latin-1 (0xA1 to 0xDF) in the second picture: inside the pen
// advance like the others, and the accented capitals with their accents: ink
// above the top of their plain letter of the first picture, yet inside the cell.
TEST_F(PicturesTest, SignsAndAccentedCapitalsOfTheSecondPicture)
{
    int width, height, mainWidth, mainHeight;
    const std::vector<unsigned char> latin1 = Load("FontLatin1.jpg", width, height);
    const std::vector<unsigned char> font = Load("Font.jpg", mainWidth, mainHeight);
    ASSERT_FALSE(latin1.empty());
    ASSERT_FALSE(font.empty());
    ASSERT_EQ(width, mainWidth) << "the cells of both pictures are the same size";
    const int cell = width / 16;
    const int advance = cell * 5 / 8;
    for (int set = 0; set < 2; ++set) {
        for (int code = 0xA1; code <= 0xDF; ++code) {
            SCOPED_TRACE("glyph set " + std::to_string(set) + ", code " + std::to_string(code));
            const int index = set * 64 + code - 0xA0;
            EXPECT_LT(Ink(latin1, width, height, index, advance, cell), 40);
            EXPECT_GT(Ink(latin1, width, height, index, 0, advance), 160) << "no glyph";
        }
        // Capitals with an accent over them, and their plain letters.
        const std::pair<int, char> accented[] = {{0xC0, 'A'}, {0xC9, 'E'}, {0xC8, 'E'}, {0xCA, 'E'},
                                                 {0xCE, 'I'}, {0xD4, 'O'}, {0xDB, 'U'}, {0xD1, 'N'}};
        for (const auto& [code, plain] : accented) {
            SCOPED_TRACE("glyph set " + std::to_string(set) + ", code " + std::to_string(code));
            int top, bottom, plainTop, plainBottom;
            InkedRows(latin1, width, height, set * 64 + code - 0xA0, top, bottom);
            InkedRows(font, mainWidth, mainHeight, set * 128 + plain - 32, plainTop, plainBottom);
            EXPECT_LT(top, plainTop - cell / 16) << "no accent over the capital";
            EXPECT_GT(top, 0) << "the accent touches the cell above";
            EXPECT_NEAR(bottom, plainBottom, 1) << "not on the plain letter's baseline";
        }
    }
}

// Each picture with words has its English version, of the same size; where
// the words differ, the picture does.
TEST_F(PicturesTest, PicturesWithWordsHaveTheirEnglishVersion)
{
    for (const char* name : kWithWords) {
        SCOPED_TRACE(name);
        int width, height, englishWidth, englishHeight;
        const std::vector<unsigned char> french = Load(name, width, height);
        const std::vector<unsigned char> english = Load(std::string("en/") + name, englishWidth, englishHeight);
        ASSERT_FALSE(english.empty()) << "no English picture";
        EXPECT_EQ(englishWidth, width);
        EXPECT_EQ(englishHeight, height);
        if (std::string(name) != "Options.jpg") {
            EXPECT_NE(french, english) << "the English picture shows the French words";
        }
    }
}

TEST_F(PicturesTest, CapitalsSitOnTheMiddleLineOfTheirCell)
{
    int width, height;
    const std::vector<unsigned char> font = Load("Font.jpg", width, height);
    ASSERT_FALSE(font.empty());
    const int cell = width / 16;
    for (int set = 0; set < 2; ++set) {
        // 'H' spans from the baseline to the capital height: find its inked rows.
        const int index = set * 128 + 'H' - 32;
        const int column = index % 16, row = index / 16;
        int top = cell, bottom = -1;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const int bufferRow = width - 1 - (row * cell + y);
                if (font[(static_cast<size_t>(bufferRow) * width + column * cell + x) * 3] > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        ASSERT_GE(bottom, top) << "set " << set;
        const double middle = (top + bottom) * 0.5;
        EXPECT_NEAR(middle, cell * 0.5, cell * 0.12) << "set " << set;
        EXPECT_GT(bottom - top, cell * 0.4) << "capitals too small to read, set " << set;
    }
}

// The colour a picture fades to with distance (its smallest mipmap level), in
// CIE L*a*b* from sRGB bytes.
struct cLab {
    double l, a, b;
};

cLab MeanLab(const std::vector<unsigned char>& pixels)
{
    double sum[3] = {0, 0, 0};
    const size_t count = pixels.size() / 3;
    for (size_t i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k)
            sum[k] += pixels[i * 3 + k];
    double linear[3];
    for (int k = 0; k < 3; ++k) {
        const double v = sum[k] / count / 255.0;
        linear[k] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.9505;
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.089;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(const cLab& p, const cLab& q)
{
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// The play screen draws any floor with any wall, ball and cube. Seen across
// the board, where the pictures blur to their mean colour, the ball and the
// cube must still stand out from floor and walls, and the walls from the floor.
TEST_F(PicturesTest, BoardMaterialsStandApartInEveryPairing)
{
    auto group = [this](const char* stem, int count) {
        std::vector<cLab> means;
        for (int i = 0; i < count; ++i) {
            int width, height;
            const std::vector<unsigned char> pixels = Load(stem + std::to_string(i) + ".jpg", width, height);
            EXPECT_FALSE(pixels.empty()) << stem << i;
            means.push_back(pixels.empty() ? cLab{0, 0, 0} : MeanLab(pixels));
        }
        return means;
    };
    const std::vector<cLab> floors = group("Floor", 6), walls = group("Wall", 8), balls = group("Ball", 4),
                            cubes = group("Cube", 4);
    struct cPairing {
        const char* first;
        const std::vector<cLab>* firsts;
        const char* second;
        const std::vector<cLab>* seconds;
        double least;  // the smallest colour difference that still reads
    };
    const cPairing pairings[] = {
        {"Floor", &floors, "Wall", &walls, 12}, {"Floor", &floors, "Ball", &balls, 20},
        {"Floor", &floors, "Cube", &cubes, 20}, {"Wall", &walls, "Ball", &balls, 12},
        {"Wall", &walls, "Cube", &cubes, 12},
    };
    for (const cPairing& p : pairings)
        for (size_t i = 0; i < p.firsts->size(); ++i)
            for (size_t j = 0; j < p.seconds->size(); ++j)
                EXPECT_GE(Distance((*p.firsts)[i], (*p.seconds)[j]), p.least)
                    << p.first << i << " and " << p.second << j << " look alike from afar (colour difference)";
}

TEST(PictureGenerator, SecondRunGivesTheSameBytes)
{
    cTempDir out;
    const std::string command = std::string(TORVANE_BIN_DIR) + "/torvane-assets pictures '" + out.Path() +
                                "' --locale '" + TORVANE_GAME_DIR + "/locale' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> files;
    for (const cExpected& e : kPictures)
        files.push_back(e.file);
    for (const char* name : kWithWords)
        files.push_back(std::string("en/") + Latin1ToUtf8(name));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string built = ReadAll(std::string(TORVANE_GAME_DIR) + "/F/T/" + file);
        const std::string again = ReadAll(out / ("F/T/" + file));
        ASSERT_FALSE(built.empty());
        EXPECT_TRUE(built == again) << "the generator's output changed between runs";
    }
}

}  // namespace
