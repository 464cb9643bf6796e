/*
 * Show reads the stored best, then either reuses a cached par or puts a question to the solver
 * worker. Poll picks out the answer by its id, caches the par and clears the question. Both then
 * call MakeText, which rebuilds the line from best and par.
 */
#include "screens/LevelRecord.h"

#include "platform/Language.h"
#include "play/Board.h"
#include "play/Records.h"
#include "platform/Trace.h"

#include <cstdio>

void cLevelRecord::Show(const std::string& newSetName, int newLevel)
{
    // The cache is keyed by level number alone, so entries of another set would pass for this
    // one's.
    if (newSetName != setName)
        pars.clear();
    setName = newSetName;
    level = newLevel;
    best = ReadBest(setName, level);
    par = -1;
    // Gives up the wait for the level shown before; Poll skips its late answer, as the id no
    // longer matches.
    question = 0;
    const auto known = pars.find(level);
    if (known != pars.end()) {
        par = known->second;
    } else {
        cBoard board;
        cPiecePos ball, cube;
        if (board.Load((setName + ".niv").c_str(), level, ball, cube)) {
            if (!solver)
                solver.reset(new cSolverWorker);
            const int ballCell =
                board.hasBall ? static_cast<int>(ball.y) * kBoardColumns + static_cast<int>(ball.x) : -1;
            const int cubeCell =
                board.hasCube ? static_cast<int>(cube.y) * kBoardColumns + static_cast<int>(cube.x) : -1;
            question = solver->Ask(std::string(board.cells, kBoardCells), ballCell, cubeCell, false);
        }
    }
    MakeText();
}

void cLevelRecord::Poll()
{
    if (!solver || !solver->TakeAnswers(taken))
        return;
    for (const cSolverAnswer& answer : taken) {
        if (answer.id != question)
            continue;
        // Any status but solved gives -1, which is cached as well, so coming back to that level
        // asks nothing again.
        par = answer.result.status == eSolveStatus::solved ? static_cast<int>(answer.result.moves.size()) : -1;
        pars[level] = par;
        question = 0;
        MakeText();
    }
}

void cLevelRecord::MakeText()
{
    const std::string before = text;
    text.clear();
    char part[48];
    if (best >= 0) {
        // TRANSLATORS: the fewest moves the player solved the level in.
        std::snprintf(part, sizeof part, Tr("Record %d"), best);
        text = part;
    }
    if (par >= 0) {
        // TRANSLATORS: the fewest moves the level can be solved in.
        std::snprintf(part, sizeof part, Tr("Par %d"), par);
        text += (text.empty() ? "" : RecordIsPar() ? " = " : "  ") + std::string(part);
    }
    if (text != before)
        Trace("record %d best %d par %d", level, best, par);
}
