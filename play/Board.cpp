#include "play/Board.h"

#include "play/LevelFile.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

bool cBoard::Load(const char* fileName, int level, cPiecePos& ballPos, cPiecePos& cubePos)
{
    flames.clear();
    smokes.clear();
    // A set name of more than 28 characters is not a set the game knows.
    if (fileName == nullptr || std::strlen(fileName) > static_cast<std::size_t>(kMaxSetFileName) || level < 0) {
        return false;
    }
    // The same folder that the level-set choice lists and counts: on a file system
    // that keeps case, "levels" and "Levels" could be two different folders.
    std::FILE* file = OpenFile(std::string(kLevelFolder) + fileName, "rb");
    if (file == nullptr)
        return false;
    const long long offset = static_cast<long long>(level) * kBoardCells;
    std::size_t got = 0;
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0) {
        char record[kBoardCells];
        got = std::fread(record, 1, sizeof record, file);
        // A record cut short by the end of the file replaces only the start of
        // the cells; the rest keep what they held (on the play screen, the
        // level before as the player left it). Set files made that way are
        // still played as they always were; this is the one place that says so.
        std::memcpy(cells, record, got);
    }
    std::fclose(file);
    if (got == 0)
        return false;
    ScanCells(ballPos, cubePos);
    return true;
}

void cBoard::LoadCells(const char* record, cPiecePos& ballPos, cPiecePos& cubePos)
{
    flames.clear();
    smokes.clear();
    std::memcpy(cells, record, sizeof cells);
    ScanCells(ballPos, cubePos);
}

void cBoard::ScanCells(cPiecePos& ballPos, cPiecePos& cubePos)
{
    hasBall = false;
    hasCube = false;
    for (int i = 0; i < kBoardCells; ++i) {
        const int column = i % kBoardColumns;
        const int row = i / kBoardColumns;
        switch (cells[i]) {
        case kCellFlame:
            flames.push_back({static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)});
            break;
        case kCellCube:
            // With several 'C' cells the last one is the cube; the others stay
            // as obstacles.
            cubePos.x = static_cast<float>(column);
            cubePos.y = static_cast<float>(row);
            hasCube = true;
            break;
        case kCellBall:
            ballPos.x = static_cast<float>(column);
            ballPos.y = static_cast<float>(row);
            hasBall = true;
            break;
        default:
            break;
        }
    }
    // Every level starts with the ball; a level without a ball starts with the
    // cube, since a missing piece cannot be selected.
    ballActive = (hasBall || !hasCube) ? 1 : 0;
}

char cBoard::GetCell(int column, int row) const
{
    if (!IsOnBoard(column, row))
        return kCellEmpty;
    return cells[row * kBoardColumns + column];
}

void cBoard::RemoveFlame(int column, int row)
{
    const auto flame = std::find(flames.begin(), flames.end(),
                                 cCell{static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)});
    if (flame != flames.end())
        flames.erase(flame);
}

void cBoard::SetCellEmpty(const cPiecePos& pos)
{
    // Truncation toward zero, as for every cell index of a position.
    const int column = static_cast<int>(pos.x);
    const int row = static_cast<int>(pos.y);
    if (IsOnBoard(column, row))
        cells[row * kBoardColumns + column] = kCellEmpty;
}

void cBoard::AddSmoke(int column, int row)
{
    // Ascending row order, the newest spot first within its row: insert before
    // the first spot whose row is not lower.
    const auto at = std::find_if(smokes.begin(), smokes.end(), [row](const cCell& spot) { return spot.row >= row; });
    smokes.insert(at, {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)});
}

bool cBoard::SwitchActivePiece()
{
    if (!hasBall || !hasCube)
        return false;
    ballActive = ballActive ? 0 : 1;
    return true;
}
