#pragma once
// What lies under the pointer. Every screen draws under the window's projection
// (GlState.h) and its own look-at and transforms; a hit test builds the very
// same chain here, step by step as the drawing calls glTranslate, glRotate and
// the others, and asks for the ray under a window pixel in the coordinates the
// chain has reached: a quad drawn at z = 0 there is hit where the ray meets
// z = 0 inside it. No GL is involved, so the answers hold at every shape of
// window and tests need no display.

struct cVec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A line through a scene: the points under one window pixel on the near plane
// (at 0) and on the far plane (at 1). Any transform of the chain keeps a
// point's parameter, so hits found in different coordinates compare by it.
struct cRay {
    cVec3 near;
    cVec3 far;

    cVec3 At(double t) const;
};

class cPickView {
public:
    // The window's projection for a window of width x height pixels (a height of
    // 0 counting as 1, as the drawing does), the model-view matrix the identity.
    cPickView(int width, int height);

    // The model-view steps, each multiplied on the right as the GL call of the
    // same name does.
    cPickView& LookAt(const cVec3& eye, const cVec3& centre, const cVec3& up = {0.0, 1.0, 0.0});
    cPickView& Translate(double x, double y, double z);
    cPickView& Rotate(double degrees, double x, double y, double z);
    cPickView& Scale(double x, double y, double z);

    // The ray under window pixel (x, y), counted from the window's top left as
    // the toolkit gives the pointer, through the pixel's middle.
    cRay RayAt(int x, int y) const;

    // Where a point of the current coordinates is drawn, in window pixels from
    // the top left; false for a point behind the eye.
    bool WindowPoint(const cVec3& point, double& x, double& y) const;

    int Width() const { return width; }
    int Height() const { return height; }

private:
    void MultiplyModelView(const double m[16]);

    int width;
    int height;
    double projection[16];
    double modelView[16];
};

// Where a ray meets the plane z = depth of its coordinates: the point's x and y
// and the ray's parameter there (0 on the near plane, 1 on the far one). False
// for a ray along the plane, or one that meets it outside the two planes.
bool HitPlaneZ(const cRay& ray, double depth, double& x, double& y, double& t);

// The same for a ray hitting the box [low, high] on every axis: the parameter
// where it enters. False when it misses.
bool HitBox(const cRay& ray, const cVec3& low, const cVec3& high, double& t);
