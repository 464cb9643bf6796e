#include "play/PlaySession.h"

#include "platform/Paths.h"
#include "play/Progress.h"
#include "platform/Trace.h"

#include <string>

namespace {

// At most this many answered positions are kept per level; undo and redo
// revisit recent ones, so the oldest can go.
constexpr std::size_t kKeptAnswers = 512;

int CellOf(const cPiecePos& pos)
{
    return static_cast<int>(pos.y) * kBoardColumns + static_cast<int>(pos.x);
}

const char* DirectionName(const cSolverMove& move)
{
    return move.dx < 0 ? "left" : move.dx > 0 ? "right" : move.dy < 0 ? "up" : "down";
}

}  // namespace

cPlaySession::cPlaySession()
{
    // Until the caller gives the ball a look of its own.
    SetIdentity(ballMatrix);
}

cPlaySession::~cPlaySession() = default;

void cPlaySession::SetBallOrientation(const float matrix[16])
{
    for (int i = 0; i < 16; ++i)
        ballMatrix[i] = matrix[i];
}

bool cPlaySession::Start(const std::string& setName, int level)
{
    // Read over a copy: a level that cannot be read leaves the one in play as
    // it was, and a short record keeps this board's cells beyond its end.
    cBoard board = position.board;
    cPiecePos ballPos = position.ballPos;
    cPiecePos cubePos = position.cubePos;
    if (!board.Load((setName + ".niv").c_str(), level, ballPos, cubePos))
        return false;
    // Recorded as each level begins, before anything says it has begun: a
    // game killed in the middle of a set keeps the levels solved so far, and
    // the progress file is never behind the "level" line.
    RecordProgress(setName, level);
    // The game holds set names in Latin-1; the trace is read as UTF-8 text.
    Trace("level %s %d", Latin1ToUtf8(setName).c_str(), level);
    Begin(board, ballPos, cubePos);
    return true;
}

bool cPlaySession::StartRecord(const std::string& record)
{
    if (record.size() != static_cast<std::size_t>(kBoardCells))
        return false;
    cBoard board;
    cPiecePos ballPos, cubePos;
    board.LoadCells(record.data(), ballPos, cubePos);
    Begin(board, ballPos, cubePos);
    return true;
}

void cPlaySession::Begin(const cBoard& board, const cPiecePos& ballPos, const cPiecePos& cubePos)
{
    move = cMoveState();
    keptMove = false;
    position.board = board;
    position.ballPos = ballPos;
    position.cubePos = cubePos;
    position.moves = 0;
    start = position;
    LevelStarted();
}

void cPlaySession::LevelStarted()
{
    history.Clear();
    par = -1;
    hintUsed = false;
    hintWanted = false;
    hintShown = false;
    verdict = eVerdict::unknown;
    answers.clear();
    // The answers still due about an earlier level carry ids no longer asked
    // for: Poll passes them over.
    parQuestion = 0;
    positionQuestion = 0;
    startKey = PositionKey();
    PositionAtRest();
    parQuestion = positionQuestion;
}

bool cPlaySession::Restart()
{
    if (move.moving)
        return false;
    history.Restarting(position);
    position = start;
    hintShown = false;
    hintWanted = false;
    PositionAtRest();
    return true;
}

cPlaySession::eMoveAnswer cPlaySession::Move(int dx, int dy)
{
    if ((dx == 0) == (dy == 0) || dx < -1 || dx > 1 || dy < -1 || dy > 1)
        return eMoveAnswer::refused;
    if (move.moving) {
        keptMove = true;
        keptDx = dx;
        keptDy = dy;
        return eMoveAnswer::kept;
    }
    if (!position.board.ActivePiecePresent())
        return eMoveAnswer::refused;
    StartNow(dx, dy);
    return eMoveAnswer::started;
}

void cPlaySession::StartNow(int dx, int dy)
{
    // The history keeps the position from before the piece leaves its cell.
    const cPlayPosition before = position;
    if (!StartMove(position.board, move, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy), position.ballPos,
                   position.cubePos))
        return;
    history.MoveStarting(before);
    hintShown = false;
    hintWanted = false;
}

bool cPlaySession::SwitchPiece()
{
    if (move.moving)
        return false;
    return position.board.SwitchActivePiece();
}

cPlayStep cPlaySession::Step(int elapsedMs)
{
    cPlayStep step;
    step.move = StepMove(position.board, move, position.ballPos, position.cubePos, elapsedMs, ballMatrix);
    if ((step.move.slide & kSlideAtRest) == 0)
        return step;
    step.rested = true;
    if (history.MoveEnded(position))
        ++position.moves;
    PositionAtRest();
    step.solved = position.board.IsSolved();
    // The arrow typed during the slide; a solved level keeps nothing for the next.
    if (keptMove) {
        keptMove = false;
        if (!step.solved)
            StartNow(keptDx, keptDy);
    }
    return step;
}

bool cPlaySession::Undo()
{
    if (move.moving)
        return false;
    cPlayPosition current = position;
    if (!history.Undo(current))
        return false;
    position = current;
    hintShown = false;
    hintWanted = false;
    Trace("undo");
    PositionAtRest();
    return true;
}

bool cPlaySession::Redo()
{
    if (move.moving)
        return false;
    cPlayPosition current = position;
    if (!history.Redo(current))
        return false;
    position = current;
    hintShown = false;
    hintWanted = false;
    Trace("redo");
    PositionAtRest();
    return true;
}

std::string cPlaySession::PositionKey() const
{
    const cBoard& board = position.board;
    std::string key(board.cells, kBoardCells);
    key += std::to_string(board.hasBall ? CellOf(position.ballPos) : -1);
    key += ',';
    key += std::to_string(board.hasCube ? CellOf(position.cubePos) : -1);
    return key;
}

void cPlaySession::PositionAtRest()
{
    const cBoard& board = position.board;
    const int ball = board.hasBall ? CellOf(position.ballPos) : -1;
    const int cube = board.hasCube ? CellOf(position.cubePos) : -1;
    Trace("rest ball %d %d cube %d %d flames %d active %s", board.hasBall ? ball % kBoardColumns : -1,
          board.hasBall ? ball / kBoardColumns : -1, board.hasCube ? cube % kBoardColumns : -1,
          board.hasCube ? cube / kBoardColumns : -1, board.FlameCount(), board.ballActive ? "ball" : "cube");
    // A solved board moves on to the next level: nothing to ask.
    if (board.IsSolved()) {
        positionQuestion = 0;
        return;
    }
    const std::string key = PositionKey();
    const auto known = answers.find(key);
    if (known != answers.end()) {
        positionQuestion = 0;
        ApplyVerdict(known->second);
        return;
    }
    // The level's start is always answered (it gives the par); a later
    // position replaces the one before it that was not yet looked at.
    const bool levelStart = parQuestion == 0;
    positionQuestion = solver.Ask(std::string(board.cells, kBoardCells), ball, cube, levelStart);
    positionQuestionKey = key;
}

void cPlaySession::Poll()
{
    if (!solver.TakeAnswers(taken))
        return;
    for (const cSolverAnswer& answer : taken) {
        if (answer.id == parQuestion) {
            answers[startKey] = answer.result;
            if (answer.result.status == eSolveStatus::solved && par < 0) {
                par = static_cast<int>(answer.result.moves.size());
                Trace("par %d", par);
            }
        }
        if (answer.id == positionQuestion && positionQuestion != 0) {
            if (answers.size() >= kKeptAnswers)
                answers.clear();
            // Kept under the position asked about: the pieces may have moved on.
            answers[positionQuestionKey] = answer.result;
            positionQuestion = 0;
            ApplyVerdict(answer.result);
        }
    }
}

void cPlaySession::ApplyVerdict(const cSolveResult& result)
{
    // A search that gave up, or a level with more flames than the solver
    // follows, says nothing either way.
    eVerdict now = eVerdict::unknown;
    if (result.status == eSolveStatus::solved)
        now = eVerdict::solvable;
    if (result.status == eSolveStatus::unsolvable)
        now = eVerdict::deadEnd;
    if (now != eVerdict::unknown && now != verdict)
        Trace(now == eVerdict::deadEnd ? "deadend" : "solvable");
    verdict = now;
    if (hintWanted && now == eVerdict::solvable && !result.moves.empty()) {
        hintWanted = false;
        hint = result.moves.front();
        hintShown = true;
        hintUsed = true;
        Trace("hint %s %s", hint.ball ? "ball" : "cube", DirectionName(hint));
    }
    if (now != eVerdict::solvable)
        hintWanted = false;
}

void cPlaySession::AskHint()
{
    if (move.moving || position.board.IsSolved())
        return;
    const auto known = answers.find(PositionKey());
    if (known == answers.end()) {
        // The answer is on its way: the hint shows as soon as it comes.
        hintWanted = positionQuestion != 0;
        return;
    }
    hintWanted = true;
    ApplyVerdict(known->second);
}
