#pragma once
// The working surfaces of the picture generator: a linear RGB canvas of floats
// and a one-channel coverage mask, with the small set of operations every
// picture is built from (sampling with wrap-around, blurs, blending).
//
// Rows are stored top-down here, the way pictures are written to disk; the
// game's loader turns them bottom-up.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct cColour {
    float r = 0, g = 0, b = 0;
    constexpr cColour() = default;
    constexpr cColour(float red, float green, float blue)
        : r(red)
        , g(green)
        , b(blue)
    {}
    cColour operator+(const cColour& o) const { return {r + o.r, g + o.g, b + o.b}; }
    cColour operator-(const cColour& o) const { return {r - o.r, g - o.g, b - o.b}; }
    cColour operator*(const cColour& o) const { return {r * o.r, g * o.g, b * o.b}; }
    cColour operator*(float k) const { return {r * k, g * k, b * k}; }
    cColour& operator+=(const cColour& o)
    {
        r += o.r;
        g += o.g;
        b += o.b;
        return *this;
    }
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

inline float Clamp01(float x)
{
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline cColour Mix(const cColour& a, const cColour& b, float t)
{
    return a + (b - a) * t;
}
inline float SmoothStep(float e0, float e1, float x)
{
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Non-negative remainder, for wrapping coordinates.
inline int Wrap(int i, int n)
{
    const int m = i % n;
    return m < 0 ? m + n : m;
}
inline float WrapF(float x, float n)
{
    const float m = std::fmod(x, n);
    return m < 0 ? m + n : m;
}

// A colour ramp: stops at increasing positions, linear in between.
struct cRamp {
    struct Stop {
        float at;
        cColour colour;
    };
    std::vector<Stop> stops;
    cColour operator()(float x) const;
};

class cMask {
public:
    cMask() = default;
    cMask(int w, int h, float fill = 0)
        : width(w)
        , height(h)
        , a(static_cast<size_t>(w) * h, fill)
    {}
    float& At(int x, int y) { return a[static_cast<size_t>(y) * width + x]; }
    float At(int x, int y) const { return a[static_cast<size_t>(y) * width + x]; }
    // Outside the mask reads as 0 (clamp false) or wraps around (wrap true).
    float Get(int x, int y, bool wrap = false) const;
    float Sample(float x, float y, bool wrap = false) const;  // bilinear, pixel centres at +0.5

    int width = 0, height = 0;
    std::vector<float> a;
};

class cCanvas {
public:
    cCanvas() = default;
    cCanvas(int w, int h, cColour fill = {})
        : width(w)
        , height(h)
        , px(static_cast<size_t>(w) * h, fill)
    {}
    cColour& At(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
    const cColour& At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
    cColour Sample(float x, float y, bool wrap) const;  // bilinear, pixel centres at +0.5

    // Blends colour over the canvas with the mask as coverage (mask placed at ox, oy).
    void Paint(const cMask& m, int ox, int oy, cColour colour, float opacity = 1);
    // Adds colour scaled by the mask (light, glow).
    void Glow(const cMask& m, int ox, int oy, cColour colour);
    // Multiplies by (1 - k * mask): shadows.
    void Shade(const cMask& m, int ox, int oy, float k);

    int width = 0, height = 0;
    std::vector<cColour> px;
};

// Separable blur by three box passes (close to a Gaussian of the given radius).
void Blur(cMask& m, float radius, bool wrap = false);
void Blur(cCanvas& c, float radius, bool wrap = false);
// Grows (positive) a mask by about r pixels with a soft edge.
cMask Dilate(const cMask& m, float r);
// Scales a canvas down by an integer factor (box filter), for supersampled drawing.
cCanvas Downsample(const cCanvas& c, int factor);
cMask Downsample(const cMask& m, int factor);

// Surface normals from a height field (wrap for tiling textures) and a simple
// diffuse-plus-ambient light; returns the light factor per pixel.
cMask Lighting(const cMask& height, float strength, bool wrap, float lx = -0.55f, float ly = -0.65f,
               float ambient = 0.55f);
