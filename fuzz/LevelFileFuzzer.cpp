// Level set files: any bytes as "./Levels/Fuzz.niv", counted, read as records
// and loaded into a board that already holds a level. Promises checked:
//  - the count and the records are the file's whole 192-byte records;
//  - a load succeeds exactly when its record starts inside the file;
//  - a failed load leaves the cells, the active piece, both positions and the
//    pieces' presence as they were, with both lists empty;
//  - a loaded record (cut short or whole) replaces only the cells it covers, and
//    the flame list then holds every 'F' cell once, in row and column order.

#include "play/Board.h"
#include "fuzz/FuzzSupport.h"
#include "play/LevelFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A level already on the board: walls around, two flames, both pieces.
std::string StartingLevel()
{
    std::string cells(kBoardCells, kCellEmpty);
    for (int i = 0; i < kBoardColumns; ++i)
        cells[i] = cells[kBoardCells - 1 - i] = kCellWall;
    cells[20] = kCellFlame;
    cells[70] = kCellFlame;
    cells[40] = kCellBall;
    cells[90] = kCellCube;
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzFolder();
    FuzzedDataProvider input(data, size);
    const int level = input.ConsumeIntegralInRange<int>(-2, 24);
    const bool cubeActive = input.ConsumeBool();
    const std::string file = input.ConsumeRemainingBytesAsString();
    WriteInput("Levels/Fuzz.niv", file);

    const size_t whole = file.size() / kBoardCells;
    FUZZ_CHECK(CountLevels("Fuzz.niv") == static_cast<int>(whole));
    std::vector<std::string> records;
    size_t trailing = 99;
    FUZZ_CHECK(ReadLevelRecords("./Levels/Fuzz.niv", records, trailing));
    FUZZ_CHECK(records.size() == whole && trailing == file.size() % kBoardCells);
    for (size_t i = 0; i < whole; ++i)
        FUZZ_CHECK(records[i] == file.substr(i * kBoardCells, kBoardCells));

    cBoard board;
    cPiecePos ball{-1, -1}, cube{-1, -1};
    const std::string start = StartingLevel();
    board.LoadCells(start.data(), ball, cube);
    if (cubeActive)
        board.SwitchActivePiece();
    ball = {2.5f, 3.25f};
    cube = {7.75f, 1.5f};
    const cBoard old = board;
    const cPiecePos oldBall = ball, oldCube = cube;

    const bool loaded = board.Load("Fuzz.niv", level, ball, cube);
    const bool inside = level >= 0 && static_cast<size_t>(level) * kBoardCells < file.size();
    FUZZ_CHECK(loaded == inside);
    FUZZ_CHECK(board.smokes.empty());
    if (!loaded) {
        FUZZ_CHECK(board.flames.empty() && board.FlameCount() == 0);
        FUZZ_CHECK(std::memcmp(board.cells, old.cells, kBoardCells) == 0);
        FUZZ_CHECK(board.ballActive == old.ballActive);
        FUZZ_CHECK(board.hasBall == old.hasBall && board.hasCube == old.hasCube);
        FUZZ_CHECK(ball.x == oldBall.x && ball.y == oldBall.y && cube.x == oldCube.x && cube.y == oldCube.y);
        return 0;
    }
    const size_t from = static_cast<size_t>(level) * kBoardCells;
    const size_t got = std::min<size_t>(kBoardCells, file.size() - from);
    FUZZ_CHECK(std::memcmp(board.cells, file.data() + from, got) == 0);
    FUZZ_CHECK(std::memcmp(board.cells + got, old.cells + got, kBoardCells - got) == 0);

    int flames = 0, lastBall = -1, lastCube = -1;
    for (int i = 0; i < kBoardCells; ++i) {
        flames += board.cells[i] == kCellFlame;
        lastBall = board.cells[i] == kCellBall ? i : lastBall;
        lastCube = board.cells[i] == kCellCube ? i : lastCube;
    }
    FUZZ_CHECK(board.FlameCount() == flames);
    int previous = -1;
    for (const cCell& flame : board.flames) {
        const int at = flame.row * kBoardColumns + flame.column;
        FUZZ_CHECK(at > previous && board.GetCell(flame.column, flame.row) == kCellFlame);
        previous = at;
    }
    FUZZ_CHECK(board.hasBall == (lastBall >= 0) && board.hasCube == (lastCube >= 0));
    if (lastBall >= 0)
        FUZZ_CHECK(ball.x == lastBall % kBoardColumns && ball.y == lastBall / kBoardColumns);
    else
        FUZZ_CHECK(ball.x == oldBall.x && ball.y == oldBall.y);
    if (lastCube >= 0)
        FUZZ_CHECK(cube.x == lastCube % kBoardColumns && cube.y == lastCube / kBoardColumns);
    else
        FUZZ_CHECK(cube.x == oldCube.x && cube.y == oldCube.y);
    FUZZ_CHECK(board.ballActive == (board.hasBall || !board.hasCube ? 1 : 0));
    FUZZ_CHECK(board.GetCell(-1, 0) == kCellEmpty && board.GetCell(kBoardColumns, 0) == kCellEmpty &&
               board.GetCell(0, kBoardRows) == kCellEmpty);
    return 0;
}
