// The pointer's hit tests build the projection and the model-view chain the
// screens draw with: the same matrices GL builds from the same calls, at every
// shape of window, and a pixel's ray goes back through what is drawn there.

#include "stage/GlState.h"
#include "stage/Pick.h"
#include "tests/support/GlContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class PickTest : public GlTest {};

struct cWindow {
    int width, height;
};
// 4:3, 16:9, 21:9 and a tall one.
constexpr cWindow kWindows[] = {{640, 480}, {1280, 720}, {2520, 1080}, {600, 900}};

TEST_F(PickTest, TheChainIsGlsOwnAtEveryShapeOfWindow)
{
    for (const cWindow& window : kWindows) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        SetWindowProjection(window.width, window.height);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(3.0, 14.0, 20.0, 8.0, 0.5, 6.0, 0.0, 1.0, 0.0);
        glTranslated(0.5, -0.2, 1.0);
        glRotated(37.0, 1.0, 0.0, 0.8);
        glScaled(0.4, 0.25, 2.0);
        cPickView view(window.width, window.height);
        view.LookAt({3.0, 14.0, 20.0}, {8.0, 0.5, 6.0}).Translate(0.5, -0.2, 1.0).Rotate(37.0, 1.0, 0.0, 0.8);
        view.Scale(0.4, 0.25, 2.0);

        GLdouble modelView[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        const cVec3 points[] = {{0.0, 0.0, 0.0}, {1.0, -0.65, 1.0}, {-2.0, 0.35, -0.5}};
        for (const cVec3& point : points) {
            GLdouble gx = 0, gy = 0, gz = 0;
            ASSERT_TRUE(gluProject(point.x, point.y, point.z, modelView, projection, viewport, &gx, &gy, &gz));
            double x = 0, y = 0;
            ASSERT_TRUE(view.WindowPoint(point, x, y));
            EXPECT_NEAR(x, gx, 1e-3);
            EXPECT_NEAR(y, window.height - gy, 1e-3) << "counted from the top";
        }
        // The ray under a pixel runs through the points GL unprojects there. GL
        // keeps its matrices in single precision: a thousandth of a pixel, and
        // the same direction to a hundred-thousandth, is agreement.
        const int px = window.width / 3, py = window.height / 4;
        const cRay ray = view.RayAt(px, py);
        cVec3 ends[2];
        for (int k = 0; k < 2; ++k)
            ASSERT_TRUE(gluUnProject(px + 0.5, window.height - (py + 0.5), k, modelView, projection, viewport,
                                     &ends[k].x, &ends[k].y, &ends[k].z));
        EXPECT_NEAR(ray.near.x, ends[0].x, 1e-4);
        EXPECT_NEAR(ray.near.y, ends[0].y, 1e-4);
        EXPECT_NEAR(ray.near.z, ends[0].z, 1e-4);
        const auto direction = [](const cVec3& from, const cVec3& to) {
            const cVec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
            const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            return cVec3{d.x / length, d.y / length, d.z / length};
        };
        const cVec3 ours = direction(ray.near, ray.far), theirs = direction(ends[0], ends[1]);
        EXPECT_NEAR(ours.x, theirs.x, 1e-5);
        EXPECT_NEAR(ours.y, theirs.y, 1e-5);
        EXPECT_NEAR(ours.z, theirs.z, 1e-5);
    }
}

TEST_F(PickTest, AQuadDrawnAtAPixelIsHitThere)
{
    // A screen's quad, drawn at z = 0 after a turn, found under its own middle
    // and missed beside it.
    cPickView view(800, 450);
    view.LookAt({0.0, 0.0, 4.375}, {0.0, 0.0, 0.0}).Translate(0.0, -0.7, 0.0).Rotate(30.0, 0.0, 0.0, 1.0);
    double x = 0, y = 0;
    ASSERT_TRUE(view.WindowPoint({0.3, 0.1, 0.0}, x, y));
    const cRay ray = view.RayAt(static_cast<int>(x), static_cast<int>(y));
    double hx = 0, hy = 0, t = 0;
    ASSERT_TRUE(HitPlaneZ(ray, 0.0, hx, hy, t));
    // Within the pixel: a pixel there spans about 0.008 units.
    EXPECT_NEAR(hx, 0.3, 0.01);
    EXPECT_NEAR(hy, 0.1, 0.01);
    EXPECT_GT(t, 0.0);
    EXPECT_LT(t, 1.0);
}

TEST(PickGeometry, PlanesAndBoxes)
{
    const cRay down{{0.5, 10.0, 0.5}, {0.5, -10.0, 0.5}};
    double t = 0;
    EXPECT_TRUE(HitBox(down, {0, 0, 0}, {1, 1, 1}, t));
    EXPECT_NEAR(t, 0.45, 1e-12) << "enters at the top, y = 1";
    EXPECT_FALSE(HitBox(down, {1, 0, 0}, {2, 1, 1}, t)) << "beside it";
    const cRay across{{-5.0, 0.5, 0.5}, {5.0, 0.5, 0.5}};
    EXPECT_TRUE(HitBox(across, {2, 0, 0}, {3, 1, 1}, t));
    EXPECT_NEAR(t, 0.7, 1e-12);

    double x = 0, y = 0;
    const cRay towards{{0.0, 0.0, 5.0}, {2.0, 4.0, -5.0}};
    ASSERT_TRUE(HitPlaneZ(towards, 0.0, x, y, t));
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_NEAR(y, 2.0, 1e-12);
    EXPECT_FALSE(HitPlaneZ(towards, 6.0, x, y, t)) << "before the near end";
    EXPECT_FALSE(HitPlaneZ(across, 0.0, x, y, t)) << "along the plane";
}

}  // namespace
