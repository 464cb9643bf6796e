// The cell under the pointer on the play screen's board: every cell found
// under the pixel where its middle is drawn, from each camera and at each shape
// of window; a piece or a wall in front of the floor is what the ray meets.

#include "play/BoardPick.h"
#include "play/Camera.h"
#include "tests/play/BoardTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The camera where the play screen's settles: its preset, then followed all the
// way to the piece.
void SettledCamera(int mode, const cPiecePos& piece, float eye[3], float centre[3])
{
    PlaceCameraAtStart(eye, centre);
    ApplyCameraPreset(mode, eye, centre);
    FollowCamera(mode, piece, 1.0f, eye, centre);
}

cPlayPosition Position(const cTestLevel& level)
{
    cPlayPosition position;
    position.board = level.board;
    position.ballPos = level.ball;
    position.cubePos = level.cube;
    return position;
}

TEST(BoardPick, EveryCellIsFoundWhereItsMiddleIsDrawn)
{
    // An empty floor: nothing stands in the way.
    const cTestLevel level({});
    cPlayPosition position = Position(level);
    const cPiecePos piece{5.0f, 4.0f};
    const cPointer windows[] = {{0, 0, 640, 480}, {0, 0, 1280, 720}, {0, 0, 2520, 1080}};
    for (const cPointer& window : windows)
        for (int mode = 1; mode <= kCameraCount; ++mode) {
            float eye[3], centre[3];
            SettledCamera(mode, piece, eye, centre);
            const cPickView view = BoardView(window, eye, centre);
            int found = 0, shown = 0;
            for (int row = 0; row < kBoardRows; ++row)
                for (int column = 0; column < kBoardColumns; ++column) {
                    double x = 0, y = 0;
                    ASSERT_TRUE(CellOnWindow(view, column, row, x, y));
                    if (x < 0 || y < 0 || x >= window.width || y >= window.height)
                        continue;  // out of the window from this camera
                    ++shown;
                    cPointer at = window;
                    at.x = static_cast<int>(x);
                    at.y = static_cast<int>(y);
                    cBoardHit hit;
                    if (BoardCellAt(view, at, position, hit) && hit.column == column && hit.row == row)
                        ++found;
                    else
                        ADD_FAILURE() << "camera " << mode << " " << window.width << "x" << window.height << ": cell "
                                      << column << "," << row << " at " << at.x << "," << at.y << " gave " << hit.column
                                      << "," << hit.row;
                }
            EXPECT_EQ(found, shown);
            EXPECT_GT(shown, kBoardCells / 3) << "camera " << mode << " shows a good part of the board";
        }
}

TEST(BoardPick, WhatStandsInFrontOfTheFloorIsHitFirst)
{
    // From the overview camera (4), which looks from the near side of the
    // board: a piece's top hides the floor cell behind it.
    const cTestLevel level({"", "", "", "", "    B  C", "", "  W"});
    const cPlayPosition position = Position(level);
    float eye[3], centre[3];
    SettledCamera(4, position.ballPos, eye, centre);
    const cPointer window{0, 0, 1024, 768};
    const cPickView view = BoardView(window, eye, centre);
    const struct {
        cVec3 point;  // a point on what the ray should meet
        int column, row;
        bool ball, cube;
    } cases[] = {
        {{4.5, 1.0, 4.5}, 4, 4, true, false},   // the top of the ball's block
        {{7.5, 0.9, 4.5}, 7, 4, false, true},   // the cube's top
        {{2.5, 0.5, 6.5}, 2, 6, false, false},  // the wall's top
        {{10.5, 0.0, 9.5}, 10, 9, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        double x = 0, y = 0;
        ASSERT_TRUE(view.WindowPoint(c.point, x, y));
        cPointer at = window;
        at.x = static_cast<int>(x);
        at.y = static_cast<int>(y);
        cBoardHit hit;
        ASSERT_TRUE(BoardCellAt(view, at, position, hit));
        EXPECT_EQ(hit.column, c.column);
        EXPECT_EQ(hit.row, c.row);
        EXPECT_EQ(hit.ball, c.ball);
        EXPECT_EQ(hit.cube, c.cube);
    }
    // Above the board's far edge there is only the backdrop.
    cPointer sky = window;
    sky.x = window.width / 2;
    sky.y = 2;
    cBoardHit hit;
    EXPECT_FALSE(BoardCellAt(view, sky, position, hit));
}

}  // namespace
