#pragma once
// Where the play screen's edge marker goes: a piece that the camera leaves off
// the window (the cameras that follow the active piece can lose the other one
// beyond a side, more so in narrow windows) is shown by a small arrow at the
// window's edge, on the line from the window's centre toward the piece and
// pointing at it.
//
// Only the arithmetic lives here, without GL: the screen hands in the matrices
// it drew with and draws the arrow where this says.

// The piece's point in clip coordinates (x, y, z, w): projection * model-view *
// (x, y, z, 1), both matrices in OpenGL's column order.
void ClipCoordinates(const double projection[16], const double modelView[16], double x, double y, double z,
                     double clip[4]);

struct cEdgeMarker {
    bool shown = false;    // the point lies off the window
    float x = 0, y = 0;    // the marker's centre, window pixels from the bottom left
    float dx = 0, dy = 0;  // unit direction from the window's centre toward the point
};

// The marker for a point at `clip` in a window of width x height pixels, its
// centre kept `inset` pixels inside the edge it points through. A point in
// front of the eye and inside the window needs none; a point behind the eye is
// pointed at by its side of the view (the way to turn toward it).
cEdgeMarker PlaceEdgeMarker(const double clip[4], float width, float height, float inset);
