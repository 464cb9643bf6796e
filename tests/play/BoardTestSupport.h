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

// Flames scattered over an open board, the ball in the top left corner and
// the cube in the bottom right: 8 flames take the solver some 180,000 states,
// 30 more than the solver's thread may visit.
std::string ScatteredFlames(int flames);

// "(column,row) (column,row) ..." of a cell list, to compare lists in one line.
std::string ListText(const std::vector<cCell>& cells);
