// The play screen's additions to the game's rules: undo and redo, the move
// count against the level's par, hints and the dead-end warning, and the trace
// lines that let tests follow play exactly.

#include "play/Game.h"

#include "play/Records.h"
#include "platform/Trace.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// At most this many answered positions are kept per level; undo and redo
// revisit recent ones, so the oldest can go.
constexpr std::size_t kKeptAnswers = 512;

// The way out of a dead end, in the font's Latin-1 codes ("arrière").
constexpr const char* kDeadEndText = "Impasse : Retour arri\xe8re pour annuler, F2 pour recommencer";

int CellOf(const cPiecePos& pos)
{
    return static_cast<int>(pos.y) * kBoardColumns + static_cast<int>(pos.x);
}

const char* DirectionName(const cSolverMove& move)
{
    return move.dx < 0 ? "left" : move.dx > 0 ? "right" : move.dy < 0 ? "up" : "down";
}

}  // namespace

cPlayPosition cGame::CurrentPosition() const
{
    cPlayPosition position;
    position.board = board;
    position.ballPos = ballPos;
    position.cubePos = cubePos;
    position.moves = moveCount;
    return position;
}

void cGame::SetPosition(const cPlayPosition& position)
{
    board = position.board;
    ballPos = position.ballPos;
    cubePos = position.cubePos;
    moveCount = position.moves;
}

std::string cGame::PositionKey() const
{
    std::string key(board.cells, kBoardCells);
    key += std::to_string(board.hasBall ? CellOf(ballPos) : -1);
    key += ',';
    key += std::to_string(board.hasCube ? CellOf(cubePos) : -1);
    return key;
}

void cGame::AssistLevelStarted()
{
    history.Clear();
    moveCount = 0;
    par = -1;
    hintUsed = false;
    hintWanted = false;
    hintShown = false;
    verdict = eVerdict::unknown;
    answers.clear();
    parQuestion = 0;
    startKey = PositionKey();
    PositionAtRest();
    parQuestion = positionQuestion;
}

void cGame::AssistMoveStarted(const cPlayPosition& before)
{
    history.MoveStarting(before);
    hintShown = false;
    hintWanted = false;
}

void cGame::AssistMoveRested()
{
    if (history.MoveEnded(CurrentPosition()))
        ++moveCount;
    // A level solved without help keeps its fewest moves.
    if (board.IsSolved() && !hintUsed)
        RecordBest(setName, level, moveCount);
    PositionAtRest();
}

void cGame::AssistRestart(const cPlayPosition& before)
{
    history.Restarting(before);
    moveCount = 0;
    hintShown = false;
    hintWanted = false;
    PositionAtRest();
}

bool cGame::UndoMove()
{
    if (move.moving)
        return false;
    cPlayPosition position = CurrentPosition();
    if (!history.Undo(position))
        return false;
    SetPosition(position);
    hintShown = false;
    hintWanted = false;
    Replay(undoSound, true);
    Trace("undo");
    PositionAtRest();
    return true;
}

bool cGame::RedoMove()
{
    if (move.moving)
        return false;
    cPlayPosition position = CurrentPosition();
    if (!history.Redo(position))
        return false;
    SetPosition(position);
    hintShown = false;
    hintWanted = false;
    Replay(undoSound, true);
    Trace("redo");
    PositionAtRest();
    return true;
}

void cGame::PositionAtRest()
{
    const int ball = board.hasBall ? CellOf(ballPos) : -1;
    const int cube = board.hasCube ? CellOf(cubePos) : -1;
    Trace("rest ball %d %d cube %d %d flames %d active %s", board.hasBall ? ball % kBoardColumns : -1,
          board.hasBall ? ball / kBoardColumns : -1, board.hasCube ? cube % kBoardColumns : -1,
          board.hasCube ? cube / kBoardColumns : -1, static_cast<int>(board.flameCount),
          board.ballActive ? "ball" : "cube");
    // A solved board moves on to the next level: nothing to ask.
    if (board.IsSolved()) {
        positionQuestion = 0;
        return;
    }
    const auto known = answers.find(PositionKey());
    if (known != answers.end()) {
        positionQuestion = 0;
        ApplyVerdict(known->second);
        return;
    }
    if (!solver)
        solver.reset(new cSolverWorker);
    // The level's start is always answered (it gives the par); a later
    // position replaces the one before it that was not yet looked at.
    const bool levelStart = parQuestion == 0;
    positionQuestion = solver->Ask(std::string(board.cells, kBoardCells), ball, cube, levelStart);
}

void cGame::PollSolver()
{
    if (!solver || !solver->TakeAnswers(taken))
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
            answers[PositionKey()] = answer.result;
            positionQuestion = 0;
            ApplyVerdict(answer.result);
        }
    }
}

void cGame::ApplyVerdict(const cSolveResult& result)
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

void cGame::AskHint()
{
    if (move.moving || board.IsSolved())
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

void cGame::DrawAssistOverlay(float width, float height, float unit)
{
    // Under "Niveau N", smaller: the moves so far and, once known, the par.
    const float small = unit * 0.6f;
    char text[32];
    std::snprintf(text, sizeof text, "Coups %d", moveCount);
    glPushMatrix();
    glTranslatef(unit / 2.0f, height - unit * 1.8f, 0.0f);
    glScalef(small, small, small);
    font->Print(text, 1, false);
    glPopMatrix();
    if (par >= 0) {
        std::snprintf(text, sizeof text, "Par %d", par);
        glPushMatrix();
        glTranslatef(unit / 2.0f, height - unit * 2.5f, 0.0f);
        glScalef(small, small, small);
        font->Print(text, 1, false);
        glPopMatrix();
    }
    if (verdict == eVerdict::deadEnd) {
        // Along the bottom, as wide as the window allows.
        const float length = static_cast<float>(std::strlen(kDeadEndText)) * cFont::kPenAdvance;
        const float size = std::min(unit * 0.5f, width * 0.94f / length);
        glPushMatrix();
        glTranslatef(width / 2.0f, size * 1.5f, 0.0f);
        glScalef(size, size, size);
        font->Print(kDeadEndText, 1, true);
        glPopMatrix();
    }
}

void cGame::DrawHintArrow()
{
    if (!hintShown || move.moving)
        return;
    const cPiecePos& piece = hint.ball ? ballPos : cubePos;
    // A flat arrow hovering beside the piece, its tail at the piece's edge so
    // that it hides none of it, bobbing along the way to go; nearly two cells
    // long and rimmed in dark brown, so that it stands out on light floors as
    // on dark ones.
    const float bob = 0.15f * std::sin(static_cast<float>(lastFrameTime) * 0.006f);
    glPushMatrix();
    glTranslatef(piece.x + 0.5f, 1.3f, piece.y + 0.5f);
    glRotatef(hint.dx > 0 ? 0.0f : hint.dx < 0 ? 180.0f : hint.dy < 0 ? 90.0f : -90.0f, 0.0f, 1.0f, 0.0f);
    constexpr float kSize = 1.9f;
    glTranslatef(0.45f + 0.45f * kSize + bob, 0.0f, 0.0f);
    glScalef(kSize, kSize, kSize);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // The rim is the same arrow grown by `rim` on every side, under the gold one.
    const auto shape = [](float rim, float y) {
        // Pointing along +x, lying in the floor's plane.
        glBegin(GL_TRIANGLES);
        glVertex3f(0.45f + 1.6f * rim, y, 0.0f);
        glVertex3f(-rim, y, -0.35f - 1.9f * rim);
        glVertex3f(-rim, y, 0.35f + 1.9f * rim);
        glEnd();
        glBegin(GL_QUADS);
        glVertex3f(0.0f, y, -0.14f - rim);
        glVertex3f(0.0f, y, 0.14f + rim);
        glVertex3f(-0.45f - rim, y, 0.14f + rim);
        glVertex3f(-0.45f - rim, y, -0.14f - rim);
        glEnd();
    };
    glColor4f(0.18f, 0.08f, 0.02f, 1.0f);
    shape(0.06f, 0.0f);
    glColor4f(1.0f, 0.88f, 0.25f, 1.0f);
    shape(0.0f, 0.01f);
    glPopAttrib();
    glPopMatrix();
}
