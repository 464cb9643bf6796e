// The intro's timed sequence, its prompt and version text, driven frame by frame
// with the manual clock.

#include "screens/Intro.h"
#include "tests/screens/ScreenFixture.h"

#include <map>
#include <set>
#include <vector>

namespace {

class IntroTest : public ScreenTest {};

struct cIntroStep {
    int time;  // ms after construction
    int phase;
    int picture;
    double opacity;
    bool message;
    int phaseStart;  // ms after construction
};

// The phases as frames at and just after every boundary show them. A boundary
// frame (elapsed equal to the phase length) stays in the phase; the frame that
// changes the phase keeps the opacity of the frame before, except on the
// title's arrival at full opacity.
const cIntroStep kSequence[] = {
    {0, 0, 0, 0.0, false, 0},        {500, 0, 0, 0.0, false, 0},      {501, 1, 0, 0.0, false, 500},
    {2250, 1, 0, 0.5, false, 500},   {4000, 1, 0, 1.0, false, 500},   {4001, 2, 0, 1.0, false, 4000},
    {4750, 2, 0, 0.5, false, 4000},  {5500, 2, 0, 0.0, false, 4000},  {5501, 1, 1, 0.0, false, 5500},
    {7250, 1, 1, 0.5, false, 5500},  {9000, 1, 1, 1.0, false, 5500},  {9001, 2, 1, 1.0, false, 9000},
    {10500, 2, 1, 0.0, false, 9000}, {10501, 3, 2, 0.0, true, 10500}, {12300, 3, 2, 0.5, true, 10500},
    {14100, 3, 2, 1.0, true, 10500}, {14101, 4, 2, 1.0, true, 10500}, {60000, 4, 2, 1.0, true, 10500},
};

TEST_F(IntroTest, PhaseTableWithItsPicturesSoundsAndEffects)
{
    cIntro intro(device, 1.0f);
    ASSERT_FALSE(intro.introSound.IsEmpty());
    for (const char* name : {"Intro", "Intro2", "Intro3"})
        ASSERT_NE(intro.particles->Find(name), nullptr) << name;
    EXPECT_TRUE(intro.particles->Find("Intro3")->stopped) << "effects wait for the sequence";

    std::vector<int> soundStarts;
    std::map<std::string, std::vector<int>> effectStarts;
    std::map<std::string, bool> running;
    for (const cIntroStep& step : kSequence) {
        At(step.time);
        intro.Draw();
        SCOPED_TRACE(step.time);
        EXPECT_EQ(intro.phase, step.phase);
        EXPECT_EQ(intro.picture, step.picture);
        EXPECT_NEAR(intro.opacity, step.opacity, 1e-9);
        EXPECT_EQ(intro.showMessage, step.message);
        EXPECT_EQ(intro.phaseStart, kStart + step.phaseStart);
        EXPECT_FALSE(intro.finished);

        // A sound that was started stays playing here until stopped.
        if (intro.introSound.IsPlaying()) {
            soundStarts.push_back(step.time);
            intro.introSound.Stop();
        }
        for (const char* name : {"Intro", "Intro2", "Intro3"}) {
            const bool now = !intro.particles->Find(name)->stopped;
            if (now && !running[name])
                effectStarts[name].push_back(step.time);
            running[name] = now;
        }
    }
    EXPECT_EQ(soundStarts, (std::vector<int>{501, 5501}));
    EXPECT_EQ(effectStarts["Intro"], (std::vector<int>{501, 5501}));
    EXPECT_EQ(effectStarts["Intro2"], (std::vector<int>{10501}));
    EXPECT_EQ(effectStarts["Intro3"], (std::vector<int>{10501}));
    EXPECT_TRUE(running["Intro3"]) << "the motes stay for as long as the title";
}

TEST_F(IntroTest, StalledFramesAdvanceOnePhaseEachAndCarryTheirTime)
{
    // Frame at 0, then every frame at 20 s: one phase per frame, phaseStart
    // moving by the phase lengths.
    {
        cIntro intro(device, 1.0f);
        intro.Draw();
        At(20000);
        const int expected[][3] = {{1, 0, 500},   {2, 0, 4000},  {1, 1, 5500}, {2, 1, 9000},
                                   {3, 2, 10500}, {4, 2, 10500}, {4, 2, 10500}};
        for (const auto& e : expected) {
            intro.Draw();
            EXPECT_EQ(intro.phase, e[0]);
            EXPECT_EQ(intro.picture, e[1]);
            EXPECT_EQ(intro.phaseStart, kStart + e[2]);
        }
        EXPECT_DOUBLE_EQ(intro.opacity, 1.0);
        EXPECT_TRUE(intro.showMessage);
    }
    // The time beyond a phase's end counts in the next one.
    {
        At(0);
        cIntro intro(device, 1.0f);
        intro.Draw();
        At(4200);
        intro.Draw();
        EXPECT_EQ(intro.phase, 1);
        intro.Draw();
        EXPECT_EQ(intro.phase, 2);
        EXPECT_EQ(intro.phaseStart, kStart + 4000);
        At(4300);
        intro.Draw();
        EXPECT_NEAR(intro.opacity, 1.0 - 300.0 / 1500.0, 1e-9);
    }
}

TEST_F(IntroTest, SequenceKeepsItsTimingAtAnyFrameRate)
{
    At(0);
    cIntro fast(device, 1.0f);
    cIntro slow(device, 1.0f);
    for (int t = 0; t <= 16800; t += 4) {
        At(t);
        if (t % 16 == 0)
            fast.Draw();
        if (t % 700 == 0)
            slow.Draw();
        if (t % 5600 == 0) {
            SCOPED_TRACE(t);
            EXPECT_EQ(fast.phase, slow.phase);
            EXPECT_EQ(fast.picture, slow.picture);
            EXPECT_EQ(fast.phaseStart, slow.phaseStart);
        }
    }
    EXPECT_EQ(fast.phase, 4);
}

// Pixel checks at a size where the small texts have some pixels.
class IntroPixelTest : public IntroTest {
protected:
    void SetUp() override
    {
        IntroTest::SetUp();
        stagetest::PrepareFrame(1024, 768);
    }
};

// Mean brightness where the prompt turns (below the picture, centred) and where
// the version text stands (lower right), with the dark strip left of it.
double PromptLuma(const stagetest::cFrame& f)
{
    return f.MeanLuma(300, 110, 724, 165);
}
double VersionLuma(const stagetest::cFrame& f)
{
    return f.MeanLuma(870, 0, 1020, 30);
}
double LeftOfVersionLuma(const stagetest::cFrame& f)
{
    return f.MeanLuma(640, 0, 860, 30);
}

TEST_F(IntroPixelTest, PromptNotBeforeTheTitleAndShownForGoodAfter)
{
    Remove("F/I/Intro.ini");  // no sparkles crossing the prompt's place
    cIntro intro(device, 1.0f);
    // Frequent frames up to the title, then a frame now and then: the prompt
    // keeps turning with the time from the title's arrival at 10.5 s, one turn
    // in 7.2 s, and shows its back (culling off) at the half turns.
    const std::set<int> shown = {10501, 10700, 14100, 14101, 14300, 21300, 46500, 586500};
    std::set<int> frames = shown;
    for (int t = 0; t <= 14300; t += 50)
        frames.insert(t);
    for (int t : frames) {
        At(t);
        intro.Draw();
        if (t <= 10500) {
            EXPECT_FALSE(intro.showMessage) << t;
            if (t % 500 == 0) {
                EXPECT_LT(PromptLuma(stagetest::ReadFrame()), 0.5) << t;
            }
        } else if (shown.count(t)) {
            EXPECT_TRUE(intro.showMessage) << t;
            EXPECT_GT(PromptLuma(stagetest::ReadFrame()), 8.0) << t;
        }
    }
}

TEST_F(IntroPixelTest, VersionTextFromTheFirstFrameOn)
{
    cIntro intro(device, 1.0f);
    intro.Draw();
    stagetest::cFrame frame = stagetest::ReadFrame();
    EXPECT_GT(VersionLuma(frame), 10.0);
    EXPECT_LT(LeftOfVersionLuma(frame), 0.5);
    At(20000);
    for (int k = 0; k < 8; ++k)
        intro.Draw();
    ASSERT_EQ(intro.phase, 4);
    frame = stagetest::ReadFrame();
    EXPECT_GT(VersionLuma(frame), 10.0);
}

TEST_F(IntroTest, RunsOnWithoutItsPicturesSoundAndEffects)
{
    for (const char* name : {"F/I/Intro.ini", "F/T/Orlen.jpg", "F/T/Presente.jpg", "F/W/44mag.wav"})
        Remove(name);
    cIntro intro(device, 1.0f);
    EXPECT_TRUE(intro.introSound.IsEmpty());
    EXPECT_EQ(intro.pictures[0], kNoTexture);
    EXPECT_EQ(intro.particles->Emitters(), nullptr);
    for (int t = 0; t <= 15000; t += 250) {
        At(t);
        intro.Draw();
    }
    EXPECT_EQ(intro.phase, 4);
    EXPECT_EQ(intro.picture, 2);
    EXPECT_FALSE(intro.finished);
}

}  // namespace
