#pragma once
// Undo and redo of the play session: the positions before each move and restart.
//
// A position is what a move or a restart changes: the board (cells, flames,
// smoke spots, the active piece), both piece positions and the move count. The
// play session tells the history when a move starts and when it comes to rest; a
// move that changed nothing (a piece pushed against a wall) leaves no trace. A
// restart is kept like a move, so undoing it brings the level back as it was.
// A new move or restart after undos drops what could have been redone. The
// history starts empty with each level (Clear).

#include "play/Board.h"

#include <vector>

// One position of a level in play.
struct cPlayPosition {
    cBoard board;
    cPiecePos ballPos;
    cPiecePos cubePos;
    int moves = 0;  // moves counted so far in this stay on the level
};

class cPlayHistory {
public:
    void Clear();

    // A move of the active piece is starting from `before` (the position at rest).
    void MoveStarting(const cPlayPosition& before);

    // The move has come to rest in `after`: true when it changed the position
    // (the piece moved or put a flame out); the position before it then goes on
    // the undo list and the redo list is emptied.
    bool MoveEnded(const cPlayPosition& after);

    // The level is about to start again from `before`.
    void Restarting(const cPlayPosition& before);

    // Puts back the position before the last move or restart (`current` becomes
    // it) and keeps `current` for a redo; false, with nothing changed, when there
    // is nothing to undo.
    bool Undo(cPlayPosition& current);
    // Plays the last undone step again; false when there is nothing to redo.
    bool Redo(cPlayPosition& current);

    bool CanUndo() const { return !undos.empty(); }
    bool CanRedo() const { return !redos.empty(); }

private:
    void Done(const cPlayPosition& before);

    std::vector<cPlayPosition> undos;
    std::vector<cPlayPosition> redos;
    cPlayPosition starting;  // the position before the move under way
    bool moveStarted = false;
};
