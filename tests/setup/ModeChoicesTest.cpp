// The chooser's lines: which windows and full-screen modes a screen gets, in
// which order, and which line is chosen first.

#include "setup/ModeChoices.h"

#include <gtest/gtest.h>

namespace {

// Checks the chooser's list in the order it is made: BuildChoices turns a screen's modes into
// lines, WithDesktopChoice adds one for the desktop, and PreselectedChoice returns the index of
// the line to start on. Texts turns modes into strings, so expected lists can be written as text.
// A window has depth 0 and appears as "640x480:0@0"; a full-screen mode carries a depth and a
// rate.
std::vector<std::string> Texts(const std::vector<cDisplayMode>& modes)
{
    std::vector<std::string> texts;
    for (const cDisplayMode& mode : modes)
        texts.push_back(FormatDisplayMode(mode));
    return texts;
}

TEST(ModeChoicesTest, WindowsThatFitWithTheDesktopThenFullScreenModesInUseFirst)
{
    // A screen is given as width, height, depth, its modes and the index of the mode in use, or
    // -1. That mode leads the full-screen lines, and the rest follow by size and then by rate,
    // both falling: after 1920x1080@60 come @50, @30 and then 1280x720. A mode with depth 0 is
    // written with the screen's depth, as in "1024x768:24@60". In the last case the mode in use
    // itself is dropped for its rate of 600.
    const struct {
        const char* name;
        cScreenModes screen;
        std::vector<std::string> expected;
    } cases[] = {
        {"the virtual display: one size, no rate",
         {1280, 1024, 32, {{1280, 1024, 32, 0}}, 0},
         {"640x480:0@0", "800x600:0@0", "1024x576:0@0", "1024x768:0@0", "1280x1024:32@0"}},
        {"a full-HD screen at 60 Hz, others sorted largest first",
         {1920,
          1080,
          32,
          {{1280, 720, 32, 60}, {1920, 1080, 32, 50}, {1920, 1080, 32, 60}, {1024, 768, 32, 75}, {1920, 1080, 32, 30}},
          2},
         {"640x480:0@0", "800x600:0@0", "1024x576:0@0", "1024x768:0@0", "1280x720:0@0", "1366x768:0@0", "1600x900:0@0",
          "1920x1080:32@60", "1920x1080:32@50", "1920x1080:32@30", "1280x720:32@60", "1024x768:32@75"}},
        {"a 4K screen holds every window size",
         {3840, 2160, 32, {{3840, 2160, 32, 60}}, 0},
         {"640x480:0@0", "800x600:0@0", "1024x576:0@0", "1024x768:0@0", "1280x720:0@0", "1366x768:0@0", "1600x900:0@0",
          "1920x1080:0@0", "3840x2160:32@60"}},
        {"a laptop's 768 lines hold no 720-line window under a title bar and a panel",
         {1366, 768, 16, {{1366, 768, 16, 60}}, 0},
         {"640x480:0@0", "800x600:0@0", "1024x576:0@0", "1366x768:16@60"}},
        {"an 800 x 600 screen: the smallest window, a mode too small to offer left out, repeats once",
         {800, 600, 32, {{800, 600, 32, 60}, {320, 240, 32, 60}, {640, 480, 32, 60}, {640, 480, 32, 60}}, 0},
         {"640x480:0@0", "800x600:32@60", "640x480:32@60"}},
        {"a screen too small for any window", {640, 480, 32, {{640, 480, 32, 60}}, 0}, {"640x480:32@60"}},
        {"mode in use unknown: all sorted",
         {1024, 768, 24, {{800, 600, 0, 60}, {1024, 768, 0, 60}}, -1},
         {"640x480:0@0", "800x600:0@0", "1024x768:24@60", "800x600:24@60"}},
        {"rates beyond what may be written are left out",
         {1024, 768, 32, {{1024, 768, 32, 600}, {1024, 768, 32, 60}}, 0},
         {"640x480:0@0", "800x600:0@0", "1024x768:32@60"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(BuildChoices(c.screen)), c.expected) << c.name;
}

// A window matches on its size alone; a full-screen mode on size and rate, with rate 0 accepting
// the first of that size. Anything unmatched falls back to the largest window, index 1 here, even
// though larger full-screen modes are listed.
TEST(ModeChoicesTest, StartsOnTheConfiguredModeOrTheLargestWindow)
{
    const std::vector<cDisplayMode> choices = {
        {800, 600, 0, 0}, {1024, 768, 0, 0}, {1920, 1080, 32, 60}, {1920, 1080, 32, 50}, {1280, 720, 32, 60},
    };
    const struct {
        cDisplayMode configured;
        int expected;
    } cases[] = {
        {{800, 600, 0, 0}, 0},     {{1024, 768, 0, 75}, 1},    // a window's rate does not matter
        {{1920, 1080, 32, 50}, 3}, {{1920, 1080, 24, 50}, 3},  // nor the depth
        {{1920, 1080, 32, 0}, 2},                              // rate left to the system: the first of that size
        {{1280, 720, 0, 0}, 1},                                // a window of a full-screen size: not offered
        {{0, 0, 0, 0}, 1},                                     // nothing configured yet
        {{0, 480, 32, 60}, 1},     {{2560, 1440, 32, 60}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreselectedChoice(choices, c.configured), c.expected) << FormatDisplayMode(c.configured);

    // Without a window to fall back on, the first line is taken; an empty list has no line, hence
    // -1.
    EXPECT_EQ(PreselectedChoice({{800, 600, 32, 60}, {640, 480, 32, 60}}, cDisplayMode()), 0);
    EXPECT_EQ(PreselectedChoice({}, cDisplayMode()), -1);
}

// The added line has the desktop flag and also a window size to return to: the configured window's
// or desktop line's own size, otherwise the largest window on offer. 1280x720 is kept in the third
// case although no such window is listed.
TEST(ModeChoicesTest, TheDesktopsFullScreenComesAfterTheWindowsWithAWindowToGoBackTo)
{
    const std::vector<cDisplayMode> choices = {{800, 600, 0, 0}, {1024, 768, 0, 0}, {1920, 1080, 32, 60}};
    const struct {
        cDisplayMode configured;
        cDisplayMode desktop;  // the line added
        int preselected;
    } cases[] = {
        {{}, {1024, 768, 0, 0, true}, 1},                       // nothing yet: the largest window
        {{800, 600, 0, 0}, {800, 600, 0, 0, true}, 0},          // the configured window
        {{1280, 720, 0, 0, true}, {1280, 720, 0, 0, true}, 2},  // the desktop configured: its line
        {{1920, 1080, 32, 60}, {1024, 768, 0, 0, true}, 3},     // a full-screen mode
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatDisplayMode(c.configured) + (c.configured.desktop ? " desktop" : ""));
        const std::vector<cDisplayMode> listed = WithDesktopChoice(choices, c.configured);
        ASSERT_EQ(listed.size(), 4u);
        // Two windows come first, so the new line lands at index 2 and pushes the full-screen mode
        // to 3. The preselected index must be looked up in this longer list, not in choices.
        EXPECT_EQ(listed[2], c.desktop);
        EXPECT_EQ(listed[3], choices[2]);
        EXPECT_EQ(PreselectedChoice(listed, c.configured), c.preselected);
    }
    // No window fits: the line still has a window to give back.
    const std::vector<cDisplayMode> small = WithDesktopChoice({{640, 480, 32, 60}}, cDisplayMode());
    // With no windows ahead of it the desktop line comes first, and it carries 800x600 although
    // the only mode is smaller.
    EXPECT_EQ(small.front(), (cDisplayMode{800, 600, 0, 0, true}));
}

}  // namespace
