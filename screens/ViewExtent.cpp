#include "screens/ViewExtent.h"

#include "services/FrameCache.h"

#include <GL/gl.h>

#include <algorithm>

void ViewHalfExtent(double distance, double& halfWidth, double& halfHeight)
{
    // For a perspective projection, x and y at distance d map to x * m[0] / d and
    // y * m[5] / d in normalised coordinates, which end at 1.
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    halfWidth = m[0] > 0.0 ? distance / m[0] : distance;
    halfHeight = m[5] > 0.0 ? distance / m[5] : distance;
}

double CoverScale(double side, double distance)
{
    double halfWidth = 0.0, halfHeight = 0.0;
    ViewHalfExtent(distance, halfWidth, halfHeight);
    // A little to spare, so no edge of the picture shows at the window's border.
    const double needed = 2.0 * std::max(halfWidth, halfHeight) * 1.02;
    return side > 0.0 ? std::max(1.0, needed / side) : 1.0;
}

double FitScale(double scale, double width, double room)
{
    if (width <= 0.0 || width * scale <= room)
        return scale;
    return room / width;
}

void DrawCoverPicture(unsigned int list)
{
    constexpr double kSide = 7.0, kBehind = 1.8, kEye = 4.375;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPushMatrix();
    glTranslated(0.0, 0.0, -kBehind);
    const double cover = CoverScale(kSide, kEye + kBehind);
    glScaled(cover, cover, 1.0);
    glCallList(list);
    glPopMatrix();
}

void DrawCoverBackground(unsigned int list, cFrameCache& cache)
{
    cache.Draw({static_cast<float>(list)}, [list] { DrawCoverPicture(list); });
    // A copied picture sets nothing: what follows finds the colour it would find.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
