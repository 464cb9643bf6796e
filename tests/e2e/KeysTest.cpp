// The player's own keys on the real game: a [Keys] section that moves the
// directions to letters, with the arrows still working, and one full of junk,
// which starts the game with its own keys and one line on standard error.

#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::cGameRun;

std::string Options(const std::string& keys)
{
    return "[Options]\nResolution=640x480:0@0\n\n[Music]\nVolume=0\n\n[Sound]\nVolume=0\n\n[Keys]\n" + keys;
}

bool Press(cGameRun& game, const std::string& key, const std::string& line)
{
    const size_t from = game.TraceLines().size();
    return game.Key(key) && game.WaitForTrace(line, e2e::kLongWait, from);
}

std::string Trace(const cGameRun& game)
{
    std::string text;
    for (const std::string& line : game.TraceLines())
        text += line + "\n";
    return text + game.ErrorOutput();
}

TEST(KeysTest, DirectionsOnLettersWithTheArrowsStillWorking)
{
    cGameRun game;
    game.WriteOptions(Options("Left=q\nRight=d\nUp=z\nDown=s\nHint=j\n"));
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    ASSERT_TRUE(Press(game, "space", "stage menu"));
    // The menu turns with the letters and with the arrows.
    ASSERT_TRUE(Press(game, "d", "menu 1")) << Trace(game);
    ASSERT_TRUE(Press(game, "q", "menu 0")) << Trace(game);
    ASSERT_TRUE(Press(game, "Right", "menu 1")) << Trace(game);
    ASSERT_TRUE(Press(game, "Left", "menu 0")) << Trace(game);
    ASSERT_TRUE(Press(game, "Return", "stage choice"));
    ASSERT_TRUE(Press(game, "Return", "level Apprentissage 0"));
    // The hint on j, as on h; level 0 by d, level 1 by the arrow then s
    // (typed with Shift: a letter is a key, whatever its case).
    ASSERT_TRUE(Press(game, "j", "hint ball right")) << Trace(game);
    ASSERT_TRUE(Press(game, "d", "level Apprentissage 1")) << Trace(game);
    ASSERT_TRUE(Press(game, "Right", "rest ball 11 2 cube 15 11 flames 1 active ball")) << Trace(game);
    ASSERT_TRUE(Press(game, "shift+s", "level Apprentissage 2")) << Trace(game);
    EXPECT_EQ(game.ErrorOutput().find("[Keys]"), std::string::npos) << game.ErrorOutput();
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(KeysTest, JunkStartsTheGameWithItsOwnKeysAndOneLine)
{
    std::string lines;
    for (int k = 0; k < 10000; ++k)
        lines += k % 3 == 0 ? "Left=q\n" : k % 3 == 1 ? "Jump=x\n" : "Down=\n";
    const std::vector<std::string> sections = {
        "Left=q\nJump=x\n",   // an unknown action
        "Left=\nRight=d\n",   // an empty value
        "Left=q\nLeft=a\n",   // an action twice
        "Left=q\nRight=q\n",  // one key for two actions
        lines,                // ten thousand lines
    };
    for (const std::string& section : sections) {
        SCOPED_TRACE(section.substr(0, 20));
        cGameRun game;
        game.WriteOptions(Options(section));
        ASSERT_TRUE(game.Start());
        ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
        ASSERT_TRUE(game.WaitForTrace("stage intro"));
        ASSERT_TRUE(Press(game, "space", "stage menu"));
        // The game's own keys: q is nothing, the arrow turns.
        ASSERT_TRUE(game.Key("q"));
        ASSERT_TRUE(Press(game, "Right", "menu 1")) << Trace(game);
        for (const std::string& line : game.TraceLines())
            EXPECT_NE(line, "menu 3") << "q did not turn the menu left";
        std::istringstream errors(game.ErrorOutput());
        std::string line;
        // (the disk audio driver of the tests speaks too)
        int told = 0, other = 0;
        while (std::getline(errors, line))
            if (line.find("[Keys]") != std::string::npos)
                ++told;
            else if (line.rfind("torvane", 0) == 0)
                ++other;
        EXPECT_EQ(told, 1) << game.ErrorOutput();
        EXPECT_EQ(other, 0) << game.ErrorOutput();
        ASSERT_TRUE(game.CloseWindow());
        EXPECT_EQ(game.WaitForExit(), 0);
    }
}

}  // namespace
