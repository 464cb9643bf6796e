#pragma once
// The vertical faces of a unit cell, shared by the cube, the wall blocks and the
// darkening pass over the walls' sides.
//
// Each draws one quad of the cell whose corner is the model-view origin, from
// height 0 to height h, with t = 0 along the top edge and t = 1 along the bottom.
// The vertices run counter-clockwise seen from outside the cell, so the face is
// culled when seen from inside.

void DrawLeftSide(float h);   // x = 0, facing -x
void DrawRightSide(float h);  // x = 1, facing +x
void DrawNearSide(float h);   // z = 1, facing +z (toward the default camera)
void DrawFarSide(float h);    // z = 0, facing -z
