// Where the marker of a piece off the window goes: on the window's edge, drawn
// in by the inset, on the line from the centre toward the piece; none for a
// piece in view; the right side for a piece behind the eye.

#include "play/EdgeMarker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(EdgeMarker, SitsOnTheEdgeTowardThePiece)
{
    // A 400 x 300 window, inset 20: the marker's centre stays within
    // x 20..380, y 20..280.
    const struct {
        const char* name;
        double clip[4];
        bool shown;
        float x, y;
    } cases[] = {
        {"in the middle", {0, 0, 0, 1}, false, 0, 0},
        {"just inside the left edge", {-0.99, 0.5, 0, 1}, false, 0, 0},
        {"on the corner", {1, 1, 0, 1}, false, 0, 0},
        {"beyond the left edge", {-2, 0, 0, 1}, true, 20, 150},
        {"beyond the right edge, far off", {30, 0, 0, 10}, true, 380, 150},
        // Direction (200, 600) in pixels: the top edge is met first.
        {"beyond the top, a little right", {1, 4, 0, 2}, true, 200 + 130 * 200 / 600.0f, 280},
        // Direction (-600, -450): the bottom edge first.
        {"below and left", {-3, -3, 0, 1}, true, 200 - 130 * 600 / 450.0f, 20},
        {"behind the eye on the left", {-0.5, 0, 0, -1}, true, 20, 150},
        {"right behind the eye", {0, 0, 0, -1}, true, 200, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const cEdgeMarker marker = PlaceEdgeMarker(c.clip, 400, 300, 20);
        EXPECT_EQ(marker.shown, c.shown);
        if (!c.shown)
            continue;
        EXPECT_NEAR(marker.x, c.x, 0.01);
        EXPECT_NEAR(marker.y, c.y, 0.01);
        EXPECT_NEAR(std::hypot(marker.dx, marker.dy), 1.0, 1e-5);
        // The marker lies on the line from the centre along its direction.
        EXPECT_NEAR((marker.x - 200) * marker.dy, (marker.y - 150) * marker.dx, 0.01);
    }
}

TEST(EdgeMarker, NoWindowNoMarker)
{
    const double clip[4] = {-5, 0, 0, 1};
    EXPECT_FALSE(PlaceEdgeMarker(clip, 0, 300, 20).shown);
}

TEST(EdgeMarker, ClipCoordinatesApplyBothMatrices)
{
    // A model-view that moves everything by (1, 2, 3) and a projection that
    // doubles x and hands -z to w, in OpenGL's column order.
    const double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    const double projection[16] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0};
    double clip[4];
    ClipCoordinates(projection, modelView, 0.5, 0.0, -5.0, clip);
    EXPECT_DOUBLE_EQ(clip[0], 3.0);
    EXPECT_DOUBLE_EQ(clip[1], 2.0);
    EXPECT_DOUBLE_EQ(clip[2], -2.0);
    EXPECT_DOUBLE_EQ(clip[3], 2.0);
}

}  // namespace
