// The game's saves as a player meets them: a kill in the middle of a set keeps
// the levels solved so far, the next start clears what the killed save left,
// a progress file that is a FIFO neither blocks the game nor is replaced, and
// a save that fails is said once, on standard error and on the screen.

#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>

namespace {

using e2e::cGameRun;

const char* kOptions = "[Options]\nResolution=640x480:0@0\n\n[Music]\nVolume=0\n\n[Sound]\nVolume=0\n";

// Three levels that one slide to the right solves, under a name that sorts first.
void WriteSet(const cGameRun& game)
{
    std::string level(192, 'V');
    level.replace(0, 16, "BVVFVVVVVVVVVVVC");
    game.WriteFile("Levels/Aa essai.niv", level + level + level);
}

bool Press(const cGameRun& game, const std::string& key, const std::string& line)
{
    const size_t from = game.TraceLines().size();
    return game.Key(key) && game.WaitForTrace(line, e2e::kLongWait, from);
}

TEST(SaveTest, AKillInTheMiddleOfASetKeepsTheLevelsSolvedAndTheNextStartClearsLeftovers)
{
    cGameRun game;
    game.WriteOptions(kOptions);
    WriteSet(game);
    // What saves killed before their rename leave, and two names of other forms.
    const char* leftovers[] = {"F/I/.Options.ini.AbC123", "F/I/.Niveaux.ini.x9Y8z7"};
    const char* others[] = {"F/I/.Options.ini.keep", "F/I/Niveaux.ini.AbC123"};
    for (const char* name : leftovers)
        game.WriteFile(name, "[Music]\nVol");
    for (const char* name : others)
        game.WriteFile(name, "mine");

    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    for (const char* name : leftovers)
        EXPECT_FALSE(game.Exists(name)) << name;
    for (const char* name : others)
        EXPECT_TRUE(game.Exists(name)) << name;

    ASSERT_TRUE(Press(game, "space", "stage menu"));
    ASSERT_TRUE(Press(game, "Return", "stage choice"));
    ASSERT_TRUE(Press(game, "Return", "level Aa essai 0"));
    ASSERT_TRUE(Press(game, "Right", "level Aa essai 1"));
    // The play screen never ends: the process is killed in the middle of level 1.
    kill(game.Pid(), SIGKILL);
    EXPECT_EQ(game.WaitForExit(), 128 + SIGKILL);
    const std::string progress = game.ReadFile("F/I/Niveaux.ini");
    const std::string set = progress.substr(std::min(progress.find("[Aa essai]\n"), progress.size()));
    EXPECT_NE(set.find("\nMax=1\n"), std::string::npos) << progress;
    EXPECT_NE(set.find("\nNb=1\n"), std::string::npos) << progress;
    EXPECT_NE(progress.find("[:LastLevel]\nName=Aa essai\n"), std::string::npos) << progress;
}

TEST(SaveTest, AProgressFileThatIsAFifoNeitherBlocksTheGameNorIsReplaced)
{
    cGameRun game;
    game.WriteOptions(kOptions);
    WriteSet(game);
    ASSERT_EQ(mkfifo((game / "F/I/Niveaux.ini").c_str(), 0644), 0);
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    ASSERT_TRUE(Press(game, "space", "stage menu"));
    // The choice reads the progress, the play screen writes it: both go on.
    ASSERT_TRUE(Press(game, "Return", "stage choice"));
    ASSERT_TRUE(Press(game, "Return", "level Aa essai 0"));
    ASSERT_TRUE(Press(game, "Right", "level Aa essai 1"));
    ASSERT_TRUE(Press(game, "Escape", "stage choice"));
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
    struct stat info;
    ASSERT_EQ(stat((game / "F/I/Niveaux.ini").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // Named once, however often it was read.
    std::istringstream errors(game.ErrorOutput());
    int lines = 0;
    for (std::string line; std::getline(errors, line);)
        lines += line.find("Niveaux.ini: not a regular file") != std::string::npos;
    EXPECT_EQ(lines, 1) << game.ErrorOutput();
}

// A file-size limit (ulimit -f) below the size of the progress file: every
// progress save of the run fails, the game plays on, and the player is told
// once. The limit leaves room for the trace; the sound plays nowhere.
TEST(SaveTest, AFailedSaveIsSaidOnceOnStandardErrorAndOnTheScreen)
{
    cGameRun game;
    game.WriteOptions(kOptions);
    WriteSet(game);
    std::string progress;
    for (int k = 0; progress.size() < 12000; ++k)
        progress += "[Autre " + std::to_string(k) + "]\nMax=1\nNb=1\n\n";
    game.WriteFile("F/I/Niveaux.ini", progress);
    game.WriteFile("limited", "#!/bin/sh\nulimit -f 16\nSDL_AUDIODRIVER=dummy exec ./torvane\n", true);

    ASSERT_TRUE(game.Start("./limited"));
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    ASSERT_TRUE(Press(game, "space", "stage menu"));
    ASSERT_TRUE(Press(game, "Return", "stage choice"));
    // Starting the set saves it as the last one played: the first failure.
    ASSERT_TRUE(Press(game, "Return", "level Aa essai 0"));
    ASSERT_TRUE(game.WaitForTrace("notice save Niveaux.ini")) << game.ErrorOutput();
    // The camera from above holds still, so the board looks the same under the
    // notice as after it (the first camera eases toward the ball for seconds).
    ASSERT_TRUE(Press(game, "7", "camera 7"));
    // The trace comes as the notice's first frame is drawn, before it is on the
    // screen: the darkest of the screenshots over the next two seconds (the
    // notice stays five) is the one that shows it. Its plate lies at the
    // bottom, over the board's last rows: the floor there is darkened under it
    // but for its letters, so most of its pixels turn darker than any of the
    // floor's.
    double notice = 0;
    for (int k = 0; k < 20; ++k) {
        ASSERT_TRUE(game.Screenshot("shot.png"));
        notice = std::max(notice, e2e::DarkShare(game / "shot.png", 24, 0.3, 0.86, 0.7, 0.92));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Once it has gone the floor shows as before (the frame on the screen may
    // still be the notice's last, fading one for a moment). The level's floor
    // is one of several pictures, some with dark squares of their own, so the
    // floor is compared with the notice, not with a fixed share.
    ASSERT_TRUE(game.WaitForTrace("notice end", e2e::kLongWait));
    double after = 1;
    for (int k = 0; k < 20 && after + 0.3 >= notice; ++k) {
        ASSERT_TRUE(game.Screenshot("after.png"));
        after = e2e::DarkShare(game / "after.png", 24, 0.3, 0.86, 0.7, 0.92);
        if (after + 0.3 >= notice)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A solved level saves again, and fails again, without a word more.
    ASSERT_TRUE(Press(game, "Right", "level Aa essai 1"));
    ASSERT_TRUE(Press(game, "Escape", "stage choice"));
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
    const std::vector<std::string> lines = game.TraceLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("notice save", 0) == 0; }),
              1);

    const std::string said = game.ReadFile("output.log");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("torvane : sauvegarde impossible de "), std::string::npos) << said;
    EXPECT_NE(said.find(game.Folder() + "/F/I/Niveaux.ini : File too large"), std::string::npos) << said;
    EXPECT_EQ(game.ReadFile("F/I/Niveaux.ini"), progress) << "the old progress is kept whole";
    // The notice darkens the bottom of the window while it shows, and no more
    // once it has gone.
    EXPECT_GT(notice, 0.5) << "dark under the notice " << notice << ", after it " << after;
    EXPECT_LT(after + 0.3, notice) << "dark under the notice " << notice << ", after it " << after;
}

}  // namespace
