// Sliding moves: blocking, flames put out, smoke order, long frames, the first
// frame of a move, and the ball's rolling.

#include "play/Board.h"
#include "tests/play/BoardTestSupport.h"
#include "play/Slide.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Plays a whole move of the active piece with frames of frameMs.
struct cMoveRun {
    // Ends at 1000 if the move never came to rest, because PlayMove stops counting there.
    int frames = 0;
    bool ballSound = false, cubeSound = false;
    // Frames that reported a flame going out, not flames: a long frame can put out several and
    // still add one.
    int flameFrames = 0;
};

// Starts a move and steps it until it rests, gathering the per-frame sound flags into one result.
// The pieces in level are updated in place, so a test can call this repeatedly and each move
// starts where the last one ended.
cMoveRun PlayMove(cTestLevel& level, int dx, int dy, int frameMs, float* matrix = nullptr)
{
    cMoveState move;
    float identity[16];
    SetIdentity(identity);
    // A caller that checks the ball's orientation passes its own matrix; the others get the local
    // one, which must outlive the loop below.
    if (matrix == nullptr)
        matrix = identity;
    cMoveRun run;
    // ASSERT_TRUE would need a void function, so a refused start is recorded as a failure and the
    // code carries on.
    EXPECT_TRUE(StartMove(level.board, move, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy), level.ball,
                          level.cube));
    // The cap turns a move that never rests into a failed test instead of a hang. It is ample: 15
    // cells at 0.02 cells per ms take 47 frames of 16 ms.
    while (move.moving && run.frames < 1000) {
        const cMoveFrame frame = StepMove(level.board, move, level.ball, level.cube, frameMs, matrix);
        ++run.frames;
        // The flag belongs to a single frame, so it is latched here or a later frame would erase
        // it.
        run.ballSound = run.ballSound || frame.playBallStart;
        run.cubeSound = run.cubeSound || frame.playCubeStart;
        run.flameFrames += frame.playFlame;
    }
    return run;
}

// The ball starts at column 2 with the wall at column 5, so it rests at 4. Its code must leave the
// start cell and appear in the resting one.
TEST(Slide, BallStopsBeforeAWall)
{
    cTestLevel level({"", "", "", "", "C", "VVBVVW"});
    const cMoveRun run = PlayMove(level, 1, 0, 16);
    EXPECT_FLOAT_EQ(level.ball.x, 4.0f);
    EXPECT_FLOAT_EQ(level.ball.y, 5.0f);
    EXPECT_EQ(level.board.GetCell(4, 5), 'B');
    EXPECT_EQ(level.board.GetCell(2, 5), 'V');
    EXPECT_TRUE(run.ballSound);
}

// Every kind of blocking cell, in all four directions, for both pieces.
TEST(Slide, EveryObstacleStopsThePieceInTheCellBeforeIt)
{
    struct cCase {
        const char* what;
        char obstacle;  // placed two cells away from the piece; 0: the edge
        bool ball;      // which piece moves
        bool stops;     // false: the piece goes past it
    };
    // The flame and the wall are tried with both pieces because the answer may depend on the
    // mover: a flame stops the cube but not the ball. An unknown code counts as free.
    const cCase cases[] = {
        {"wall, ball", 'W', true, true},          {"wall, cube", 'W', false, true},
        {"stray ball cell", 'B', false, true},    {"stray cube cell", 'C', true, true},
        {"flame, cube", 'F', false, true},        {"flame, ball", 'F', true, false},
        {"unknown code, ball", 'x', true, false}, {"edge, cube", 0, false, true},
    };
    const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const cCase& c : cases) {
        for (const auto& dir : dirs) {
            SCOPED_TRACE(std::string(c.what) + " dx " + std::to_string(dir[0]) + " dy " + std::to_string(dir[1]));
            // The piece at the centre; the other piece tucked into a corner.
            const int pc = 7, pr = 5;
            std::vector<std::string> rows(12, std::string(16, 'V'));
            rows[pr][pc] = c.ball ? 'B' : 'C';
            // Corner (0,11) is on neither row 5 nor column 7, the only lines the moving piece
            // travels, so the other piece cannot stop it by accident.
            rows[11][0] = c.ball ? 'C' : 'B';
            // Two cells away leaves one free cell between: moving right from (7,5), the obstacle
            // is at (9,5) and the piece should rest at (8,5).
            int oc = pc + 2 * dir[0], orow = pr + 2 * dir[1];
            if (c.obstacle != 0)
                rows[orow][oc] = c.obstacle;
            cTestLevel level(rows);
            level.board.ballActive = c.ball ? 1 : 0;
            PlayMove(level, dir[0], dir[1], 16);
            // Only the mover's position is read. In the stray-cell cases the board holds the other
            // piece's code twice, and which of the two is taken as that piece does not matter
            // here.
            const cPiecePos& pos = c.ball ? level.ball : level.cube;
            int ec, er;
            if (c.obstacle != 0 && c.stops) {
                ec = pc + dir[0];
                er = pr + dir[1];
            } else {
                // Nothing stops the piece, so it runs to the last column or row in its direction
                // and keeps its other coordinate. From (7,5), moving down ends at (7,11).
                ec = dir[0] > 0 ? 15 : dir[0] < 0 ? 0 : pc;
                er = dir[1] > 0 ? 11 : dir[1] < 0 ? 0 : pr;
            }
            EXPECT_FLOAT_EQ(pos.x, static_cast<float>(ec));
            EXPECT_FLOAT_EQ(pos.y, static_cast<float>(er));
            EXPECT_EQ(level.board.GetCell(ec, er), c.ball ? 'B' : 'C');
            // Each case leaves at least one free cell to enter, so the start cell must end up
            // empty.
            EXPECT_EQ(level.board.GetCell(pc, pr), 'V');
            // The ball passes over the flame and leaves floor behind; the cube stops short and the
            // flame stays.
            if (c.obstacle == 'F') {
                EXPECT_EQ(level.board.GetCell(oc, orow), c.ball ? 'V' : 'F');
            }
        }
    }
}

TEST(Slide, OnePieceStopsTheOther)
{
    cTestLevel level({"BVVVVVC"});
    PlayMove(level, 1, 0, 16);
    EXPECT_FLOAT_EQ(level.ball.x, 5.0f);
    // PlayMove moves whichever piece is active, and a finished move does not change that.
    level.board.SwitchActivePiece();
    PlayMove(level, -1, 0, 16);
    EXPECT_FLOAT_EQ(level.cube.x, 6.0f);  // it was already next to the ball
}

TEST(Slide, CubeStopsBeforeAFlameAndLeavesIt)
{
    cTestLevel level({"B", "", "CVVVFV"});
    level.board.ballActive = 0;
    const cMoveRun run = PlayMove(level, 1, 0, 16);
    EXPECT_FLOAT_EQ(level.cube.x, 3.0f);
    EXPECT_EQ(level.board.GetCell(4, 2), 'F');
    EXPECT_EQ(level.board.FlameCount(), 1);
    EXPECT_EQ(run.flameFrames, 0);
    EXPECT_TRUE(run.cubeSound);
}

// The ball meets the flames at columns 1, 2 and 3 in that order, and the smoke list holds them
// reversed. The cube's row is out of the way.
TEST(Slide, BallPutsOutThreeFlamesNewestSmokeFirst)
{
    cTestLevel level({"C", "", "", "BFFFVW"});
    const cMoveRun run = PlayMove(level, 1, 0, 16);
    EXPECT_FLOAT_EQ(level.ball.x, 4.0f);
    EXPECT_EQ(level.board.FlameCount(), 0);
    EXPECT_TRUE(level.board.flames.empty());
    EXPECT_EQ(ListText(level.board.smokes), "(3,3) (2,3) (1,3)");
    EXPECT_EQ(level.board.GetCell(2, 3), 'V');
    EXPECT_GE(run.flameFrames, 1);
    EXPECT_TRUE(level.board.IsSolved());
}

// Three flames go out in the order (1,5), (2,2), (6,5). Row 2 sorts ahead of row 5 although its
// smoke is not the oldest, and within row 5 the newer (6,5) precedes (1,5).
TEST(Slide, SmokesStayInRowOrderNewestFirstWithinARow)
{
    cTestLevel level({"", "VVW", "VVFVVVVW", "", "", "BFVWVVF", "", "", "", "", "", "VVVVVVVVVVVVVVVC"});
    PlayMove(level, 1, 0, 1000);   // puts out (1,5), rests at (2,5)
    PlayMove(level, 0, -1, 1000);  // puts out (2,2), rests under the wall
    PlayMove(level, 1, 0, 1000);   // along row 2 to (6,2)
    PlayMove(level, 0, 1, 1000);   // down column 6 through (6,5)
    EXPECT_FLOAT_EQ(level.ball.x, 6.0f);
    EXPECT_FLOAT_EQ(level.ball.y, 11.0f);
    EXPECT_EQ(ListText(level.board.smokes), "(2,2) (6,5) (1,5)");
    EXPECT_TRUE(level.board.IsSolved());
}

// A 1000 ms frame covers 20 cells, more than the board's width, so the cells crossed must be
// examined in turn and not just the end point. Flames at 2 and 5 go out, the wall at 8 stops the
// ball at 7, and the flame at 10 beyond it survives.
TEST(Slide, AOneSecondFrameStillStopsAtTheFirstObstacle)
{
    cTestLevel level({"BVFVVFVVWVF", "C"});
    const cMoveRun run = PlayMove(level, 1, 0, 1000);
    EXPECT_EQ(run.frames, 1);
    EXPECT_FALSE(run.ballSound);  // the move ended in its first frame
    EXPECT_FLOAT_EQ(level.ball.x, 7.0f);
    EXPECT_EQ(level.board.FlameCount(), 1);
    EXPECT_EQ(ListText(level.board.flames), "(10,0)");
    EXPECT_EQ(level.board.GetCell(7, 0), 'B');
}

TEST(Slide, AMoveTowardANeighbouringObstacleEndsInItsFirstFrame)
{
    struct {
        const char* what;
        std::vector<std::string> rows;
        int dx;
    } cases[] = {
        {"the right edge", {"", "C", "VVVVVVVVVVVVVVVB"}, 1},
        {"a wall", {"", "C", "VVVVWB"}, -1},
        {"the cube", {"", "", "VVVVCB"}, -1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        cTestLevel level(c.rows);
        const cPiecePos before = level.ball;
        const cMoveRun run = PlayMove(level, c.dx, 0, 16);
        EXPECT_EQ(run.frames, 1);
        EXPECT_FALSE(run.ballSound);
        EXPECT_FLOAT_EQ(level.ball.x, before.x);
        // Starting a move empties the piece's cell, so even a move that goes nowhere has to write
        // the code back.
        EXPECT_EQ(level.board.GetCell(static_cast<int>(before.x), 2), 'B');
    }
}

// One millisecond moves the ball 0.02 cells, yet the flame in cell 1 is already out: overlapping a
// cell slightly is enough. The move outlives this frame, so the start sound plays too.
TEST(Slide, AFlameNextToTheBallGoesOutInTheFirstFrame)
{
    cTestLevel level({"BFV", "C"});
    cMoveState move;
    float matrix[16];
    SetIdentity(matrix);
    ASSERT_TRUE(StartMove(level.board, move, 1, 0, level.ball, level.cube));
    const cMoveFrame frame = StepMove(level.board, move, level.ball, level.cube, 1, matrix);
    EXPECT_EQ(frame.slide, kSlidePutOut);
    EXPECT_TRUE(frame.playFlame);
    EXPECT_TRUE(frame.playBallStart);
    EXPECT_TRUE(move.moving);
    EXPECT_NEAR(level.ball.x, 0.02f, 1e-6);
    EXPECT_EQ(level.board.GetCell(1, 0), 'V');
    // The piece is in no cell while it moves.
    EXPECT_EQ(level.board.GetCell(0, 0), 'V');
}

TEST(Slide, TowardLowerColumnsAnObstacleIsMetOneCellEarly)
{
    // Two free cells either way; 16 ms frames cover 0.32 cells.
    cTestLevel left({"WVVB", "C"});
    cTestLevel right({"BVVW", "C"});
    EXPECT_EQ(PlayMove(left, -1, 0, 16).frames, 5);  // rests at 1 from 1.40
    EXPECT_EQ(PlayMove(right, 1, 0, 16).frames, 7);  // rests at 2 from 2.24
    EXPECT_FLOAT_EQ(left.ball.x, 1.0f);
    EXPECT_FLOAT_EQ(right.ball.x, 2.0f);
}

TEST(Slide, ResultBitsOfSingleFrames)
{
    cTestLevel level({"", "", "VBVFVVW", "C"});
    // Slide is called without StartMove here, so the test must lift the ball off the board itself.
    level.board.SetCellEmpty(level.ball);
    const cMoveSpeed speed{kMoveCellsPerMs, kMoveCellsPerMs};
    cPiecePos pos = level.ball;
    EXPECT_EQ(level.board.Slide(pos, 1, 0, speed, 10), 0);  // 0.2 cells, cell 2 free
    EXPECT_NEAR(pos.x, 1.2f, 1e-6);
    // 50 ms adds one cell, from 1.2 to 2.2, which reaches into cell 3 and its flame.
    EXPECT_EQ(level.board.Slide(pos, 1, 0, speed, 50), kSlidePutOut);  // enters cell 3
    // 500 ms would cover ten cells; the wall at 6 holds the ball at 5, where its code is written
    // back.
    EXPECT_EQ(level.board.Slide(pos, 1, 0, speed, 500), kSlideAtRest);
    EXPECT_FLOAT_EQ(pos.x, 5.0f);
    EXPECT_EQ(level.board.GetCell(5, 2), 'B');
}

TEST(Slide, ARestingPositionOffTheGridWritesNothing)
{
    // The piece's position was never set by a level (a level without it).
    cTestLevel level({"WWWW", "C"});
    const std::string before(level.board.cells, kBoardCells);
    cPiecePos pos{-1.0f, 0.0f};
    level.board.ballActive = 1;
    // The mask checks the rest bit alone, whatever else the result carries.
    EXPECT_EQ(level.board.Slide(pos, -1, 0, cMoveSpeed{0.02f, 0.02f}, 16) & kSlideAtRest, kSlideAtRest);
    cPiecePos far{20.0f, 3.0f};
    level.board.Slide(far, 1, 0, cMoveSpeed{0.02f, 0.02f}, 16);
    // Columns -1 and 20 have no cell, so writing a resting piece there would land in another cell
    // or outside the array; comparing the whole board shows such a stray write inside it.
    EXPECT_EQ(std::string(level.board.cells, kBoardCells), before);
}

TEST(Slide, StartMoveRefusesWhileMovingAndBadDirections)
{
    cTestLevel level({"BVVVC"});
    cMoveState move;
    // Exactly one axis may be non-zero: no direction and a diagonal are both refused, and before
    // the ball's cell is emptied, as the check on (0,0) shows.
    EXPECT_FALSE(StartMove(level.board, move, 0, 0, level.ball, level.cube));
    EXPECT_FALSE(StartMove(level.board, move, 1, 1, level.ball, level.cube));
    EXPECT_EQ(level.board.GetCell(0, 0), 'B');
    ASSERT_TRUE(StartMove(level.board, move, 1, 0, level.ball, level.cube));
    EXPECT_FLOAT_EQ(move.moveSpeed.x, 0.02f);
    EXPECT_FLOAT_EQ(move.moveSpeed.y, 0.02f);
    EXPECT_TRUE(move.startSoundPending);
    EXPECT_EQ(level.board.GetCell(0, 0), 'V');
    // A second start during a move must leave the running one untouched, including its direction.
    EXPECT_FALSE(StartMove(level.board, move, -1, 0, level.ball, level.cube));
    EXPECT_EQ(move.moveDx, 1);
}

// The image of an axis under a column-ordered matrix.
void ExpectColumn(const float* m, int column, float x, float y, float z)
{
    // Column n occupies elements 4n to 4n+2, so column 1 is m[4], m[5] and m[6].
    EXPECT_NEAR(m[column * 4 + 0], x, 1e-5) << "column " << column;
    EXPECT_NEAR(m[column * 4 + 1], y, 1e-5) << "column " << column;
    EXPECT_NEAR(m[column * 4 + 2], z, 1e-5) << "column " << column;
}

TEST(RollBall, OneCellToTheRightTurns163DegreesAboutMinusZ)
{
    cTestLevel level({"BVW", "C"});
    float matrix[16];
    SetIdentity(matrix);
    // Frames of 16 ms would carry the ball to 1.28 before it snaps back to 1. The total turn must
    // match the one cell travelled, 163 degrees, and not the 208.64 that 1.28 cells would give.
    PlayMove(level, 1, 0, 16, matrix);
    ASSERT_FLOAT_EQ(level.ball.x, 1.0f);
    const double a = 163.0 * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    // A turn about -z takes x toward -y.
    ExpectColumn(matrix, 0, c, -s, 0.0f);
    ExpectColumn(matrix, 1, s, c, 0.0f);
    ExpectColumn(matrix, 2, 0.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(matrix[15], 1.0f);
}

TEST(RollBall, RowsTurnAboutXAndTheTurnsComposeInOrder)
{
    float matrix[16];
    SetIdentity(matrix);
    // The distance that rolls the ball by 90 degrees, which makes the expected matrix entries
    // plain zeros and ones.
    const float quarter = 90.0f / kBallDegreesPerCell;
    RollBall(matrix, 0.0f, quarter);
    ExpectColumn(matrix, 1, 0.0f, 0.0f, 1.0f);  // y turns toward +z (toward the viewer)
    SetIdentity(matrix);
    RollBall(matrix, quarter, quarter);
    // Rz * Rx: y goes to z under Rx, which Rz leaves; the other order would give x.
    ExpectColumn(matrix, 1, 0.0f, 0.0f, 1.0f);
    // Rx leaves x alone and Rz then takes it to -y.
    ExpectColumn(matrix, 0, 0.0f, -1.0f, 0.0f);
    // The new turn applies in world axes, before the old orientation.
    float turned[16];
    SetIdentity(turned);
    // Rolling along the row axis first and the column axis second must equal the single combined
    // call above, which fixes the side each new turn is multiplied on.
    RollBall(turned, 0.0f, quarter);
    RollBall(turned, quarter, 0.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(turned[i], matrix[i], 1e-5) << i;
}

}  // namespace
