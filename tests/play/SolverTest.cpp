// The solver: optimal counts on small levels, its limits, and agreement with the
// game's frame-by-frame sliding rules.

#include "play/Board.h"
#include "tests/support/LevelRows.h"
#include "tools/levels/Replay.h"
#include "play/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

std::string Names(const std::vector<cSolverMove>& moves)
{
    std::string text;
    for (const cSolverMove& move : moves)
        text += (text.empty() ? "" : " ") + MoveName(move);
    return text;
}

TEST(Solver, SmallLevelsHaveTheirOptimalCounts)
{
    struct {
        const char* what;
        std::vector<std::string> rows;
        int moves;  // -1: unsolvable
    } cases[] = {
        {"no flame", {"BVC"}, 0},
        {"one slide", {"BVFVC"}, 1},
        {"the cube as a stopper",
         {"WWWWWWWWWCWWWWWW", "WWWWWWWWWVWWWWWW", "WWBVVVVVVVVVVVWW", "WWWWWWWWVWWWWWWW", "WWWWWWWWFWWWWWWW",
          "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW",
          "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW"},
         3},
        {"a walled-in flame", {"BVVC", "", "", "WWW", "WFW", "WWW"}, -1},
        {"no ball", {"VVFC"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = MakeRecord(c.rows);
        const cSolveResult result = SolveLevel(record);
        if (c.moves < 0) {
            EXPECT_EQ(result.status, eSolveStatus::unsolvable);
            continue;
        }
        ASSERT_EQ(result.status, eSolveStatus::solved);
        EXPECT_EQ(static_cast<int>(result.moves.size()), c.moves) << Names(result.moves);
        std::string cells;
        EXPECT_TRUE(ReplaySolution(record, result.moves, 16, cells)) << Names(result.moves);
    }
}

TEST(Solver, TheStopperLevelNeedsTheCube)
{
    const std::string record =
        MakeRecord({"WWWWWWWWWCWWWWWW", "WWWWWWWWWVWWWWWW", "WWBVVVVVVVVVVVWW", "WWWWWWWWVWWWWWWW", "WWWWWWWWFWWWWWWW",
                    "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW",
                    "WWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW"});
    EXPECT_EQ(Names(SolveLevel(record).moves), "CD BR BD");
    cSolveOptions still;
    still.cubeMayMove = false;
    EXPECT_EQ(SolveLevel(record, still).status, eSolveStatus::unsolvable);
}

TEST(Solver, FortyFlamesAreSolvedExactly)
{
    // Flames all round the edge, corners left free: 12 + 12 along the top and
    // bottom rows, 8 + 8 down the side columns. Every slide runs along one line,
    // so four lines need at least four slides; one lap does it.
    std::vector<std::string> rows(12, std::string(16, 'V'));
    for (int column = 2; column <= 13; ++column)
        rows[0][column] = rows[11][column] = 'F';
    for (int row = 2; row <= 9; ++row)
        rows[row][0] = rows[row][15] = 'F';
    rows[0][0] = 'B';
    rows[5][7] = 'C';
    const std::string record = MakeRecord(rows);
    ASSERT_EQ(std::count(record.begin(), record.end(), 'F'), 40);
    const cSolveResult result = SolveLevel(record);
    ASSERT_EQ(result.status, eSolveStatus::solved);
    EXPECT_EQ(result.moves.size(), 4u) << Names(result.moves);
    std::string cells;
    EXPECT_TRUE(ReplaySolution(record, result.moves, 16, cells));
}

// More than 48 flames take the solver's wide state keys. A winding corridor
// of 49 flames: each of its three rows needs a slide along it and the ball
// needs two slides down between them, so five is the least.
TEST(Solver, FortyNineFlamesAreSolvedExactly)
{
    const std::string record =
        MakeRecord({"BFFFFFFFFFFFFFFF", "WWWWWWWWWWWWWWWF", "FFFFFFFFFFFFFFFF", "FWWWWWWWWWWWWWWW", "FFFFFFFFFFFFFFFF",
                    "WWWWWWWWWWWWWWWW", "", "", "", "", "", "VVVVVVVVVVVVVVVC"});
    ASSERT_EQ(std::count(record.begin(), record.end(), 'F'), 49);
    const cSolveResult result = SolveLevel(record);
    ASSERT_EQ(result.status, eSolveStatus::solved);
    EXPECT_EQ(Names(result.moves), "BR BD BL BD BR");
    std::string cells;
    EXPECT_TRUE(ReplaySolution(record, result.moves, 16, cells));
}

// A position in play: the pieces are where the caller says, other 'B' and 'C'
// cells are obstacles, a missing piece never moves.
TEST(Solver, PositionsInPlayTakeThePiecesWhereTheyAre)
{
    struct {
        const char* what;
        std::vector<std::string> rows;
        int ball, cube;  // cells, -1: missing
        int moves;       // -1: unsolvable
    } cases[] = {
        // The ball left its start cell (an old 'B' further on is a stray one).
        {"a stray ball cell is a wall", {"VBVVFB"}, 1, -1, 1},
        {"the stray cell shuts the flame off", {"BVBF", "WWWWWWWWWWWWWWWW"}, 0, -1, -1},
        {"the pieces where they were put, not the last cells", {"CVVFVBVB", "WWWWWWWWWWWWWWWW"}, 5, 0, 1},
        {"no cube", {"BVVF"}, 0, -1, 1},
        {"no ball: the cube cannot put flames out", {"CVVF"}, -1, 0, -1},
        {"no piece at all", {"VVVF"}, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cSolveResult result = SolvePosition(MakeRecord(c.rows), c.ball, c.cube);
        if (c.moves < 0) {
            EXPECT_EQ(result.status, eSolveStatus::unsolvable);
        } else {
            ASSERT_EQ(result.status, eSolveStatus::solved);
            EXPECT_EQ(static_cast<int>(result.moves.size()), c.moves) << Names(result.moves);
        }
    }
}

TEST(Solver, GivesUpPastTheStateLimit)
{
    std::vector<std::string> rows(12, std::string(16, 'V'));
    for (int i = 0; i < 30; ++i)
        rows[1 + (i * 7) % 10][1 + (i * 5) % 14] = 'F';
    rows[0][0] = 'B';
    rows[11][15] = 'C';
    cSolveOptions options;
    options.stateLimit = 500;
    const cSolveResult result = SolveLevel(MakeRecord(rows), options);
    EXPECT_EQ(result.status, eSolveStatus::gaveUp);
    EXPECT_LE(result.statesSeen, 500u);
}

TEST(Solver, MoreFlamesThanItCanTrackAreReported)
{
    std::vector<std::string> rows(12, std::string(16, 'F'));
    rows[0][0] = 'B';
    rows[0][1] = 'C';
    EXPECT_EQ(SolveLevel(MakeRecord(rows)).status, eSolveStatus::tooManyFlames);
}

// The solver's whole slides and the game's frame-by-frame Slide agree on random
// boards and random moves, with short and long frames.
TEST(Solver, WholeSlidesMatchTheFrameRules)
{
    const unsigned seed = 20240601;
    std::mt19937 random(seed);
    const char codes[] = {'V', 'V', 'V', 'V', 'W', 'F', 'F'};
    for (int trial = 0; trial < 300; ++trial) {
        std::string record(192, 'V');
        for (char& code : record)
            code = codes[random() % 7];
        record[random() % 192] = 'B';
        int cube = static_cast<int>(random() % 192);
        while (record[cube] == 'B')
            cube = static_cast<int>(random() % 192);
        record[cube] = 'C';
        std::vector<cSolverMove> moves;
        for (int m = 0; m < 8; ++m) {
            const int dir = static_cast<int>(random() % 4);
            moves.push_back(cSolverMove{random() % 2 == 0,
                                        static_cast<std::int8_t>(dir == 0   ? -1
                                                                 : dir == 1 ? 1
                                                                            : 0),
                                        static_cast<std::int8_t>(dir == 2   ? -1
                                                                 : dir == 3 ? 1
                                                                            : 0)});
        }
        const std::string whole = ApplyMoves(record, moves);
        for (int frameMs : {7, 16, 1000}) {
            std::string framed;
            ReplaySolution(record, moves, frameMs, framed);
            ASSERT_EQ(framed, whole) << "seed " << seed << " trial " << trial << " frames of " << frameMs
                                     << " ms, moves " << Names(moves);
        }
    }
}

}  // namespace
