/*
 * Ends a screen by setting its finished flag, on a leave key or on a mouse press that is not a
 * wheel step.
 */
#include "screens/LeaveKey.h"

bool IsLeaveKey(unsigned char key)
{
    return key == keys::kEnter || key == keys::kSpace || key == keys::kEscape;
}

void FinishOnLeaveKey(cStage& stage, unsigned char key)
{
    if (IsLeaveKey(key))
        stage.finished = true;
}

bool FinishOnClick(cStage& stage, eMouseButton button)
{
    if (button == eMouseButton::wheelUp || button == eMouseButton::wheelDown)
        return false;
    stage.finished = true;
    return true;
}
