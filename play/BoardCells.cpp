/*
 * Works on boards held as strings of cells in row order: finds the cells that belong together by
 * symmetry, draws a floor cell and flips walls.
 */
#include "play/BoardCells.h"

#include <set>

std::vector<int> SymmetricCells(int cell, bool mirror, bool turn)
{
    const int c = cell % kBoardColumns, r = cell / kBoardColumns;
    const int mc = kBoardColumns - 1 - c, mr = kBoardRows - 1 - r;
    // Cell 18 is column 2, row 1: its mirror is 29, its half-turn image 173, and both together add
    // 162. The set puts them in increasing order.
    std::set<int> cells{cell};
    if (mirror)
        cells.insert(CellIndex(mc, r));
    if (turn)
        cells.insert(CellIndex(mc, mr));
    if (mirror && turn)
        cells.insert(CellIndex(c, mr));
    return std::vector<int>(cells.begin(), cells.end());
}

int RandomFreeCell(const std::string& cells, cLevelRandom& random)
{
    std::vector<int> free;
    for (int i = 0; i < kBoardCells; ++i) {
        if (cells[i] == kCellEmpty)
            free.push_back(i);
    }
    return free.empty() ? -1 : free[random.Below(static_cast<int>(free.size()))];
}

bool ToggleWalls(std::string& cells, const std::vector<int>& orbit, int cell)
{
    const bool wall = cells[cell] == kCellWall;
    for (int i : orbit) {
        if (cells[i] != kCellWall && cells[i] != kCellEmpty)
            return false;
    }
    for (int i : orbit)
        cells[i] = wall ? kCellEmpty : kCellWall;
    return true;
}
