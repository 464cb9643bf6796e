// Display modes: what a player may write, how it is stored, and how the game
// will read it back.

#include "stage/DisplayMode.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// A text a player may write, the mode it means and the form it is stored in. The stored form
// spells out the parts that were left off: 1024x768 becomes 1024x768:0@0.
struct cGoodCase {
    const char* text;
    cDisplayMode mode;
    const char* stored;
};

TEST(ModeTextTest, ValidTextsAreReadAndStoredInFull)
{
    const cGoodCase cases[] = {
        {"1024x768", {1024, 768, 0, 0}, "1024x768:0@0"},
        {"1024x768:0", {1024, 768, 0, 0}, "1024x768:0@0"},
        {"1024x768:0@0", {1024, 768, 0, 0}, "1024x768:0@0"},
        {"1920x1080:32@60", {1920, 1080, 32, 60}, "1920x1080:32@60"},
        {"800x600:16", {800, 600, 16, 0}, "800x600:16@0"},
        {"1280x1024:24@75", {1280, 1024, 24, 75}, "1280x1024:24@75"},
        {"320x320:32@500", {320, 320, 32, 500}, "320x320:32@500"},
        {"16384x16384:32@0", {16384, 16384, 32, 0}, "16384x16384:32@0"},
        {"01024x0768", {1024, 768, 0, 0}, "1024x768:0@0"},
    };
    // Takes every text the whole way round: the strict ParseDisplayMode reads it,
    // FormatDisplayMode writes it out, and ReadDisplayMode, the game's own reading, must find the
    // same mode again.
    for (const cGoodCase& c : cases) {
        cDisplayMode mode;
        std::string error;
        ASSERT_TRUE(ParseDisplayMode(c.text, mode, error)) << c.text << ": " << error;
        EXPECT_EQ(mode, c.mode) << c.text;
        // The longest text an accepted mode can give, such as 16384x16384:32@500, has 18
        // characters.
        const std::string stored = FormatDisplayMode(mode);
        EXPECT_EQ(stored, c.stored) << c.text;
        // The game reads at most 19 characters: every stored text must fit.
        EXPECT_LE(stored.size(), 19u) << c.text;
        EXPECT_EQ(ReadDisplayMode(stored.c_str()), c.mode) << c.text;
    }
}

TEST(ModeTextTest, InvalidTextsAreRefusedWithAReason)
{
    // Limits are tried from just outside: sides of 319 and 16385 and a refresh of 501 are refused,
    // while the test above accepts 320, 16384 and 500. Blanks, signs, a capital X and a trailing
    // newline are refused too, though the game's own reading skips blanks before a number.
    const char* cases[] = {
        "",
        "1024",
        "1024x",
        "x768",
        "1024*768",
        "1024X768",
        " 1024x768",
        "1024x768 ",
        "1024 x 768",
        "1024x768:",
        "1024x768:32@",
        "1024x768@60",
        "1024x768:32@60x",
        "1024x768:32@60:1",
        "-1024x768",
        "+1024x768",
        "319x768",
        "1024x319",
        "16385x768",
        "1024x16385",
        "0x0:0@0",
        "1024x768:8",
        "1024x768:15@60",
        "1024x768:33",
        "1920x1080:32@501",
        "1920x1080:32@-1",
        "99999999999x768",
        "1024x768:32@6000000000",
        "1e3x768",
        "1024x768\n",
    };
    for (const char* text : cases) {
        // Four different values, none of them 0, so that a half-read number or a reset to the
        // defaults would show.
        cDisplayMode mode{1, 2, 3, 4};
        std::string error;
        EXPECT_FALSE(ParseDisplayMode(text, mode, error)) << '"' << text << '"';
        EXPECT_FALSE(error.empty()) << '"' << text << '"';
        EXPECT_EQ(mode, (cDisplayMode{1, 2, 3, 4})) << "a refused text changes nothing: " << text;
    }
}

TEST(ModeTextTest, ReadsAsTheGameReads)
{
    // This reading refuses nothing: it stops at the first character that does not fit and keeps
    // the numbers it has, so "640 x480" gives a width of 640 and a height of 0.
    const struct {
        const char* text;
        cDisplayMode mode;
    } cases[] = {
        {"0x0:0@0", {0, 0, 0, 0}},
        {"640x480", {640, 480, 0, 0}},
        {"800x600:16", {800, 600, 16, 0}},
        {"0x480:32@60", {0, 480, 32, 60}},
        {" 640x 480", {640, 480, 0, 0}},  // blanks before a number are skipped
        {"640 x480", {640, 0, 0, 0}},     // not before a separator
        {"-5x7", {-5, 7, 0, 0}},
        {"junk", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        // Only 19 characters count: the refresh is cut to "6".
        {"1920x1080:32@600000", {1920, 1080, 32, 600000}},
        {"10000x10000:32@6000", {10000, 10000, 32, 6000}},
        {"10000x10000:32@60000", {10000, 10000, 32, 6000}},
        {"-99999999999999x1", {-2147483647 - 1, 1, 0, 0}},  // held at the limit
        // A side X cannot hold is no mode at all: the companion is started.
        {"99999999999999x1", {0, 0, 0, 0}},
        {"65536x600:0@0", {0, 0, 0, 0}},
        {"800x65536:32@60", {0, 0, 0, 0}},
        {"65535x65535", {65535, 65535, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadDisplayMode(c.text), c.mode) << '"' << c.text << '"';
        // Where the C library's reading is defined (no overflow) and the sides
        // fit in X, it agrees.
        if (std::strstr(c.text, "99999999999999") || std::strstr(c.text, "65536"))
            continue;
        // 19 characters and the closing zero. snprintf cuts the rest, so 10000x10000:32@60000,
        // which has 20, loses its last 0 and gives a refresh of 6000.
        char cut[20] = {};
        std::snprintf(cut, sizeof cut, "%s", c.text);
        cDisplayMode library;
        // sscanf leaves alone the fields it does not reach, so the zeros of a new cDisplayMode
        // stand for the missing numbers.
        std::sscanf(cut, "%dx%d:%d@%d", &library.width, &library.height, &library.bits, &library.refresh);
        EXPECT_EQ(library, c.mode) << '"' << c.text << '"';
    }
}

TEST(ModeTextTest, SavingKeepsEveryOtherKeyAndSection)
{
    cTempDir dir;
    // Makes the folder the current one. SaveDisplayMode is given no path, so it is the current
    // folder that decides which file it changes.
    dir.Enter();
    dir.Write("F/I/Options.ini",
              "; réglages\n[Options]\nResolution=0x0:0@0\nOther=kept\n\n[Music]\nVolume=3\n\n[Sound]\nVolume=4\n");
    ASSERT_TRUE(SaveDisplayMode({1920, 1080, 32, 60}));
    // Compared as a whole: the comment line with its accent, the key after Resolution and the
    // blank lines must come through unchanged.
    EXPECT_EQ(
        dir.Read("F/I/Options.ini"),
        "; réglages\n[Options]\nResolution=1920x1080:32@60\nOther=kept\n\n[Music]\nVolume=3\n\n[Sound]\nVolume=4\n");
    EXPECT_EQ(ReadConfiguredMode(), (cDisplayMode{1920, 1080, 32, 60}));
}

TEST(ModeTextTest, AMissingFileOrKeyReadsAsNoModeAndSavingCreatesIt)
{
    cTempDir dir;
    dir.Enter();
    // Makes the folder F/I without an options file, so the save has to create the file but not the
    // folder.
    dir.Write("F/I/.keep", "");
    EXPECT_EQ(ReadConfiguredMode(), cDisplayMode());
    ASSERT_TRUE(SaveDisplayMode({800, 600, 0, 0}));
    EXPECT_EQ(ReadConfiguredMode(), (cDisplayMode{800, 600, 0, 0}));
}

TEST(ModeTextTest, FullScreenAtTheDesktopsSizeGoesWithAWindowsResolution)
{
    cTempDir dir;
    dir.Enter();
    dir.Write("F/I/Options.ini", "[Options]\nResolution=1024x768:0@0\nFullScreen=1\n");
    // The fifth value, full screen at the desktop's size, is set only because 0 bits and 0 refresh
    // make this mode a window.
    EXPECT_EQ(ReadConfiguredMode(), (cDisplayMode{1024, 768, 0, 0, true}));
    // Beside a full-screen mode, or with no mode at all, it counts for nothing.
    dir.Write("F/I/Options.ini", "[Options]\nResolution=1920x1080:32@60\nFullScreen=1\n");
    // With four values given, the fifth stays false: the key is in the file but does not count
    // beside a full-screen mode.
    EXPECT_EQ(ReadConfiguredMode(), (cDisplayMode{1920, 1080, 32, 60}));
    dir.Write("F/I/Options.ini", "[Options]\nFullScreen=1\n");
    EXPECT_EQ(ReadConfiguredMode(), cDisplayMode());
    // Reads the key by itself, so it is true even though the mode read from the same file ignores
    // it.
    EXPECT_TRUE(ReadDesktopFullScreen());

    // Saving a mode writes the key when it is asked for or was there, and
    // leaves a file that never had it as it was.
    dir.Write("F/I/Options.ini", "[Options]\nResolution=0x0:0@0\n\n[Music]\nVolume=3\n");
    // From here on the steps build on one another, each save working on the file the last one
    // left.
    ASSERT_TRUE(SaveDisplayMode({800, 600, 0, 0, true}));
    EXPECT_EQ(dir.Read("F/I/Options.ini"), "[Options]\nResolution=800x600:0@0\nFullScreen=1\n\n[Music]\nVolume=3\n");
    // The key is already there, so it is set to 0 and not taken out; left at 1 it would turn this
    // window into full screen at the next reading.
    ASSERT_TRUE(SaveDisplayMode({1024, 768, 0, 0}));
    EXPECT_EQ(dir.Read("F/I/Options.ini"), "[Options]\nResolution=1024x768:0@0\nFullScreen=0\n\n[Music]\nVolume=3\n");
    // Changes the flag alone: the 1024x768 of the save before is read back with it.
    ASSERT_TRUE(SaveDesktopFullScreen(true));
    EXPECT_EQ(ReadConfiguredMode(), (cDisplayMode{1024, 768, 0, 0, true}));
}

TEST(ModeTextTest, LabelsInFrench)
{
    EXPECT_EQ(DisplayModeLabel({1024, 768, 0, 0}), "Fenêtre 1024 × 768");
    EXPECT_EQ(DisplayModeLabel({1920, 1080, 32, 60}), "Plein écran 1920 × 1080, 60 Hz");
    EXPECT_EQ(DisplayModeLabel({1280, 1024, 32, 0}), "Plein écran 1280 × 1024");
    // A refresh of 1 is treated like 0 and the label names no rate.
    EXPECT_EQ(DisplayModeLabel({1280, 1024, 32, 1}), "Plein écran 1280 × 1024");
    // The label leaves out 1024 × 768, since the picture takes the size of the desktop.
    EXPECT_EQ(DisplayModeLabel({1024, 768, 0, 0, true}), "Plein écran, taille du bureau");
}

}  // namespace
