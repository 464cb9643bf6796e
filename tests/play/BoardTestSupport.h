#pragma once
// Small boards for the rules tests, written as rows of cell codes.

#include "Board.h"

#include <string>
#include <vector>

// A 192-cell record: the rows given, each padded with 'V' to 16 cells, then
// empty rows up to 12.
std::string MakeRecord(const std::vector<std::string>& rows);

// The board and the piece positions loaded from those rows.
struct cTestLevel {
    cBoard board;
    cPiecePos ball;
    cPiecePos cube;
    explicit cTestLevel(const std::vector<std::string>& rows);
};

// "(column,row) (column,row) ..." of a cell list, to compare lists in one line.
std::string ListText(const cCellNode* head);
