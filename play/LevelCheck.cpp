/*
 * Counts the cell codes of a level record and tests whether its edge is all walls, in one pass
 * each.
 */
#include "play/LevelCheck.h"

#include "play/Board.h"

bool WalledIn(const std::string& record)
{
    for (int i = 0; i < kBoardCells; ++i) {
        const int column = i % kBoardColumns, row = i / kBoardColumns;
        const bool edge = column == 0 || row == 0 || column == kBoardColumns - 1 || row == kBoardRows - 1;
        // A record too short to reach an edge cell is not walled in: the missing cell counts as
        // floor.
        if (edge && (i >= static_cast<int>(record.size()) || record[i] != kCellWall))
            return false;
    }
    return true;
}

cLevelCheck CheckLevel(const std::string& record)
{
    cLevelCheck check;
    for (char code : record) {
        // Each comparison adds 0 or 1, so a code raises exactly one count.
        check.balls += code == kCellBall;
        check.cubes += code == kCellCube;
        check.flames += code == kCellFlame;
        check.walls += code == kCellWall;
        check.otherCodes +=
            code != kCellBall && code != kCellCube && code != kCellFlame && code != kCellWall && code != kCellEmpty;
    }
    check.walledIn = WalledIn(record);
    return check;
}
