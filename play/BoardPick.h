#pragma once
// The board under the pointer, as the play screen draws it: the scene seen from
// the camera's eye looking at its centre (Camera.h) under the window's
// projection, one unit per cell, column x and row z on the floor y = 0. The
// play screen finds the cell a click is on with it, and so can any screen that
// draws a board the same way (the workshop's).

#include "play/Board.h"
#include "play/History.h"
#include "stage/Pick.h"
#include "stage/Stage.h"

// The scene's view in a window of at.width x at.height pixels.
cPickView BoardView(const cPointer& at, const float eye[3], const float centre[3]);

// What lies under a window pixel.
struct cBoardHit {
    int column = -1;
    int row = -1;
    bool ball = false;  // the ball is what the ray meets first
    bool cube = false;  // the cube is
};

// The cell under window pixel (at.x, at.y): the cell of the first thing
// standing on the board that the ray meets (either piece, a block of one unit,
// or a wall, half a unit high), else the floor cell it meets. False when the
// pixel shows no cell of the board.
bool BoardCellAt(const cPickView& view, const cPointer& at, const cPlayPosition& position, cBoardHit& hit);

// The window pixel (from the top left) where the middle of a cell's floor is
// drawn; false when it lies behind the eye.
bool CellOnWindow(const cPickView& view, double column, double row, double& x, double& y);
