// Reading the display mode from the options file and the game-mode string.

#include "stage/DisplayMode.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ModeCase {
    const char* file;  // options file contents, nullptr: no file
    int width, height, bits, refresh;
    const char* gameMode;
};

std::string ReadFromOptions(const ModeCase& c, cDisplayMode& mode, std::string& gameMode)
{
    cTempDir dir;
    if (c.file)
        dir.Write("F/I/Options.ini", c.file);
    dir.Enter();
    char text[kResolutionBuffer];
    std::fill(std::begin(text), std::end(text), 'X');
    ReadResolutionText(text);
    mode = ReadDisplayMode(text);
    const std::string asRead = text;
    GameModeString(text, mode, text);
    gameMode = text;
    return asRead;
}

TEST(DisplayModeTest, TableOfResolutionTexts)
{
    const ModeCase cases[] = {
        {nullptr, 0, 0, 0, 0, "0x0:0"},
        {"[Options]\nResolution=0x0:0@0\n", 0, 0, 0, 0, "0x0:0"},
        {"[Options]\nResolution=0x480:32@60\n", 0, 480, 32, 60, "0x480:32@60"},
        {"[Options]\nResolution=640x480:0@0\n", 640, 480, 0, 0, "640x480:0"},
        {"[Options]\nResolution=640x480\n", 640, 480, 0, 0, "640x480:0"},
        {"[Options]\nResolution=800x600:16@60\n", 800, 600, 16, 60, "800x600:16@60"},
        {"[Options]\nResolution=800x600:16@2\n", 800, 600, 16, 2, "800x600:16@2"},
        {"[Options]\nResolution=800x600:16@1\n", 800, 600, 16, 1, "800x600:16"},
        {"[Options]\nResolution=800x600:16@0\n", 800, 600, 16, 0, "800x600:16"},
        {"[Options]\nResolution=800x600:16\n", 800, 600, 16, 0, "800x600:16"},
        {"[Options]\nResolution=garbage\n", 0, 0, 0, 0, "0x0:0"},
        {"[Options]\nResolution=\n", 0, 0, 0, 0, "0x0:0"},
        {"[Music]\nVolume=3\n", 0, 0, 0, 0, "0x0:0"},
        // Only the first 19 characters count.
        {"[Options]\nResolution=1920x1080:32@6000000\n", 1920, 1080, 32, 600000, "1920x1080:32@600000"},
        {"[Options]\nResolution=000000001920x1080:32@60\n", 1920, 1080, 3, 0, "1920x1080:3"},
        // A side X cannot give is no display mode; numbers beyond an int are
        // held at the limit, not wrapped round to a size that would pass.
        {"[Options]\nResolution=65535x600:0@0\n", 65535, 600, 0, 0, "65535x600:0"},
        {"[Options]\nResolution=65536x600:0@0\n", 0, 0, 0, 0, "0x0:0"},
        {"[Options]\nResolution=800x65536:32@60\n", 0, 0, 0, 0, "0x0:0"},
        {"[Options]\nResolution=4294967296x600\n", 0, 0, 0, 0, "0x0:0"},
        {"[Options]\nResolution=4294968096x600\n", 0, 0, 0, 0, "0x0:0"},
        {"[Options]\nResolution= 800x 600: 0@ 0\n", 800, 600, 0, 0, "800x600:0"},
    };
    for (const ModeCase& c : cases) {
        cDisplayMode mode;
        std::string gameMode;
        const std::string asRead = ReadFromOptions(c, mode, gameMode);
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        EXPECT_LE(asRead.size(), kResolutionRead - 1);
        EXPECT_EQ(mode.width, c.width);
        EXPECT_EQ(mode.height, c.height);
        EXPECT_EQ(mode.bits, c.bits);
        EXPECT_EQ(mode.refresh, c.refresh);
        EXPECT_EQ(gameMode, c.gameMode);
    }
}

TEST(DisplayModeTest, GameModeStringKeepsTheTextAsReadWhenTheRefreshCounts)
{
    // Blanks and all: the toolkit gets the text exactly as the file has it.
    const char* text = "800x600:16@60 ";
    char out[kResolutionBuffer];
    GameModeString(text, ReadDisplayMode(text), out);
    EXPECT_STREQ(out, "800x600:16@60 ");
}

// A window fits on a screen when it leaves room for a title bar and a panel
// (80 pixels of the height, 64 of the width); one that does not is shrunk to
// the largest of its aspect that does.
TEST(DisplayModeTest, AWindowThatDoesNotFitShrinksWithItsAspectLeavingRoomForTheDesktop)
{
    struct FitCase {
        cDisplayMode asked;
        int screenWidth, screenHeight;
        int width, height;
    };
    const FitCase cases[] = {
        {{1024, 768, 0, 0}, 1280, 1024, 1024, 768},      // fits: unchanged
        {{1216, 944, 0, 0}, 1280, 1024, 1216, 944},      // just fits
        {{1280, 1024, 0, 0}, 1280, 1024, 1180, 944},     // the whole screen: under the title bar and panel
        {{1024, 768, 0, 0}, 800, 600, 693, 520},         // same aspect, smaller screen
        {{640, 480, 0, 0}, 800, 600, 640, 480},          // the smallest window fits an 800 x 600 screen
        {{2560, 1600, 0, 0}, 1280, 1024, 1216, 760},     // wider than the screen
        {{1000, 2000, 0, 0}, 1280, 1024, 472, 944},      // taller than the screen
        {{1920, 1080, 0, 0}, 1366, 768, 1223, 688},      // rounded down, never over
        {{1280, 720, 0, 0}, 1366, 768, 1223, 688},       // smaller than the screen, but not with a title bar
        {{640, 480, 0, 0}, 100, 100, 50, 37},            // a tiny screen leaves half of itself at least
        {{16384, 1, 0, 0}, 1280, 1024, 1216, 1},         // a side never reaches 0
        {{2560, 1600, 32, 60}, 1280, 1024, 2560, 1600},  // full screen: the toolkit's business
        {{2560, 1600, 0, 0}, 0, 0, 2560, 1600},          // screen size unknown
        {{0, 0, 0, 0}, 1280, 1024, 0, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked.width) + "x" + std::to_string(c.asked.height) + " on " +
                     std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight));
        const cDisplayMode fitted = FitWindowOnScreen(c.asked, c.screenWidth, c.screenHeight);
        EXPECT_EQ(fitted.width, c.width);
        EXPECT_EQ(fitted.height, c.height);
        EXPECT_EQ(fitted.bits, c.asked.bits);
        EXPECT_EQ(fitted.refresh, c.asked.refresh);
        // What the game opens, the chooser would offer.
        if (c.asked.IsWindow() && c.screenWidth > 0 && c.asked.width > 0) {
            EXPECT_TRUE(WindowFitsOnScreen(fitted, c.screenWidth, c.screenHeight));
        }
    }
}

}  // namespace
