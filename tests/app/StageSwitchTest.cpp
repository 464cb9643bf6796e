// The screen switch with the real screens: which screen follows, the switch
// sound, which music is open and playing afterwards, and the trace.

#include "app/Application.h"
#include "stage/Stage.h"
#include "tests/support/StageHarness.h"

#include "screens/Congratulations.h"
#include "play/Game.h"
#include "screens/GameChoice.h"
#include "screens/Help.h"
#include "screens/Intro.h"
#include "screens/Menu.h"
#include "screens/Options.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "play/Progress.h"
#include "services/Mixer.h"
#include "services/QuitSignals.h"
#include "tests/support/LevelRows.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "platform/Trace.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <functional>
#include <memory>
#include <set>

#include <fnmatch.h>

namespace {

// A music file name against a shell pattern ("./F/M/[0-3].it").
bool Matches(const std::string& name, const char* pattern)
{
    return fnmatch(pattern, name.c_str(), 0) == 0;
}

int exitCode = -1;
int exitCalls = 0;
void RecordExit(int code)
{
    exitCode = code;
    ++exitCalls;
}

// The trace of one test, in a file of its own, as long as the object lives.
// The trace is opened once a process: run alone (as ctest runs every test), a
// test sees it on.
class cTestTrace {
public:
    cTestTrace()
        : variable("TORVANE_TRACE", (dir / "trace").c_str())
    {}
    // The lines that begin with one of the kinds given, in order.
    std::vector<std::string> Lines(std::initializer_list<const char*> kinds) const
    {
        std::ifstream in(dir / "trace");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            for (const char* kind : kinds)
                if (line.rfind(kind, 0) == 0) {
                    lines.push_back(line);
                    break;
                }
        return lines;
    }

private:
    cTempDir dir;
    cScopedEnv variable;
};
constexpr const char* kTraceOpened = "the trace was opened before this test; run it alone (ctest does)";

class StageSwitchTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        stagetest::PrepareFrame(320, 240);
        stagetest::SetTime(1000);
        audioDevice = cAudioDevice::CreateOffline(44100);
        settings = std::make_unique<cSettings>();
        settings->SetMusicVolume(10);
        settings->SetSoundVolume(10);
        OpenSound(audioDevice, "./F/W/pop.wav", 1.0f, switchSound);
        closing = false;
        exitCode = -1;
        exitCalls = 0;
        SetExitFunction(RecordExit);
    }

    void TearDown() override
    {
        currentStage.reset();
        music.Release();
        switchSound.Release();
        audioDevice = cAudioDevice();
        settings.reset();
        SetExitFunction(nullptr);
        UseRealClock();
    }

    // Puts a screen in place of the current one, the switch sound at rest.
    template <typename Stage, typename... Args>
    Stage* Show(Args&&... args)
    {
        currentStage.reset();
        auto stage = std::make_unique<Stage>(std::forward<Args>(args)...);
        Stage* shown = stage.get();
        currentStage = std::move(stage);
        switchSound.Stop();
        switchSound.Reset();
        return shown;
    }

    // A play screen that has ended: on the set's last level solved (a set of
    // one level without a flame, solved as soon as it is drawn), or left with
    // Escape.
    cGame* FinishedGame(bool completed)
    {
        if (!completed) {
            cGame* left = Show<cGame>("Apprentissage", 0, audioDevice, 1.0f);
            left->OnKey(keys::kEscape, 0, 0);
            return left;
        }
        std::ofstream("./Levels/Fini.niv", std::ios::binary) << MakeRecord({"BVVVVVVVVVVVVVVC"});
        cGame* solved = Show<cGame>("Fini", 0, audioDevice, 1.0f);
        stagetest::AdvanceTime(16);
        solved->Draw();
        return solved;
    }

    // A choice that has ended with a level chosen.
    cGameChoice* ChosenLevel()
    {
        cGameChoice* choice = Show<cGameChoice>(audioDevice, 1.0f);
        choice->startGame = true;
        std::strcpy(choice->setName, "Apprentissage");
        choice->level = 0;
        choice->finished = true;
        return choice;
    }

    std::weak_ptr<cStream> MusicStream() const { return music.stream; }

    stagetest::cGameCopy folder;
};

TEST_F(StageSwitchTest, NothingHappensUntilTheScreenHasFinished)
{
    ChangeMusic("./F/M/intro.it");
    cStage* intro = Show<cIntro>(audioDevice, 1.0f);
    const auto before = MusicStream();
    StageSwitch();
    EXPECT_EQ(currentStage.get(), intro);
    EXPECT_FALSE(switchSound.IsPlaying());
    EXPECT_EQ(MusicStream().lock(), before.lock());
}

struct Row {
    const char* name;
    std::function<cStage*()> show;  // the finished screen
    const char* next;               // the name of the screen that follows
    const char* musicPattern;       // a shell pattern; nullptr: the music is the one that played
};

TEST_F(StageSwitchTest, EveryRowOfTheTableLeadsToItsSuccessorWithTheSwitchSound)
{
    auto finish = [](cStage* stage) {
        stage->finished = true;
        return stage;
    };
    const Row rows[] = {
        {"intro", [&] { return finish(Show<cIntro>(audioDevice, 1.0f)); }, "menu", "./F/M/menu.xm"},
        {"menu play",
         [&] {
             cMenu* m = Show<cMenu>(audioDevice, 1.0f);
             m->selected = cMenu::kPlay;
             return finish(m);
         },
         "choice", nullptr},
        {"menu options",
         [&] {
             cMenu* m = Show<cMenu>(audioDevice, 1.0f);
             m->selected = cMenu::kOptions;
             return finish(m);
         },
         "options", nullptr},
        {"menu help",
         [&] {
             cMenu* m = Show<cMenu>(audioDevice, 1.0f);
             m->selected = cMenu::kHelp;
             return finish(m);
         },
         "help", nullptr},
        {"choice left",
         [&] {
             cGameChoice* c = Show<cGameChoice>(audioDevice, 1.0f);
             c->startGame = false;
             return finish(c);
         },
         "menu", nullptr},
        {"choice start", [&] { return ChosenLevel(); }, "game", "./F/M/[0-3].it"},
        {"game left", [&] { return FinishedGame(false); }, "choice", "./F/M/menu.xm"},
        {"game completed", [&] { return FinishedGame(true); }, "congratulations", "./F/M/victoire[01].xm"},
        {"congratulations", [&] { return finish(Show<cCongratulations>(audioDevice, 1.0f)); }, "choice",
         "./F/M/menu.xm"},
        {"options", [&] { return finish(Show<cOptions>(audioDevice, settings.get(), music, 1.0f)); }, "menu", nullptr},
        {"help", [&] { return finish(Show<cHelp>(audioDevice, 1.0f)); }, "menu", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The menu music plays, as it does around every screen but the intro's.
        ChangeMusic("./F/M/menu.xm");
        ASSERT_TRUE(row.show()->finished);
        const auto oldMusic = MusicStream();
        StageSwitch();
        ASSERT_NE(currentStage, nullptr);
        EXPECT_STREQ(currentStage->Name(), row.next);
        // Only the play screen takes the gamepad's piece switch, undo and restart.
        EXPECT_EQ(currentStage->MovesPieces(), std::strcmp(row.next, "game") == 0);
        EXPECT_FALSE(currentStage->finished);
        EXPECT_TRUE(switchSound.IsPlaying());
        ASSERT_FALSE(music.IsEmpty());
        EXPECT_TRUE(music.IsPlaying());
        if (row.musicPattern) {
            EXPECT_TRUE(Matches(musicName, row.musicPattern)) << musicName;
            // A new piece from its start; the old one is gone and silent.
            EXPECT_NE(music.stream, oldMusic.lock());
            EXPECT_TRUE(oldMusic.expired());
        } else {
            EXPECT_EQ(musicName, "./F/M/menu.xm");
            EXPECT_EQ(music.stream, oldMusic.lock());
        }
        currentStage.reset();
    }
}

TEST_F(StageSwitchTest, QuitFromTheMenuDestroysItAndShutsDownWithZero)
{
    cMenu* menu = Show<cMenu>(audioDevice, 1.0f);
    menu->selected = cMenu::kQuit;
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

    ChosenLevel();
    StageSwitch();
    EXPECT_STREQ(currentStage->Name(), "game");
    EXPECT_TRUE(Matches(musicName, "./F/M/[0-3].it")) << musicName;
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
        {"a level chosen", [&] { return ChosenLevel(); }, {"./F/M/0.it", "./F/M/1.it", "./F/M/2.it", "./F/M/3.it"}},
        {"a set completed", [&] { return FinishedGame(true); }, {"./F/M/victoire0.xm", "./F/M/victoire1.xm"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::set<std::string> drawn;
        // The new screen's effects seed the generator from the clock: a switch
        // at another time (minutes into a game) draws another piece.
        for (int k = 0; k < 24; ++k) {
            ASSERT_TRUE(row.show()->finished);
            stagetest::SetTime(60000 + 4099 * k);
            StageSwitch();
            drawn.insert(musicName);
            EXPECT_FALSE(music.IsEmpty()) << musicName;
            currentStage.reset();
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
        cOptions* options = Show<cOptions>(audioDevice, settings.get(), music, 1.0f);
        options->finished = true;
        StageSwitch();
        ASSERT_NE(currentStage, nullptr);
        EXPECT_STREQ(currentStage->Name(), "menu");
        std::vector<short> output(2 * 4410);
        audioDevice.MixOffline(output.data(), 4410);
        int peak = 0;
        for (short sample : output)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        if (level == 0)
            EXPECT_EQ(peak, 0);
        else
            EXPECT_GT(peak, 1000);
        currentStage.reset();
    }
}

// Every screen made current reports its first frame, also one allocated at the
// address of the screen just deleted (which happens often between the menu and
// the options or help).
TEST_F(StageSwitchTest, EveryNewScreenReportsItsFirstFrameOnce)
{
    const cTestTrace trace;
    if (!TraceEnabled())
        GTEST_SKIP() << kTraceOpened;
    std::vector<const void*> addresses;
    Show<cMenu>(audioDevice, 1.0f);
    for (int round = 0; round < 12; ++round) {
        DisplayCallback();  // first frame of the screen
        DisplayCallback();  // and a second one, which says nothing
        addresses.push_back(currentStage.get());
        if (std::strcmp(currentStage->Name(), "menu") == 0)
            static_cast<cMenu*>(currentStage.get())->selected = round % 4 == 0 ? cMenu::kOptions : cMenu::kHelp;
        currentStage->finished = true;
        StageSwitch();
    }
    DisplayCallback();

    const std::vector<std::string> lines = trace.Lines({"stage ", "drawn "});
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

// A run from the first screen to the quit face, with the toolkit's callbacks as
// the game's loop calls them: the trace the end-to-end tests wait for, line for
// line (screens made current, their first frames, the music), and the end.
TEST_F(StageSwitchTest, ARunTracesEverySwitchItsFirstFrameAndItsMusic)
{
    const cTestTrace trace;
    if (!TraceEnabled())
        GTEST_SKIP() << kTraceOpened;
    auto frame = [] {
        stagetest::AdvanceTime(16);
        DisplayCallback();
    };
    ShowFirstStage();
    frame();
    KeyboardCallback(keys::kSpace, 0, 0);  // the intro ends
    frame();
    SpecialCallback(keys::kRight, 0, 0);  // the menu turns to the options face
    for (int k = 0; k < 70; ++k)
        frame();
    KeyboardCallback(keys::kEnter, 0, 0);
    frame();
    KeyboardCallback(keys::kEscape, 0, 0);  // back from the options
    frame();
    KeyboardCallback(keys::kEnter, 0, 0);  // a new menu, on the play face
    frame();
    KeyboardCallback(keys::kEnter, 0, 0);  // a set without progress starts at once
    frame();
    KeyboardCallback(keys::kEscape, 0, 0);  // the game left
    frame();
    KeyboardCallback(keys::kEscape, 0, 0);  // the choice left
    frame();
    KeyboardCallback(keys::kEscape, 0, 0);  // the quit face at once, and confirmed
    KeyboardCallback(keys::kEnter, 0, 0);

    const std::vector<std::string> lines = trace.Lines({"stage ", "drawn ", "music ", "frame ", "exit "});
    const std::vector<std::string> expected = {
        "stage intro",   "music ./F/M/intro.it", "frame first",  "drawn intro",  // the start
        "stage menu",    "music ./F/M/menu.xm",  "drawn menu",                   // the intro ends
        "stage options", "drawn options",        "stage menu",   "drawn menu",   // music kept
        "stage choice",  "drawn choice",                                         // music kept
        "stage game",    "music ./F/M/?.it",     "drawn game",                   // a random piece
        "stage choice",  "music ./F/M/menu.xm",  "drawn choice",                 // from its start
        "stage menu",    "drawn menu",           "stage quit",   "exit 0",
    };
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(k);
        if (expected[k] == "music ./F/M/?.it")
            EXPECT_TRUE(Matches(lines[k], "music ./F/M/[0-3].it")) << lines[k];
        else
            EXPECT_EQ(lines[k], expected[k]);
    }
    EXPECT_EQ(currentStage, nullptr);
    EXPECT_TRUE(closing);
    EXPECT_EQ(exitCode, 0);
}

// What stood while the progress file was saved, seen from inside the save.
struct cSaveSight {
    std::string current;  // the current screen's name, "none" between two
    bool musicStopped = false;
};
std::vector<cSaveSight> saves;

void SeeTheSave(eReplaceStep step)
{
    if (step != eReplaceStep::beforeRename)
        return;
    saves.push_back({currentStage ? currentStage->Name() : "none", music.IsEmpty() && musicName.empty()});
    Trace("test: saved");
}

// The play screen saves the progress as its level begins and again as it goes.
// It is built while the choice still stands and the menu music has already
// stopped; when it is left, it is gone (its progress saved) before the choice
// that follows is built.
TEST_F(StageSwitchTest, ThePlayScreenComesWhileTheChoiceStandsAndGoesBeforeTheNextScreen)
{
    const cTestTrace trace;
    if (!TraceEnabled())
        GTEST_SKIP() << kTraceOpened;
    ChangeMusic("./F/M/menu.xm");
    saves.clear();
    SetReplaceStepHook(SeeTheSave);
    ChosenLevel();
    StageSwitch();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].current, "choice");
    EXPECT_TRUE(saves[0].musicStopped);

    currentStage->OnKey(keys::kEscape, 0, 0);
    StageSwitch();
    SetReplaceStepHook(nullptr);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].current, "none");
    EXPECT_FALSE(saves[1].musicStopped);

    std::vector<std::string> lines = trace.Lines({"set ", "stage ", "test: "});
    for (std::string& line : lines)
        if (line.rfind("set ", 0) == 0)
            line = "set";
    // A choice says its first set ("set NAME COUNT") as it is built: the new one
    // after the save.
    const std::vector<std::string> expected = {"set",         "test: saved", "stage game",
                                               "test: saved", "set",         "stage choice"};
    EXPECT_EQ(lines, expected);
}

// A second Ctrl+C (or a kill) that comes while the game shuts down, here in the
// middle of the play screen's last save, changes nothing: the shutdown goes on,
// the progress file is written whole, the program ends once, with the status of
// the first signal.
int secondSignal = 0;
bool signalledDuringShutdown = false;

void SignalAgainMidSave(eReplaceStep step)
{
    if (step != eReplaceStep::halfWritten || !closing)
        return;
    signalledDuringShutdown = true;
    std::raise(secondSignal);
}

TEST_F(StageSwitchTest, ASecondSignalDuringTheShutdownChangesNothing)
{
    const std::string twoLevels = MakeRecord({"BVFVVVVVVVVVVVVC"}) + MakeRecord({"BVFVVVVVVVVVVVVC"});
    for (const int second : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(second);
        std::remove(kProgressFile);
        std::ofstream("./Levels/Essai.niv", std::ios::binary) << twoLevels;
        closing = false;
        exitCalls = 0;
        CatchQuitSignals();
        Show<cGame>("Essai", 1, audioDevice, 1.0f);
        const std::string before = folder.Dir().Read("F/I/Niveaux.ini");

        ASSERT_EQ(std::raise(SIGINT), 0);  // the first: the loop sees it between frames
        secondSignal = second;
        signalledDuringShutdown = false;
        SetReplaceStepHook(SignalAgainMidSave);
        DisplayCallback();
        DisplayCallback();  // a frame after the end does nothing
        SetReplaceStepHook(nullptr);

        EXPECT_TRUE(signalledDuringShutdown);
        EXPECT_EQ(exitCalls, 1);
        EXPECT_EQ(exitCode, QuitExitStatus(SIGINT));
        EXPECT_EQ(currentStage, nullptr);
        EXPECT_EQ(folder.Dir().Read("F/I/Niveaux.ini"), before) << "the same record, whole";
        EXPECT_EQ(ProfileGetInt("Essai", "Max", -1, kProgressFile), 1);
        EXPECT_EQ(ProfileGetInt("Essai", "Nb", -1, kProgressFile), 1);
        EXPECT_EQ(RemoveStaleTemporaryFiles(kProgressFile), 0) << "no half-written file left beside it";
        ClearQuitSignal();
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
