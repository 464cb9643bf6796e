// A player with a game controller and nothing else: from the first start (the
// companion chooses the window) through the menu, a solved level with every
// button of the play screen, the options' erase question, back to quitting,
// with the controller's buttons alone (SDL's virtual controller through the
// programs' test hook).

#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::cGameRun;

class GamepadTour : public ::testing::Test {
protected:
    // Presses a button and waits for the trace to show line after it.
    bool Press(const std::string& button, const std::string& line)
    {
        const size_t from = game.TraceLines().size();
        return game.Pad(button) && game.WaitForTrace("pad " + PadName(button), e2e::kLongWait, from) &&
               game.WaitForTrace(line, e2e::kLongWait, from);
    }

    // The trace names the stick's pushes as the D-pad's.
    static std::string PadName(const std::string& button)
    {
        return button.rfind("stick", 0) == 0 ? button.substr(5) : button;
    }

    // A line of the trace from `from` on that begins with prefix.
    bool WaitForTraceStarting(const std::string& prefix, size_t from)
    {
        for (int k = 0; k < 1500; ++k) {
            const std::vector<std::string> lines = game.TraceLines();
            for (size_t n = from; n < lines.size(); ++n)
                if (lines[n].rfind(prefix, 0) == 0)
                    return true;
            game.OnDisplay("sleep 0.02");
        }
        return false;
    }

    std::string Trace() const
    {
        std::string text;
        for (const std::string& line : game.TraceLines())
            text += line + "\n";
        return text + game.ErrorOutput();
    }

    cGameRun game;
};

TEST_F(GamepadTour, FromTheFirstStartToASolvedLevelAndBackToQuitting)
{
    ASSERT_TRUE(game.UsePad());
    ASSERT_TRUE(game.Start());
    // No display mode yet: the companion opens, on the largest window that
    // fits (1024 x 768 on the 1280 x 1024 display). Up twice chooses 800 x 600
    // (1024 x 576 lies between), A saves it and starts the game.
    ASSERT_NE(game.WaitForWindow(e2e::kLongWait, "Torvane 1.2 - Mode d'affichage"), 0u) << game.ErrorOutput();
    for (int press = 0; press < 2; ++press) {
        const size_t from = game.TraceLines().size();
        ASSERT_TRUE(game.Pad("up"));
        ASSERT_TRUE(game.WaitForTrace("pad up", e2e::kLongWait, from)) << Trace();
    }
    ASSERT_TRUE(Press("a", "stage intro")) << Trace();
    EXPECT_NE(game.ReadFile("F/I/Options.ini").find("Resolution=800x600:0@0"), std::string::npos)
        << game.ReadFile("F/I/Options.ini");
    ASSERT_NE(game.WaitForWindow(), 0u);
    int width = 0, height = 0;
    ASSERT_TRUE(game.WindowSize(width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    // The intro, the menu's first face, the first set (no progress: level 0).
    ASSERT_TRUE(Press("a", "stage menu")) << Trace();
    ASSERT_TRUE(Press("a", "stage choice")) << Trace();
    ASSERT_TRUE(Press("a", "level Apprentissage 0")) << Trace();

    // The shoulders turn through the cameras, round from 1 to 7 and back.
    ASSERT_TRUE(Press("rb", "camera 2")) << Trace();
    ASSERT_TRUE(Press("lb", "camera 1")) << Trace();
    ASSERT_TRUE(Press("lb", "camera 7")) << Trace();
    ASSERT_TRUE(Press("rb", "camera 1")) << Trace();
    // Start asks for the hint: the ball to the right, which solves the level.
    size_t from = game.TraceLines().size();
    ASSERT_TRUE(game.Pad("start"));
    ASSERT_TRUE(game.WaitForTrace("hint ball right", e2e::kLongWait, from)) << Trace();
    ASSERT_TRUE(Press("right", "level Apprentissage 1")) << Trace();

    // Level 1: the stick slides the ball right; Y undoes it, the right trigger
    // redoes it, the left trigger undoes it again; Back restarts; X gives the
    // cube, which the D-pad slides up.
    ASSERT_TRUE(Press("stickright", "rest ball 11 2 cube 15 11 flames 1 active ball")) << Trace();
    ASSERT_TRUE(Press("y", "undo")) << Trace();
    ASSERT_TRUE(Press("rt", "redo")) << Trace();
    ASSERT_TRUE(Press("lt", "undo")) << Trace();
    ASSERT_TRUE(Press("stickright", "rest ball 11 2 cube 15 11 flames 1 active ball")) << Trace();
    ASSERT_TRUE(Press("back", "rest ball 1 2 cube 15 11 flames 1 active ball")) << Trace();
    ASSERT_TRUE(game.Pad("x"));
    ASSERT_TRUE(Press("up", "rest ball 1 2 cube 15 0 flames 1 active cube")) << Trace();
    // B leaves the game and the choice.
    ASSERT_TRUE(Press("b", "stage choice")) << Trace();
    ASSERT_TRUE(Press("b", "stage menu")) << Trace();
    ASSERT_TRUE(game.Exists("F/I/Niveaux.ini"));

    // The options: down to the erase line, A asks, B says no, A asks again and
    // A says yes; B goes back to the menu.
    ASSERT_TRUE(Press("right", "menu 1")) << Trace();
    ASSERT_TRUE(Press("a", "stage options")) << Trace();
    ASSERT_TRUE(Press("down", "pad down"));
    ASSERT_TRUE(Press("stickdown", "pad down"));
    ASSERT_TRUE(Press("a", "pad a"));
    ASSERT_TRUE(Press("b", "pad b"));
    EXPECT_TRUE(game.Exists("F/I/Niveaux.ini")) << "B answers no";
    ASSERT_TRUE(Press("a", "pad a"));
    ASSERT_TRUE(Press("a", "pad a"));
    for (int k = 0; k < 100 && game.Exists("F/I/Niveaux.ini"); ++k)
        game.OnDisplay("sleep 0.02");
    EXPECT_FALSE(game.Exists("F/I/Niveaux.ini")) << "A answers yes";
    ASSERT_TRUE(Press("b", "stage menu")) << Trace();

    // B brings the quit face to the front, A confirms it.
    ASSERT_TRUE(Press("b", "menu 3")) << Trace();
    ASSERT_TRUE(Press("a", "exit 0")) << Trace();
    EXPECT_EQ(game.WaitForExit(), 0);
}

}  // namespace
