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
        // Six different starting values make a kept one recognisable: mode 1 must end with eye {1,
        // 12, 3}, where only the 12 is new. Both arrays are reset for each mode so that no preset
        // builds on the one before.
        float eye[3] = {1, 2, 3};
        float centre[3] = {4, 5, 6};
        ApplyCameraPreset(c.mode, eye, centre);
        EXPECT_EQ(std::vector<float>(eye, eye + 3), c.eye);
        EXPECT_EQ(std::vector<float>(centre, centre + 3), c.centre);
    }
}

TEST(Camera, EveryLevelStartsFromTheOverview)
{
    // These start at zero, unlike the arrays below. The expected result has no zero in it, so a
    // coordinate that PlaceCameraAtStart left unwritten would show.
    float eye[3] = {}, centre[3] = {};
    PlaceCameraAtStart(eye, centre);
    float overviewEye[3] = {1, 2, 3}, overviewCentre[3] = {4, 5, 6};
    ApplyCameraPreset(4, overviewEye, overviewCentre);
    EXPECT_TRUE(std::equal(eye, eye + 3, overviewEye));
    EXPECT_TRUE(std::equal(centre, centre + 3, overviewCentre));
}

}  // namespace
