// The level-set choice driven by key calls and the manual clock, in a copy of the
// game folder whose level sets each test writes itself.

#include "screens/GameChoice.h"
#include "tests/screens/ScreenFixture.h"

#include "platform/Clock.h"
#include "platform/Profile.h"
#include "play/LevelFile.h"
#include "play/Progress.h"
#include "play/Records.h"
#include "services/FrameCache.h"
#include "play/DailyLevel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <utility>

#include <unistd.h>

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
    EXPECT_EQ(choice.Successor().next, eSuccessor::menu);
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
        // The play screen is asked for on the chosen set and level.
        const cSuccessor next = choice.Successor();
        EXPECT_EQ(next.next, eSuccessor::play);
        EXPECT_EQ(next.level, c.startLevel);
        EXPECT_EQ(next.setName, "Solo");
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

// A set at rest is one copied layer (background, title, arrows, name, count):
// the next set's, or a changed count line (the level of the day's, once it
// is ready), is drawn at once rather than the old layer copied.
TEST_F(GameChoiceTest, ASetAtRestIsCopiedUntilItsNameOrCountLineChanges)
{
    ASSERT_TRUE(OffscreenCopiesUsable());
    WriteSet("Ambre", 2 * 192);
    WriteSet("beryl", 3 * 192);
    cGameChoice choice(device, 1.0f);
    for (int k = 0; k < 3; ++k)
        DrawAfter(choice, 16);
    EXPECT_TRUE(choice.backgroundCache.LastCopied()) << "at rest";
    Turn(choice, keys::kRight);
    ASSERT_STREQ(choice.countText, "3 niveaux");
    EXPECT_FALSE(choice.backgroundCache.LastCopied()) << "the next set drawn at the turn's end";
    for (int k = 0; k < 3; ++k)
        DrawAfter(choice, 16);
    EXPECT_TRUE(choice.backgroundCache.LastCopied());
    std::snprintf(choice.countText, sizeof choice.countText, "%s", "4 niveaux");
    DrawAfter(choice, 16);
    EXPECT_FALSE(choice.backgroundCache.LastCopied()) << "a new count line drawn";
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
    const std::pair<std::size_t, const char*> cases[] = {{0, "0 niveaux"},
                                                         {191, "0 niveaux"},
                                                         {192, "1 niveau"},
                                                         {2 * 192 + 191, "2 niveaux"},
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

// What is no set is not offered: a huge file (a disk image, gigabytes of
// zeros, as millions of empty levels), a name the game could not open again.
TEST_F(GameChoiceTest, FilesBeyondTheSetCapAndNamesThatAreNotUtf8AreNotOffered)
{
    WriteSet("Alpha", 192);
    WriteSet("Largest", kMaxLevelFileBytes);
    WriteSet("Zeros", 0);
    // 3 GiB, sparse: nothing is read to find it too large.
    ASSERT_EQ(truncate("Levels/Zeros.niv", 3LL << 30), 0);
    WriteSet("Latin1 \xE9t\xE9", 192);  // the name's bytes on disk are not UTF-8
    testing::internal::CaptureStderr();
    {
        cGameChoice choice(device, 1.0f);
        EXPECT_EQ(choice.setFiles, (std::vector<std::string>{"Alpha.niv", "Largest.niv"}));
    }
    cGameChoice again(device, 1.0f);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Zeros.niv"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "named once a run: " << said;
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
    WriteProgress("Chambres", 6, 4);
    RememberLastSet("Chambres");
    cGameChoice choice(device, 1.0f);
    ASSERT_STREQ(choice.setName, "Chambres");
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

// Pixels of the set name's red.
bool IsNameRed(gltest::Rgb p)
{
    return p.r > 230 && p.g < 100 && p.b < 100;  // the frames of the pictures are darker
}

struct cInk {
    int count = 0, left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
};

// The red ink of a frame inside a rectangle (x and y from the bottom left).
cInk RedInk(const stagetest::cFrame& frame, int x0, int y0, int x1, int y1)
{
    cInk ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (IsNameRed(frame.At(x, y))) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y);
                ink.top = std::max(ink.top, y);
            }
    return ink;
}

// A frame of a screen built without its particle file, so that no spark of the
// burst counts as part of a text.
stagetest::cFrame QuietFrame(cGameChoice& choice)
{
    EXPECT_EQ(choice.explosion, nullptr) << "call NoSparks before building the screen";
    choice.Draw();
    return stagetest::ReadFrame();
}
void NoSparks()
{
    fs::remove("F/I/Partie.ini");
}

// A set whose UTF-8 file name has accents: listed as Latin-1, counted in
// letters, drawn with its accent, and its progress found again under its name.
TEST_F(GameChoiceTest, AnAccentedSetNameIsListedDrawnAndKeepsItsProgress)
{
    NoSparks();
    WriteSet("D\xC3\xA9"
             "fis perso",
             3 * 192);                                                           // "Défis perso"
    WriteSet("\xC3\x89t\xC3\xA9 \xC3\xA0 la for\xC3\xAAt du grand nord", 192);   // 28 letters, 32 bytes
    WriteSet("\xC3\x89t\xC3\xA9 \xC3\xA0 la for\xC3\xAAt du grand nords", 192);  // 29 letters
    WriteSet("Defis perso", 3 * 192);
    {
        cGameChoice choice(device, 1.0f);
        ASSERT_EQ(choice.setFiles.size(), 3u);
        EXPECT_EQ(choice.setFiles[0], "Defis perso.niv");
        EXPECT_EQ(choice.setFiles[1], "D\xE9"
                                      "fis perso.niv");
        EXPECT_EQ(choice.setFiles[2], "\xC9t\xE9 \xE0 la for\xEAt du grand nord.niv");

        // The two names differ by the accent only: the frames differ by a few
        // pixels, a small part of the name's ink (a dropped letter would move
        // every letter of the centred name).
        stagetest::PrepareFrame(512, 384);
        const stagetest::cFrame plain = QuietFrame(choice);
        Turn(choice, keys::kRight);
        ASSERT_STREQ(choice.setName, "D\xE9"
                                     "fis perso");
        const stagetest::cFrame accented = QuietFrame(choice);
        screentest::Review("choice_accented_name");
        int differing = 0;
        for (std::size_t k = 0; k < plain.pixels.size(); ++k)
            differing += IsNameRed(plain.pixels[k]) != IsNameRed(accented.pixels[k]);
        const int ink = RedInk(plain, 0, 0, plain.width, plain.height).count;
        EXPECT_GT(differing, 10);
        EXPECT_LT(differing, ink / 6) << "of " << ink << " red pixels";

        choice.OnKey(keys::kEnter, 0, 0);
        EXPECT_TRUE(choice.finished) << "no progress yet: starts at once";
        RecordProgress(choice.setName, 2);
    }
    // Written and read back: the next choice opens on the set with its progress.
    cGameChoice again(device, 1.0f);
    ASSERT_STREQ(again.setName, "D\xE9"
                                "fis perso");
    again.OnKey(keys::kEnter, 0, 0);
    EXPECT_FALSE(again.finished);
    EXPECT_EQ(again.level, 2);
    EXPECT_EQ(again.maxLevel, 2);
}

// A file name with letters beyond Latin-1 keeps its UTF-8 name (so the play
// screen opens that very file) and is drawn with stand-ins the font has.
TEST_F(GameChoiceTest, ANameBeyondLatin1IsDrawnWithStandIns)
{
    WriteSet("C\xC5\x93ur \xE2\x99\xA5 \xC3\xA9t\xC3\xA9", 192);  // "Cœur ♥ été"
    cGameChoice choice(device, 1.0f);
    ASSERT_EQ(choice.setFiles.size(), 1u);
    EXPECT_STREQ(choice.setName, "C\xC5\x93ur \xE2\x99\xA5 \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(choice.shownName, "Coeur ? \xE9t\xE9");
}

// The longest names the choice offers stay inside the window, at its narrowest
// shape (5:4) and the usual ones, without reaching up into the title.
TEST_F(GameChoiceTest, ATwentyEightLetterNameFitsInsideTheWindow)
{
    NoSparks();
    const std::string longest = "Les vingt-huit lettres WWWWW";
    ASSERT_EQ(longest.size(), 28u);
    WriteSet(longest, 192);
    for (const auto& [width, height] : {std::pair{320, 256}, std::pair{320, 240}, std::pair{384, 216}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        stagetest::PrepareFrame(width, height);
        cGameChoice choice(device, 1.0f);
        ASSERT_EQ(choice.setName, longest);
        const stagetest::cFrame frame = QuietFrame(choice);
        const cInk ink = RedInk(frame, 0, 0, width, height);
        ASSERT_GT(ink.count, 100);
        EXPECT_GT(ink.left, 2);
        EXPECT_LT(ink.right, width - 3);
        EXPECT_GT(ink.bottom, 2);
        // Below the title, which ends at 0.5 units above the middle of a window
        // 2 x 4.375 tan 22.5° units high.
        EXPECT_LT(ink.top, height * (0.5 + 0.5 / (2 * 4.375 * std::tan(22.5 * 3.14159265358979 / 180.0))));
    }
    stagetest::PrepareFrame(1280, 1024);
    cGameChoice choice(device, 1.0f);
    QuietFrame(choice);
    screentest::Review("choice_long_name_5x4");
}

// The level stage's record line stays on its panel, however long its figures:
// the largest record the progress file keeps, beside the par, is narrowed, not
// drawn past the edges.
TEST_F(GameChoiceTest, TheRecordLineStaysOnThePanel)
{
    NoSparks();
    // One slide of the ball puts out the flame: par 1.
    std::string level = "BVVFVVVVVVVVVVVC";
    level.resize(192, 'V');
    std::ofstream("Levels/Solo.niv", std::ios::binary) << level << level << level;
    WriteProgress("Solo", 2, 2);
    ProfileWriteString("Solo", "Best2", std::to_string(kMaxRecord).c_str(), kProgressFile);
    stagetest::PrepareFrame(1024, 768);
    cGameChoice choice(device, 1.0f);
    choice.OnKey(keys::kEnter, 0, 0);
    ASSERT_EQ(choice.level, 2);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (choice.levelRecord.par < 0 && std::chrono::steady_clock::now() < end) {
        choice.Draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(choice.levelRecord.Text(), "Record 1000000  Par 1");
    const stagetest::cFrame frame = QuietFrame(choice);
    screentest::Review("choice_level_stage_record");
    // The panel spans x from -1.25 to 1.25 at the depth of the texts; the line
    // is centred 1.45 below the middle.
    const double unit = 384.0 / (4.375 * std::tan(22.5 * 3.14159265358979 / 180.0));
    const int x0 = static_cast<int>(512 - 1.25 * unit), x1 = static_cast<int>(512 + 1.25 * unit);
    cInk white;
    for (int y = static_cast<int>(384 - 1.6 * unit); y < static_cast<int>(384 - 1.3 * unit); ++y)
        for (int x = 0; x < 1024; ++x) {
            const gltest::Rgb p = frame.At(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                ++white.count;
                white.left = std::min(white.left, x);
                white.right = std::max(white.right, x);
            }
        }
    ASSERT_GT(white.count, 200);
    EXPECT_GT(white.left, x0 + 4);
    EXPECT_LT(white.right, x1 - 4);
}

// In the level stage the name stands above the panel: none of its red lies on
// the panel, and it is drawn whole.
TEST_F(GameChoiceTest, TheLevelStageKeepsTheNameOffItsPanel)
{
    NoSparks();
    WriteSet("Apprentissage", 10 * 192);
    WriteProgress("Apprentissage", 6, 2);
    stagetest::PrepareFrame(1024, 768);
    cGameChoice choice(device, 1.0f);
    const cInk alone = RedInk(QuietFrame(choice), 0, 0, 1024, 768);
    choice.OnKey(keys::kEnter, 0, 0);
    ASSERT_EQ(choice.level, 2);
    const stagetest::cFrame frame = QuietFrame(choice);
    screentest::Review("choice_level_stage_name");
    // The panel spans x from -1.25 to 1.25 and y from -1.85 to 0.15 at the
    // depth of the texts, where one unit is 768 / 2 / (4.375 tan 22.5°) pixels;
    // the caption on it reaches up to 0.1, the title down to 0.5.
    const double unit = 384.0 / (4.375 * std::tan(22.5 * 3.14159265358979 / 180.0));
    const int x0 = static_cast<int>(512 - 1.25 * unit), x1 = static_cast<int>(512 + 1.25 * unit);
    const int panelTop = static_cast<int>(384 + 0.15 * unit);
    const int captionTop = static_cast<int>(384 + 0.1 * unit);
    const int titleBottom = static_cast<int>(384 + 0.5 * unit);
    const cInk name = RedInk(frame, 0, captionTop + 2, 1024, titleBottom);
    EXPECT_GT(name.count, alone.count / 4) << "the name is drawn between the title and the panel";
    EXPECT_GT(name.bottom, panelTop) << "the panel's edge crosses the name";
    EXPECT_GT(name.left, x0);
    EXPECT_LT(name.right, x1);
}

// The big arrows' gold (the arrowheads and the frames' light edges).
bool IsArrowGold(const gltest::Rgb& p)
{
    return p.r > 170 && p.g > 110 && p.b < 110 && p.r > p.b + 90;
}

// The gold ink at the arrows' height, left and right of the middle third.
cInk ArrowInk(const stagetest::cFrame& frame, bool left)
{
    cInk ink;
    // The arrows stand 0.7 below the middle, 0.375 high, at the eye's distance.
    const double unit = frame.height / 2.0 / (4.375 * std::tan(22.5 * 3.14159265358979 / 180.0));
    const int y0 = static_cast<int>(frame.height / 2.0 - 0.95 * unit);
    const int y1 = static_cast<int>(frame.height / 2.0 - 0.45 * unit);
    const int x0 = left ? 0 : frame.width * 2 / 3, x1 = left ? frame.width / 3 : frame.width;
    for (int y = std::max(0, y0); y < std::min(frame.height, y1); ++y)
        for (int x = x0; x < x1; ++x)
            if (IsArrowGold(frame.At(x, y))) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

// The big arrows keep a margin from the window's sides at every shape, 5:4
// the narrowest, where they stood on the very edge; at 4:3 they are where
// they always were.
TEST_F(GameChoiceTest, TheArrowsKeepAMarginFromTheSides)
{
    NoSparks();
    WriteSet("Apprentissage", 192);
    const double fourThirdsMargin = (4.375 * std::tan(22.5 * 3.14159265358979 / 180.0) * 4 / 3 - 1.9 - 0.375) /
                                    (2 * 4.375 * std::tan(22.5 * 3.14159265358979 / 180.0) * 4 / 3);
    for (const auto& [width, height] : {std::pair{320, 256}, std::pair{320, 240}, std::pair{384, 216}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        stagetest::PrepareFrame(width, height);
        cGameChoice choice(device, 1.0f);
        const stagetest::cFrame frame = QuietFrame(choice);
        const cInk left = ArrowInk(frame, true), right = ArrowInk(frame, false);
        ASSERT_GT(left.count, 20);
        ASSERT_GT(right.count, 20);
        const int margin = static_cast<int>(fourThirdsMargin * width) - 2;
        EXPECT_GE(left.left, margin);
        EXPECT_LE(right.right, width - 1 - margin);
    }
}

// Without any set the screen says so, in French, with the folder the sets go in.
TEST_F(GameChoiceTest, NoSetSaysSoAndWhereSetsGo)
{
    NoSparks();
    stagetest::PrepareFrame(1024, 768);
    cGameChoice choice(device, 1.0f);
    ASSERT_TRUE(choice.setFiles.empty());
    const std::string folder = choice.levelFolderText;
    EXPECT_EQ(folder.substr(folder.size() - 8), "/Levels/");
    const stagetest::cFrame frame = QuietFrame(choice);
    screentest::Review("choice_no_set");
    // No arrows to turn through nothing.
    EXPECT_EQ(ArrowInk(frame, true).count, 0);
    EXPECT_EQ(ArrowInk(frame, false).count, 0);
    // The red line, and white text below it and at the bottom.
    const cInk said = RedInk(frame, 0, 0, 1024, 768);
    EXPECT_GT(said.count, 200);
    int white = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 1024; ++x) {
            const gltest::Rgb p = frame.At(x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(white, 200);
}

// The level of the day: the entry after the last set (with a search only),
// preparing until its level comes, then its par, and the record once one is
// kept; Enter plays it once it is there, and the choice opens on it next time.
TEST_F(GameChoiceTest, TheLevelOfTheDayIsTheEntryAfterTheSets)
{
    WriteSet("Alpha", 2 * 192);
    WriteSet("Beta", 2 * 192);
    {
        cGameChoice plain(device, 1.0f);
        Turn(plain, keys::kLeft);
        EXPECT_STREQ(plain.setName, "Beta") << "no search, no level of the day";
    }

    stagetest::PrepareFrame(1024, 768);
    cDailySearch search;
    cGameChoice choice(device, 1.0f, &search);
    ASSERT_STREQ(choice.setName, "Alpha");
    Turn(choice, keys::kLeft);
    DrawAfter(choice, 40);
    screentest::Review("choice_daily_preparing");
    EXPECT_TRUE(choice.OnDaily()) << "left of the first set";
    EXPECT_EQ(choice.setName, std::string(kDailySection));
    EXPECT_EQ(choice.shownName, "D\xE9"
                                "fi du jour");
    EXPECT_STREQ(choice.countText, "En pr\xE9paration...");
    choice.OnKey(keys::kEnter, 0, 0);
    EXPECT_FALSE(choice.finished) << "nothing to play yet";
    Turn(choice, keys::kRight);
    EXPECT_STREQ(choice.setName, "Alpha") << "right of the level of the day is the first set";
    Turn(choice, keys::kLeft);

    // The shell asks for the day; its level comes a moment later.
    search.Want(20250106);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::string(choice.countText) == "En pr\xE9paration..." && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        DrawAfter(choice, 16);
    }
    const cDailyLevel* daily = search.Level(20250106);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(std::string(choice.countText), "Par " + std::to_string(daily->par));
    screentest::Review("choice_daily_ready");
    choice.OnKey(keys::kEnter, 0, 0);
    ASSERT_TRUE(choice.finished);
    const cSuccessor next = choice.Successor();
    EXPECT_EQ(next.next, eSuccessor::play);
    EXPECT_EQ(next.setName, std::string(kDailySection));
    EXPECT_EQ(next.level, 20250106);
    EXPECT_EQ(next.record, daily->record);
    EXPECT_EQ(ReadLastSet(), std::string(kDailySection));

    // Back from playing it: the choice opens on it, with the record kept.
    for (const auto& [best, line] :
         {std::pair<int, std::string>{daily->par + 4, "Record " + std::to_string(daily->par + 4) + "  Par " +
                                                          std::to_string(daily->par)},
          {daily->par, "Record " + std::to_string(daily->par) + " = Par " + std::to_string(daily->par)}}) {
        ProfileWriteString(kDailySection, "Best20250106", std::to_string(best).c_str(), kProgressFile);
        cGameChoice again(device, 1.0f, &search);
        EXPECT_TRUE(again.OnDaily());
        EXPECT_EQ(std::string(again.countText), line);
        DrawAfter(again, 40);
        screentest::Review("choice_daily_record_" + std::to_string(best));
    }
    cGameChoice withoutSearch(device, 1.0f);
    EXPECT_STREQ(withoutSearch.setName, "Alpha") << "without the search the first set";
}

}  // namespace
