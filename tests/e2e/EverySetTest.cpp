// Every shipped set as a player meets it in the real game: the level-set choice
// names it with its count of levels, in the order of the names without case and
// accents (the order of difficulty), and playing its last level to the end (the
// shortest solution, key by key) brings the congratulations. Set names beyond
// ASCII included.

#include "play/Board.h"
#include "tests/e2e/GameRun.h"
#include "platform/NameOrder.h"
#include "platform/Paths.h"
#include "play/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using e2e::cGameRun;

class EverySetTest : public ::testing::Test {
protected:
    bool Press(const std::string& key, const std::string& line)
    {
        const size_t from = game.TraceLines().size();
        return game.Key(key) && game.WaitForTrace(line, e2e::kLongWait, from);
    }

    // The next trace line from `from` on that starts with prefix, "" when none
    // shows up in time.
    std::string WaitForLineStarting(const std::string& prefix, size_t from)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kLongWait);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::vector<std::string> lines = game.TraceLines();
            for (size_t i = from; i < lines.size(); ++i)
                if (lines[i].rfind(prefix, 0) == 0)
                    return lines[i];
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::string();
    }

    // The set a new choice screen opens on: it names every set it passes on
    // its way to the one it shows, all before the screen starts.
    std::string OpenedOn(size_t from)
    {
        if (!game.WaitForTrace("stage choice", e2e::kLongWait, from))
            return std::string();
        std::string shown;
        for (const std::string& line : game.TraceLines()) {
            if (from > 0) {
                --from;
                continue;
            }
            if (line == "stage choice")
                break;
            if (line.rfind("set ", 0) == 0)
                shown = line;
        }
        return shown;
    }

    // Plays a solution with the keys; each slide is waited for before the next.
    // A slide's end is the rest line of the position the whole moves so far give.
    static std::string RestLine(const std::string& record, const std::vector<cSolverMove>& moves, bool ball)
    {
        const std::string cells = ApplyMoves(record, moves);
        const size_t b = cells.rfind(kCellBall), c = cells.rfind(kCellCube);
        const auto at = [](size_t cell) {
            return cell == std::string::npos
                       ? std::string("-1 -1")
                       : std::to_string(cell % kBoardColumns) + " " + std::to_string(cell / kBoardColumns);
        };
        const long flames = std::count(cells.begin(), cells.end(), kCellFlame);
        return "rest ball " + at(b) + " cube " + at(c) + " flames " + std::to_string(flames) + " active " +
               (ball ? "ball" : "cube");
    }

    bool Play(const std::string& record, const std::vector<cSolverMove>& moves, const std::string& lastLine)
    {
        bool ball = true;
        for (size_t m = 0; m < moves.size(); ++m) {
            if (moves[m].ball != ball && !game.Key("Return"))
                return false;
            ball = moves[m].ball;
            const char* key = moves[m].dx < 0 ? "Left" : moves[m].dx > 0 ? "Right" : moves[m].dy < 0 ? "Up" : "Down";
            const std::vector<cSolverMove> played(moves.begin(), moves.begin() + static_cast<long>(m) + 1);
            const std::string line = m + 1 < moves.size() ? RestLine(record, played, ball) : lastLine;
            if (!Press(key, line)) {
                ADD_FAILURE() << "move " << m + 1 << " " << MoveName(moves[m]) << " never gave " << line;
                return false;
            }
        }
        return true;
    }

    cGameRun game;
};

TEST_F(EverySetTest, EachSetShowsItsCountAndItsLastLevelEndsInCongratulations)
{
    struct cSet {
        std::string name;    // as the progress file holds it
        std::string traced;  // as the trace writes it
        std::string last;    // the record of its last level
        size_t count = 0;
    };
    std::vector<cSet> sets;
    for (const auto& entry : std::filesystem::directory_iterator(game / "Levels")) {
        if (entry.path().extension() != ".niv")
            continue;
        cSet set;
        // The game names its sets in Latin-1 on screen and in the progress
        // file, whatever the file system spells; its trace writes UTF-8.
        set.traced = entry.path().stem().string();
        set.name = Utf8ToLatin1(set.traced);
        const std::string levels = game.ReadFile("Levels/" + entry.path().filename().string());
        set.count = levels.size() / 192;
        ASSERT_GT(set.count, 0u) << set.name;
        set.last = levels.substr((set.count - 1) * 192, 192);
        sets.push_back(set);
    }
    ASSERT_GE(sets.size(), 7u);

    // Every set reached to its last level; the choice opens on the first.
    std::sort(sets.begin(), sets.end(), [](const cSet& a, const cSet& b) { return LessByName(a.name, b.name); });
    std::string progress = "[:LastLevel]\nName=" + sets[0].name + "\n";
    for (const cSet& set : sets) {
        const std::string last = std::to_string(set.count - 1);
        progress += "\n[" + set.name + "]\nMax=" + last + "\nNb=" + last + "\n";
    }
    game.WriteFile("F/I/Niveaux.ini", progress);
    game.WriteOptions("[Options]\nResolution=640x480:0@0\n\n[Music]\nVolume=0\n\n[Sound]\nVolume=0\n");
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
    ASSERT_TRUE(game.WaitForTrace("stage intro"));
    ASSERT_TRUE(Press("space", "stage menu"));

    size_t from = game.TraceLines().size();
    ASSERT_TRUE(game.Key("Return"));
    std::string shown = OpenedOn(from);
    std::vector<std::string> played;
    while (played.size() < sets.size()) {
        const auto set = std::find_if(sets.begin(), sets.end(),
                                      [&](const cSet& s) { return shown.rfind("set " + s.traced + " ", 0) == 0; });
        ASSERT_NE(set, sets.end()) << "the choice shows \"" << shown << "\"";
        ASSERT_EQ(std::find(played.begin(), played.end(), set->name), played.end()) << set->name << " came twice";
        EXPECT_EQ(set->traced, sets[played.size()].traced) << "the sets come in the order of their names";
        SCOPED_TRACE(set->name);
        played.push_back(set->name);
        EXPECT_EQ(shown, "set " + set->traced + " " + std::to_string(set->count) + " niveaux");

        // Enter opens the level choice on the last level, Enter again plays it.
        ASSERT_TRUE(game.Key("Return"));
        ASSERT_TRUE(Press("Return", "level " + set->traced + " " + std::to_string(set->count - 1)));
        const cSolveResult solution = SolveLevel(set->last);
        ASSERT_EQ(solution.status, eSolveStatus::solved);
        ASSERT_TRUE(Play(set->last, solution.moves, "stage congratulations"));

        // Back on the choice, on the set just played; on to the next one.
        from = game.TraceLines().size();
        ASSERT_TRUE(game.Key("Escape"));
        ASSERT_EQ(OpenedOn(from).rfind("set " + set->traced + " ", 0), 0u);
        from = game.TraceLines().size();
        ASSERT_TRUE(game.Key("Right"));
        shown = WaitForLineStarting("set ", from);
    }
    ASSERT_TRUE(game.CloseWindow());
    EXPECT_EQ(game.WaitForExit(), 0);
}

}  // namespace
