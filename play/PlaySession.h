#pragma once
// A level in play, apart from its drawing: the board and both pieces, the move
// under way (and one typed ahead of it), the move count, undo and redo, the
// level's par, whether the position can still be solved, the hint, and the
// solver's thread that answers those last three.
//
// The play screen draws a session and turns keys into its calls; the
// workshop's test play and the pointer are to drive the very same calls. Nothing
// here draws or plays a sound: what a step calls for (a sound, a rest, the level
// solved) comes back as a value the caller acts on, and time comes in only
// through Step. The solver's answers are taken by Poll, which never waits.
//
// While a piece slides, every call that would change the position is refused
// (an undo then would jump back past the move under way and lose the redo
// list); an arrow typed during the slide is kept instead and played as soon as
// the piece rests, the last one typed winning. A move that solves the level
// drops what was typed ahead: nothing carries into the next level.
//
// The session writes the trace lines the end-to-end tests follow: "level <set>
// <n>" as a level of a set starts, "rest ..." whenever the pieces are at rest in
// a new position, "undo", "redo", "par <n>", "solvable", "deadend" and "hint
// <piece> <direction>".
//
// A new action (a key of the play screen, a button of the workshop) is a public
// call here that refuses to act while Moving() if it changes the position,
// copies `position` into the history before changing it (as Restart does) when
// it should be undoable, and ends with PositionAtRest() so that the rest line
// is traced and the solver asked; then one line in cGame::OnKey or
// OnSpecialKey, and its test in tests/play/PlaySessionTest.cpp.

#include "play/Board.h"
#include "play/History.h"
#include "play/Slide.h"
#include "play/SolverWorker.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What one Step of a session calls for.
struct cPlayStep {
    cMoveFrame move;      // the slide of this step: its result and the sounds to play
    bool rested = false;  // the moving piece came to rest in this step
    bool solved = false;  // it rested with no flame left: the level is solved
};

class cPlaySession {
public:
    // What the solver says of the position on the board.
    enum class eVerdict {
        unknown,   // not answered yet, or the search gave up (too many states or flames)
        solvable,  // a solution exists from here
        deadEnd,   // no solution is left: undo or restart
    };

    // What became of an arrow (Move).
    enum class eMoveAnswer {
        refused,  // no direction, or the active piece is missing from the level
        started,  // the active piece left its cell
        kept,     // a piece is sliding: played as soon as it rests
    };

    cPlaySession();
    ~cPlaySession();
    cPlaySession(const cPlaySession&) = delete;
    cPlaySession& operator=(const cPlaySession&) = delete;

    // Starts level `level` (0-based) of the set file "./Levels/<setName>.niv",
    // setName in the game's Latin-1. A last record cut short by the end of its
    // file keeps the cells this session's board held beyond it (cBoard::Load).
    // The level is recorded in the progress file as it begins ("Max", "Nb"),
    // before the "level" trace line. False, with everything left as it was
    // (the progress too), when the level cannot be read.
    bool Start(const std::string& setName, int level);

    // Starts a level from its record in memory (192 cell codes), as the workshop
    // tries one out. False, changing nothing, for a record of another size.
    // Writes no "level" trace line.
    bool StartRecord(const std::string& record);

    // The level from its start again, kept in the history like a move. Refused
    // (false) during a slide. The start is the one loaded: a set file that has
    // vanished or changed since does not matter.
    bool Restart();

    // An arrow: dx, dy one of (-1, 0), (1, 0), (0, -1), (0, 1).
    eMoveAnswer Move(int dx, int dy);

    // Switches the piece the arrows move: refused (false) during a slide and in
    // a level that lacks one of the pieces.
    bool SwitchPiece();

    // Time goes on by elapsedMs: the moving piece slides, the ball rolls; at rest
    // the move counts (when it changed anything), the new position is traced and
    // the solver asked about it, and a move typed ahead starts.
    cPlayStep Step(int elapsedMs);

    // Back to the position before the last move or restart, and forward again.
    // Refused (false) during a slide and when there is nothing to undo or redo.
    bool Undo();
    bool Redo();

    // The first move of a shortest solution from here, shown (HintShown) at once
    // when the position is answered, else as soon as its answer comes. Nothing
    // during a slide or on a solved board. A hint shown marks the level as
    // helped (HintUsed) until the next level.
    void AskHint();

    // Takes what the solver's thread has answered; once a frame.
    void Poll();

    // The position in play: board, pieces and the move count.
    const cPlayPosition& Position() const { return position; }
    const cBoard& Board() const { return position.board; }
    const cPiecePos& BallPos() const { return position.ballPos; }
    const cPiecePos& CubePos() const { return position.cubePos; }
    // The piece the arrows move (the ball in a level with neither piece).
    const cPiecePos& ActivePos() const { return position.board.ballActive ? position.ballPos : position.cubePos; }
    bool Moving() const { return move.moving; }
    const cMoveState& MoveState() const { return move; }
    bool MoveKept() const { return keptMove; }
    bool IsSolved() const { return position.board.IsSolved(); }

    // Moves of this stay on the level, undos taken off, a restart back to 0.
    int MoveCount() const { return position.moves; }
    // The level's shortest solution in moves; -1 until known (or when the
    // solver cannot tell).
    int Par() const { return par; }
    eVerdict Verdict() const { return verdict; }
    bool HintShown() const { return hintShown; }
    const cSolverMove& Hint() const { return hint; }
    bool HintUsed() const { return hintUsed; }
    bool CanUndo() const { return history.CanUndo(); }
    bool CanRedo() const { return history.CanRedo(); }

    // The ball's orientation, 16 values in OpenGL's column order: rolled by
    // every slide of the ball, set by the caller (a new look for each level).
    const float* BallOrientation() const { return ballMatrix; }
    void SetBallOrientation(const float matrix[16]);

private:
    void Begin(const cBoard& board, const cPiecePos& ballPos, const cPiecePos& cubePos);
    void LevelStarted();
    void StartNow(int dx, int dy);
    void PositionAtRest();  // trace the rest line, ask about the new position
    void ApplyVerdict(const cSolveResult& result);
    std::string PositionKey() const;

    cPlayPosition position;
    cPlayPosition start;  // the level as it was loaded, for a restart
    cMoveState move;
    bool keptMove = false;  // an arrow typed during the slide: keptDx, keptDy
    int keptDx = 0, keptDy = 0;
    float ballMatrix[16];
    cPlayHistory history;

    int par = -1;
    eVerdict verdict = eVerdict::unknown;
    bool hintUsed = false;    // a hint was shown on this level: no record
    bool hintWanted = false;  // asked for before the position's answer came
    bool hintShown = false;   // `hint` shows until the next move
    cSolverMove hint;

    std::uint32_t parQuestion = 0;                // the question about the level's start
    std::uint32_t positionQuestion = 0;           // the question about the position at rest
    std::string positionQuestionKey;              // ... and that position's key
    std::map<std::string, cSolveResult> answers;  // this level's positions answered so far
    std::string startKey;                         // the level's start position
    std::vector<cSolverAnswer> taken;
    // Last, so that its thread ends first: it touches nothing of the rest.
    cSolverWorker solver;
};
