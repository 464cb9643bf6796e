// The screen base: what every screen starts with and gives back.

#include "stage/Stage.h"
#include "tests/support/StageHarness.h"

#include "platform/Clock.h"
#include "platform/Random.h"

#include <GL/freeglut.h>

namespace {

// The smallest concrete screen: its overrides do no work, so whatever a test finds in it comes
// from the cStage constructor, which it inherits unchanged.
class cProbeStage : public cStage {
public:
    using cStage::cStage;
    void Draw() override {}
    void OnKey(unsigned char, int, int) override {}
    void OnSpecialKey(int, int, int) override {}
    const char* Name() const override { return "probe"; }
    cSuccessor Successor() const override { return eSuccessor::menu; }
};

class StageTest : public GlTest {};

TEST_F(StageTest, StartsUnfinishedWithAPoolOf1000AndAnEmptyFont)
{
    cProbeStage stage(cAudioDevice(), 0.5f);
    EXPECT_FALSE(stage.finished);
    ASSERT_NE(stage.particles, nullptr);
    EXPECT_EQ(stage.particles->Capacity(), 1000);
    EXPECT_EQ(stage.particles->Emitters(), nullptr);
    ASSERT_NE(stage.font, nullptr);
    EXPECT_EQ(stage.font->texture, kNoTexture);
    EXPECT_EQ(stage.font->listBase, 0u);
    EXPECT_TRUE(stage.device.IsEmpty());
}

TEST_F(StageTest, ReseedsTheGeneratorFromTheClock)
{
    stagetest::SetTime(4242);
    cProbeStage first(cAudioDevice(), 1.0f);
    // The constructor must have seeded the generator with the set time, so the first number drawn
    // after it equals the first one after an explicit SeedRandom(4242).
    const int a = NextRandom();
    SeedRandom(4242);
    EXPECT_EQ(NextRandom(), a);
    // Without this the set time would outlast the test.
    UseRealClock();
}

TEST_F(StageTest, HoldsItsOwnReferenceToTheDeviceUntilDestroyed)
{
    cAudioDevice device = cAudioDevice::CreateOffline(22050);
    // The count is compared with its value before the stage exists, so the test doesn't depend on
    // how many owners the device starts with. The end of the inner block destroys the stage, which
    // must bring the count back.
    const long before = device.mixer.use_count();
    {
        cProbeStage stage(device, 1.0f);
        EXPECT_EQ(device.mixer.use_count(), before + 1);
    }
    EXPECT_EQ(device.mixer.use_count(), before);
}

}  // namespace

namespace {

TEST(StageHarnessTest, FramesOfTheGameSizeReadBackWhatWasDrawn)
{
    ASSERT_TRUE(gltest::EnsureContext());
    // The shared window is created 256 by 256, so the checks of the size and of the far corner
    // (1023, 767) show that the frame really has the game's size.
    stagetest::PrepareFrame(1024, 768);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const stagetest::cFrame frame = stagetest::ReadFrame();
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    EXPECT_EQ(frame.At(1023, 767).g, 255);
    EXPECT_EQ(frame.At(0, 0).r, 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
    // The clear colour belongs to the shared context, where green would otherwise stay set.
    glClearColor(0, 0, 0, 1);
}

// The screens and the chooser compare what the toolkit hands them with the one
// key table: every code in it is the toolkit's own.
TEST(KeyTableTest, EveryCodeIsTheToolkits)
{
    // GLUT reports arrows and function keys through its special-key callback, while Enter, Escape
    // and Space arrive as plain characters, hence the character constants in the last rows.
    const struct {
        int ours;
        int toolkit;
        const char* name;
    } cases[] = {
        {keys::kF2, GLUT_KEY_F2, "F2"},
        {keys::kLeft, GLUT_KEY_LEFT, "left"},
        {keys::kUp, GLUT_KEY_UP, "up"},
        {keys::kRight, GLUT_KEY_RIGHT, "right"},
        {keys::kDown, GLUT_KEY_DOWN, "down"},
        {keys::kPageUp, GLUT_KEY_PAGE_UP, "page up"},
        {keys::kPageDown, GLUT_KEY_PAGE_DOWN, "page down"},
        {keys::kHome, GLUT_KEY_HOME, "home"},
        {keys::kEnd, GLUT_KEY_END, "end"},
        {keys::kEnter, '\r', "enter"},
        {keys::kEscape, '\x1b', "escape"},
        {keys::kSpace, ' ', "space"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ours, c.toolkit) << c.name;
}

}  // namespace
