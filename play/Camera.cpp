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
        eye[0] += t * ((16.0f - piece.x) - eye[0]);
    if (camera->follow & kEyeBehind)
        eye[2] += t * ((piece.y + 12.0f) - eye[2]);
    if (camera->follow & kLookAtPiece) {
        centre[0] += t * (piece.x - centre[0]);
        centre[2] += t * (piece.y - centre[2]);
    }
}
