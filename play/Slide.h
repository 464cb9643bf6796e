#pragma once
// The sliding rules, frame by frame, and the small state a play screen keeps
// while a piece moves.
//
// A move starts on an arrow key (StartMove): the active piece leaves its cell and
// slides at 0.02 cells per millisecond. Every frame, StepMove advances it with
// cBoard::Slide, rolls the ball, and says which sounds the frame calls for; the
// play screen plays them, so these rules stay free of audio and drawing.

#include "play/Board.h"

#include <cstdint>

// Cells per millisecond along both axes: 20 cells per second.
constexpr float kMoveCellsPerMs = 0.02f;

// Degrees the ball turns per cell rolled.
constexpr float kBallDegreesPerCell = 163.0f;

// The move state of the play screen.
struct cMoveState {
    bool moving = false;             // a move is under way
    std::int8_t moveDx = 0;          // -1, 0 or +1: toward higher columns when +1
    std::int8_t moveDy = 0;          // -1, 0 or +1: toward higher rows when +1
    cMoveSpeed moveSpeed;            // set each time a move starts
    bool startSoundPending = false;  // the start sound of this move has not played yet
};

// Starts a move of the active piece (the ball when board.ballActive) in the
// direction (dx, dy): sets the direction, the speed and the flags, and empties the
// piece's cell. Nothing happens, and the result is false, while a move is under
// way, for a direction that is not one of the four, or when the active piece is
// missing from the level.
bool StartMove(cBoard& board, cMoveState& move, std::int8_t dx, std::int8_t dy, const cPiecePos& ballPos,
               const cPiecePos& cubePos);

// What one frame of a move calls for.
struct cMoveFrame {
    int slide = 0;               // the Slide result (0 when no move was under way)
    bool playBallStart = false;  // replay the ball's sound, rewound
    bool playCubeStart = false;  // replay the cube's sound, rewound
    bool playFlame = false;      // replay the flame sound without rewinding
};

// One frame: when a move is under way, slides the moving piece by elapsedMs,
// ends the move when it rests, rolls the ball by its displacement (ballMatrix,
// 16 values in OpenGL's column order), and reports the sounds to play. The start
// sound plays in the first frame after which the piece is still moving.
cMoveFrame StepMove(cBoard& board, cMoveState& move, cPiecePos& ballPos, cPiecePos& cubePos, int elapsedMs,
                    float ballMatrix[16]);

// The ball's new orientation after rolling by (dx, dy) cells:
// ballMatrix <- Rz * Rx * ballMatrix, Rz a turn of 163 * dx degrees about
// (0, 0, -1) and Rx a turn of 163 * dy degrees about (1, 0, 0), in world axes.
void RollBall(float ballMatrix[16], float dx, float dy);

// Sets a 4 x 4 matrix to the identity.
void SetIdentity(float matrix[16]);
