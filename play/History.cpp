/*
 * Keeps two stacks of positions and moves the current one between them on undo and redo.
 * MoveStarting stores a position, and the MoveEnded that follows pushes it only if the flame count
 * or a piece's cell differs. Restarting pushes without comparing.
 */
#include "play/History.h"

#include <utility>

namespace {

int CellOf(const cPiecePos& pos)
{
    return static_cast<int>(pos.y) * kBoardColumns + static_cast<int>(pos.x);
}

}  // namespace

void cPlayHistory::Clear()
{
    undos.clear();
    redos.clear();
    moveStarted = false;
}

void cPlayHistory::MoveStarting(const cPlayPosition& before)
{
    starting = before;
    moveStarted = true;
}

bool cPlayHistory::MoveEnded(const cPlayPosition& after)
{
    if (!moveStarted)
        return false;
    moveStarted = false;
    // The move count is not compared, so a move that raised nothing else leaves no undo step.
    const bool changed = after.board.FlameCount() != starting.board.FlameCount() ||
                         CellOf(after.ballPos) != CellOf(starting.ballPos) ||
                         CellOf(after.cubePos) != CellOf(starting.cubePos);
    if (changed)
        Done(starting);
    return changed;
}

void cPlayHistory::Restarting(const cPlayPosition& before)
{
    Done(before);
}

void cPlayHistory::Done(const cPlayPosition& before)
{
    undos.push_back(before);
    redos.clear();
}

bool cPlayHistory::Undo(cPlayPosition& current)
{
    if (undos.empty())
        return false;
    // `current` must be saved before the next line overwrites it, or there would be nothing to
    // redo.
    redos.push_back(std::move(current));
    current = std::move(undos.back());
    undos.pop_back();
    return true;
}

bool cPlayHistory::Redo(cPlayPosition& current)
{
    if (redos.empty())
        return false;
    undos.push_back(std::move(current));
    current = std::move(redos.back());
    redos.pop_back();
    return true;
}
