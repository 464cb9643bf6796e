// Undo and redo on the rules: moves, flames put out and their smoke, restarts,
// and the redo list cut by a new move.

#include "tests/play/BoardTestSupport.h"
#include "play/History.h"
#include "play/Slide.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A level being played the way the play screen plays it, with its history.
struct cPlay {
    std::string record;
    cPlayPosition current;
    cPlayHistory history;

    explicit cPlay(const std::vector<std::string>& rows)
        : record(MakeRecord(rows))
    {
        Restart();
    }

    void Restart()
    {
        current.board.LoadCells(record.data(), current.ballPos, current.cubePos);
        current.moves = 0;
    }

    // "BR" moves the ball right, "CU" the cube up, "U" undoes, "R" redoes, "F2"
    // starts the level again.
    void Step(const std::string& step)
    {
        if (step == "U") {
            history.Undo(current);
        } else if (step == "R") {
            history.Redo(current);
        } else if (step == "F2") {
            const cPlayPosition before = current;
            Restart();
            history.Restarting(before);
        } else {
            const bool ball = step[0] == 'B';
            if ((current.board.ballActive != 0) != ball)
                current.board.SwitchActivePiece();
            const std::int8_t dx = step[1] == 'L' ? -1 : step[1] == 'R' ? 1 : 0;
            const std::int8_t dy = step[1] == 'U' ? -1 : step[1] == 'D' ? 1 : 0;
            const cPlayPosition before = current;
            cMoveState move;
            ASSERT_TRUE(StartMove(current.board, move, dx, dy, current.ballPos, current.cubePos));
            history.MoveStarting(before);
            float matrix[16];
            SetIdentity(matrix);
            while (move.moving)
                StepMove(current.board, move, current.ballPos, current.cubePos, 16, matrix);
            if (history.MoveEnded(current))
                ++current.moves;
        }
    }

    // "ball (x,y) cube (x,y) flames N smoke ... moves N undo 0|1 redo 0|1"
    std::string State() const
    {
        std::ostringstream text;
        text << "ball (" << current.ballPos.x << "," << current.ballPos.y << ") cube (" << current.cubePos.x << ","
             << current.cubePos.y << ") flames " << current.board.FlameCount() << " smoke "
             << ListText(current.board.smokes) << " moves " << current.moves << " undo " << history.CanUndo()
             << " redo " << history.CanRedo();
        return text.str();
    }
};

TEST(History, UndoAndRedoPutPositionsBack)
{
    // The ball can put out the flame at (3,0) on its way to the cube; the one in
    // the far corner keeps the level from ending.
    const std::vector<std::string> rows = {"BVVFVC", "", "", "", "", "", "", "", "", "", "", "VVVVVVVVVVVVVVVF"};
    struct {
        const char* steps;
        const char* state;
    } cases[] = {
        {"", "ball (0,0) cube (5,0) flames 2 smoke  moves 0 undo 0 redo 0"},
        {"BR", "ball (4,0) cube (5,0) flames 1 smoke (3,0) moves 1 undo 1 redo 0"},
        // The flame comes back, its smoke goes.
        {"BR U", "ball (0,0) cube (5,0) flames 2 smoke  moves 0 undo 0 redo 1"},
        {"BR U R", "ball (4,0) cube (5,0) flames 1 smoke (3,0) moves 1 undo 1 redo 0"},
        {"BR BD U U", "ball (0,0) cube (5,0) flames 2 smoke  moves 0 undo 0 redo 1"},
        {"BR BD U U R R", "ball (4,11) cube (5,0) flames 1 smoke (3,0) moves 2 undo 1 redo 0"},
        // Nothing to undo or redo: nothing happens.
        {"U", "ball (0,0) cube (5,0) flames 2 smoke  moves 0 undo 0 redo 0"},
        {"BR R", "ball (4,0) cube (5,0) flames 1 smoke (3,0) moves 1 undo 1 redo 0"},
        // A slide against the edge changes nothing and is not a move.
        {"BL", "ball (0,0) cube (5,0) flames 2 smoke  moves 0 undo 0 redo 0"},
        {"BR BR", "ball (4,0) cube (5,0) flames 1 smoke (3,0) moves 1 undo 1 redo 0"},
        // A restart is undone like a move, and redone.
        {"BR F2", "ball (0,0) cube (5,0) flames 2 smoke  moves 0 undo 1 redo 0"},
        {"BR F2 U", "ball (4,0) cube (5,0) flames 1 smoke (3,0) moves 1 undo 1 redo 1"},
        {"BR F2 U R", "ball (0,0) cube (5,0) flames 2 smoke  moves 0 undo 1 redo 0"},
        {"BR F2 U U", "ball (0,0) cube (5,0) flames 2 smoke  moves 0 undo 0 redo 1"},
        // A new move after undos drops what could have been redone.
        {"BR U CL", "ball (0,0) cube (4,0) flames 2 smoke  moves 1 undo 1 redo 0"},
        {"BR U CL R", "ball (0,0) cube (4,0) flames 2 smoke  moves 1 undo 1 redo 0"},
        {"BR BD U F2", "ball (0,0) cube (5,0) flames 2 smoke  moves 0 undo 1 redo 0"},
        {"BR BD U F2 U U", "ball (0,0) cube (5,0) flames 2 smoke  moves 0 undo 0 redo 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        cPlay play(rows);
        std::istringstream steps(c.steps);
        for (std::string step; steps >> step;)
            play.Step(step);
        EXPECT_EQ(play.State(), c.state);
    }
}

// Undo puts back the piece that was active before the move.
TEST(History, UndoSelectsThePieceThatMoved)
{
    cPlay play({"BVVFVC", "", "", "", "", "", "", "", "", "", "", "VVVVVVVVVVVVVVVF"});
    play.Step("CD");
    play.Step("BR");
    EXPECT_EQ(play.current.board.ballActive, 1);
    play.Step("U");
    EXPECT_EQ(play.current.board.ballActive, 1);
    play.Step("U");
    EXPECT_EQ(play.current.board.ballActive, 0);
    EXPECT_EQ(play.current.board.GetCell(5, 0), 'C');
    EXPECT_EQ(play.current.board.GetCell(5, 11), 'V');
}

}  // namespace
