/*
 * Finds what a window pixel shows by casting a ray through the scene. BoardCellAt takes the view
 * BoardView builds, tests walls and then pieces, and tries the floor only when nothing standing is
 * hit; CellOnWindow goes the other way, from cell to pixel. The eye and centre must be those the
 * scene is drawn with, or the cell found is not the one seen.
 */
#include "play/BoardPick.h"

#include <cmath>

namespace {

// As the scene draws them (BoardScene.cpp): a wall block half a unit high,
// each piece within a unit block on its cell.
constexpr double kWallHeight = 0.5;
constexpr double kPieceHeight = 1.0;

void Consider(const cRay& ray, double x, double z, double height, double& nearest, bool& found)
{
    double t = 0.0;
    if (HitBox(ray, {x, 0.0, z}, {x + 1.0, height, z + 1.0}, t) && (!found || t < nearest)) {
        nearest = t;
        found = true;
    }
}

}  // namespace

cPickView BoardView(const cPointer& at, const float eye[3], const float centre[3])
{
    cPickView view(at.width, at.height);
    view.LookAt({eye[0], eye[1], eye[2]}, {centre[0], centre[1], centre[2]});
    return view;
}

bool BoardCellAt(const cPickView& view, const cPointer& at, const cPlayPosition& position, cBoardHit& hit)
{
    hit = cBoardHit();
    const cRay ray = view.RayAt(at.x, at.y);
    double nearest = 0.0;
    bool found = false;

    // The walls first, then each piece where it is drawn now (between cells
    // while it slides): the one met first is the one under the pointer.
    for (int row = 0; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column)
            if (position.board.GetCell(column, row) == kCellWall) {
                const bool before = found;
                const double was = nearest;
                Consider(ray, column, row, kWallHeight, nearest, found);
                // Consider does not say whether it took this box, so the state from before the
                // call tells. At equal distance the earlier box stays.
                if (found && (!before || nearest < was)) {
                    hit.column = column;
                    hit.row = row;
                }
            }
    const struct {
        bool present;
        cPiecePos pos;
        bool ball;
    } pieces[] = {{position.board.hasBall, position.ballPos, true}, {position.board.hasCube, position.cubePos, false}};
    for (const auto& piece : pieces) {
        if (!piece.present)
            continue;
        const bool before = found;
        const double was = nearest;
        Consider(ray, piece.pos.x, piece.pos.y, kPieceHeight, nearest, found);
        if (found && (!before || nearest < was)) {
            // A sliding piece counts for the cell it covers most: at x = 3.6 it is column 4.
            hit.column = static_cast<int>(std::lround(piece.pos.x));
            hit.row = static_cast<int>(std::lround(piece.pos.y));
            hit.ball = piece.ball;
            hit.cube = !piece.ball;
        }
    }
    if (found)
        return true;

    // The floor.
    const double dy = ray.far.y - ray.near.y;
    if (std::fabs(dy) < 1e-12)
        return false;
    // The fraction of the way from near to far at which y is 0: from 10 down to -30 it is 0.25.
    // Outside 0 to 1 the ray ends before the floor.
    const double t = -ray.near.y / dy;
    if (t < 0.0 || t > 1.0)
        return false;
    const cVec3 point = ray.At(t);
    // Rounded down, not truncated: -0.3 must give column -1, off the board, and not column 0.
    const int column = static_cast<int>(std::floor(point.x));
    const int row = static_cast<int>(std::floor(point.z));
    if (!IsOnBoard(column, row))
        return false;
    hit.column = column;
    hit.row = row;
    return true;
}

bool CellOnWindow(const cPickView& view, double column, double row, double& x, double& y)
{
    return view.WindowPoint({column + 0.5, 0.0, row + 0.5}, x, y);
}
