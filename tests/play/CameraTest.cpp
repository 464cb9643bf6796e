// The seven cameras' presets: each sets the values its table names and keeps
// the others, which its follow rule then moves.

#include "play/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Camera, PresetsKeepWhatTheyDoNotSet)
{
    const struct {
        int mode;
        std::vector<float> eye, centre;
    } cases[] = {
        {1, {1, 12, 3}, {8, 0.5f, 6}},  {2, {8, 12, 18}, {4, 0.5f, 6}}, {3, {8, 12, 3}, {8, 0.5f, 6}},
        {4, {8, 12, 18}, {8, 0.5f, 6}}, {5, {3, 14, 20}, {8, 0.5f, 6}}, {6, {13, 14, 20}, {8, 0.5f, 6}},
        {7, {8, 17, 6}, {8, 0, 5.9f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        float eye[3] = {1, 2, 3};
        float centre[3] = {4, 5, 6};
        ApplyCameraPreset(c.mode, eye, centre);
        EXPECT_EQ(std::vector<float>(eye, eye + 3), c.eye);
        EXPECT_EQ(std::vector<float>(centre, centre + 3), c.centre);
    }
}

TEST(Camera, EveryLevelStartsFromTheOverview)
{
    float eye[3] = {}, centre[3] = {};
    PlaceCameraAtStart(eye, centre);
    float overviewEye[3] = {1, 2, 3}, overviewCentre[3] = {4, 5, 6};
    ApplyCameraPreset(4, overviewEye, overviewCentre);
    EXPECT_TRUE(std::equal(eye, eye + 3, overviewEye));
    EXPECT_TRUE(std::equal(centre, centre + 3, overviewCentre));
}

// Behind the piece (camera 1) the eye eases toward its place, a fraction of
// the way each frame, and then comes to rest on it exactly a few seconds
// later: never creeping on by ever smaller amounts, which would keep the
// scene from holding still.
TEST(Camera, TheFollowingCameraComesToRestOnItsGoal)
{
    float eye[3] = {8, 12, 18}, centre[3] = {8, 0.5f, 6};
    const cPiecePos piece{2.0f, 0.0f};  // the eye's goal: x 14, z 12
    FollowCamera(1, piece, 0.5f, eye, centre);
    EXPECT_FLOAT_EQ(eye[0], 11.0f);  // half the way
    EXPECT_FLOAT_EQ(eye[2], 15.0f);
    int frames = 0;
    float last = eye[0];
    while ((eye[0] != 14.0f || eye[2] != 12.0f) && frames < 10000) {
        FollowCamera(1, piece, 0.016f, eye, centre);
        EXPECT_GE(eye[0], last) << "never past the goal and back";
        EXPECT_LE(eye[0], 14.0f);
        last = eye[0];
        ++frames;
    }
    EXPECT_EQ(eye[0], 14.0f);
    EXPECT_EQ(eye[2], 12.0f);
    EXPECT_LT(frames * 16, 6000) << "at rest within six seconds of 16 ms frames";
    EXPECT_GT(frames * 16, 3000) << "still an easing, not a jump";
    // At rest it stays.
    FollowCamera(1, piece, 0.016f, eye, centre);
    EXPECT_EQ(eye[0], 14.0f);
}

}  // namespace
