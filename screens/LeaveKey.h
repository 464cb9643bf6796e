#pragma once
// The keys that leave a screen which only shows something: the intro and the
// help sheet. Both screens hand their ordinary keys to this one operation, so
// they can never come to disagree about which keys leave; special keys (arrows,
// function keys) never leave them. A click of any mouse button leaves them, and
// the congratulations too; the wheel does not.

#include "stage/Stage.h"

// True for Enter (13), space (32) and Escape (27), compared as one byte.
bool IsLeaveKey(unsigned char key);

// Sets stage.finished for a leave key; every other key changes nothing.
void FinishOnLeaveKey(cStage& stage, unsigned char key);

// Sets stage.finished for a click of the left, middle or right button; true
// then (the press was acted on).
bool FinishOnClick(cStage& stage, eMouseButton button);
