#include "play/Camera.h"

#include <cmath>
#include <limits>

namespace {

// A value a preset leaves as it was.
constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

// What a camera's eye and centre follow, frame after frame.
enum eFollow : unsigned {
    kStill = 0,
    kEyeAcross = 1,    // the eye's x to the board's other side of the piece (16 - x)
    kEyeBehind = 2,    // the eye's z to 12 cells behind the piece's row
    kLookAtPiece = 4,  // the centre's x and z to the piece
};

struct cCamera {
    float eye[3];
    float centre[3];
    unsigned follow;
};

// Keys '1' to '7', in order.
constexpr cCamera kCameras[kCameraCount] = {
    {{kKeep, 12.0f, kKeep}, {8.0f, 0.5f, 6.0f}, kEyeAcross | kEyeBehind},  // behind the piece
    {{8.0f, 12.0f, 18.0f}, {kKeep, 0.5f, kKeep}, kLookAtPiece},            // stays, turns to it
    {{8.0f, 12.0f, kKeep}, {8.0f, 0.5f, 6.0f}, kEyeBehind},                // along the rows
    {{8.0f, 12.0f, 18.0f}, {8.0f, 0.5f, 6.0f}, kStill},                    // the whole board
    {{3.0f, 14.0f, 20.0f}, {8.0f, 0.5f, 6.0f}, kStill},                    // from the left
    {{13.0f, 14.0f, 20.0f}, {8.0f, 0.5f, 6.0f}, kStill},                   // from the right
    {{8.0f, 17.0f, 6.0f}, {8.0f, 0.0f, 5.9f}, kStill},                     // from above
};

constexpr int kOverviewCamera = 4;

const cCamera* Camera(int mode)
{
    return mode >= 1 && mode <= kCameraCount ? &kCameras[mode - 1] : nullptr;
}

void SetKnown(float target[3], const float preset[3])
{
    for (int i = 0; i < 3; ++i)
        if (!std::isnan(preset[i]))
            target[i] = preset[i];
}

// One followed value a fraction t of the way to its goal, but at least
// kSettleSpeed units a second (t is the frame's share of a second), so that it
// ends on the goal instead of creeping toward it for ever: the camera holds
// still a few seconds after each move, and the scene's still layers can then
// be copied instead of drawn. The speed is where the easing slows to it, a
// tenth of a cell a second, so the ease keeps its pace to the end.
void Approach(float& value, float goal, float t)
{
    constexpr float kSettleSpeed = 0.1f;
    const float distance = goal - value;
    const float least = kSettleSpeed * t;
    if (std::fabs(distance) <= least)
        value = goal;
    else if (std::fabs(t * distance) >= least)
        value += t * distance;
    else
        value += distance > 0.0f ? least : -least;
}

}  // namespace

void ApplyCameraPreset(int mode, float eye[3], float centre[3])
{
    const cCamera* camera = Camera(mode);
    if (!camera)
        return;
    SetKnown(eye, camera->eye);
    SetKnown(centre, camera->centre);
}

void PlaceCameraAtStart(float eye[3], float centre[3])
{
    ApplyCameraPreset(kOverviewCamera, eye, centre);
}

void FollowCamera(int mode, const cPiecePos& piece, float t, float eye[3], float centre[3])
{
    const cCamera* camera = Camera(mode);
    if (!camera)
        return;
    if (camera->follow & kEyeAcross)
        Approach(eye[0], 16.0f - piece.x, t);
    if (camera->follow & kEyeBehind)
        Approach(eye[2], piece.y + 12.0f, t);
    if (camera->follow & kLookAtPiece) {
        Approach(centre[0], piece.x, t);
        Approach(centre[2], piece.y, t);
    }
}
