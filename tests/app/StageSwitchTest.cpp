// The screen switch with the real screens: which screen follows, the switch
// sound, and which music is open and playing afterwards.

#include "app/Application.h"
#include "stage/Stage.h"
#include "tests/support/StageHarness.h"

#include "screens/Congratulations.h"
#include "play/Game.h"
#include "play/LevelFile.h"
#include "screens/GameChoice.h"
#include "screens/Help.h"
#include "screens/Intro.h"
#include "screens/Menu.h"
#include "screens/Options.h"

#include "platform/Clock.h"
#include "services/Mixer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <typeinfo>

namespace {

int exitCode = -1;
void RecordExit(int code)
{
    exitCode = code;
}

class StageSwitchTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        stagetest::PrepareFrame(320, 240);
        stagetest::SetTime(1000);
        audioDevice = cAudioDevice::CreateOffline(44100);
        settings = new cSettings;
        settings->SetMusicVolume(10);
        settings->SetSoundVolume(10);
        OpenSound(audioDevice, "./F/W/pop.wav", 1.0f, switchSound);
        closing = false;
        exitCode = -1;
        SetExitFunction(RecordExit);
    }

    void TearDown() override
    {
        delete currentStage;
        currentStage = nullptr;
        music.Release();
        switchSound.Release();
        audioDevice = cAudioDevice();
        delete settings;
        settings = nullptr;
        SetExitFunction(nullptr);
        UseRealClock();
    }

    // Puts a screen in place of the current one, the switch sound at rest.
    template <typename Stage, typename... Args>
    Stage* Show(Args&&... args)
    {
        delete currentStage;
        currentStage = nullptr;
        Stage* stage = new Stage(std::forward<Args>(args)...);
        currentStage = stage;
        switchSound.Stop();
        switchSound.Reset();
        return stage;
    }

    std::weak_ptr<cStream> MusicStream() const { return music.stream; }

    // A play screen on the last level of a set, moved on past it: the set is
    // completed and the screen has ended.
    cGame* ShowCompletedGame()
    {
        cGame* play = Show<cGame>("Apprentissage", CountLevels("Apprentissage.niv") - 1, audioDevice, 1.0f);
        play->StartLevel(false);
        EXPECT_TRUE(play->Completed());
        return play;
    }

    stagetest::cGameCopy game;
};

TEST_F(StageSwitchTest, NothingHappensUntilTheScreenHasFinished)
{
    ChangeMusic("./F/M/intro.it");
    cStage* intro = Show<cIntro>(audioDevice, 1.0f);
    const auto before = MusicStream();
    StageSwitch();
    EXPECT_EQ(currentStage, intro);
    EXPECT_FALSE(switchSound.IsPlaying());
    EXPECT_EQ(MusicStream().lock(), before.lock());
}

struct Row {
    const char* name;
    std::function<cStage*()> show;  // the finished screen
    const std::type_info& next;
    const char* musicPattern;  // nullptr: the music is the one that played
};

TEST_F(StageSwitchTest, EveryRowOfTheTableLeadsToItsSuccessorWithTheSwitchSound)
{
    auto finish = [](cStage* stage) {
        stage->finished = true;
        return stage;
    };
    const Row rows[] = {
        {"intro", [&] { return finish(Show<cIntro>(audioDevice, 1.0f)); }, typeid(cMenu), "\\./F/M/menu\\.xm"},
        {"menu play",
         [&] {
             cMenu* m = Show<cMenu>(audioDevice, 1.0f);
             m->selected = 0;
             return finish(m);
         },
         typeid(cGameChoice), nullptr},
        {"menu options",
         [&] {
             cMenu* m = Show<cMenu>(audioDevice, 1.0f);
             m->selected = 1;
             return finish(m);
         },
         typeid(cOptions), nullptr},
        {"menu help",
         [&] {
             cMenu* m = Show<cMenu>(audioDevice, 1.0f);
             m->selected = 2;
             return finish(m);
         },
         typeid(cHelp), nullptr},
        {"choice left",
         [&] {
             cGameChoice* c = Show<cGameChoice>(audioDevice, 1.0f);
             c->startGame = false;
             return finish(c);
         },
         typeid(cMenu), nullptr},
        {"choice start",
         [&] {
             cGameChoice* c = Show<cGameChoice>(audioDevice, 1.0f);
             c->startGame = true;
             std::strcpy(c->setName, "Apprentissage");
             c->level = 0;
             return finish(c);
         },
         typeid(cGame), "\\./F/M/[0-3]\\.it"},
        {"game left", [&] { return finish(Show<cGame>("Apprentissage", 0, audioDevice, 1.0f)); }, typeid(cGameChoice),
         "\\./F/M/menu\\.xm"},
        {"game completed", [&] { return finish(ShowCompletedGame()); }, typeid(cCongratulations),
         "\\./F/M/victoire[01]\\.xm"},
        {"congratulations", [&] { return finish(Show<cCongratulations>(audioDevice, 1.0f)); }, typeid(cGameChoice),
         "\\./F/M/menu\\.xm"},
        {"options", [&] { return finish(Show<cOptions>(audioDevice, settings, music, 1.0f)); }, typeid(cMenu), nullptr},
        {"help", [&] { return finish(Show<cHelp>(audioDevice, 1.0f)); }, typeid(cMenu), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The menu music plays, as it does around every screen but the intro's.
        ChangeMusic("./F/M/menu.xm");
        row.show();
        const auto oldMusic = MusicStream();
        StageSwitch();
        ASSERT_NE(currentStage, nullptr);
        EXPECT_EQ(typeid(*currentStage), row.next);
        EXPECT_FALSE(currentStage->finished);
        EXPECT_TRUE(switchSound.IsPlaying());
        ASSERT_FALSE(music.IsEmpty());
        EXPECT_TRUE(music.IsPlaying());
        if (row.musicPattern) {
            EXPECT_TRUE(std::regex_match(musicName, std::regex(row.musicPattern))) << musicName;
            // A new piece from its start; the old one is gone and silent.
            EXPECT_NE(music.stream, oldMusic.lock());
            EXPECT_TRUE(oldMusic.expired());
        } else {
            EXPECT_EQ(musicName, "./F/M/menu.xm");
            EXPECT_EQ(music.stream, oldMusic.lock());
        }
        delete currentStage;
        currentStage = nullptr;
    }
}

TEST_F(StageSwitchTest, QuitFromTheMenuDestroysItAndShutsDownWithZero)
{
    cMenu* menu = Show<cMenu>(audioDevice, 1.0f);
    menu->selected = 3;
    menu->finished = true;
    StageSwitch();
    EXPECT_TRUE(switchSound.IsPlaying());
    EXPECT_EQ(currentStage, nullptr);
    EXPECT_TRUE(closing);
    EXPECT_EQ(exitCode, 0);
    // A second request while shutting down does nothing.
    exitCode = -1;
    Shutdown();
    EXPECT_EQ(exitCode, -1);
}

TEST_F(StageSwitchTest, WithTheMusicVolumeAtZeroEveryPieceIsOpenedButNoneStarts)
{
    settings->SetMusicVolume(0);
    cStage* intro = Show<cIntro>(audioDevice, 1.0f);
    intro->finished = true;
    StageSwitch();
    EXPECT_EQ(musicName, "./F/M/menu.xm");
    EXPECT_FALSE(music.IsEmpty());
    EXPECT_FALSE(music.IsPlaying());

    cGameChoice* choice = Show<cGameChoice>(audioDevice, 1.0f);
    choice->startGame = true;
    std::strcpy(choice->setName, "Apprentissage");
    choice->level = 0;
    choice->finished = true;
    StageSwitch();
    EXPECT_EQ(typeid(*currentStage), typeid(cGame));
    EXPECT_TRUE(std::regex_match(musicName, std::regex("\\./F/M/[0-3]\\.it"))) << musicName;
    EXPECT_FALSE(music.IsEmpty());
    EXPECT_FALSE(music.IsPlaying());
}

// The music a switch draws at random: over a run of switch times every piece of its
// kind turns up and nothing else, so a draw among too few or too many pieces
// (a piece never heard, a file that does not exist) shows.
TEST_F(StageSwitchTest, RandomMusicDrawsEveryPieceOfItsKindAndNoOther)
{
    const struct {
        const char* name;
        std::function<cStage*()> show;  // the finished screen
        std::set<std::string> pieces;
    } rows[] = {
        {"a level chosen",
         [&] {
             cGameChoice* c = Show<cGameChoice>(audioDevice, 1.0f);
             c->startGame = true;
             std::strcpy(c->setName, "Apprentissage");
             c->level = 0;
             return c;
         },
         {"./F/M/0.it", "./F/M/1.it", "./F/M/2.it", "./F/M/3.it"}},
        {"a set completed", [&] { return ShowCompletedGame(); }, {"./F/M/victoire0.xm", "./F/M/victoire1.xm"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::set<std::string> drawn;
        // The new screen's effects seed the generator from the clock: a switch
        // at another time (minutes into a game) draws another piece.
        for (int k = 0; k < 24; ++k) {
            row.show()->finished = true;
            stagetest::SetTime(60000 + 4099 * k);
            StageSwitch();
            drawn.insert(musicName);
            EXPECT_FALSE(music.IsEmpty()) << musicName;
            delete currentStage;
            currentStage = nullptr;
        }
        EXPECT_EQ(drawn, row.pieces);
    }
}

// The volume set in the options holds for the switch sound too: at 0 the
// switch out of the options is silent, at 10 it is heard.
TEST_F(StageSwitchTest, TheSwitchSoundFollowsTheSoundVolumeOfNow)
{
    for (const unsigned short level : {0, 10}) {
        SCOPED_TRACE(level);
        settings->SetSoundVolume(level);
        cOptions* options = Show<cOptions>(audioDevice, settings, music, 1.0f);
        options->finished = true;
        StageSwitch();
        ASSERT_NE(currentStage, nullptr);
        EXPECT_EQ(typeid(*currentStage), typeid(cMenu));
        std::vector<short> output(2 * 4410);
        audioDevice.MixOffline(output.data(), 4410);
        int peak = 0;
        for (short sample : output)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        if (level == 0)
            EXPECT_EQ(peak, 0);
        else
            EXPECT_GT(peak, 1000);
        delete currentStage;
        currentStage = nullptr;
    }
}

// Every screen made current reports its first frame, also one allocated at the
// address of the screen just deleted (which happens often between the menu and
// the options or help).
TEST_F(StageSwitchTest, EveryNewScreenReportsItsFirstFrameOnce)
{
    cTempDir dir;
    const std::string traceName = dir / "trace";
    cScopedEnv trace("TORVANE_TRACE", traceName.c_str());
    if (!TraceEnabled())
        GTEST_SKIP() << "the trace was opened before this test; run it alone (ctest does)";
    std::vector<const void*> addresses;
    Show<cMenu>(audioDevice, 1.0f);
    for (int round = 0; round < 12; ++round) {
        DisplayCallback();  // first frame of the screen
        DisplayCallback();  // and a second one, which says nothing
        addresses.push_back(currentStage);
        if (cMenu* menu = dynamic_cast<cMenu*>(currentStage))
            menu->selected = round % 4 == 0 ? 1 : 2;
        currentStage->finished = true;
        StageSwitch();
    }
    DisplayCallback();

    std::ifstream in(traceName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("stage ", 0) == 0 || line.rfind("drawn ", 0) == 0)
            lines.push_back(line);
    // "drawn menu" first, then for each switch "stage X" then "drawn X".
    ASSERT_EQ(lines.size(), 1u + 2u * 12u);
    EXPECT_EQ(lines[0], "drawn menu");
    for (std::size_t k = 1; k < lines.size(); k += 2) {
        SCOPED_TRACE(k);
        ASSERT_EQ(lines[k].rfind("stage ", 0), 0u);
        EXPECT_EQ(lines[k + 1], "drawn " + lines[k].substr(6));
    }
    int reused = 0;
    for (std::size_t k = 1; k < addresses.size(); ++k)
        reused += addresses[k] == addresses[k - 1] ? 1 : 0;
    std::printf("screens at the address of the one before: %d of %zu\n", reused, addresses.size() - 1);
}

}  // namespace
