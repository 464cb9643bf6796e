/*
 * Paints a small greyscale picture in memory and uploads it as an OpenGL texture.
 * MakeStandInTexture picks one shape function by words found in the path and samples it once per
 * texel. The shapes share one contract: u and v run from -1 to 1 with v up, and the result stays
 * in 0..1 so that it fits a byte once scaled. A GL context must be current before the call.
 */
#include "tools/particles/StandIns.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace {

constexpr int kSize = 64;

double Clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}

// u, v in -1..1, v up.
double Spot(double u, double v)
{
    const double d2 = u * u + v * v;
    return d2 >= 1 ? 0 : (1 - d2) * (1 - d2);
}

double Flame(double u, double v)
{
    // A tongue: wide and round at the bottom, narrowing to a tip at the top.
    const double halfWidth = 0.62 * std::sqrt(Clamp01((1 - v) / 2)) * (0.6 + 0.4 * Clamp01(1 + v));
    // The width reaches 0 at the tip (v = 1), where the division below would fail.
    if (halfWidth <= 0)
        return 0;
    const double across = u / halfWidth;
    const double along = (v + 0.15) / 1.05;
    const double d2 = across * across + along * along * 0.6;
    return d2 >= 1 ? 0 : std::pow(1 - d2, 1.3);
}

double Spark(double u, double v)
{
    const double r = std::sqrt(u * u + v * v);
    const double core = std::pow(Clamp01(1 - r * 2.2), 2);
    const double arms = std::exp(-std::fabs(u) * 18) * Clamp01(1 - std::fabs(v)) +
                        std::exp(-std::fabs(v) * 18) * Clamp01(1 - std::fabs(u));
    const double a = (u + v) / std::sqrt(2.0), b = (u - v) / std::sqrt(2.0);
    const double diagonals = 0.5 * (std::exp(-std::fabs(a) * 22) * Clamp01(1 - std::fabs(b) * 1.6) +
                                    std::exp(-std::fabs(b) * 22) * Clamp01(1 - std::fabs(a) * 1.6));
    // At the centre the terms add up to 1 + 2 + 1 = 4, hence the clamp.
    return Clamp01(core + arms + diagonals);
}

double Smoke(double u, double v)
{
    // A soft puff with a few lumps, fixed so previews do not change.
    const double lumps =
        0.75 + 0.25 * std::sin(u * 5.1 + 1.3) * std::sin(v * 4.3 + 0.7) + 0.12 * std::sin(u * 11.0 - v * 9.0);
    const double d2 = u * u + v * v;
    return d2 >= 1 ? 0 : Clamp01((1 - d2) * lumps);
}

}  // namespace

unsigned int MakeStandInTexture(const std::string& picturePath)
{
    std::string name;
    for (char c : picturePath)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    double (*shape)(double, double) = Spot;
    if (name.find("flamme") != std::string::npos)
        shape = Flame;
    else if (name.find("etincelle") != std::string::npos)
        shape = Spark;
    else if (name.find("fumee") != std::string::npos)
        shape = Smoke;

    std::vector<unsigned char> texels(kSize * kSize * 3);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples texel centres: x = 0 gives -0.984, x = 63 gives 0.984. GL takes row 0 as the
            // bottom, so the flame's tip ends up at the top.
            const double u = (x + 0.5) / kSize * 2 - 1;
            const double v = (y + 0.5) / kSize * 2 - 1;
            const auto value = static_cast<unsigned char>(std::lround(255 * shape(u, v)));
            for (int c = 0; c < 3; ++c)
                texels[(y * kSize + x) * 3 + c] = value;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded, and the default mipmapped filter would leave the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows of 64 * 3 = 192 bytes are a multiple of 4, so GL's default unpack alignment fits.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kSize, kSize, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    return texture;
}
