// Ctrl+C, kill and a logout end the real programs the way closing the window
// does: within a second, through the usual shutdown (the play screen records
// its progress), with the status 128 + the signal's number.

#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>

#include <unistd.h>

namespace {

using e2e::cGameRun;

// Two levels of the test's own: the ball slides right over the only flame.
std::string OneMoveLevel()
{
    // The grid is read as rows of 16 cells, 12 rows in all, so a cell's index is row * 16 +
    // column. The ball at 82 and the flame at 89 share row 5; the 'C' at 154 lies in row 10, off
    // the ball's path.
    std::string cells(192, 'V');
    cells[5 * 16 + 2] = 'B';
    cells[5 * 16 + 9] = 'F';
    cells[10 * 16 + 14] = 'C';
    return cells;
}

// Empties the folder first, so that Essai is the only set left and Return on the choice screen
// opens it.
void UseOwnLevelsOnly(const cGameRun& game)
{
    for (const auto& entry : std::filesystem::directory_iterator(game / "Levels"))
        std::filesystem::remove(entry.path());
    // The second copy gives the game a level to move on to, so the play screen is still open when
    // the signal arrives.
    game.WriteFile("Levels/Essai.niv", OneMoveLevel() + OneMoveLevel());
}

// Starts the game on the set of UseOwnLevelsOnly and plays its first level:
// the second one begins, so there is progress to keep.
void PlayIntoTheSecondLevel(cGameRun& game, const std::string& options)
{
    UseOwnLevelsOnly(game);
    game.WriteOptions(options);
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    ASSERT_TRUE(game.Key("space") && game.WaitForTrace("stage menu"));
    ASSERT_TRUE(game.Key("Return") && game.WaitForTrace("stage choice"));
    ASSERT_TRUE(game.Key("Return") && game.WaitForTrace("level Essai 0"));
    ASSERT_TRUE(game.Key("Right") && game.WaitForTrace("level Essai 1"));
}

struct cSignalCase {
    int signal;
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// cSignalCase.
void PrintTo(const cSignalCase& c, std::ostream* out)
{
    *out << "SIG" << c.name;
}

class SignalTest : public ::testing::TestWithParam<cSignalCase> {};

TEST_P(SignalTest, EndsThePlayScreenLikeAClosedWindowAndKeepsTheProgress)
{
    const int signal = GetParam().signal;
    cGameRun game;
    ASSERT_NO_FATAL_FAILURE(
        PlayIntoTheSecondLevel(game, "[Options]\nResolution=640x480:0@0\n\n[Music]\nVolume=5\n\n[Sound]\nVolume=5\n"));

    ASSERT_EQ(kill(game.Pid(), signal), 0);
    EXPECT_EQ(game.WaitForExit(1000), 128 + signal) << game.ErrorOutput();
    EXPECT_TRUE(game.WaitForTrace("signal " + std::to_string(signal), 0));
    EXPECT_TRUE(game.WaitForTrace("exit " + std::to_string(128 + signal), 0))
        << "the game went through its shutdown, not the default end of a signal";

    const std::string progress = game.ReadFile("F/I/Niveaux.ini");
    EXPECT_NE(progress.find("[Essai]"), std::string::npos) << progress;
    EXPECT_NE(progress.find("Max=1"), std::string::npos) << progress;
    EXPECT_NE(progress.find("Nb=1"), std::string::npos) << progress;
    EXPECT_NE(game.ReadFile("F/I/Options.ini").find("Volume=5"), std::string::npos);
}

// A player who keeps pressing Ctrl+C: the signals that come while the game
// shuts down (saving the progress, closing the audio) change nothing; it ends
// once, through its shutdown, with 130 and the progress whole.
TEST(SignalRepeatTest, CtrlCPressedAgainAndAgainEndsTheGameOnce)
{
    cGameRun game;
    ASSERT_NO_FATAL_FAILURE(PlayIntoTheSecondLevel(game, "[Options]\nResolution=640x480:0@0\n"));

    int sent = 0;
    for (; sent < 4000 && game.Running(); ++sent) {
        ASSERT_EQ(kill(game.Pid(), SIGINT), 0);
        usleep(500);
    }
    EXPECT_EQ(game.WaitForExit(1000), 130) << game.ErrorOutput();
    int exits = 0;
    for (const std::string& line : game.TraceLines())
        exits += line.rfind("exit ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(game.WaitForTrace("exit 130", 0)) << "the game went through its shutdown";
    const std::string progress = game.ReadFile("F/I/Niveaux.ini");
    EXPECT_NE(progress.find("Max=1"), std::string::npos) << progress;
    EXPECT_NE(progress.find("Nb=1"), std::string::npos) << progress;
    std::printf("Ctrl+C sent %d times\n", sent);
}

TEST_P(SignalTest, EndsTheChooserWithoutAChange)
{
    const int signal = GetParam().signal;
    cGameRun game;
    const std::string options = "[Options]\nResolution=0x0:0@0\n\n[Music]\nVolume=5\n";
    game.WriteOptions(options);
    ASSERT_TRUE(game.Start("./torvane-setup"));
    ASSERT_NE(game.WaitForWindow(e2e::kLongWait, "Torvane 1.2 - Mode d'affichage"), 0u) << game.ErrorOutput();
    // Moves in the chooser without confirming, so the options must stay identical to the byte.
    ASSERT_TRUE(game.Key("Down"));

    ASSERT_EQ(kill(game.Pid(), signal), 0);
    EXPECT_EQ(game.WaitForExit(1000), 128 + signal) << game.ErrorOutput();
    EXPECT_EQ(game.ReadFile("F/I/Options.ini"), options);
}

// The suffix must be unique and alphanumeric, as in
// Signals/SignalTest.EndsTheChooserWithoutAChange/INT.
INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(cSignalCase{SIGINT, "INT"}, cSignalCase{SIGTERM, "TERM"},
                                           cSignalCase{SIGHUP, "HUP"}),
                         [](const ::testing::TestParamInfo<cSignalCase>& tested) { return tested.param.name; });

}  // namespace
