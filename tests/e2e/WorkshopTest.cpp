// The workshop as a player meets it in the real game: a new set made from the
// choice without any set, by keys, its verdict, tried out and solved, saved,
// then played from the choice after a new start to its congratulations; and a
// copy of a shipped set whose levels are inserted, moved, deleted, undone and
// redone, asked about before leaving, and saved under a name of its own; a
// save stopped by a file-size limit; a level shared as a line of text, in a
// file and on the clipboard, and brought back from both, while a junk file
// changes nothing.

#include "tests/e2e/GameRun.h"

#include "play/LevelCode.h"
#include "play/LevelFile.h"
#include "play/LevelText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::cGameRun;

const char* kOptions = "[Options]\nResolution=800x600:0@0\n\n[Music]\nVolume=0\n\n[Sound]\nVolume=0\n";

class WorkshopTest : public ::testing::Test {
protected:
    // Presses a key and waits for a trace line that follows it.
    bool Press(const std::string& key, const std::string& line)
    {
        const size_t from = game.TraceLines().size();
        return game.Key(key) && game.WaitForTrace(line, e2e::kLongWait, from);
    }
    bool PressAll(const std::vector<std::string>& keys, const std::string& line)
    {
        const size_t from = game.TraceLines().size();
        return game.Keys(keys) && game.WaitForTrace(line, e2e::kLongWait, from);
    }
    bool StartToChoice()
    {
        return game.Start() && game.WaitForWindow() != 0 && game.WaitForTrace("stage intro") &&
               Press("space", "stage menu") && Press("Return", "stage choice");
    }
    // The records of a set file of the copy.
    std::vector<std::string> Records(const std::string& name)
    {
        std::vector<std::string> records;
        std::size_t trailing = 0;
        ReadLevelRecords(game / ("Levels/" + name), records, trailing);
        return records;
    }

    // A failure shows the end of the trace, which tells where the game was.
    void TearDown() override
    {
        if (!HasFailure())
            return;
        const std::vector<std::string> lines = game.TraceLines();
        for (size_t k = lines.size() > 40 ? lines.size() - 40 : 0; k < lines.size(); ++k)
            std::printf("trace: %s\n", lines[k].c_str());
    }

    cGameRun game;
};

// The level the keys below make: the ball in the top left corner, a flame in
// its way and the cube that stops it, a second flame below where it stops, and
// two walls aside. Two slides solve it: right, then down.
std::string MadeLevel()
{
    std::string cells(192, 'V');
    cells[0] = 'B';
    cells[3] = 'F';
    cells[6] = 'C';
    cells[6 * 16 + 5] = 'F';
    cells[10 * 16 + 10] = 'W';
    cells[10 * 16 + 11] = 'W';
    return cells;
}

TEST_F(WorkshopTest, ANewSetMadeByKeysIsTriedSavedAndPlayedToItsEnd)
{
    game.WriteOptions(kOptions);
    for (const auto& entry : std::filesystem::directory_iterator(game / "Levels"))
        std::filesystem::remove(entry.path());
    ASSERT_TRUE(StartToChoice()) << game.ErrorOutput();
    ASSERT_TRUE(Press("e", "workshop - 0"));

    // The cursor starts in the top left cell.
    ASSERT_TRUE(Press("b", "edit 0 0 B"));
    ASSERT_TRUE(PressAll({"Right", "Right", "Right", "f"}, "edit 3 0 F"));
    ASSERT_TRUE(PressAll({"Right", "Right", "Right", "c"}, "edit 6 0 C"));
    ASSERT_TRUE(PressAll({"Down", "Down", "Down", "Down", "Down", "Down", "Left", "f"}, "edit 5 6 F"));
    ASSERT_TRUE(
        PressAll({"Down", "Down", "Down", "Down", "Right", "Right", "Right", "Right", "Right", "m"}, "edit 10 10 W"));
    ASSERT_TRUE(PressAll({"Right", "m"}, "edit 11 10 W"));
    ASSERT_TRUE(game.WaitForTrace("verdict par 2"));

    // Tried out on the play screen, solved, and back on the same level.
    ASSERT_TRUE(Press("t", "stage game"));
    ASSERT_TRUE(game.WaitForTrace("rest ball 0 0 cube 6 0 flames 2 active ball"));
    ASSERT_TRUE(Press("Right", "rest ball 5 0 cube 6 0 flames 1 active ball"));
    const size_t solving = game.TraceLines().size();
    ASSERT_TRUE(Press("Down", "stage workshop"));
    ASSERT_TRUE(game.WaitForTrace("workshop - 0", e2e::kLongWait, solving));

    ASSERT_TRUE(Press("s", "ask name"));
    ASSERT_TRUE(PressAll({"M", "o", "n", "space", "j", "e", "u", "Return"}, "saved Mon jeu 1"));
    EXPECT_EQ(game.ReadFile("Levels/Mon jeu.niv"), MadeLevel());

    // The tool packs the same text into the same bytes.
    game.WriteFile("Mon jeu.txt", "# Mon jeu\n\n" + LevelRowsText(MadeLevel()));
    const std::string pack = std::string(TORVANE_BIN_DIR) + "/torvane-levels pack '" + game.Folder() +
                             "/Mon jeu.txt' '" + game.Folder() + "/Packed.niv'";
    int status = -1;
    e2e::Run(pack, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(game.ReadFile("Packed.niv"), game.ReadFile("Levels/Mon jeu.niv"));

    // Nothing unsaved: Escape leaves at once, and the choice lists the set.
    const size_t left = game.TraceLines().size();
    ASSERT_TRUE(Press("Escape", "stage choice"));
    EXPECT_TRUE(game.WaitForTrace("set Mon jeu 1 niveau", e2e::kLongWait, left));
    ASSERT_TRUE(game.CloseWindow());
    ASSERT_EQ(game.WaitForExit(), 0);

    // A new start: the saved set from the choice to its congratulations.
    ASSERT_TRUE(StartToChoice()) << game.ErrorOutput();
    ASSERT_TRUE(Press("Return", "level Mon jeu 0"));
    ASSERT_TRUE(Press("Right", "rest ball 5 0 cube 6 0 flames 1 active ball"));
    ASSERT_TRUE(Press("Down", "stage congratulations"));
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(WorkshopTest, ACopyOfAShippedSetIsReorderedUndoneAndSavedAfterTheQuestion)
{
    game.WriteOptions(kOptions);
    const std::vector<std::string> shipped = Records("Apprentissage.niv");
    ASSERT_EQ(shipped.size(), 20u);
    ASSERT_TRUE(StartToChoice()) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("set Apprentissage 20 niveaux"));
    ASSERT_TRUE(Press("e", "workshop - 0"));

    // A new level after the first, a wall in it, moved one place on.
    ASSERT_TRUE(Press("n", "workshop - 1"));
    ASSERT_TRUE(Press("m", "edit 0 0 W"));
    ASSERT_TRUE(Press("ctrl+Next", "workshop - 2"));
    // The level before it, deleted once confirmed: the new level comes first.
    ASSERT_TRUE(Press("Prior", "workshop - 1"));
    ASSERT_TRUE(Press("ctrl+Delete", "ask delete"));
    ASSERT_TRUE(Press("o", "workshop - 1"));
    // Undo the delete and the move, redo the move: shipped 0, 1, the new level.
    ASSERT_TRUE(Press("ctrl+z", "workshop - 1"));
    ASSERT_TRUE(Press("ctrl+z", "workshop - 1"));
    ASSERT_TRUE(Press("ctrl+y", "workshop - 2"));

    // Unsaved: Escape asks, Escape stays, then O saves under a name typed.
    const size_t asked = game.TraceLines().size();
    ASSERT_TRUE(Press("Escape", "ask leave"));
    ASSERT_TRUE(game.Key("Escape"));
    // Asked again: the Escape before stayed.
    ASSERT_TRUE(Press("Escape", "ask leave"));
    ASSERT_TRUE(Press("o", "ask name"));
    ASSERT_TRUE(PressAll({"C", "o", "p", "i", "e", "Return"}, "saved Copie 21"));
    ASSERT_TRUE(game.WaitForTrace("stage choice", e2e::kLongWait, asked));

    std::string newLevel(192, 'V');
    newLevel[0] = 'W';
    std::vector<std::string> expected = shipped;
    expected.insert(expected.begin() + 2, newLevel);
    EXPECT_EQ(Records("Copie.niv"), expected);
    EXPECT_EQ(Records("Apprentissage.niv"), shipped) << "the shipped set is left as it was";
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

// A file-size limit (ulimit -f, which stops root as a full disk would) below
// the size of the set: the save fails, the old set stays whole, the game says
// so on standard error and on the screen, and the change is still unsaved.
TEST_F(WorkshopTest, ASaveBeyondAFileSizeLimitKeepsTheOldSet)
{
    game.WriteOptions(kOptions);
    for (const auto& entry : std::filesystem::directory_iterator(game / "Levels"))
        std::filesystem::remove(entry.path());
    std::string old;
    for (int k = 0; k < 100; ++k)
        old += MadeLevel();
    game.WriteFile("Levels/Big.niv", old);
    // 32 blocks of 512 bytes: 16 KiB, under the set's 19 KiB, above the trace's.
    game.WriteFile("limited", "#!/bin/sh\nulimit -f 32\nexec ./torvane\n", true);
    ASSERT_TRUE(game.Start("./limited"));
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    ASSERT_TRUE(Press("space", "stage menu"));
    ASSERT_TRUE(Press("Return", "stage choice"));
    ASSERT_TRUE(Press("e", "workshop Big 0"));
    ASSERT_TRUE(Press("n", "workshop Big 1"));
    ASSERT_TRUE(Press("s", "refused save 27"));  // EFBIG
    EXPECT_TRUE(game.WaitForTrace("notice save Big.niv"));
    EXPECT_EQ(game.ReadFile("Levels/Big.niv"), old);
    // Unsaved still: leaving asks.
    ASSERT_TRUE(Press("Escape", "ask leave"));
    ASSERT_TRUE(Press("n", "stage choice"));
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_NE(game.ReadFile("output.log").find("Big.niv : File too large"), std::string::npos)
        << game.ReadFile("output.log");
    EXPECT_EQ(game.ReadFile("Levels/Big.niv"), old);
}

// The tool that reads and owns the clipboard of the game's display.
std::string ClipboardTool()
{
    return std::string(TORVANE_BIN_DIR) + "/torvane-clipboard";
}

TEST_F(WorkshopTest, ALevelSharedAsALineComesBackFromTheFileAndTheClipboard)
{
    game.WriteOptions(kOptions);
    for (const auto& entry : std::filesystem::directory_iterator(game / "Levels"))
        std::filesystem::remove(entry.path());
    std::string level = MadeLevel();
    game.WriteFile("Levels/Aa.niv", level);
    ASSERT_TRUE(StartToChoice()) << game.ErrorOutput();
    ASSERT_TRUE(Press("e", "workshop Aa 0"));

    // X: the code into Aa-0.txt beside the set, and onto the clipboard.
    const std::string file = game.Folder() + "/Levels/Aa-0.txt";
    ASSERT_TRUE(Press("x", "exported " + file));
    const std::string exported = game.ReadFile("Levels/Aa-0.txt");
    EXPECT_NE(exported.find(LevelCode(level) + "\n"), std::string::npos) << exported;
    int status = -1;
    EXPECT_EQ(e2e::Run(std::string(TORVANE_BIN_DIR) + "/torvane-levels solve '" + file + "' 0", &status),
              "2 moves: BR BD\n");
    EXPECT_EQ(game.OnDisplay(ClipboardTool() + " get", &status), LevelCode(level) + "\n");
    EXPECT_EQ(status, 0);

    // I on a new level: the clipboard first, the level back in place.
    ASSERT_TRUE(Press("n", "workshop Aa 1"));
    ASSERT_TRUE(game.Key("i"));
    ASSERT_TRUE(Press("Return", "imported clipboard"));
    ASSERT_TRUE(Press("s", "saved Aa 2"));
    EXPECT_EQ(game.ReadFile("Levels/Aa.niv"), level + level);

    // A junk file is refused and changes nothing.
    game.WriteFile("Levels/Ab junk.txt", "torvane1:not a level at all\n");
    ASSERT_TRUE(game.Key("i"));
    ASSERT_TRUE(game.Key("Right"));  // the clipboard, Aa-0.txt, Ab junk.txt
    ASSERT_TRUE(game.Key("Right"));
    ASSERT_TRUE(Press("Return", "refused import junk"));
    ASSERT_TRUE(Press("s", "saved Aa 2"));
    EXPECT_EQ(game.ReadFile("Levels/Aa.niv"), level + level);

    // Another program's code on the clipboard, and the file exported before.
    std::string other(192, 'V');
    other.replace(0, 4, "BFVC");
    game.OnDisplay(ClipboardTool() + " offer '" + LevelCode(other) + "' 60 > '" + game.Folder() + "/offer.log' 2>&1 &");
    for (int k = 0; k < 500 && game.ReadFile("offer.log").find("offered") == std::string::npos; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(game.Key("i"));
    ASSERT_TRUE(Press("Return", "imported clipboard"));
    ASSERT_TRUE(game.Key("i"));
    ASSERT_TRUE(game.Key("Right"));
    ASSERT_TRUE(Press("Return", "imported " + file));
    ASSERT_TRUE(Press("s", "saved Aa 4"));
    EXPECT_EQ(game.ReadFile("Levels/Aa.niv"), level + level + other + level);
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

}  // namespace
