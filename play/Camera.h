#pragma once
// The play screen's seven cameras, keys '1' to '7': where each one puts the eye
// and the point looked at when it is chosen, and how it then follows the active
// piece. A new camera is one line of the table in Camera.cpp (and its key).

#include "play/Board.h"

constexpr int kCameraCount = 7;

// Camera `mode` (1 to 7) chosen: sets the values of eye and centre its preset
// names and keeps the others as they were; the camera's follow rule then moves
// those from there.
void ApplyCameraPreset(int mode, float eye[3], float centre[3]);

// The place every level starts from: the eye and centre of the overview camera.
void PlaceCameraAtStart(float eye[3], float centre[3]);

// One frame of camera `mode` following `piece`: each followed value moves a
// fraction t (0 to 1, the frame's share of a second) of the way to its goal,
// but at least a tenth of a cell a second, so that it comes to rest on it.
void FollowCamera(int mode, const cPiecePos& piece, float t, float eye[3], float centre[3]);
