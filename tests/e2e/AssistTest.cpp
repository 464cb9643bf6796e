// Undo, redo, restarts undone, hints, the dead-end warning and records, on the
// real game with a small level set of the test's own, followed through the
// trace's rest lines.

#include "tests/e2e/GameRun.h"
#include "tests/support/LevelRows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

using e2e::cGameRun;

// Three moves (right, left, down); up first is a dead end.
const std::string kSpoilable =
    MakeRecord({"VVVWVVWWWWWWWWWW", "VVWVCVWWWWWWWWWW", "BVFVVWWWWWWWWWWW", "FWWVWVWWWWWWWWWW", "WWWWWWWWWWWWWWWW",
                "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW",
                "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW"});
// Two moves: right, then down.
const std::string kTwoSlides = MakeRecord({"BVVFVVVVVVVVVVVC", "", "", "", "", "VVVVVVVVVVVVVVFV"});

class AssistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the test's own set: the shipped ones go.
        for (const auto& entry : std::filesystem::directory_iterator(game / "Levels")) {
            std::filesystem::remove(entry.path());
        }
        game.WriteFile("Levels/Essai.niv", kSpoilable + kTwoSlides + kTwoSlides);
        game.WriteOptions("[Options]\nResolution=640x480:0@0\n\n[Music]\nVolume=0\n\n[Sound]\nVolume=10\n");
    }

    // Presses key and waits for line after it.
    bool Press(const std::string& key, const std::string& line)
    {
        const size_t from = game.TraceLines().size();
        return game.Key(key) && game.WaitForTrace(line, e2e::kLongWait, from);
    }

    // A key, then the lines that must follow it, in this order.
    ::testing::AssertionResult Step(const std::string& key, const std::vector<std::string>& lines)
    {
        const size_t from = game.TraceLines().size();
        if (!game.Key(key))
            return ::testing::AssertionFailure() << "key " << key;
        size_t at = from;
        for (const std::string& line : lines) {
            if (!game.WaitForTrace(line, e2e::kLongWait, at)) {
                return ::testing::AssertionFailure() << "after " << key << ": no \"" << line << "\"\n" << Trace(from);
            }
            const std::vector<std::string> now = game.TraceLines();
            for (size_t k = at; k < now.size(); ++k) {
                if (now[k] == line) {
                    at = k + 1;
                    break;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    std::string Trace(size_t from = 0) const
    {
        std::string text;
        const std::vector<std::string> lines = game.TraceLines();
        for (size_t k = from; k < lines.size(); ++k)
            text += lines[k] + "\n";
        return text;
    }

    std::string Shot(const std::string& name)
    {
        const std::string path = game / (name + ".png");
        EXPECT_TRUE(game.Screenshot(path)) << name;
        if (const char* keep = std::getenv("TORVANE_SHOTS_DIR")) {
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return path;
    }

    cGameRun game;
};

TEST_F(AssistTest, UndoRedoHintsAndTheDeadEndAsPlayed)
{
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    ASSERT_TRUE(Press("space", "stage menu"));
    ASSERT_TRUE(Press("Return", "stage choice"));
    ASSERT_TRUE(Step("Return", {"level Essai 0", "rest ball 0 2 cube 4 1 flames 2 active ball", "stage game"}));
    ASSERT_TRUE(game.WaitForTrace("par 3"));
    ASSERT_TRUE(game.WaitForTrace("solvable"));

    // A spoiling move: the warning; an undo clears it.
    ASSERT_TRUE(Step("Up", {"rest ball 0 0 cube 4 1 flames 2 active ball", "deadend"}));
    Shot("dead-end");
    ASSERT_TRUE(Step("BackSpace", {"undo", "rest ball 0 2 cube 4 1 flames 2 active ball", "solvable"}));

    // Two moves, undone to the start, one redone and undone, then the level
    // played again to its end.
    ASSERT_TRUE(Step("Right", {"rest ball 4 2 cube 4 1 flames 1 active ball"}));
    ASSERT_TRUE(Step("Left", {"rest ball 0 2 cube 4 1 flames 1 active ball"}));
    ASSERT_TRUE(Step("ctrl+z", {"undo", "rest ball 4 2 cube 4 1 flames 1 active ball"}));
    ASSERT_TRUE(Step("BackSpace", {"undo", "rest ball 0 2 cube 4 1 flames 2 active ball"}));
    ASSERT_TRUE(Step("ctrl+y", {"redo", "rest ball 4 2 cube 4 1 flames 1 active ball"}));
    ASSERT_TRUE(Step("ctrl+z", {"undo", "rest ball 0 2 cube 4 1 flames 2 active ball"}));
    ASSERT_TRUE(Step("Right", {"rest ball 4 2 cube 4 1 flames 1 active ball"}));
    ASSERT_TRUE(Step("Left", {"rest ball 0 2 cube 4 1 flames 1 active ball"}));
    ASSERT_TRUE(Step("Down", {"rest ball 0 3 cube 4 1 flames 0 active ball", "level Essai 1",
                              "rest ball 0 0 cube 15 0 flames 2 active ball"}));

    // F2, then undo: the level as it was before the restart.
    ASSERT_TRUE(Step("Right", {"rest ball 14 0 cube 15 0 flames 1 active ball"}));
    ASSERT_TRUE(Step("F2", {"rest ball 0 0 cube 15 0 flames 2 active ball"}));
    ASSERT_TRUE(Step("BackSpace", {"undo", "rest ball 14 0 cube 15 0 flames 1 active ball"}));
    ASSERT_TRUE(Step("Down", {"rest ball 14 11 cube 15 0 flames 0 active ball", "level Essai 2"}));

    // Hints followed to the end of the set.
    ASSERT_TRUE(Step("h", {"hint ball right"}));
    Shot("hint");
    ASSERT_TRUE(Step("Right", {"rest ball 14 0 cube 15 0 flames 1 active ball"}));
    ASSERT_TRUE(Step("h", {"hint ball down"}));
    ASSERT_TRUE(Step("Down", {"rest ball 14 11 cube 15 0 flames 0 active ball", "stage congratulations"}));

    // The records: three moves on level 0, two on level 1 (the restart was
    // undone), none on level 2 (hints).
    const std::string progress = game.ReadFile("F/I/Niveaux.ini");
    EXPECT_NE(progress.find("Best0=3\n"), std::string::npos) << progress;
    EXPECT_NE(progress.find("Best1=2\n"), std::string::npos) << progress;
    EXPECT_EQ(progress.find("Best2="), std::string::npos) << progress;

    // The level stage shows them beside the par.
    ASSERT_TRUE(Press("Escape", "stage choice"));
    ASSERT_TRUE(Step("Return", {"record 2 best -1 par 2"}));
    ASSERT_TRUE(Step("Left", {"record 1 best 2 par 2"}));
    ASSERT_TRUE(Step("Left", {"record 0 best 3 par 3"}));
    Shot("level-record");
    ASSERT_TRUE(Press("Return", "level Essai 0"));
}

}  // namespace
