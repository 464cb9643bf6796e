#pragma once
// The one rule of a slide, shared by the frame-by-frame moves of the play screen
// (cBoard::Slide) and the solver's whole slides.
//
// A piece slides along one of the four directions until the next cell stops it:
// the edge of the board, a wall, the other piece, or, for the cube, a flame. The
// ball rolls over a flame and puts it out.

#include "play/Board.h"

// Whether a piece (the ball when `ball`) may enter a cell holding `code`.
inline bool PieceMayEnter(char code, bool ball)
{
    if (code == kCellWall || code == kCellBall || code == kCellCube)
        return false;
    return ball || code != kCellFlame;
}

// How many free cells lie ahead of (column, row) along (dx, dy) for the piece:
// the slide from there ends that many cells further on. cellAt(column, row)
// gives the code of a cell on the board as the sliding piece sees it (its own
// cell does not count). A whole slide also puts out every flame among those
// cells when the piece is the ball.
template <class CellAt>
inline int FreeCellsAhead(int column, int row, int dx, int dy, bool ball, const CellAt& cellAt)
{
    if (dx == 0 && dy == 0)
        return 0;
    int count = 0;
    for (;;) {
        column += dx;
        row += dy;
        if (!IsOnBoard(column, row) || !PieceMayEnter(cellAt(column, row), ball))
            return count;
        ++count;
    }
}
