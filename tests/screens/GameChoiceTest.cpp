// The level-set choice driven by key calls and the manual clock, in a copy of the
// game folder whose level sets each test writes itself.

#include "GameChoice.h"
#include "ScreenTestSupport.h"

#include "Clock.h"
#include "Profile.h"
#include "Progress.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

namespace fs = std::filesystem;
using screentest::Hush;
using screentest::Sounded;

namespace {

class GameChoiceTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        stagetest::PrepareFrame(256, 192);
        stagetest::SetTime(1000);
        fs::remove_all("Levels");
        fs::create_directory("Levels");
    }
    void TearDown() override { UseRealClock(); }

    // A level set file of `bytes` bytes (192 per level).
    static void WriteSet(const std::string& name, std::size_t bytes)
    {
        std::ofstream("Levels/" + name + ".niv", std::ios::binary) << std::string(bytes, 'V');
    }
    static void WriteProgress(const std::string& set, int max, int nb)
    {
        ProfileWriteString(set.c_str(), "Max", std::to_string(max).c_str(), kProgressFile);
        ProfileWriteString(set.c_str(), "Nb", std::to_string(nb).c_str(), kProgressFile);
    }
    // One frame after `ms` more milliseconds.
    static void DrawAfter(cGameChoice& choice, int ms)
    {
        stagetest::AdvanceTime(ms);
        choice.Draw();
    }
    // A whole turn: the key, then frames until it has ended.
    static void Turn(cGameChoice& choice, int key)
    {
        choice.OnSpecialKey(key, 0, 0);
        DrawAfter(choice, 400);
        DrawAfter(choice, 400);
    }

    stagetest::cGameCopy game;
    cAudioDevice device = screentest::OfflineDevice();
};

TEST_F(GameChoiceTest, ProgressAboveTheSetIsLoweredAndBoundsTheLevelStage)
{
    WriteSet("Alpha", 5 * 192);
    WriteProgress("Alpha", 7, 3);
    cGameChoice choice(device, 1.0f);
    ASSERT_STREQ(choice.setName, "Alpha");
    EXPECT_STREQ(choice.countText, "5 niveaux");
    EXPECT_EQ(choice.level, -1);

    choice.OnKey(keys::kEnter, 0, 0);
    EXPECT_FALSE(choice.finished);
    EXPECT_EQ(choice.level, 3);
    EXPECT_EQ(choice.maxLevel, 4);
    choice.Draw();

    Hush(choice.levelSound);
    choice.OnSpecialKey(keys::kRight, 0, 0);
    EXPECT_EQ(choice.level, 4);
    EXPECT_TRUE(Sounded(choice.levelSound));
    Hush(choice.levelSound);
    choice.OnSpecialKey(keys::kRight, 0, 0);
    EXPECT_EQ(choice.level, 4);
    EXPECT_FALSE(Sounded(choice.levelSound)) << "RIGHT at the highest level is silent";

    for (int k = 0; k < 4; ++k)
        choice.OnSpecialKey(keys::kLeft, 0, 0);
    EXPECT_EQ(choice.level, 0);
    Hush(choice.levelSound);
    choice.OnSpecialKey(keys::kLeft, 0, 0);
    EXPECT_EQ(choice.level, 0);
    EXPECT_FALSE(Sounded(choice.levelSound)) << "LEFT at level 0 is silent";
    EXPECT_EQ(choice.scrollStart, 0) << "the arrows of the level stage never turn the sets";

    // Escape twice: back to the set stage, then to the menu.
    choice.OnKey(keys::kEscape, 0, 0);
    EXPECT_EQ(choice.level, -1);
    EXPECT_FALSE(choice.finished);
    choice.OnKey(keys::kEscape, 0, 0);
    EXPECT_TRUE(choice.finished);
    EXPECT_FALSE(choice.startGame);
    EXPECT_EQ(ReadLastSet(), "") << "leaving starts nothing and remembers nothing";
}

TEST_F(GameChoiceTest, ConfirmingStartsTheGameAndRemembersTheSet)
{
    struct Case {
        const char* what;
        std::size_t levels;
        int max, nb;
        int keysInLevelStage;  // RIGHT presses before the second Enter; -1: starts at once
        int startLevel;
    };
    const Case cases[] = {
        {"single level, stored progress lowered to 0", 1, 3, 2, -1, 0},
        {"no progress yet", 4, 0, 0, -1, 0},
        {"progress: chosen in the level stage", 4, 2, 1, 1, 2},
        {"progress: proposed level taken as it is", 4, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("F/I/Niveaux.ini");
        WriteSet("Solo", c.levels * 192);
        if (c.max || c.nb)
            WriteProgress("Solo", c.max, c.nb);
        cGameChoice choice(device, 1.0f);
        choice.OnKey(keys::kSpace, 0, 0);
        if (c.keysInLevelStage >= 0) {
            EXPECT_FALSE(choice.finished);
            EXPECT_EQ(ReadLastSet(), "") << "nothing is remembered before the game starts";
            for (int k = 0; k < c.keysInLevelStage; ++k)
                choice.OnSpecialKey(keys::kRight, 0, 0);
            choice.OnKey(keys::kEnter, 0, 0);
        }
        EXPECT_TRUE(choice.finished);
        EXPECT_TRUE(choice.startGame);
        EXPECT_EQ(choice.level, c.startLevel);
        EXPECT_STREQ(choice.setName, "Solo");
        EXPECT_EQ(ReadLastSet(), "Solo");
    }
}

TEST_F(GameChoiceTest, TurningWrapsAroundBothWaysAfterTheAnimationAndTheSound)
{
    for (const char* name : {"Ambre", "beryl", "Corail"})
        WriteSet(name, 2 * 192);
    cGameChoice choice(device, 1.0f);
    ASSERT_EQ(choice.setFiles.size(), 3u);
    ASSERT_STREQ(choice.setName, "Ambre") << "listed by name without case";

    Hush(choice.moveSound);
    choice.OnSpecialKey(keys::kLeft, 0, 0);
    EXPECT_TRUE(Sounded(choice.moveSound));
    EXPECT_LT(choice.scrollStart, 0);
    DrawAfter(choice, 700);
    EXPECT_STREQ(choice.setName, "Ambre") << "the step waits for the end of the turn";
    DrawAfter(choice, 100);
    EXPECT_STREQ(choice.setName, "Corail") << "left of the first is the last";
    EXPECT_EQ(choice.scrollStart, 0);

    Turn(choice, keys::kRight);
    EXPECT_STREQ(choice.setName, "Ambre") << "right of the last is the first";
    Turn(choice, keys::kRight);
    EXPECT_STREQ(choice.setName, "beryl");
    EXPECT_STREQ(choice.countText, "2 niveaux");
}

TEST_F(GameChoiceTest, ASingleSetTurnsBackToItselfBothWays)
{
    WriteSet("Unique", 3 * 192);
    cGameChoice choice(device, 1.0f);
    for (int key : {keys::kLeft, keys::kRight}) {
        Hush(choice.moveSound);
        choice.OnSpecialKey(key, 0, 0);
        EXPECT_TRUE(Sounded(choice.moveSound));
        EXPECT_NE(choice.scrollStart, 0);
        DrawAfter(choice, 800);
        EXPECT_EQ(choice.scrollStart, 0);
        EXPECT_STREQ(choice.setName, "Unique");
        EXPECT_STREQ(choice.countText, "3 niveaux");
    }
}

TEST_F(GameChoiceTest, KeysAreIgnoredWhileTurning)
{
    WriteSet("Alpha", 5 * 192);
    WriteSet("Beta", 1 * 192);
    WriteProgress("Alpha", 4, 2);
    cGameChoice choice(device, 1.0f);
    ASSERT_STREQ(choice.setName, "Alpha");

    choice.OnSpecialKey(keys::kRight, 0, 0);
    const int32_t started = choice.scrollStart;
    DrawAfter(choice, 300);
    Hush(choice.moveSound);
    choice.OnSpecialKey(keys::kLeft, 0, 0);
    choice.OnSpecialKey(keys::kRight, 0, 0);
    EXPECT_EQ(choice.scrollStart, started);
    EXPECT_FALSE(Sounded(choice.moveSound));

    // Enter would open Alpha's level stage, and the end of the turn would then
    // rename the set to Beta, which has no level 2.
    for (unsigned char key : {keys::kEnter, keys::kSpace, keys::kEscape})
        choice.OnKey(key, 0, 0);
    EXPECT_EQ(choice.level, -1);
    EXPECT_FALSE(choice.finished);

    DrawAfter(choice, 500);
    ASSERT_STREQ(choice.setName, "Beta");
    choice.OnKey(keys::kEnter, 0, 0);
    EXPECT_TRUE(choice.finished);
    EXPECT_EQ(choice.level, 0);
    EXPECT_EQ(ReadLastSet(), "Beta");
}

TEST_F(GameChoiceTest, OpensOnTheSetLastStartedByItsExactName)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        WriteSet(name, 192);
    const std::pair<const char*, const char*> cases[] = {
        {"Gamma", "Gamma"}, {"Beta", "Beta"}, {"beta", "Alpha"}, {"Delta", "Alpha"}, {"", "Alpha"}};
    for (const auto& [last, shown] : cases) {
        SCOPED_TRACE(last);
        RememberLastSet(last);
        cGameChoice choice(device, 1.0f);
        EXPECT_STREQ(choice.setName, shown);
    }

    // Starting a set brings it back first on the next visit.
    fs::remove("F/I/Niveaux.ini");
    {
        cGameChoice choice(device, 1.0f);
        Turn(choice, keys::kRight);
        ASSERT_STREQ(choice.setName, "Beta");
        choice.OnKey(keys::kEnter, 0, 0);
        ASSERT_TRUE(choice.startGame);
    }
    cGameChoice again(device, 1.0f);
    EXPECT_STREQ(again.setName, "Beta");
    EXPECT_EQ(again.setIndex, 1);
}

TEST_F(GameChoiceTest, CountsWholeLevelsAndRefusesASetWithoutOne)
{
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "0 niveaux"}, {191, "0 niveaux"}, {192, "1 niveau"}, {2 * 192 + 191, "2 niveaux"},
        {10000 * 192, "10000 niveaux"}};
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        WriteSet("Court", bytes);
        cGameChoice choice(device, 1.0f);
        EXPECT_STREQ(choice.countText, text);
        if (bytes < 192) {
            choice.OnKey(keys::kEnter, 0, 0);
            EXPECT_FALSE(choice.finished);
            EXPECT_EQ(choice.level, -1);
            EXPECT_EQ(ReadLastSet(), "");
        }
    }
}

TEST_F(GameChoiceTest, NoSetAtAllShowsNothingAndOnlyLeaves)
{
    WriteSet("UnNomDeJeuBeaucoupTropLongXYZ", 192);  // 29 characters: never offered
    cGameChoice choice(device, 1.0f);
    EXPECT_TRUE(choice.setFiles.empty());
    EXPECT_STREQ(choice.setName, "");
    EXPECT_STREQ(choice.countText, "");
    choice.OnKey(keys::kEnter, 0, 0);
    choice.OnKey(keys::kSpace, 0, 0);
    EXPECT_FALSE(choice.finished);
    Turn(choice, keys::kLeft);
    EXPECT_STREQ(choice.setName, "");
    choice.OnKey(keys::kEscape, 0, 0);
    EXPECT_TRUE(choice.finished);
    EXPECT_FALSE(choice.startGame);
}

TEST_F(GameChoiceTest, NamesUpToTwentyEightCharactersAreOffered)
{
    const std::string longest(28, 'a');
    WriteSet(longest, 192);
    WriteSet(longest + "b", 192);
    cGameChoice choice(device, 1.0f);
    ASSERT_EQ(choice.setFiles.size(), 1u);
    EXPECT_EQ(choice.setName, longest);
}

TEST_F(GameChoiceTest, TheBurstGoesOffAgainAtTheFourCornersOnceItHasDiedOut)
{
    WriteSet("Alpha", 192);
    cGameChoice choice(device, 1.0f);
    ASSERT_NE(choice.explosion, nullptr);
    std::set<std::pair<double, double>> spots;
    int bursts = 0;
    for (int frame = 0; frame < 600 && spots.size() < 4; ++frame) {
        const bool restarts = !choice.explosion->IsAlive();
        DrawAfter(choice, 50);
        if (restarts) {
            ++bursts;
            EXPECT_TRUE(choice.explosion->IsAlive());
            spots.insert({choice.explosion->pos.x, choice.explosion->pos.y});
        }
    }
    const std::set<std::pair<double, double>> corners = {{1.5, 0.7}, {-1.5, 0.7}, {1.5, -1.0}, {-1.5, -1.0}};
    EXPECT_EQ(spots, corners) << "after " << bursts << " bursts";
}

// Review pictures at the game's size, and a look at what they must show.
TEST_F(GameChoiceTest, ReviewFrames)
{
    stagetest::PrepareFrame(1024, 768);
    screentest::ClearGlErrors();
    fs::remove_all("Levels");
    fs::copy(fs::path(TORVANE_GAME_DIR) / "Levels", "Levels");
    WriteProgress("Classique", 6, 4);
    RememberLastSet("Classique");
    cGameChoice choice(device, 1.0f);
    ASSERT_STREQ(choice.setName, "Classique");
    for (int k = 0; k < 20; ++k)
        DrawAfter(choice, 40);
    screentest::Review("choice_rest");
    const stagetest::cFrame rest = stagetest::ReadFrame();
    // The red name stands out against the background below the title.
    int red = 0;
    for (int y = 200; y < 420; ++y)
        for (int x = 300; x < 724; ++x) {
            const gltest::Rgb p = rest.At(x, y);
            red += p.r > 180 && p.g < 120 && p.b < 120;
        }
    EXPECT_GT(red, 200);

    choice.OnSpecialKey(keys::kRight, 0, 0);
    DrawAfter(choice, 250);
    screentest::Review("choice_scroll_third");
    DrawAfter(choice, 250);
    screentest::Review("choice_scroll_two_thirds");
    DrawAfter(choice, 300);
    Turn(choice, keys::kLeft);
    choice.OnKey(keys::kEnter, 0, 0);
    ASSERT_EQ(choice.level, 4);
    DrawAfter(choice, 40);
    screentest::Review("choice_level_stage");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
