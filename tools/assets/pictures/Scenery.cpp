// The scene around the board: the backdrop (four faces of a huge box around
// the board), the shading of wall sides, the glow under a flame, the ball's
// reflection; and the particle pictures.

#include "tools/assets/pictures/Noise.h"
#include "tools/assets/pictures/Pictures.h"
#include "tools/assets/pictures/Style.h"

namespace {

struct cVec {
    float x, y, z;
};

// What the world looks like in a direction from the middle of the backdrop box:
// an ember-red dusk over dark hills and a dark plain with glowing seams. Every
// face samples this one function, so the faces meet without a seam.
cColour Environment(cVec d)
{
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    d = {d.x / len, d.y / len, d.z / len};
    const float elevation = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    const float azimuth = std::atan2(d.x, d.z);
    const float ca = std::cos(azimuth), sa = std::sin(azimuth);

    static const cRamp sky{{{0.00f, {0.62f, 0.20f, 0.05f}},
                            {0.06f, {0.42f, 0.11f, 0.04f}},
                            {0.18f, {0.16f, 0.045f, 0.035f}},
                            {0.38f, {0.045f, 0.018f, 0.025f}},
                            {0.60f, {0.0f, 0.0f, 0.0f}}}};
    // Hills: a silhouette that goes once round the horizon.
    const float ridge = 0.035f + 0.075f * (0.5f + 0.5f * Fbm3(ca * 2.2f, sa * 2.2f, 0.5f, 5, 601)) +
                        0.04f * std::max(0.0f, Fbm3(ca * 0.8f, sa * 0.8f, 3.0f, 2, 602));
    if (elevation > 0 && elevation > ridge) {
        cColour col = sky(elevation);
        // Long clouds, lit from below by the glow of the horizon.
        const float clouds = Fbm3(d.x * 3 / (d.y + 0.25f), d.z * 3 / (d.y + 0.25f), 0.3f, 5, 603);
        const float cover = SmoothStep(0.0f, 0.45f, clouds) * SmoothStep(0.5f, 0.1f, elevation);
        col = Mix(col, sky(elevation * 0.4f) * 0.45f + cColour{0.10f, 0.025f, 0.01f}, cover * 0.7f);
        // A few faint stars high up.
        const float star = Fbm3(d.x * 90, d.y * 90, d.z * 90, 1, 604);
        col +=
            cColour{0.9f, 0.8f, 0.7f} * (SmoothStep(0.62f, 0.75f, star) * SmoothStep(0.25f, 0.5f, elevation) * 0.25f);
        return col;
    }
    if (elevation > 0) {
        // The hills: near black, their crests caught by the dusk.
        const float rim = SmoothStep(0.02f, 0.0f, ridge - elevation);
        const float rock = Fbm3(ca * 12, sa * 12, elevation * 30, 3, 605);
        cColour col = cColour{0.035f, 0.018f, 0.015f} * (0.8f + 0.4f * rock);
        col += cColour{0.30f, 0.08f, 0.02f} * (rim * 0.6f);
        col = Mix(col, sky(0.0f) * 0.5f, SmoothStep(0.03f, 0.0f, elevation) * 0.6f);  // haze at their feet
        return col;
    }
    // The plain below, seen from 200 units up: dark ground and glowing seams,
    // fading into haze towards the horizon.
    const float depth = 200.0f / std::max(0.02f, -d.y);
    const float gx = d.x * depth / 90.0f, gz = d.z * depth / 90.0f;
    const float ground = Fbm3(gx, gz, 0.7f, 5, 606);
    const float seam = std::pow(1 - std::fabs(Fbm3(gx * 0.5f, gz * 0.5f, 2.1f, 4, 607)), 30.0f);
    cColour col = Mix(cColour{0.020f, 0.012f, 0.010f}, cColour{0.065f, 0.036f, 0.024f}, 0.5f + 0.5f * ground);
    col += FireColour(0.4f + 0.25f * seam) * (seam * 0.35f);
    const float haze = SmoothStep(-0.35f, 0.0f, elevation);
    return Mix(col, sky(0.0f) * 0.55f, haze * haze);
}

// One face of the backdrop, given the box corners at the picture's texture
// corners (s, t) = (0, 0), (1, 0), (0, 1), (1, 1), as the scene maps them.
void RoomFace(cCanvas& c, cVec p00, cVec p10, cVec p01, cVec p11)
{
    // Two samples per pixel in each direction, for smooth hill edges.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            cColour sum;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const float s = (x + 0.25f + 0.5f * i) / c.width;
                    const float t = 1 - (y + 0.25f + 0.5f * j) / c.height;
                    auto lerp = [](cVec a, cVec b, float k) {
                        return cVec{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k};
                    };
                    const cVec p = lerp(lerp(p00, p10, s), lerp(p01, p11, s), t);
                    sum += Environment({p.x - 200, p.y - 200, p.z - 200});
                }
            c.At(x, y) = sum * 0.25f;
        }
}

}  // namespace

void PaintRoomFront(cCanvas& c)
{
    RoomFace(c, {400, 0, 0}, {0, 0, 0}, {400, 400, 0}, {0, 400, 0});
}
void PaintRoomLeft(cCanvas& c)
{
    RoomFace(c, {0, 0, 0}, {0, 0, 400}, {0, 400, 0}, {0, 400, 400});
}
void PaintRoomRight(cCanvas& c)
{
    RoomFace(c, {400, 0, 400}, {400, 0, 0}, {400, 400, 400}, {400, 400, 0});
}
void PaintRoomDown(cCanvas& c)
{
    RoomFace(c, {0, 0, 400}, {0, 0, 0}, {400, 0, 400}, {400, 0, 0});
}

void PaintWallShade(cCanvas& c)
{
    // The picture's bottom edge lies along the top of a wall side, its top edge
    // along the floor: light darkening up high, deep at the foot, with soot.
    const int w = c.width, h = c.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float towardsFoot = 1 - (y + 0.5f) / h;
            const float soot = Fbm2(x * 4.0f / w, y * 8.0f / h, 4, 4, 701);
            const float v = Clamp01(0.30f + 0.42f * std::pow(towardsFoot, 1.3f) + 0.08f * soot);
            // A little less darkening of red keeps the shadow warm.
            c.At(x, y) = {v * 0.9f, v, v * 1.04f};
        }
}

void PaintGlow(cCanvas& c)
{
    const int n = c.width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float r = std::hypot(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f) / (n * 0.5f);
            const float k = std::pow(Clamp01(1 - r), 2.2f);
            c.At(x, y) = cColour{1.0f, 0.92f, 0.80f} * k;
        }
}

void PaintReflection(cCanvas& c)
{
    // A sphere map: the picture is the view of the world in a mirror ball. Fire
    // glow from below, a warm sky lamp up to the left, darkness elsewhere.
    const int n = c.width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = (x + 0.5f) / n * 2 - 1, v = 1 - (y + 0.5f) / n * 2;
            const float rr = u * u + v * v;
            if (rr > 1) {
                const float k = 1 / std::sqrt(rr);
                u *= k;
                v *= k;
            }
            const float nz = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
            // Reflection of the view direction (0, 0, -1) about the normal (u, v, nz).
            const cVec r{2 * nz * u, 2 * nz * v, 2 * nz * nz - 1};
            cColour col = cColour{0.05f, 0.025f, 0.02f};
            col += cColour{0.55f, 0.20f, 0.05f} * std::pow(Clamp01(-r.y), 1.5f) * 0.8f;  // the glowing board
            const float lamp = r.x * -0.45f + r.y * 0.65f + r.z * 0.6f;
            col += cColour{1.0f, 0.85f, 0.65f} * (std::pow(Clamp01(lamp), 40.0f) * 0.75f);
            col += cColour{0.35f, 0.18f, 0.10f} * (std::pow(Clamp01(lamp), 4.0f) * 0.3f);
            const float rim = r.x * 0.7f + r.y * 0.2f + r.z * 0.68f;
            col += cColour{0.9f, 0.45f, 0.15f} * (std::pow(Clamp01(rim), 30.0f) * 0.35f);
            c.At(x, y) = col;
        }
}

// ---------------------------------------------------------------------------
// Particles, on black (drawn additively or as darkening). Near white, so the
// particle colours of the effect files decide their tint; black at every edge.

namespace {

inline float Radius(int x, int y, int n)
{
    return std::hypot(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f) / (n * 0.5f);
}

}  // namespace

void PaintSpot(cCanvas& c)
{
    const int n = c.width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float r = Radius(x, y, n);
            const float k = std::exp(-r * r * 5.0f) * SmoothStep(1.0f, 0.8f, r);
            c.At(x, y) = {k, k, k};
        }
}

void PaintFlame(cCanvas& c)
{
    const int n = c.width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float heat = FlameHeat(x, y, n * 0.5f, n * 0.72f, n * 0.2f, 801);
            const float k = std::pow(heat, 1.3f) * SmoothStep(1.0f, 0.9f, Radius(x, y, n) * 0.9f);
            // Hotter, whiter core; the rim keeps a trace of warmth.
            c.At(x, y) = cColour{k, k * (0.82f + 0.18f * heat), k * (0.62f + 0.38f * heat)};
        }
}

void PaintSpark(cCanvas& c)
{
    const int n = c.width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f - n * 0.5f) / (n * 0.5f), dy = (y + 0.5f - n * 0.5f) / (n * 0.5f);
            const float r = std::hypot(dx, dy);
            // Four long rays, four short diagonal ones, and a hot core.
            const float axial = std::exp(-std::fabs(dx) * 40) + std::exp(-std::fabs(dy) * 40);
            const float d1 = (dx + dy) * 0.70710678f, d2 = (dx - dy) * 0.70710678f;
            const float diagonal = std::exp(-std::fabs(d1) * 45) + std::exp(-std::fabs(d2) * 45);
            float k = axial * std::pow(Clamp01(1 - r), 1.6f) + diagonal * std::pow(Clamp01(1 - r * 1.8f), 2.0f) * 0.7f;
            k += std::exp(-r * r * 60) * 1.2f + std::exp(-r * 6) * 0.15f * SmoothStep(1.0f, 0.7f, r);
            k = Clamp01(k);
            c.At(x, y) = {k, k, k};
        }
}

void PaintSmoke(cCanvas& c)
{
    const int n = c.width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float r = Radius(x, y, n);
            const float billow = Fbm2(x * 6.0f / n, y * 6.0f / n, 6, 5, 901, 0.55f);
            const float body = SmoothStep(1.0f, 0.25f, r + billow * 0.25f);
            const float k = Clamp01(body * (0.75f + 0.35f * billow)) * SmoothStep(1.0f, 0.85f, r);
            c.At(x, y) = {k * 0.9f, k * 0.9f, k * 0.9f};
        }
}
