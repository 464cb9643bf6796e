#pragma once
// Small boards for the rules tests, written as rows of cell codes.

#include "play/Board.h"
#include "tests/support/LevelRows.h"

#include <string>
#include <vector>

// The board and the piece positions loaded from those rows.
struct cTestLevel {
    cBoard board;
    cPiecePos ball;
    cPiecePos cube;
    explicit cTestLevel(const std::vector<std::string>& rows);
};

// "(column,row) (column,row) ..." of a cell list, to compare lists in one line.
std::string ListText(const cCellNode* head);
