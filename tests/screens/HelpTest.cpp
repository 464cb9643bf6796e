// The help sheet's wave: its table, its phase and the heights of the quads drawn.

#include "screens/Help.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/GlyphCapture.h"

#include "platform/Paths.h"

#include <GL/glu.h>

#include <cmath>

namespace {

class HelpTest : public ScreenTest {};

// z of vertex v (0..3) of the quad of column c.
float SheetZ(const cHelp& help, int c, int v)
{
    return help.sheet[(static_cast<size_t>(c) * 4 + v) * cHelp::kFloatsPerVertex + 4];
}

// Every column's left edge at waveHeights[(i + c) mod 90], its right edge one step on.
void ExpectSheetFrom(const cHelp& help, int i)
{
    for (int c = 0; c < cHelp::kSheetCells; ++c) {
        const float left = static_cast<float>(help.waveHeights[(i + c) % 90]);
        const float right = static_cast<float>(help.waveHeights[(i + c + 1) % 90]);
        ASSERT_EQ(SheetZ(help, c, 0), left) << "column " << c;
        ASSERT_EQ(SheetZ(help, c, 3), left) << "column " << c;
        ASSERT_EQ(SheetZ(help, c, 1), right) << "column " << c;
        ASSERT_EQ(SheetZ(help, c, 2), right) << "column " << c;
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
        EXPECT_EQ(SheetZ(help, 88, 1), static_cast<float>(help.waveHeights[89]));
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

// The picture a player expects: the background, then the waving sheet over it,
// both opaque, even when blending was left on before the frame.
TEST_F(HelpTest, FrameIsTheOpaqueSheetOverTheBackground)
{
    cHelp help(device, 1.0f);
    At(1234);
    glEnable(GL_BLEND);
    help.Draw();
    const stagetest::cFrame frame = stagetest::ReadFrame();

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 4.375, 0, 0, 0, 0, 1, 0);
    glColor4f(1, 1, 1, 1);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -1.8f);
    glCallList(help.backgroundList);
    glPopMatrix();
    glTranslatef(0.0f, 0.0f, 3.175f);
    glRotatef(-20.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef(-0.5f, -0.5f, 0.0f);
    glBindTexture(GL_TEXTURE_2D, help.helpTexture);
    glInterleavedArrays(GL_T2F_V3F, 0, help.sheet.data());
    glDrawArrays(GL_QUADS, 0, cHelp::kSheetCells * 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    const stagetest::cFrame painted = stagetest::ReadFrame();

    EXPECT_TRUE(SameFrame(frame, painted));
    EXPECT_GT(frame.MeanLuma(100, 60, 220, 180), 5.0) << "the help text in the middle";
    glMatrixMode(GL_PROJECTION);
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
