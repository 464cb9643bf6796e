// The level of the day in the real game, for the date TORVANE_DATE names: the
// search's trace line once it is ready, the last entry of the choice, the
// level played to the end key by key (each rest where the level made for the
// date in this process puts it), the record kept under the date, and back to
// the choice. Two runs for one date play the same level; another date another.

#include "tests/e2e/GameRun.h"

#include "platform/Paths.h"
#include "play/Board.h"
#include "play/DailyLevel.h"
#include "play/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using e2e::cGameRun;

// The rest line the trace gives after moves on record.
std::string RestLine(const std::string& record, const std::vector<cSolverMove>& moves, bool ball)
{
    const std::string cells = ApplyMoves(record, moves);
    const auto at = [](std::size_t cell) {
        return std::to_string(cell % kBoardColumns) + " " + std::to_string(cell / kBoardColumns);
    };
    return "rest ball " + at(cells.rfind(kCellBall)) + " cube " + at(cells.rfind(kCellCube)) + " flames " +
           std::to_string(std::count(cells.begin(), cells.end(), kCellFlame)) + " active " + (ball ? "ball" : "cube");
}

// What one run of the game showed of the level of the day.
struct cDayRun {
    std::vector<std::string> played;  // the trace from the level's line to the last rest
    std::vector<std::string> pars;    // the par lines among them, which come when the solver answers
    std::string progress;             // the progress file afterwards
};

class DailyTest : public ::testing::Test {
protected:
    bool Press(cGameRun& game, const std::string& key, const std::string& line)
    {
        const size_t from = game.TraceLines().size();
        return game.Key(key) && game.WaitForTrace(line, e2e::kLongWait, from);
    }

    // Starts the game for `date`, finds the level of the day on the choice,
    // plays it with `moves` (a solution of `record`), and waits for the choice
    // again, after the result's time or a key.
    void PlayDay(const std::string& date, const std::string& record, const std::vector<cSolverMove>& moves,
                 bool keyEndsResult, cDayRun& run)
    {
        cGameRun game;
        game.SetEnvironment("TORVANE_DATE", date.c_str());
        game.WriteOptions("[Options]\nResolution=640x480:0@0\n\n[Music]\nVolume=0\n\n[Sound]\nVolume=0\n");
        ASSERT_TRUE(game.Start());
        ASSERT_NE(game.WaitForWindow(), 0u) << game.ErrorOutput();
        ASSERT_TRUE(game.WaitForTrace("stage intro"));
        // Searched from the start, while the intro plays.
        ASSERT_TRUE(game.WaitForTrace("daily " + date + " " + std::to_string(moves.size())));
        ASSERT_TRUE(Press(game, "space", "stage menu"));
        ASSERT_TRUE(Press(game, "Return", "stage choice"));
        // Left of the first set: the level of the day, the last entry.
        ASSERT_TRUE(Press(game, "Left",
                          "set D\xC3\xA9"
                          "fi du jour"));
        const size_t start = game.TraceLines().size();
        ASSERT_TRUE(Press(game, "Return",
                          "level D\xC3\xA9"
                          "fi du jour " +
                              date));
        ASSERT_TRUE(game.WaitForTrace(RestLine(record, {}, true), e2e::kLongWait, start));
        bool ball = true;
        for (size_t m = 0; m < moves.size(); ++m) {
            if (moves[m].ball != ball) {
                ASSERT_TRUE(game.Key("Return"));
            }
            ball = moves[m].ball;
            const char* key = moves[m].dx < 0 ? "Left" : moves[m].dx > 0 ? "Right" : moves[m].dy < 0 ? "Up" : "Down";
            const std::vector<cSolverMove> played(moves.begin(), moves.begin() + static_cast<long>(m) + 1);
            ASSERT_TRUE(Press(game, key, RestLine(record, played, ball)))
                << "move " << m + 1 << " " << MoveName(moves[m]);
        }
        const std::string result = "result " + std::to_string(moves.size()) + " best " + std::to_string(moves.size());
        ASSERT_TRUE(game.WaitForTrace(result, e2e::kLongWait, start));
        const size_t solved = game.TraceLines().size();
        const std::string shot = game / "result.png";
        EXPECT_TRUE(game.Screenshot(shot));
        if (const char* keep = std::getenv("TORVANE_SHOTS_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / ("daily-result-" + date + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        if (keyEndsResult) {
            ASSERT_TRUE(game.Key("space"));
        }
        // The result shows a while, then the choice comes back on the day.
        ASSERT_TRUE(game.WaitForTrace("stage choice", e2e::kLongWait, solved));
        ASSERT_TRUE(game.WaitForTrace("set D\xC3\xA9"
                                      "fi du jour",
                                      e2e::kLongWait, solved));
        const std::vector<std::string> lines = game.TraceLines();
        for (size_t i = start; i < solved; ++i)
            if (lines[i].rfind("level ", 0) == 0 || lines[i].rfind("rest ", 0) == 0)
                run.played.push_back(lines[i]);
            else if (lines[i].rfind("par ", 0) == 0)
                run.pars.push_back(lines[i]);
        run.progress = game.ReadFile("F/I/Niveaux.ini");
        ASSERT_TRUE(game.CloseWindow());
        EXPECT_EQ(game.WaitForExit(), 0);
    }
};

TEST_F(DailyTest, TwoRunsOfADatePlayTheSameLevelAndAnotherDateAnother)
{
    const std::string date = "20250106";
    const cDailyLevel level = MakeDailyLevel(20250106);
    ASSERT_EQ(level.record.size(), static_cast<size_t>(kBoardCells));
    const cSolveResult solution = SolveLevel(level.record);
    ASSERT_EQ(solution.status, eSolveStatus::solved);
    ASSERT_EQ(static_cast<int>(solution.moves.size()), level.par);

    cDayRun first, second;
    PlayDay(date, level.record, solution.moves, false, first);
    if (HasFatalFailure())
        return;
    PlayDay(date, level.record, solution.moves, true, second);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(second.played, first.played) << "the same level, played the same way";
    // The par, once the solver has answered: in both runs, wherever it came.
    for (const cDayRun* run : {&first, &second})
        EXPECT_NE(std::find(run->pars.begin(), run->pars.end(), "par " + std::to_string(level.par)), run->pars.end());
    // Kept under the date in its own section, in the game's Latin-1.
    const std::string kept = "[D\xE9"
                             "fi du jour]\nBest20250106=" +
                             std::to_string(level.par) + "\n";
    EXPECT_NE(first.progress.find(kept), std::string::npos) << first.progress;

    // The next day: another level, played with its own solution.
    const cDailyLevel next = MakeDailyLevel(20250107);
    EXPECT_NE(next.record, level.record);
    const cSolveResult nextSolution = SolveLevel(next.record);
    ASSERT_EQ(nextSolution.status, eSolveStatus::solved);
    cDayRun other;
    PlayDay("20250107", next.record, nextSolution.moves, true, other);
    if (HasFatalFailure())
        return;
    EXPECT_NE(other.played, first.played);
    EXPECT_NE(other.progress.find("Best20250107=" + std::to_string(next.par)), std::string::npos) << other.progress;
}

}  // namespace
