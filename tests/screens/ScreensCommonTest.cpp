// What the intro, menu and help screens have in common: the leave keys of the
// intro and the help sheet, and the GL state every frame gives back.

#include "screens/Help.h"
#include "screens/Intro.h"
#include "screens/LeaveKey.h"
#include "screens/Menu.h"
#include "tests/screens/ScreenFixture.h"

#include <functional>
#include <memory>

namespace {

// Builds screens through factory functions, draws them on the fixture's offscreen-size frame and
// manual clock, and checks what they leave behind. One test feeds keys to the intro and the help
// sheet and reads their finished flag; the other draws the intro, menu and help at several clock
// times and queries the GL state after each frame.
class ScreensCommonTest : public ScreenTest {};

using cMaker = std::function<std::unique_ptr<cStage>(cAudioDevice)>;

// The table holds makers, not screens: it is filled before any fixture is set up, and the test
// needs several new stages of each screen.
const struct {
    const char* name;
    cMaker make;
} kLeavableScreens[] = {
    {"intro", [](cAudioDevice d) { return std::make_unique<cIntro>(d, 1.0f); }},
    {"help", [](cAudioDevice d) { return std::make_unique<cHelp>(d, 1.0f); }},
};

TEST_F(ScreensCommonTest, IntroAndHelpLeaveOnEnterSpaceAndEscapeOnly)
{
    for (const auto& screen : kLeavableScreens) {
        SCOPED_TRACE(screen.name);
        {
            std::unique_ptr<cStage> stage = screen.make(device);
            stage->Draw();
            // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop
            // would never end.
            for (int key = 0; key < 256; ++key) {
                const auto c = static_cast<unsigned char>(key);
                if (c != keys::kEnter && c != keys::kSpace && c != keys::kEscape)
                    stage->OnKey(c, 0, 0);
            }
            for (int key : {1, 2, 12, keys::kLeft, keys::kUp, keys::kRight, keys::kDown, 104, 105, 106, 107, 108})
                stage->OnSpecialKey(key, 0, 0);
            // One stage took all these keys, so this single check covers them together.
            EXPECT_FALSE(stage->finished);
        }
        // Each leave key ends the screen at once, even in its first frame (the
        // intro's dark pause).
        for (unsigned char key : {keys::kEnter, keys::kSpace, keys::kEscape}) {
            // A new stage for each key, since a flag set by the key before would let the next one
            // pass.
            std::unique_ptr<cStage> stage = screen.make(device);
            stage->Draw();
            stage->OnKey(key, 0, 0);
            EXPECT_TRUE(stage->finished) << int(key);
        }
    }
}

TEST_F(ScreensCommonTest, EveryFrameGivesBackBlendingOffTheDepthTestAndWritesCullingAndMultisampling)
{
    const cMaker makers[] = {
        [](cAudioDevice d) { return std::make_unique<cIntro>(d, 1.0f); },
        [](cAudioDevice d) { return std::make_unique<cMenu>(d, 1.0f); },
        [](cAudioDevice d) { return std::make_unique<cHelp>(d, 1.0f); },
    };
    screentest::ClearGlErrors();
    for (const cMaker& make : makers) {
        std::unique_ptr<cStage> stage = make(device);
        for (int ms : {0, 600, 11000, 15000}) {
            At(ms);
            stage->Draw();
            // Starts as GL_FALSE, so a query that writes nothing fails the check below.
            GLboolean depthMask = GL_FALSE;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
            EXPECT_FALSE(glIsEnabled(GL_BLEND));
            EXPECT_TRUE(depthMask);
            EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
            EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
            EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
            GLint mode = 0;
            glGetIntegerv(GL_MATRIX_MODE, &mode);
            EXPECT_EQ(mode, GL_MODELVIEW);
            EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        }
        // GL keeps an error until it is read, so one check covers the building and all four
        // frames.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Leaves the wrong matrix mode on purpose: the next screen passes the GL_MODELVIEW check
        // only if that mode is set again by its own code.
        glMatrixMode(GL_PROJECTION);
    }
}

}  // namespace
