// Full screen at a key on the real game: F11 and Alt+Enter fill the screen and
// give the window back at its own size, the options remember it for the next
// start, and the cursor hides in full screen until the mouse moves.

#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using e2e::cGameRun;

std::string Options(const std::string& extra = "")
{
    return "[Options]\nResolution=800x600:0@0\n" + extra + "\n[Music]\nVolume=0\n\n[Sound]\nVolume=0\n";
}

// Waits until the window has the size.
bool WaitForSize(const cGameRun& game, int width, int height)
{
    int w = 0, h = 0;
    for (int k = 0; k < 500; ++k) {
        if (game.WindowSize(w, h) && w == width && h == height)
            return true;
        game.OnDisplay("sleep 0.02");
    }
    return false;
}

// Waits until the cursor shows or not.
bool WaitForCursor(const cGameRun& game, bool shown)
{
    bool shows = !shown;
    for (int k = 0; k < 500; ++k) {
        if (game.CursorShows(shows) && shows == shown)
            return true;
        game.OnDisplay("sleep 0.02");
    }
    return false;
}

TEST(FullScreenTest, F11AndAltEnterGoThereAndBackAndTheNextStartRemembers)
{
    cGameRun game;
    game.WriteOptions(Options());
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    ASSERT_TRUE(game.MouseTo(400, 300));
    EXPECT_TRUE(WaitForCursor(game, true)) << "the cursor shows in a window";

    size_t from = game.TraceLines().size();
    ASSERT_TRUE(game.Key("F11"));
    ASSERT_TRUE(game.WaitForTrace("fullscreen on", e2e::kLongWait, from));
    EXPECT_TRUE(WaitForSize(game, 1280, 1024)) << "the virtual display's own size";
    EXPECT_NE(game.ReadFile("F/I/Options.ini").find("FullScreen=1"), std::string::npos);
    EXPECT_TRUE(WaitForCursor(game, false)) << "hidden in full screen";
    // A key does not show it; the mouse moving does, for two seconds.
    ASSERT_TRUE(game.Key("Left"));
    bool shows = true;
    ASSERT_TRUE(game.CursorShows(shows));
    EXPECT_FALSE(shows);
    ASSERT_TRUE(game.MouseTo(640, 500));
    EXPECT_TRUE(WaitForCursor(game, true)) << "the mouse moved";
    const auto moved = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitForCursor(game, false)) << "still for two seconds";
    // Not before its two seconds (a slow machine only makes it later).
    EXPECT_GE(std::chrono::steady_clock::now() - moved, std::chrono::milliseconds(1800));

    from = game.TraceLines().size();
    ASSERT_TRUE(game.Key("F11"));
    ASSERT_TRUE(game.WaitForTrace("fullscreen off", e2e::kLongWait, from));
    EXPECT_TRUE(WaitForSize(game, 800, 600)) << "the window's own size again";
    EXPECT_NE(game.ReadFile("F/I/Options.ini").find("FullScreen=0"), std::string::npos);
    ASSERT_TRUE(game.MouseTo(300, 200));
    EXPECT_TRUE(WaitForCursor(game, true));
    EXPECT_NE(game.ReadFile("F/I/Options.ini").find("Resolution=800x600:0@0"), std::string::npos);

    // Alt+Enter does the same; the screen under it did not take the Enter.
    from = game.TraceLines().size();
    ASSERT_TRUE(game.Key("alt+Return"));
    ASSERT_TRUE(game.WaitForTrace("fullscreen on", e2e::kLongWait, from));
    EXPECT_TRUE(WaitForSize(game, 1280, 1024));
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
    for (const std::string& line : game.TraceLines())
        EXPECT_NE(line, "stage menu") << "Alt+Enter did not leave the intro";

    // The next start opens in full screen, and F11 gives the 800 x 600 window.
    from = game.TraceLines().size();
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro", e2e::kLongWait, from));
    EXPECT_TRUE(WaitForSize(game, 1280, 1024));
    ASSERT_TRUE(game.Key("F11"));
    ASSERT_TRUE(game.WaitForTrace("fullscreen off", e2e::kLongWait, from));
    EXPECT_TRUE(WaitForSize(game, 800, 600));
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

}  // namespace

namespace {

TEST(FullScreenTest, AFullScreenModeTheDisplayCannotGiveBecomesAWindowAtF11)
{
    // The virtual display cannot switch modes: the game fills the screen with
    // a window instead, which F11 turns into a window of the mode's size, kept
    // as such in the options for the next start.
    cGameRun game;
    game.WriteOptions("[Options]\nResolution=800x600:16@60\n\n[Music]\nVolume=0\n\n[Sound]\nVolume=0\n");
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    EXPECT_TRUE(WaitForSize(game, 1280, 1024));
    ASSERT_TRUE(game.Key("F11"));
    ASSERT_TRUE(game.WaitForTrace("fullscreen off"));
    EXPECT_TRUE(WaitForSize(game, 800, 600));
    const std::string options = game.ReadFile("F/I/Options.ini");
    EXPECT_NE(options.find("Resolution=800x600:0@0"), std::string::npos) << options;
    EXPECT_EQ(options.find("FullScreen=1"), std::string::npos) << options;
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

}  // namespace
