// The notice of a failed save, drawn by the shell over a frame: its words, where
// it shows, for how long, once a run, and the GL state it leaves.

#include "app/SaveNotice.h"
#include "tests/support/StageHarness.h"

#include "platform/SaveFailure.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class SaveNoticeTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        stagetest::PrepareFrame(kWidth, kHeight);
        stagetest::SetTime(1000);
        ForgetSaveFailure();
        ResetSaveNotice();
    }

    // A frame of one grey, the notice over it, what it shows.
    stagetest::cFrame Frame(float grey)
    {
        glClearColor(grey, grey, grey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawSaveNotice(kWidth, kHeight);
        return stagetest::ReadFrame();
    }

    // Pixels of the frame brighter than the grey, and darker, below and above
    // a fifth of the height.
    struct cCount {
        int lighterBelow = 0, darkerBelow = 0, changedAbove = 0;
    };
    static cCount Count(const stagetest::cFrame& frame, int grey)
    {
        cCount count;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const int value = frame.At(x, y).r;
                const bool below = y < frame.height / 5;
                if (value > grey + 40)
                    (below ? count.lighterBelow : count.changedAbove)++;
                else if (value < grey - 40)
                    (below ? count.darkerBelow : count.changedAbove)++;
            }
        return count;
    }

    void Fail(int error)
    {
        testing::internal::CaptureStderr();
        NoteSaveFailure("/home/player/.local/share/torvane/Niveaux.ini", error);
        testing::internal::GetCapturedStderr();
    }
};

TEST_F(SaveNoticeTest, TheWordsNameTheFileAndTheReason)
{
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOSPC, "disque plein"},
        {EDQUOT, "disque plein"},
        {EROFS, "disque en lecture seule"},
        {EACCES, "dossier prot\xE9g\xE9 en \xE9"
                 "criture"},
        {EFBIG, "taille de fichier limit\xE9"
                "e"},
        {ENOTDIR, "dossier introuvable"},
        {0, "fichier illisible, gard\xE9 tel quel"},
        {EIO, "erreur d'\xE9"
              "criture"},
    };
    for (const auto& c : cases) {
        const cSaveNoticeText text = SaveNoticeText({"/home/p/.local/share/torvane/Niveaux.ini", c.error});
        EXPECT_EQ(text.title, "Sauvegarde impossible : Niveaux.ini");
        EXPECT_EQ(text.reason, c.reason) << c.error;
    }
    // The game's font is Latin-1: an accented name is converted.
    EXPECT_EQ(SaveNoticeText({"/p/F/I/Pr\xC3\xA9"
                              "f\xC3\xA9rences.ini",
                              ENOSPC})
                  .title,
              "Sauvegarde impossible : Pr\xE9"
              "f\xE9rences.ini");
}

TEST_F(SaveNoticeTest, ShowsAtTheBottomForAFewSecondsOnceARun)
{
    EXPECT_EQ(Count(Frame(0.5f), 128).changedAbove + Count(Frame(0.5f), 128).darkerBelow, 0) << "no failure yet";

    Fail(ENOSPC);
    // Over a grey frame: a dark plate with light letters, low in the window.
    const cCount shown = Count(Frame(0.5f), 128);
    EXPECT_GT(shown.darkerBelow, 5000) << "the plate";
    EXPECT_GT(shown.lighterBelow, 500) << "the letters";
    EXPECT_EQ(shown.changedAbove, 0);

    stagetest::AdvanceTime(kSaveNoticeMs - 600);
    EXPECT_GT(Count(Frame(0.5f), 128).darkerBelow, 5000) << "still there before it fades";
    stagetest::AdvanceTime(600);
    const cCount gone = Count(Frame(0.5f), 128);
    EXPECT_EQ(gone.darkerBelow + gone.lighterBelow + gone.changedAbove, 0) << "gone after the time";

    // Another failure of the same run says nothing more.
    Fail(EFBIG);
    const cCount again = Count(Frame(0.5f), 128);
    EXPECT_EQ(again.darkerBelow + again.lighterBelow, 0);
}

TEST_F(SaveNoticeTest, LeavesTheStateTheScreensExpect)
{
    GLdouble before[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    Fail(EROFS);
    Frame(0.0f);
    GLint matrixMode = 0, source = 0, destination = 0;
    GLboolean depthMask = GL_FALSE;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(depthMask, GL_TRUE);
    GLdouble after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int k = 0; k < 16; ++k)
        EXPECT_DOUBLE_EQ(after[k], before[k]) << k;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
