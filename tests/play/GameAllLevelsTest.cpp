// Every level of every shipped set, played through the real play screen with the
// key presses of its shortest solution, frame by frame on the manual clock: each
// level must end solved in the frame its last slide comes to rest, the next one
// must begin, and the last one must complete the set.
//
// Frames of 40 ms move a piece 0.8 cells, so slides cross cell boundaries in
// the middle of frames and end a little past their resting cell, as they do in
// play. The window is small: what is tested here is the play, not the picture.

#include "tests/play/GameTestSupport.h"

#include "play/LevelFile.h"
#include "play/Solver.h"

#include <algorithm>
#include <filesystem>

namespace {

using namespace gametest;

constexpr int kFrameMs = 40;

using GameAllLevelsTest = PlayScreenTest;

TEST_F(GameAllLevelsTest, EveryShippedLevelIsSolvedByItsShortestSolution)
{
    stagetest::PrepareFrame(64, 48);
    std::vector<std::string> sets;
    for (const auto& entry : std::filesystem::directory_iterator("./Levels"))
        if (entry.path().extension() == ".niv")
            sets.push_back(entry.path().stem().string());
    std::sort(sets.begin(), sets.end());
    ASSERT_GE(sets.size(), 4u);

    for (const std::string& set : sets) {
        SCOPED_TRACE(set);
        std::vector<std::string> records;
        std::size_t trailing = 0;
        ASSERT_TRUE(ReadLevelRecords("./Levels/" + set + ".niv", records, trailing));
        ASSERT_FALSE(records.empty());

        stagetest::SetTime(1000);
        cGame game(set.c_str(), 0, cAudioDevice(), 0.0f);
        for (std::size_t n = 0; n < records.size(); ++n) {
            SCOPED_TRACE("level " + std::to_string(n));
            ASSERT_FALSE(game.finished);
            ASSERT_EQ(game.Level(), static_cast<int>(n));
            ASSERT_EQ(std::string(game.Session().Board().cells, kBoardCells), records[n]);
            const cSolveResult solution = SolveLevel(records[n]);
            ASSERT_EQ(solution.status, eSolveStatus::solved);
            ASSERT_FALSE(solution.moves.empty()) << "a level without flames is skipped, not played";
            Frame(game, kFrameMs);

            for (std::size_t m = 0; m < solution.moves.size(); ++m) {
                const cSolverMove& move = solution.moves[m];
                if ((game.Session().Board().ballActive != 0) != move.ball)
                    game.OnKey(keys::kEnter, 0, 0);
                ASSERT_EQ(game.Session().Board().ballActive != 0, move.ball);
                game.OnSpecialKey(ArrowKey(move), 0, 0);
                ASSERT_TRUE(game.Session().Moving()) << "move " << m + 1 << " " << MoveName(move);
                const bool last = m + 1 == solution.moves.size();
                for (int frames = 0; game.Session().Moving(); ++frames) {
                    ASSERT_LT(frames, 100) << "move " << m + 1 << " never comes to rest";
                    Frame(game, kFrameMs);
                    if (!last) {
                        ASSERT_EQ(game.Level(), static_cast<int>(n)) << "solved early, at move " << m + 1;
                    }
                }
            }
            // The frame in which the last slide rested started what follows.
            if (n + 1 < records.size()) {
                ASSERT_EQ(game.Level(), static_cast<int>(n + 1));
                ASSERT_FALSE(game.finished);
            }
        }
        EXPECT_TRUE(game.finished);
        EXPECT_TRUE(game.Completed());
        EXPECT_EQ(game.Level(), static_cast<int>(records.size()) - 1);
    }
}

}  // namespace
