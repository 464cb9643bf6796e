// The game started as a player starts it: display modes, the companion program,
// the window, the first screens and their music, quitting and closing.

#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using e2e::cGameRun;

// A companion that only records that it ran.
constexpr const char* kStandInCompanion = "#!/bin/sh\necho ran >> companion-ran\n";

std::string Options(const std::string& resolution)
{
    return "[Options]\nResolution=" + resolution + "\n\n[Music]\nVolume=10\n\n[Sound]\nVolume=10\n";
}

TEST(ShellTest, WithoutADisplayModeStartsTheCompanionAndOpensNoWindow)
{
    // A side of 65536 or more is none that X can give.
    const char* cases[] = {nullptr, "0x0:0@0", "0x480:32@60", "garbage", "65536x600:0@0", "800x70000:32@60"};
    for (const char* resolution : cases) {
        SCOPED_TRACE(resolution ? resolution : "(no options file)");
        cGameRun game;
        if (resolution)
            game.WriteOptions(Options(resolution));
        else
            game.RemoveFile("F/I/Options.ini");
        game.WriteFile("torvane-setup", kStandInCompanion, true);
        ASSERT_TRUE(game.Start());
        // The companion runs in the game's place: its end is the game's.
        EXPECT_EQ(game.WaitForExit(), 0);
        EXPECT_TRUE(game.Exists("companion-ran"));
        EXPECT_EQ(game.OnDisplay("xdotool search --name 'Torvane' 2>/dev/null"), "");
        EXPECT_TRUE(game.TraceLines().empty());
    }
}

TEST(ShellTest, TheFirstStartOffersTheLargestWindowThatFitsAndEnterPlaysAtOnce)
{
    cGameRun game;  // the options as shipped
    ASSERT_NE(game.ReadFile("F/I/Options.ini").find("Resolution=0x0:0@0"), std::string::npos);
    ASSERT_TRUE(game.Start());
    // One process all along: the chooser in the game's place, then the game in
    // the chooser's.
    ASSERT_NE(game.WaitForWindow(e2e::kLongWait, "Torvane 1.2 - Mode d'affichage"), 0u) << game.ErrorOutput();
    // The virtual display is 1280 x 1024: 1024 x 768 is the largest window
    // that fits with its frame.
    ASSERT_TRUE(game.Key("Return"));
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    int width = 0, height = 0;
    ASSERT_TRUE(game.WindowSize(width, height));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_TRUE(game.WaitForTrace("stage intro"));
    EXPECT_NE(game.ReadFile("F/I/Options.ini").find("Resolution=1024x768:0@0"), std::string::npos)
        << game.ReadFile("F/I/Options.ini");
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_TRUE(game.WaitForTrace("exit 0"));
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(ShellTest, AMissingCompanionEndsWithStatusOneAndSaysWhatItTried)
{
    cGameRun game;
    game.WriteOptions(Options("0x0:0@0"));
    game.RemoveFile("torvane-setup");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.WaitForExit(), 1);
    const std::string said = game.ReadFile("output.log");
    EXPECT_NE(said.find("./torvane-setup"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Starts the game with `resolution` in its options and gives the size of the
// window it opened; false when it opened none.
bool StartWith(cGameRun& game, const char* resolution, int& width, int& height)
{
    game.WriteOptions(Options(resolution));
    return game.Start() && game.WaitForWindow() != 0 && game.WindowSize(width, height);
}

// The colour depth tells a window (0) from full screen, whatever the refresh.
TEST(ShellTest, OpensAWindowOfTheSizeAskedWithTheIcon)
{
    for (const char* resolution : {"640x480:0@0", "640x480", "640x480:0@60"}) {
        SCOPED_TRACE(resolution);
        cGameRun game;
        int width = 0, height = 0;
        ASSERT_TRUE(StartWith(game, resolution, width, height)) << game.ErrorOutput();
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        // 16, 24, 32, 48 and 256 pixels, each with its width and height first.
        const long iconItems = 2 * 5 + 16 * 16 + 24 * 24 + 32 * 32 + 48 * 48 + 256 * 256;
        EXPECT_EQ(game.WindowPropertyItems("_NET_WM_ICON"), iconItems);
        EXPECT_TRUE(game.WaitForTrace("stage intro"));
        ASSERT_TRUE(game.CloseWindow());
        EXPECT_EQ(game.WaitForExit(), 0) << game.ErrorOutput();
        EXPECT_EQ(game.TraceLines().back(), "exit 0");
    }
}

TEST(ShellTest, AWindowLargerThanTheScreenOpensAtTheLargestSizeThatFits)
{
    cGameRun game;
    int width = 0, height = 0;
    ASSERT_TRUE(StartWith(game, "2560x1600:0@0", width, height)) << game.ErrorOutput();
    // The virtual display is 1280 x 1024, less room for a title bar and a
    // panel: 1216 x 944; 16:10 is kept.
    EXPECT_EQ(width, 1216);
    EXPECT_EQ(height, 760);
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0) << game.ErrorOutput();
    EXPECT_NE(game.ReadFile("F/I/Options.ini").find("Resolution=2560x1600:0@0"), std::string::npos)
        << "the player's choice is kept for a larger screen";
}

TEST(ShellTest, AFullScreenModeTheDisplayCannotGiveFallsBackToAFullScreenWindow)
{
    for (const char* resolution : {"800x600:16@60", "800x600:32@0"}) {
        SCOPED_TRACE(resolution);
        cGameRun game;
        int width = 0, height = 0;
        ASSERT_TRUE(StartWith(game, resolution, width, height)) << game.ErrorOutput();
        // The virtual display offers only its own 1280 x 1024.
        EXPECT_EQ(width, 1280);
        EXPECT_EQ(height, 1024);
        // The intro fades its first picture in over the whole screen.
        double brightness = 0;
        for (int k = 0; k < 100 && brightness <= 1.0; ++k) {
            ASSERT_TRUE(game.Screenshot("fullscreen.png"));
            brightness = e2e::MeanBrightness(game / "fullscreen.png");
        }
        EXPECT_GT(brightness, 1.0);
        ASSERT_TRUE(game.CloseWindow());
        EXPECT_EQ(game.WaitForExit(), 0) << game.ErrorOutput();
    }
}

TEST(ShellTest, SpaceOnTheIntroThenQuitFromTheMenuEndsWithZeroAndTheMusicWasHeard)
{
    cGameRun game;
    game.WriteOptions(Options("640x480:0@0"));
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("music ./F/M/intro.it"));
    // Let a second of intro music reach the output.
    const size_t second = 44100 * 2;
    for (int k = 0; k < 1000 && game.AudioOutput().size() < 2 * second; ++k)
        game.OnDisplay("sleep 0.02");
    const std::vector<short> intro = game.AudioOutput();
    ASSERT_GE(intro.size(), 2 * second);
    EXPECT_GT(e2e::Loudness(intro, second / 2), 0.01);

    ASSERT_TRUE(game.Key("space"));
    ASSERT_TRUE(game.WaitForTrace("stage menu"));
    ASSERT_TRUE(game.WaitForTrace("music ./F/M/menu.xm"));
    const size_t menuFrom = game.AudioOutput().size();
    for (int k = 0; k < 1000 && game.AudioOutput().size() < menuFrom + 2 * second; ++k)
        game.OnDisplay("sleep 0.02");
    EXPECT_GT(e2e::Loudness(game.AudioOutput(), menuFrom + second / 2), 0.01);

    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.Key("Return"));
    EXPECT_EQ(game.WaitForExit(), 0) << game.ErrorOutput();
    const std::vector<std::string> trace = game.TraceLines();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "stage quit");
    EXPECT_EQ(trace.back(), "exit 0");
}

TEST(ShellTest, StartedFromAnotherFolderFindsItsData)
{
    cGameRun game;
    game.WriteOptions(Options("640x480:0@0"));
    cTempDir elsewhere;
    ASSERT_TRUE(game.Start(game / "torvane", elsewhere.Path()));
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    EXPECT_TRUE(game.WaitForTrace("stage intro"));
    EXPECT_TRUE(game.WaitForTrace("music ./F/M/intro.it"));
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
}

}  // namespace
