#include "play/Slide.h"

#include "play/SlideRule.h"

#include <cmath>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

}  // namespace

int cBoard::Slide(cPiecePos& pos, std::int8_t dx, std::int8_t dy, const cMoveSpeed& speed, int elapsedMs)
{
    const char pieceCode = ballActive ? kCellBall : kCellCube;
    // A move runs along one axis; a row move wins should both be given.
    const bool alongRow = dx != 0;
    const int d = alongRow ? Sign(dx) : Sign(dy);
    float& p = alongRow ? pos.x : pos.y;
    const int q = static_cast<int>(alongRow ? pos.y : pos.x);
    auto cellAt = [&](int k) -> char* {
        const int column = alongRow ? k : q;
        const int row = alongRow ? q : k;
        return IsOnBoard(column, row) ? &cells[row * kBoardColumns + column] : nullptr;
    };

    if (d == 0) {
        // No direction: the piece simply rests where it is.
        if (char* cell = cellAt(static_cast<int>(p)))
            *cell = pieceCode;
        return kSlideAtRest;
    }

    const float s = alongRow ? speed.x : speed.y;
    const float target = p + static_cast<float>(d) * s * static_cast<float>(elapsedMs);
    const int k0 = static_cast<int>(p);
    // The whole slide from the piece's cell ends `free` cells further on; this
    // frame enters those cells up to the target, putting out their flames, so a
    // long frame never lets it jump over anything.
    const int free =
        FreeCellsAhead(alongRow ? k0 : q, alongRow ? q : k0, alongRow ? d : 0, alongRow ? 0 : d, ballActive != 0,
                       [this](int column, int row) { return cells[row * kBoardColumns + column]; });
    bool putOut = false;
    for (int i = 1; i <= free; ++i) {
        const int k = k0 + i * d;
        char* cell = cellAt(k);
        if (*cell == kCellFlame) {
            // Only the ball enters a flame's cell.
            const int column = alongRow ? k : q;
            const int row = alongRow ? q : k;
            AddSmoke(column, row);
            RemoveFlame(column, row);
            *cell = kCellEmpty;
            putOut = true;
        }
        if ((target - static_cast<float>(k)) * static_cast<float>(d) <= 0.0f) {
            p = target;
            return putOut ? kSlidePutOut : 0;
        }
    }
    // The target lies past the last free cell: rest there.
    const int rest = k0 + free * d;
    p = static_cast<float>(rest);
    if (char* cell = cellAt(rest))
        *cell = pieceCode;
    return kSlideAtRest | (putOut ? kSlidePutOut : 0);
}

bool StartMove(cBoard& board, cMoveState& move, std::int8_t dx, std::int8_t dy, const cPiecePos& ballPos,
               const cPiecePos& cubePos)
{
    if (move.moving || !board.ActivePiecePresent())
        return false;
    if ((dx == 0) == (dy == 0) || dx < -1 || dx > 1 || dy < -1 || dy > 1)
        return false;
    move.moveDx = dx;
    move.moveDy = dy;
    move.moveSpeed = cMoveSpeed{kMoveCellsPerMs, kMoveCellsPerMs};
    move.moving = true;
    move.startSoundPending = true;
    // The piece leaves the grid for the duration of the move.
    board.SetCellEmpty(board.ballActive ? ballPos : cubePos);
    return true;
}

cMoveFrame StepMove(cBoard& board, cMoveState& move, cPiecePos& ballPos, cPiecePos& cubePos, int elapsedMs,
                    float ballMatrix[16])
{
    cMoveFrame frame;
    if (!move.moving)
        return frame;
    if (board.ballActive) {
        const cPiecePos before = ballPos;
        frame.slide = board.Slide(ballPos, move.moveDx, move.moveDy, move.moveSpeed, elapsedMs);
        move.moving = (frame.slide & kSlideAtRest) == 0;
        RollBall(ballMatrix, ballPos.x - before.x, ballPos.y - before.y);
        if (move.startSoundPending && move.moving) {
            frame.playBallStart = true;
            move.startSoundPending = false;
        }
    } else {
        frame.slide = board.Slide(cubePos, move.moveDx, move.moveDy, move.moveSpeed, elapsedMs);
        move.moving = (frame.slide & kSlideAtRest) == 0;
        if (move.startSoundPending && move.moving) {
            frame.playCubeStart = true;
            move.startSoundPending = false;
        }
    }
    frame.playFlame = (frame.slide & kSlidePutOut) != 0;
    return frame;
}

void SetIdentity(float matrix[16])
{
    for (int i = 0; i < 16; ++i)
        matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void RollBall(float ballMatrix[16], float dx, float dy)
{
    const double pi = 3.14159265358979323846;
    const double az = kBallDegreesPerCell * static_cast<double>(dx) * pi / 180.0;
    const double ax = kBallDegreesPerCell * static_cast<double>(dy) * pi / 180.0;
    const double cz = std::cos(az), sz = std::sin(az);
    const double cx = std::cos(ax), sx = std::sin(ax);
    // A turn by az about (0, 0, -1) is a turn by -az about +z.
    const double rz[3][3] = {{cz, sz, 0.0}, {-sz, cz, 0.0}, {0.0, 0.0, 1.0}};
    const double rx[3][3] = {{1.0, 0.0, 0.0}, {0.0, cx, -sx}, {0.0, sx, cx}};
    double r[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = rz[i][0] * rx[0][j] + rz[i][1] * rx[1][j] + rz[i][2] * rx[2][j];
        }
    }
    // OpenGL keeps matrices column by column: element (row i, column j) is m[j * 4 + i].
    float result[16];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            double sum;
            if (i < 3) {
                sum =
                    r[i][0] * ballMatrix[j * 4 + 0] + r[i][1] * ballMatrix[j * 4 + 1] + r[i][2] * ballMatrix[j * 4 + 2];
            } else {
                sum = ballMatrix[j * 4 + 3];
            }
            result[j * 4 + i] = static_cast<float>(sum);
        }
    }
    for (int i = 0; i < 16; ++i)
        ballMatrix[i] = result[i];
}
