// The congratulations screen: its bursts, their blending, the painting that
// survives whatever the swap leaves in the back buffer, and its one way out.

#include "screens/Congratulations.h"
#include "tests/screens/ScreenFixture.h"

#include "platform/Clock.h"
#include "platform/Random.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using screentest::Hush;
using screentest::Sounded;

namespace {

class CongratulationsTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        stagetest::PrepareFrame(256, 192);
        stagetest::SetTime(5000);
    }
    void TearDown() override
    {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glClearColor(0, 0, 0, 1);
        UseRealClock();
    }
    static void DrawAfter(cCongratulations& screen, int ms)
    {
        stagetest::AdvanceTime(ms);
        screen.Draw();
    }
    // What a swap may hand back: a buffer full of something else.
    static void SpoilBackBuffer()
    {
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
    }
    static int MagentaPixels(const stagetest::cFrame& frame)
    {
        int count = 0;
        for (const gltest::Rgb& p : frame.pixels)
            count += p.r > 200 && p.g < 60 && p.b > 200;
        return count;
    }
    static GLint BlendDestination()
    {
        GLint dst = 0;
        glGetIntegerv(GL_BLEND_DST, &dst);
        return dst;
    }

    stagetest::cGameCopy game;
    cAudioDevice device = screentest::OfflineDevice();
};

TEST_F(CongratulationsTest, OnlyEscapeLeaves)
{
    cCongratulations screen(device, 1.0f);
    for (int k = 0; k < 40; ++k)
        DrawAfter(screen, 250);
    for (unsigned char key :
         {keys::kEnter, keys::kSpace, static_cast<unsigned char>('q'), static_cast<unsigned char>('O')})
        screen.OnKey(key, 0, 0);
    for (int key : {keys::kLeft, keys::kUp, keys::kRight, keys::kDown, keys::kF2})
        screen.OnSpecialKey(key, 0, 0);
    EXPECT_FALSE(screen.finished);
    screen.OnKey(keys::kEscape, 0, 0);
    EXPECT_TRUE(screen.finished);
}

// The first centre burst darkens and the first side burst brightens; every later
// burst at the same place swaps; each keeps its blending until the next one, and
// each sounds the cannon.
TEST_F(CongratulationsTest, EachPlaceAlternatesStartingDarkInTheCentreAndBrightOnTheSides)
{
    for (unsigned int seed : {1u, 4242u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        cCongratulations screen(device, 1.0f);
        ASSERT_TRUE(Sounded(screen.cannonSound)) << "the first shot on opening";
        ASSERT_NE(screen.explosion, nullptr);
        SeedRandom(seed);
        screen.Draw();
        EXPECT_EQ(BlendDestination(), GL_ONE) << "the opening burst brightens";

        int seen[cCongratulations::kSpotCount] = {0, 0, 0};
        int bursts = 0;
        for (int frame = 0; frame < 400 && bursts < 10; ++frame) {
            const bool restarts = !screen.explosion->IsAlive();
            Hush(screen.cannonSound);
            DrawAfter(screen, 100);
            if (!restarts) {
                EXPECT_FALSE(Sounded(screen.cannonSound));
                continue;
            }
            ++bursts;
            EXPECT_TRUE(Sounded(screen.cannonSound));
            const double x = screen.explosion->pos.x;
            const int spot = x > 0.5 ? 0 : (x < -0.5 ? 2 : 1);
            ASSERT_DOUBLE_EQ(x, spot == 0 ? 0.9 : (spot == 1 ? 0.0 : -0.9));
            ++seen[spot];
            // Centre: dark on its 1st, 3rd... turn; sides: bright on theirs.
            const bool dark = (spot == 1) == (seen[spot] % 2 == 1);
            EXPECT_EQ(BlendDestination(), dark ? GL_ONE_MINUS_SRC_COLOR : GL_ONE) << "burst " << bursts;
            DrawAfter(screen, 50);
            EXPECT_EQ(BlendDestination(), dark ? GL_ONE_MINUS_SRC_COLOR : GL_ONE) << "kept until the next burst";
        }
        EXPECT_GE(bursts, 10);
        EXPECT_GT(seen[1], 0);
        EXPECT_GT(seen[0] + seen[2], 0);
    }
}

TEST_F(CongratulationsTest, LeavesTheBlendFunctionAsItFoundIt)
{
    {
        cCongratulations screen(device, 1.0f);
        screen.darkening = true;
        screen.Draw();
        ASSERT_EQ(BlendDestination(), GL_ONE_MINUS_SRC_COLOR);
    }
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(BlendDestination(), GL_ONE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
}

// Both ways of keeping the painting: the offscreen buffer, and the texture a
// window without one (multisampled, a hardware renderer's) gets.
TEST_F(CongratulationsTest, ThePaintingStartsBlackAndSurvivesASpoiltBackBuffer)
{
    for (const bool buffer : {true, false}) {
        SCOPED_TRACE(buffer ? "kept in a buffer" : "kept in a texture");
        cCongratulations screen(device, 1.0f);
        if (!buffer)
            screen.keptFrame.Decline();
        SpoilBackBuffer();
        screen.Draw();
        EXPECT_EQ(screen.paintTexture.Empty(), buffer);
        const stagetest::cFrame first = stagetest::ReadFrame();
        EXPECT_EQ(MagentaPixels(first), 0) << "the first frame starts from black";
        EXPECT_LT(first.MeanLuma(0, 0, 16, 16), 1.0);

        // The first burst paints its trails right of the floor.
        for (int k = 0; k < 30; ++k) {
            SpoilBackBuffer();
            DrawAfter(screen, 40);
        }
        const stagetest::cFrame painted = stagetest::ReadFrame();
        EXPECT_EQ(MagentaPixels(painted), 0);
        const int floorRight = painted.width / 2 + painted.height / 4 + 4;
        ASSERT_GT(painted.MeanLuma(floorRight, 0, painted.width, painted.height), 2.0) << "no trails to keep";

        // Long enough later that every spark has died: this frame only draws
        // each one a last time where it stood (brightening, as the first burst
        // does), so outside the floor nothing of the painting may be darker,
        // and nothing of what the back buffer held may show.
        SpoilBackBuffer();
        DrawAfter(screen, 5000);
        const stagetest::cFrame kept = stagetest::ReadFrame();
        EXPECT_EQ(MagentaPixels(kept), 0);
        int lost = 0;
        for (int y = 0; y < kept.height; ++y)
            for (int x = floorRight; x < kept.width; ++x) {
                const gltest::Rgb a = painted.At(x, y);
                const gltest::Rgb b = kept.At(x, y);
                lost += b.r < a.r || b.g < a.g || b.b < a.b;
            }
        EXPECT_EQ(lost, 0) << "pixels of the painting were lost";
    }
}

TEST_F(CongratulationsTest, ReviewFrames)
{
    stagetest::PrepareFrame(1024, 768);
    screentest::ClearGlErrors();
    stagetest::SetTime(0);
    cCongratulations screen(device, 1.0f);
    // The game's pace for the pictures; coarser steps when nobody looks.
    const int step = stagetest::ReviewDir().empty() ? 100 : 20;
    int shots = 0;
    double sides = 0;  // the brightness beside the floor, summed every 500 ms
    int samples = 0;
    for (int ms = 0; ms <= 20000; ms += step) {
        screen.Draw();
        if (ms % 500 == 0) {
            const stagetest::cFrame now = stagetest::ReadFrame();
            sides += (now.MeanLuma(0, 0, 300, 768) + now.MeanLuma(724, 0, 1024, 768)) / 2;
            ++samples;
        }
        if (ms == 1000 || ms == 5000 || ms == 20000) {
            screentest::Review("congratulations_" + std::to_string(ms / 1000) + "s");
            ++shots;
        }
        stagetest::AdvanceTime(step);
    }
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const stagetest::cFrame frame = stagetest::ReadFrame();
    // The floor fills the middle; the corners hold only what the sparks painted.
    EXPECT_GT(frame.MeanLuma(462, 334, 562, 434), 20.0);
    // The bursts light up the whole window around it, not a few faint sparks.
    EXPECT_GT(sides / samples, 3.0) << "a faint burst of tiny sparks shows below 1";
}

// Every burst is heard: the output, mixed in step with the frames, starts a
// shot after a moment of silence at each burst, the opening one included. The
// shot is replayed without rewinding, so one still playing would swallow the
// next burst's.
TEST_F(CongratulationsTest, EveryBurstIsHeardInTheOutput)
{
    cAudioDevice mixed = cAudioDevice::CreateOffline(22050);
    stagetest::SetTime(0);
    cCongratulations screen(mixed, 1.0f);
    ASSERT_NE(screen.explosion, nullptr);
    ASSERT_FALSE(screen.cannonSound.IsEmpty());
    constexpr int kFrameMs = 20;
    constexpr int kFrameSamples = 22050 * kFrameMs / 1000;
    std::vector<short> output(2 * kFrameSamples);
    int bursts = 1;  // the one on opening
    int shots = 0;
    int quietMs = 1000;  // silence before the screen opened
    for (int ms = 0; ms < 20000; ms += kFrameMs) {
        bursts += screen.explosion->IsAlive() ? 0 : 1;
        screen.Draw();
        mixed.MixOffline(output.data(), kFrameSamples);
        int peak = 0;
        for (short v : output)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        if (peak > 4000 && quietMs >= 100)
            ++shots;
        quietMs = peak < 300 ? quietMs + kFrameMs : 0;
        stagetest::AdvanceTime(kFrameMs);
    }
    EXPECT_GE(bursts, 9);
    EXPECT_EQ(shots, bursts);
}

}  // namespace
