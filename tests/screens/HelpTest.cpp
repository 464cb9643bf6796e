// The help sheet's wave: its table, its phase and the heights of the quads drawn.

#include "screens/Help.h"
#include "screens/ViewExtent.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/GlyphCapture.h"

#include "platform/Paths.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

class HelpTest : public ScreenTest {};

// z of vertex v (0..3) of the quad of column c.
float SheetZ(const cHelp& help, int c, int v)
{
    return help.sheet[(static_cast<size_t>(c) * 4 + v) * cHelp::kFloatsPerVertex + 4];
}

// The surface of one column per table step from index i: at q steps in, the
// straight line between the table's heights around it.
double SurfaceAt(const cHelp& help, int i, double q)
{
    const int whole = static_cast<int>(std::floor(q));
    const double part = q - whole;
    return help.waveHeights[(i + whole) % 90] * (1.0 - part) + help.waveHeights[(i + whole + 1) % 90] * part;
}

// Every column's edges lie on that surface, 89 steps across the sheet: its
// left edge at both corners, its right edge one column on.
void ExpectSheetFrom(const cHelp& help, int i)
{
    for (int c = 0; c < cHelp::kSheetCells; ++c) {
        const double left = SurfaceAt(help, i, 89.0 * c / cHelp::kSheetCells);
        const double right = SurfaceAt(help, i, 89.0 * (c + 1) / cHelp::kSheetCells);
        ASSERT_NEAR(SheetZ(help, c, 0), left, 1e-6) << "column " << c;
        ASSERT_NEAR(SheetZ(help, c, 3), left, 1e-6) << "column " << c;
        ASSERT_NEAR(SheetZ(help, c, 1), right, 1e-6) << "column " << c;
        ASSERT_NEAR(SheetZ(help, c, 2), right, 1e-6) << "column " << c;
    }
}

TEST_F(HelpTest, WaveTableIsOnePeriodStartingOneStepIn)
{
    cHelp help(device, 1.0f);
    EXPECT_DOUBLE_EQ(help.waveHeights[0], 0.1 * std::sin(6.283185308 / 90));
    EXPECT_NEAR(help.waveHeights[21], 0.1 * std::sin(88.0 / 180 * M_PI), 1e-9);
    // The turn is written as 6.283185308, a hair above 2 pi: the last entry is a
    // tiny positive number, not 0 nor the negative rounding of sin(2 pi).
    EXPECT_GT(help.waveHeights[89], 5e-11);
    EXPECT_LT(help.waveHeights[89], 1e-9);
    EXPECT_DOUBLE_EQ(help.wavePhase, 0.0);
}

TEST_F(HelpTest, FirstIndexInTheFirst111MsAndAt2500Ms)
{
    {
        cHelp help(device, 1.0f);
        At(111);
        help.Draw();
        EXPECT_EQ(help.FirstIndex(), 0);
        ExpectSheetFrom(help, 0);
        EXPECT_EQ(SheetZ(help, 0, 0), static_cast<float>(0.1 * std::sin(6.283185308 / 90)));
        EXPECT_EQ(SheetZ(help, cHelp::kSheetCells - 1, 1), static_cast<float>(help.waveHeights[89]));
        At(112);
        help.Draw();
        EXPECT_EQ(help.FirstIndex(), 1);
        ExpectSheetFrom(help, 1);
    }
    // The same phase in one step or in many short frames (each adding less than
    // one table step: the phase is a real number, not a count of steps).
    for (int step : {2500, 10}) {
        SCOPED_TRACE(step);
        At(0);
        cHelp help(device, 1.0f);
        for (int ms = step; ms <= 2500; ms += step) {
            At(ms);
            help.Draw();
        }
        EXPECT_NEAR(help.wavePhase, 22.5, 1e-6);
        EXPECT_EQ(help.FirstIndex(), 22);
        ExpectSheetFrom(help, 22);
    }
}

TEST_F(HelpTest, WaveRepeatsEveryTenSecondsAndStaysInTheTable)
{
    cHelp help(device, 1.0f);
    At(10000 + 500);
    help.Draw();
    EXPECT_NEAR(help.wavePhase, 4.5, 1e-9) << "a whole cycle and 500 ms";

    // A pause of more than eight hours: 30,000,001 ms * 90 does not fit 32 bits.
    At(10500 + 30000001);
    help.Draw();
    EXPECT_NEAR(help.wavePhase, 4.5 + 0.009, 1e-6);

    // A clock that went back turns the wave back, never out of the table.
    At(10500 + 30000001 - 550);
    help.Draw();
    EXPECT_GE(help.wavePhase, 0.0);
    EXPECT_LT(help.wavePhase, 90.0);
    EXPECT_NEAR(help.wavePhase, 89.559, 1e-6);
    EXPECT_EQ(help.FirstIndex(), 89);
    ExpectSheetFrom(help, 89);
}

// Pixels of a and b that differ by more than `tolerance` in a channel.
int DifferentPixels(const stagetest::cFrame& a, const stagetest::cFrame& b, int tolerance)
{
    int count = 0;
    for (size_t k = 0; k < a.pixels.size(); ++k)
        if (std::abs(a.pixels[k].r - b.pixels[k].r) > tolerance ||
            std::abs(a.pixels[k].g - b.pixels[k].g) > tolerance || std::abs(a.pixels[k].b - b.pixels[k].b) > tolerance)
            ++count;
    return count;
}

// The picture a player expects: the whole background, then the waving sheet
// over it, both opaque, even when blending was left on before the frame. The
// screen draws the background only around the sheet, in pieces: the same
// picture, give or take a rounding of the texture's coordinates.
TEST_F(HelpTest, FrameIsTheOpaqueSheetOverTheBackground)
{
    for (const auto& size : {std::pair<int, int>{320, 240}, {448, 192}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        stagetest::PrepareFrame(size.first, size.second);
        cHelp help(device, 1.0f);
        At(1234);
        glEnable(GL_BLEND);
        help.Draw();
        const stagetest::cFrame frame = stagetest::ReadFrame();
        EXPECT_TRUE(help.covered.valid);

        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 0, 4.375, 0, 0, 0, 0, 1, 0);
        glColor4f(1, 1, 1, 1);
        DrawCoverPicture(help.backgroundList);
        help.PlaceSheet();
        glBindTexture(GL_TEXTURE_2D, help.helpTexture);
        glInterleavedArrays(GL_T2F_V3F, 0, help.sheet.data());
        glDrawArrays(GL_QUADS, 0, cHelp::kSheetCells * 4);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        const stagetest::cFrame painted = stagetest::ReadFrame();

        EXPECT_EQ(DifferentPixels(frame, painted, 2), 0);
        EXPECT_LT(DifferentPixels(frame, painted, 0), static_cast<int>(frame.pixels.size() / 200));
        EXPECT_GT(frame.MeanLuma(size.first / 3, size.second / 4, size.first * 2 / 3, size.second * 3 / 4), 5.0)
            << "the help text in the middle";
        glMatrixMode(GL_PROJECTION);
    }
}

// The whole sheet, its border and the wave's highest and lowest places
// included, stays inside the window with a margin at every shape, as large
// as the window allows: it touches the margin above and below, or at the
// sides in a window narrower than it.
TEST_F(HelpTest, TheSheetFitsTheWindowAtEveryShape)
{
    const struct {
        const char* name;
        int width, height;
    } shapes[] = {{"4:3", 320, 240}, {"5:4", 320, 256}, {"16:9", 384, 216}, {"21:9", 448, 192}, {"3:4", 240, 320}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        stagetest::PrepareFrame(shape.width, shape.height);
        cHelp help(device, 1.0f);
        double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
        for (int ms : {0, 2500, 5000, 7500}) {
            At(ms);
            help.Draw();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            gluLookAt(0, 0, 4.375, 0, 0, 0, 0, 1, 0);
            help.PlaceSheet();
            GLdouble modelView[16], projection[16];
            GLint viewport[4];
            glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
            glGetDoublev(GL_PROJECTION_MATRIX, projection);
            glGetIntegerv(GL_VIEWPORT, viewport);
            glMatrixMode(GL_PROJECTION);
            for (size_t k = 0; k < help.sheet.size(); k += cHelp::kFloatsPerVertex) {
                GLdouble x, y, z;
                gluProject(help.sheet[k + 2], help.sheet[k + 3], help.sheet[k + 4], modelView, projection, viewport, &x,
                           &y, &z);
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
        }
        const double marginX = shape.width * 0.015, marginY = shape.height * 0.015;
        EXPECT_GT(left, marginX);
        EXPECT_LT(right, shape.width - marginX);
        EXPECT_GT(bottom, marginY);
        EXPECT_LT(top, shape.height - marginY);
        // Not shrunk further than the tighter way needs.
        const double roomX = std::min(left, shape.width - right) / shape.width;
        const double roomY = std::min(bottom, shape.height - top) / shape.height;
        EXPECT_LT(std::min(roomX, roomY), 0.05);
    }
}

TEST_F(HelpTest, ThePlayersOwnKeysAreListedOverTheSheet)
{
    {
        // The game's keys alone: the sheet says it all.
        cHelp help(device, 1.0f);
        EXPECT_TRUE(help.playerKeyLines.empty());
        EXPECT_TRUE(glyphcapture::CaptureTexts([&] { help.Draw(); }).empty());
    }
    game.Dir().Write("F/I/Options.ini",
                     "[Options]\nResolution=640x480:0@0\n\n[Keys]\nRight=d\nLeft=q\nCamera2=\xC3\xA9\n");
    cHelp help(device, 1.0f);
    std::vector<std::string> texts;
    for (const auto& drawn : glyphcapture::CaptureTexts([&] { help.Draw(); }))
        texts.push_back(drawn.text);
    // In the actions' order, the letters as on the keys, in the font's Latin-1.
    EXPECT_EQ(texts, std::vector<std::string>{"Vos touches :   Gauche Q   Droite D   Cam\xE9ra 2 \xC9"});
    // Across the top of the window, over its dark band.
    help.Draw();
    const stagetest::cFrame frame = stagetest::ReadFrame();
    EXPECT_GT(frame.MeanLuma(0, frame.height * 9 / 10, frame.width, frame.height), 8.0);
    EXPECT_LT(frame.MeanLuma(0, frame.height * 97 / 100, frame.width / 20, frame.height), 12.0);
}

TEST_F(HelpTest, RunsWithoutItsPictures)
{
    Remove("F/T/Texte.jpg");
    Remove("F/T/Mousse.jpg");
    cHelp help(device, 1.0f);
    EXPECT_EQ(help.helpTexture, kNoTexture);
    At(2500);
    help.Draw();
    EXPECT_EQ(help.FirstIndex(), 22);
}

}  // namespace
