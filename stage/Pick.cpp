/*
 * Turns a window pixel into a ray through the scene and tests that ray against planes and boxes. A
 * cPickView holds a fixed projection and a growing model-view matrix; RayAt multiplies the two,
 * inverts the product and carries the pixel back to the near and far planes, while WindowPoint
 * runs the same product forwards. Both answer for the steps added so far, so a query has to come
 * after the steps that lead to the object's coordinates. The free functions then work on the ray
 * alone and give hits as its parameter.
 */
#include "stage/Pick.h"

#include "stage/GlState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Matrices are column after column, as GL keeps them: m[column * 4 + row].
void Identity(double m[16])
{
    // Indices 0, 5, 10 and 15, the multiples of 5, are the diagonal.
    for (int k = 0; k < 16; ++k)
        m[k] = k % 5 == 0 ? 1.0 : 0.0;
}

// out = a * b; out may be either.
void Multiply(const double a[16], const double b[16], double out[16])
{
    // Built apart from out because MultiplyModelView passes modelView as both a and out: writing
    // straight into it would change entries that later sums still read.
    double product[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    std::copy(product, product + 16, out);
}

// The inverse by cofactors; false for a matrix that has none.
bool Invert(const double m[16], double out[16])
{
    // The signed cofactors, already transposed. They stay in a local array so that out is left
    // untouched when the matrix has no inverse.
    double inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    // The first row of inv times the first column of m, which is the determinant, so no further
    // products of three are needed.
    const double determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // A scale by 0 on one axis ends here, as does a matrix holding an infinity or a NaN. The test
    // is for exactly 0, so a nearly flat matrix is still inverted, into large entries.
    if (determinant == 0.0 || !std::isfinite(determinant))
        return false;
    for (int k = 0; k < 16; ++k)
        out[k] = inv[k] / determinant;
    return true;
}

// m * (x, y, z, w).
void Transform(const double m[16], const double in[4], double out[4])
{
    // in is read again for each row, so out must be a different array. Dividing by out[3] is left
    // to the caller.
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

cVec3 Normalised(const cVec3& v)
{
    // A vector of length 0 comes back as it is, where a division would give NaN.
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0 ? cVec3{v.x / length, v.y / length, v.z / length} : v;
}

cVec3 Cross(const cVec3& a, const cVec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

// Linear and not clamped: with near.z = 10 and far.z = -10, t = 0.25 gives z = 5, and a t outside
// 0 to 1 gives a point beyond the ends.
cVec3 cRay::At(double t) const
{
    return {near.x + t * (far.x - near.x), near.y + t * (far.y - near.y), near.z + t * (far.z - near.z)};
}

// Both sizes are held to at least 1 because RayAt divides by them. The projection is set once
// here; the later steps change modelView alone.
cPickView::cPickView(int newWidth, int newHeight)
    : width(newWidth > 0 ? newWidth : 1)
    , height(newHeight > 0 ? newHeight : 1)
{
    // As gluPerspective builds it.
    const double aspect = static_cast<double>(newWidth) / (newHeight > 0 ? newHeight : 1);
    // Dividing by 360 instead of 180 takes half the angle as well as turning degrees into radians:
    // a field of 90 would give 1 / tan(45°) = 1.
    const double f = 1.0 / std::tan(kFieldOfView * kPi / 360.0);
    std::fill(projection, projection + 16, 0.0);
    // A width of 0 makes the aspect 0, and dividing by it would put an infinity in the matrix,
    // which Invert refuses.
    projection[0] = aspect != 0.0 ? f / aspect : f;
    projection[5] = f;
    // Together with the -1 below, which makes w = -z, this sends the near plane to -1 and the far
    // one to 1. With planes at 1 and 3 the entries are -2 and -3: z = -1 gives (2 - 3) / 1 = -1, z
    // = -3 gives (6 - 3) / 3 = 1.
    projection[10] = (kFarPlane + kNearPlane) / (kNearPlane - kFarPlane);
    projection[11] = -1.0;
    projection[14] = 2.0 * kFarPlane * kNearPlane / (kNearPlane - kFarPlane);
    Identity(modelView);
}

void cPickView::MultiplyModelView(const double m[16])
{
    Multiply(modelView, m, modelView);
}

cPickView& cPickView::LookAt(const cVec3& eye, const cVec3& centre, const cVec3& up)
{
    // As gluLookAt builds it.
    const cVec3 f = Normalised({centre.x - eye.x, centre.y - eye.y, centre.z - eye.z});
    // Normalised because f and up need not be at right angles. If up lies along f, s is zero, the
    // matrix is singular and RayAt has no ray to give.
    const cVec3 s = Normalised(Cross(f, up));
    // Already of length 1, as s and f are unit vectors at right angles.
    const cVec3 u = Cross(s, f);
    double m[16];
    Identity(m);
    m[0] = s.x;
    m[4] = s.y;
    m[8] = s.z;
    m[1] = u.x;
    m[5] = u.y;
    m[9] = u.z;
    m[2] = -f.x;
    m[6] = -f.y;
    m[10] = -f.z;
    MultiplyModelView(m);
    // Added last, so it acts on a point first: the eye moves to the origin before the axes turn.
    return Translate(-eye.x, -eye.y, -eye.z);
}

cPickView& cPickView::Translate(double x, double y, double z)
{
    double m[16];
    Identity(m);
    m[12] = x;
    m[13] = y;
    m[14] = z;
    MultiplyModelView(m);
    return *this;
}

cPickView& cPickView::Rotate(double degrees, double x, double y, double z)
{
    // The formula below is a pure rotation only for an axis of length 1.
    const cVec3 axis = Normalised({x, y, z});
    const double a = degrees * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a), k = 1.0 - c;
    double m[16];
    Identity(m);
    // For 90 degrees about z, c = 0, s = 1 and k = 1, so m[1] = 1 and m[4] = -1: the point (1, 0,
    // 0) turns to (0, 1, 0).
    m[0] = axis.x * axis.x * k + c;
    m[4] = axis.x * axis.y * k - axis.z * s;
    m[8] = axis.x * axis.z * k + axis.y * s;
    m[1] = axis.y * axis.x * k + axis.z * s;
    m[5] = axis.y * axis.y * k + c;
    m[9] = axis.y * axis.z * k - axis.x * s;
    m[2] = axis.x * axis.z * k - axis.y * s;
    m[6] = axis.y * axis.z * k + axis.x * s;
    m[10] = axis.z * axis.z * k + c;
    MultiplyModelView(m);
    return *this;
}

cPickView& cPickView::Scale(double x, double y, double z)
{
    double m[16];
    Identity(m);
    m[0] = x;
    m[5] = y;
    m[10] = z;
    MultiplyModelView(m);
    return *this;
}

cRay cPickView::RayAt(int x, int y) const
{
    double whole[16], inverse[16];
    Multiply(projection, modelView, whole);
    // Without an inverse both ends stay at the origin, and HitPlaneZ refuses such a ray because
    // its dz is 0.
    cRay ray;
    if (!Invert(whole, inverse))
        return ray;
    // The half reaches the pixel's middle: in a window 800 wide, x = 0 gives -0.99875 and x = 799
    // gives 0.99875. The y below is turned over, since window rows count downwards and clip space
    // upwards.
    const double nx = 2.0 * (x + 0.5) / width - 1.0;
    const double ny = 1.0 - 2.0 * (y + 0.5) / height;
    cVec3* ends[2] = {&ray.near, &ray.far};
    for (int k = 0; k < 2; ++k) {
        const double clip[4] = {nx, ny, k == 0 ? -1.0 : 1.0, 1.0};
        double point[4];
        Transform(inverse, clip, point);
        // Such a point lies at infinity and has no coordinates to divide out; that end keeps its
        // default.
        if (point[3] == 0.0)
            continue;
        *ends[k] = {point[0] / point[3], point[1] / point[3], point[2] / point[3]};
    }
    return ray;
}

bool cPickView::WindowPoint(const cVec3& point, double& x, double& y) const
{
    double whole[16];
    Multiply(projection, modelView, whole);
    const double in[4] = {point.x, point.y, point.z, 1.0};
    double clip[4];
    Transform(whole, in, clip);
    // With this projection w is the distance in front of the eye, so 0 or less has no place on the
    // window. Points outside the window's edges still return true, with coordinates beyond its
    // size.
    if (clip[3] <= 0.0)
        return false;
    x = (clip[0] / clip[3] + 1.0) * 0.5 * width;
    y = (1.0 - clip[1] / clip[3]) * 0.5 * height;
    return true;
}

bool HitPlaneZ(const cRay& ray, double depth, double& x, double& y, double& t)
{
    const double dz = ray.far.z - ray.near.z;
    if (std::fabs(dz) < 1e-12)
        return false;
    // Set before the range test, so t may have changed on a false return; x and y are written only
    // on a hit.
    t = (depth - ray.near.z) / dz;
    if (t < 0.0 || t > 1.0)
        return false;
    const cVec3 point = ray.At(t);
    x = point.x;
    y = point.y;
    return true;
}

bool HitBox(const cRay& ray, const cVec3& low, const cVec3& high, double& t)
{
    // The stretch of the ray inside the box, narrowed axis by axis. Starting from 0 to 1 keeps
    // hits between the two planes, and a ray that begins inside the box gives t = 0.
    double enter = 0.0, leave = 1.0;
    const double from[3] = {ray.near.x, ray.near.y, ray.near.z};
    const double to[3] = {ray.far.x, ray.far.y, ray.far.z};
    const double lows[3] = {low.x, low.y, low.z};
    const double highs[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        const double d = to[axis] - from[axis];
        // Parallel to this pair of faces: the ray is between them all along or not at all, and a
        // division by d would be meaningless.
        if (std::fabs(d) < 1e-12) {
            if (from[axis] < lows[axis] || from[axis] > highs[axis])
                return false;
            continue;
        }
        // Going from 10 to -10 past faces at 0 and 2, d = -20 gives a = 0.5 and b = 0.4; the swap
        // puts the entry, 0.4, first.
        double a = (lows[axis] - from[axis]) / d;
        double b = (highs[axis] - from[axis]) / d;
        if (a > b)
            std::swap(a, b);
        // The ray is inside only once it has entered on every axis and until it leaves on one,
        // hence the latest entry and the earliest exit.
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave)
            return false;
    }
    t = enter;
    return true;
}
