#include "play/EdgeMarker.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ClipCoordinates(const double projection[16], const double modelView[16], double x, double y, double z,
                     double clip[4])
{
    const double point[4] = {x, y, z, 1.0};
    double eye[4];
    for (int row = 0; row < 4; ++row) {
        eye[row] = 0.0;
        for (int k = 0; k < 4; ++k)
            eye[row] += modelView[k * 4 + row] * point[k];
    }
    for (int row = 0; row < 4; ++row) {
        clip[row] = 0.0;
        for (int k = 0; k < 4; ++k)
            clip[row] += projection[k * 4 + row] * eye[k];
    }
}

cEdgeMarker PlaceEdgeMarker(const double clip[4], float width, float height, float inset)
{
    cEdgeMarker marker;
    const double w = clip[3];
    if (width <= 0.0f || height <= 0.0f)
        return marker;
    if (w > 0.0 && std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w)
        return marker;
    // The direction in pixels. In front of the eye it is that of the point's
    // place in the window; behind the eye the division by w would turn it
    // round, so the sign of x and y alone tells the side.
    const double halfWidth = width / 2.0, halfHeight = height / 2.0;
    double dx = clip[0] * halfWidth;
    double dy = clip[1] * halfHeight;
    const double length = std::hypot(dx, dy);
    if (length <= 0.0) {
        // Right behind the eye: no side is nearer than another; point down,
        // the way back toward the board.
        dx = 0.0;
        dy = -1.0;
    } else {
        dx /= length;
        dy /= length;
    }
    // Out from the centre along the direction until the first edge of the
    // window drawn in by `inset` on every side.
    const double roomX = std::max(0.0, halfWidth - inset);
    const double roomY = std::max(0.0, halfHeight - inset);
    const double infinite = std::numeric_limits<double>::infinity();
    const double reachX = dx != 0.0 ? roomX / std::fabs(dx) : infinite;
    const double reachY = dy != 0.0 ? roomY / std::fabs(dy) : infinite;
    const double reach = std::min(reachX, reachY);
    marker.shown = true;
    marker.x = static_cast<float>(halfWidth + reach * dx);
    marker.y = static_cast<float>(halfHeight + reach * dy);
    marker.dx = static_cast<float>(dx);
    marker.dy = static_cast<float>(dy);
    return marker;
}
