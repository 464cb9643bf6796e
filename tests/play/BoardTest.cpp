// The board: loading level set files, the flame list, cells outside the grid.

#include "play/Board.h"
#include "tests/play/BoardTestSupport.h"
#include "play/LevelFile.h"
#include "platform/Paths.h"
#include "play/Slide.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test runs inside its own temporary directory, because Load and CountLevels are given bare
// set names and ListFiles a relative path. WriteSet puts the bytes where those calls look for
// them, under "Levels/".
class BoardLoad : public ::testing::Test {
protected:
    void SetUp() override { dir.Enter(); }
    void WriteSet(const std::string& name, const std::string& bytes) { dir.Write("Levels/" + name, bytes); }
    cTempDir dir;
    cBoard board;
    // Both starting positions lie off the grid and differ from each other, so a position that a
    // load failed to write cannot pass for a real one.
    cPiecePos ball{-7.0f, -7.0f};
    cPiecePos cube{-9.0f, -9.0f};
};

std::string Filled(char code)
{
    return std::string(kBoardCells, code);
}

TEST_F(BoardLoad, RecordCutShortByTheEndOfTheFileReplacesOnlyItsBytes)
{
    // 385 bytes: levels 0 and 1 whole, then a record 2 of one byte.
    std::string level0 = MakeRecord({"BVF", "C"});
    std::string level1 = Filled('W');
    // Index 5 is column 5 of row 0: a flame in the part of level 1 that the one-byte record does
    // not reach.
    level1[5] = 'F';
    WriteSet("Cut.niv", level0 + level1 + "F");
    // Level 1 has to be loaded first, since its cells are the ones that stay behind the single
    // byte of record 2.
    ASSERT_TRUE(board.Load("Cut.niv", 1, ball, cube));
    ASSERT_TRUE(board.Load("Cut.niv", 2, ball, cube));
    EXPECT_EQ(board.cells[0], 'F');
    EXPECT_EQ(std::string(board.cells + 1, kBoardCells - 1), level1.substr(1));
    // Both flames are listed: the new one at cell 0 and the kept one at cell 5.
    EXPECT_EQ(board.FlameCount(), 2);
    EXPECT_EQ(ListText(board.flames), "(0,0) (5,0)");
    // Level 3 would start at byte 576, past the end of the file, so there is not even a partial
    // record to load.
    EXPECT_FALSE(board.Load("Cut.niv", 3, ball, cube));
    // Only whole records count: 385 / 192 gives 2, although the cut record 2 can still be loaded.
    EXPECT_EQ(CountLevels("Cut.niv"), 2);
}

// The choice counts a set at every scroll: from the file's size, without reading
// it. A set that is no regular file has no level and is never opened for reading.
TEST_F(BoardLoad, LevelsAreCountedFromTheSizeAndOnlyRegularFilesAreRead)
{
    WriteSet("Huge.niv", "");
    // 2 GiB and a few bytes, sparse: read whole, it would take seconds and memory.
    ASSERT_EQ(truncate((dir / "Levels/Huge.niv").c_str(), (2LL << 30) + 100), 0);
    // 2147483748 bytes / 192 gives 11184811 whole records with 36 bytes left over, so the last
    // whole one has index 11184810. It starts 128 bytes before the 2 GiB mark and ends 64 bytes
    // after it, which a signed 32-bit offset could not express.
    EXPECT_EQ(CountLevels("Huge.niv"), static_cast<int>(((2LL << 30) + 100) / kBoardCells));
    EXPECT_TRUE(board.Load("Huge.niv", 11184810, ball, cube)) << "the last whole record";

    // Opening a pipe that has no writer blocks a reader, and /dev/zero below never reaches an end,
    // so code that opened or read either one would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((dir / "Levels/Fifo.niv").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir / "Levels/Zero.niv").c_str()), 0);
    for (const char* name : {"Fifo.niv", "Zero.niv"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CountLevels(name), 0);
        EXPECT_FALSE(board.Load(name, 0, ball, cube));
        std::vector<std::string> records;
        std::size_t trailing = 0;
        EXPECT_FALSE(ReadLevelRecords(dir / ("Levels/" + std::string(name)), records, trailing));
    }
}

TEST_F(BoardLoad, FailuresEmptyTheListsAndKeepEverythingElse)
{
    WriteSet("Empty.niv", "");
    WriteSet("One.niv", MakeRecord({"BFFC"}));
    ASSERT_TRUE(board.Load("One.niv", 0, ball, cube));
    board.ballActive = 0;
    // The cells of "BFFC" are the reference: a failed load must leave exactly these on the board.
    const std::string cellsBefore(board.cells, kBoardCells);
    struct {
        const char* file;
        int level;
    } cases[] = {{"Empty.niv", 0}, {"One.niv", 1}, {"Missing.niv", 0}, {"One.niv", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " level " + std::to_string(c.level));
        // A failed load empties the flame list, so each case reloads the good set to have two
        // flames to lose. ballActive then gets 0, a value this load does not leave there, which
        // shows whether the failing call touched it.
        ASSERT_TRUE(board.Load("One.niv", 0, ball, cube));
        board.ballActive = 0;
        EXPECT_FALSE(board.Load(c.file, c.level, ball, cube));
        EXPECT_TRUE(board.flames.empty());
        EXPECT_EQ(board.FlameCount(), 0);
        EXPECT_EQ(std::string(board.cells, kBoardCells), cellsBefore);
        EXPECT_EQ(board.ballActive, 0);
        // Column 0 for the ball and 3 for the cube come from "BFFC", the last load that succeeded.
        EXPECT_FLOAT_EQ(ball.x, 0.0f);
        EXPECT_FLOAT_EQ(cube.x, 3.0f);
    }
}

TEST_F(BoardLoad, TheFolderAndFileNamesMatchWithoutCase)
{
    WriteSet("Classique.niv", MakeRecord({"VBVFC"}));
    ASSERT_TRUE(board.Load("classique.NIV", 0, ball, cube));
    EXPECT_FLOAT_EQ(ball.x, 1.0f);
    EXPECT_FLOAT_EQ(ball.y, 0.0f);
    EXPECT_FLOAT_EQ(cube.x, 4.0f);
    EXPECT_EQ(board.ballActive, 1);
}

TEST_F(BoardLoad, LevelsComeFromTheFolderTheSetsAreListedAndCountedIn)
{
    // On a file system that keeps case, "Levels" and "levels" can both exist. The
    // level-set choice lists and counts "Levels"; the levels played must be those.
    WriteSet("Twin.niv", MakeRecord({"BVFC"}) + MakeRecord({"CVFB"}));
    // This decoy differs in all that is checked below: its flames are in row 1, its cube is in
    // column 4 and it has no second record. A load from the wrong folder therefore fails the test.
    dir.Write("levels/Twin.niv", MakeRecord({"VVVVVVVVVVVVVVVV", "BFFFC"}));
    ASSERT_EQ(ListFiles("./Levels/*.niv"), std::vector<std::string>{"Twin.niv"});
    ASSERT_EQ(CountLevels("Twin.niv"), 2);
    ASSERT_TRUE(board.Load("Twin.niv", 0, ball, cube));
    EXPECT_EQ(ListText(board.flames), "(2,0)");
    EXPECT_FLOAT_EQ(cube.x, 3.0f);
    ASSERT_TRUE(board.Load("Twin.niv", 1, ball, cube));
    EXPECT_FLOAT_EQ(ball.x, 3.0f);
}

TEST_F(BoardLoad, SetNamesLongerThan28CharactersAreRefused)
{
    // The limit applies to the name without its extension. Load receives the name with ".niv",
    // IsPlayableSetName without it.
    const std::string longest(28, 'a');
    WriteSet(longest + ".niv", MakeRecord({"BFC"}));
    WriteSet(longest + "b.niv", MakeRecord({"BFC"}));
    EXPECT_TRUE(board.Load((longest + ".niv").c_str(), 0, ball, cube));
    // The file exists and holds a good record, so only the length of its name can make this load
    // fail.
    EXPECT_FALSE(board.Load((longest + "b.niv").c_str(), 0, ball, cube));
    EXPECT_TRUE(IsPlayableSetName(longest));
    EXPECT_FALSE(IsPlayableSetName(longest + "b"));
    EXPECT_FALSE(IsPlayableSetName(""));
}

TEST_F(BoardLoad, TheLaterOfTwoBallCellsIsTheBallAndTheEarlierAnObstacle)
{
    // Row 2 has a 'B' in column 1 and another in column 9. Cells are taken from left to right, so
    // the one in column 9 becomes the ball.
    WriteSet("Two.niv", MakeRecord({"", "", "VBVVVVVVVBF", "C"}));
    ASSERT_TRUE(board.Load("Two.niv", 0, ball, cube));
    EXPECT_FLOAT_EQ(ball.x, 9.0f);
    EXPECT_FLOAT_EQ(ball.y, 2.0f);
    // The ball rolling left stops at the stray 'B'.
    cMoveState move;
    float matrix[16];
    SetIdentity(matrix);
    ASSERT_TRUE(StartMove(board, move, -1, 0, ball, cube));
    // StepMove clears move.moving when the piece comes to rest, which is what ends this loop.
    while (move.moving)
        StepMove(board, move, ball, cube, 16, matrix);
    // Rolling from column 9, the ball halts in column 2, next to the 'B' in column 1. Both cells
    // then hold a 'B', the obstacle and the resting ball.
    EXPECT_FLOAT_EQ(ball.x, 2.0f);
    EXPECT_EQ(board.GetCell(1, 2), 'B');
    EXPECT_EQ(board.GetCell(2, 2), 'B');
}

TEST_F(BoardLoad, FlamesAreListedByRowThenColumnAndKeepTheirOrder)
{
    WriteSet("Order.niv", MakeRecord({"VVFVVF", "FVVVVVVVVVVVVVVF", "BVVFC"}));
    ASSERT_TRUE(board.Load("Order.niv", 0, ball, cube));
    EXPECT_EQ(ListText(board.flames), "(2,0) (5,0) (0,1) (15,1) (3,2)");
    EXPECT_EQ(board.FlameCount(), 5);
    // The arguments are column, then row: this takes (0,1) from the middle of the list, not (1,0).
    board.RemoveFlame(0, 1);
    board.RemoveFlame(5, 0);
    EXPECT_EQ(ListText(board.flames), "(2,0) (15,1) (3,2)");
    EXPECT_EQ(board.FlameCount(), 3);
    // A flame that is not listed changes nothing.
    board.RemoveFlame(7, 7);
    EXPECT_EQ(board.FlameCount(), 3);
}

TEST_F(BoardLoad, ALevelWithoutFlamesIsSolvedAtOnce)
{
    WriteSet("Calm.niv", MakeRecord({"BVVC"}));
    ASSERT_TRUE(board.Load("Calm.niv", 0, ball, cube));
    // Solved means no flames left, so no move is needed here.
    EXPECT_TRUE(board.IsSolved());
    EXPECT_TRUE(board.flames.empty());
}

TEST(Board, GetCellOutsideTheGridIsEmptyFloor)
{
    cTestLevel level({"WFBC"});
    const struct {
        int column, row;
        char code;
    } cases[] = {{0, 0, 'W'},  {1, 0, 'F'},  {2, 0, 'B'},  {3, 0, 'C'},   {15, 11, 'V'}, {16, 0, 'V'},
                 {0, 12, 'V'}, {-1, 0, 'V'}, {0, -1, 'V'}, {-1, -1, 'V'}, {1000, 3, 'V'}};
    // Column 15, row 11 is the last cell inside the grid. Column 16 and row 12 are the first ones
    // outside.
    for (const auto& c : cases) {
        EXPECT_EQ(level.board.GetCell(c.column, c.row), c.code) << c.column << "," << c.row;
    }
}

TEST(Board, SetCellEmptyTruncatesAndNeverWritesOutsideTheGrid)
{
    cTestLevel level({"WWWW", "WWWW"});
    // Truncation gives column 2, row 1. Rounding would give column 3, row 2 and leave the expected
    // cell untouched.
    level.board.SetCellEmpty(cPiecePos{2.9f, 1.5f});
    EXPECT_EQ(level.board.GetCell(2, 1), 'V');
    EXPECT_EQ(level.board.GetCell(3, 1), 'W');
    const std::string before(level.board.cells, kBoardCells);
    level.board.SetCellEmpty(cPiecePos{-3.0f, 0.0f});
    // With 16 cells to a row, column 16 of row 0 has the same index as column 0 of row 1, a 'W'
    // here. Checking the index alone would empty that cell, so the column needs its own check.
    level.board.SetCellEmpty(cPiecePos{16.0f, 0.0f});
    level.board.SetCellEmpty(cPiecePos{0.0f, 12.0f});
    EXPECT_EQ(std::string(level.board.cells, kBoardCells), before);
}

TEST(Board, AMissingPieceCannotBeSelectedOrMoved)
{
    cTestLevel noBall({"VVFC"});
    EXPECT_FALSE(noBall.board.hasBall);
    EXPECT_EQ(noBall.board.ballActive, 0);  // the cube is the only piece
    EXPECT_FALSE(noBall.board.SwitchActivePiece());
    EXPECT_EQ(noBall.board.ballActive, 0);

    // The 'W' in the corner is there to show whether a refused move empties cell (0,0).
    cTestLevel noCube({"WBF"});
    cMoveState move;
    ASSERT_EQ(noCube.board.ballActive, 1);
    EXPECT_FALSE(noCube.board.SwitchActivePiece());
    // Forced onto the missing cube, a move is refused and no cell is emptied.
    noCube.board.ballActive = 0;
    EXPECT_FALSE(StartMove(noCube.board, move, 1, 0, noCube.ball, noCube.cube));
    EXPECT_FALSE(move.moving);
    EXPECT_EQ(noCube.board.GetCell(0, 0), 'W');

    // The counterpart: with both pieces present the switch succeeds and makes the cube active.
    cTestLevel both({"BVC"});
    EXPECT_TRUE(both.board.SwitchActivePiece());
    EXPECT_EQ(both.board.ballActive, 0);
}

}  // namespace
