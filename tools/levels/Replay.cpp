#include "tools/levels/Replay.h"

#include "play/Board.h"
#include "play/Slide.h"

bool ReplaySolution(const std::string& record, const std::vector<cSolverMove>& moves, int frameMs, std::string& cells)
{
    std::string padded = record;
    padded.resize(kBoardCells, kCellEmpty);
    cBoard board;
    cPiecePos ball, cube;
    board.LoadCells(padded.data(), ball, cube);
    cMoveState move;
    float matrix[16];
    SetIdentity(matrix);
    for (const cSolverMove& step : moves) {
        // Switches only when the other piece is active. A refused switch or move ends the replay
        // at once and leaves `cells` untouched.
        if ((board.ballActive != 0) != step.ball && !board.SwitchActivePiece())
            return false;
        if (!StartMove(board, move, step.dx, step.dy, ball, cube))
            return false;
        // Each cell takes 50 ms; a move crosses at most 16 of them.
        for (int frame = 0; move.moving && frame < 10000; ++frame)
            StepMove(board, move, ball, cube, frameMs, matrix);
        if (move.moving)
            return false;
    }
    cells.assign(board.cells, kBoardCells);
    return board.IsSolved();
}
