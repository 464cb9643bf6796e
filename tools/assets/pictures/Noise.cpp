/*
 * Turns lattice cell numbers and a seed into repeatable noise through one integer hash, which
 * picks gradient directions and jittered points. The gradient functions blend the corners around a
 * position, and the octave sums call them with doubled coordinates and a shifted seed. The 2-D
 * functions wrap cell numbers before hashing but measure from the unwrapped position, which makes
 * them tile.
 */
#include "tools/assets/pictures/Noise.h"

#include <cmath>

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    uint32_t h = 0x9E3779B9u ^ a;
    auto mix = [&h](uint32_t v) {
        h ^= v + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
    };
    mix(b);
    mix(c);
    mix(d);
    return h;
}

float HashFloat(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // 24 bits are kept because a float holds them exactly; the largest value, 16777215 / 16777216,
    // stays below 1.
    return static_cast<float>(Hash(a, b, c, d) >> 8) * (1.0f / 16777216.0f);
}

namespace {

inline float Fade(float t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

inline int WrapI(int i, int n)
{
    // C++ gives the remainder the sign of i: -1 % 4 is -1, which becomes 3. n must be positive.
    const int m = i % n;
    return m < 0 ? m + n : m;
}

inline float Grad2(int ix, int iy, uint32_t seed, float dx, float dy)
{
    const float angle = HashFloat(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy), seed) * 6.2831853f;
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

inline float Grad3(int ix, int iy, int iz, uint32_t seed, float dx, float dy, float dz)
{
    // One of 12 edge directions of a cube, as in classic gradient noise.
    const uint32_t h = Hash(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy), static_cast<uint32_t>(iz), seed) % 12;
    // h = 5 gives u = dx, v = dz and the sign bits 01, hence -dx + dz.
    const float u = h < 8 ? dx : dy;
    const float v = h < 4 ? dy : (h == 12 || h == 14 ? dx : dz);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

}  // namespace

float Noise2(float x, float y, int periodX, int periodY, uint32_t seed)
{
    // floor, not a plain cast, keeps the fraction in 0..1 for negative input: -0.3 lies in cell -1
    // at 0.7.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const int ax = WrapI(x0, periodX), bx = WrapI(x0 + 1, periodX);
    const int ay = WrapI(y0, periodY), by = WrapI(y0 + 1, periodY);
    const float n00 = Grad2(ax, ay, seed, fx, fy);
    const float n10 = Grad2(bx, ay, seed, fx - 1, fy);
    const float n01 = Grad2(ax, by, seed, fx, fy - 1);
    const float n11 = Grad2(bx, by, seed, fx - 1, fy - 1);
    const float u = Fade(fx), v = Fade(fy);
    const float top = n00 + (n10 - n00) * u;
    const float bottom = n01 + (n11 - n01) * u;
    // At a cell's middle the corners are 0.707 away, so unit gradients give at most that; 1.41
    // brings it to about 1.
    return (top + (bottom - top) * v) * 1.41f;
}

float Fbm2(float x, float y, int period, int octaves, uint32_t seed, float gain)
{
    float sum = 0, amplitude = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Noise2(x, y, period, period, seed + static_cast<uint32_t>(o) * 101u);
        norm += amplitude;
        amplitude *= gain;
        x *= 2;
        y *= 2;
        // The period grows with the coordinates so that the octaves all close over the same span:
        // 4 cells, then 8 of half the size.
        period *= 2;
    }
    return sum / norm;
}

float Noise3(float x, float y, float z, uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const int z0 = static_cast<int>(std::floor(z));
    const float fx = x - x0, fy = y - y0, fz = z - z0;
    float corner[8];
    for (int i = 0; i < 8; ++i) {
        const int dx = i & 1, dy = (i >> 1) & 1, dz = (i >> 2) & 1;
        // Bits 0, 1 and 2 of i are the x, y and z steps, an order the blends below count on:
        // corner 6 is (0, 1, 1).
        corner[i] = Grad3(x0 + dx, y0 + dy, z0 + dz, seed, fx - dx, fy - dy, fz - dz);
    }
    const float u = Fade(fx), v = Fade(fy), w = Fade(fz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float a = lerp(lerp(corner[0], corner[1], u), lerp(corner[2], corner[3], u), v);
    const float b = lerp(lerp(corner[4], corner[5], u), lerp(corner[6], corner[7], u), v);
    return lerp(a, b, w);
}

float Fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain)
{
    float sum = 0, amplitude = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Noise3(x, y, z, seed + static_cast<uint32_t>(o) * 101u);
        norm += amplitude;
        amplitude *= gain;
        x *= 2;
        y *= 2;
        z *= 2;
    }
    return sum / norm;
}

cCellInfo Cells(float x, float y, int period, uint32_t seed, float jitter)
{
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    cCellInfo best{1e9f, 1e9f, 0, 0, 0};
    // Two cells each way, since one is not enough for f2: where four cells meet, at jitter 0.8,
    // their points may lie 1.27 away, farther than a point two cells off at about 1.1.
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
            const int cx = x0 + i, cy = y0 + j;
            // The wrapped cell feeds the hashes and the unwrapped one the position, so a point
            // across the seam keeps its true distance.
            const uint32_t wx = static_cast<uint32_t>(WrapI(cx, period));
            const uint32_t wy = static_cast<uint32_t>(WrapI(cy, period));
            const float px = static_cast<float>(cx) + 0.5f + (HashFloat(wx, wy, seed, 1) - 0.5f) * jitter;
            const float py = static_cast<float>(cy) + 0.5f + (HashFloat(wx, wy, seed, 2) - 0.5f) * jitter;
            const float d = std::hypot(px - x, py - y);
            if (d < best.f1) {
                best.f2 = best.f1;
                best.f1 = d;
                best.id = Hash(wx, wy, seed, 3);
                best.cx = px;
                best.cy = py;
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    return best;
}
