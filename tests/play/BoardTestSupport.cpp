/*
 * Builds records in memory and loads them straight into a board, with no file involved, and writes
 * cell lists out as text.
 */
#include "tests/play/BoardTestSupport.h"

cTestLevel::cTestLevel(const std::vector<std::string>& rows)
{
    const std::string record = MakeRecord(rows);
    board.LoadCells(record.data(), ball, cube);
}

std::string ListText(const std::vector<cCell>& cells)
{
    std::string text;
    for (const cCell& cell : cells) {
        if (!text.empty())
            text += ' ';
        text += "(" + std::to_string(cell.column) + "," + std::to_string(cell.row) + ")";
    }
    return text;
}

std::string ScatteredFlames(int flames)
{
    std::vector<std::string> rows(12, std::string(16, 'V'));
    // Rows and columns start at 1 and stop at 10 and 14, so flames never touch the border where
    // the pieces stand. Flame 3 goes to row 2, column 2. Positions first repeat at flame 70.
    for (int i = 0; i < flames; ++i)
        rows[1 + (i * 7) % 10][1 + (i * 5) % 14] = 'F';
    rows[0][0] = 'B';
    rows[11][15] = 'C';
    return MakeRecord(rows);
}
