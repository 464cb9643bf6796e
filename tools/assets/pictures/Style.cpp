/*
 * Builds coverage masks from text and distance fields, lights them, and blends the result into a
 * canvas. Lettering takes two steps: PlaceText makes a mask of the canvas size, and EmberText
 * reads that mask at canvas coordinates, so the two sizes must match. Plaque overwrites the whole
 * canvas and therefore has to come before lettering or sparks, which blend with or add to what is
 * already there. Random detail is drawn from the seeds passed in.
 */
#include "tools/assets/pictures/Style.h"

#include "tools/assets/pictures/Noise.h"

cColour FireColour(float heat)
{
    // Static, so it is built once: Sparks asks for a colour at each pixel it touches.
    static const cRamp ramp{{{0.00f, {0, 0, 0}},
                             {0.25f, {0.45f, 0.05f, 0.01f}},
                             {0.50f, {0.95f, 0.32f, 0.04f}},
                             {0.75f, {1.00f, 0.72f, 0.22f}},
                             {1.00f, {1.00f, 0.98f, 0.85f}}}};
    return ramp(heat);
}

cMask PlaceText(int width, int height, const char* font, const std::string& text, float size, float cx, float cy,
                float tracking)
{
    cMask out(width, height);
    // With no padding the mask is exactly as wide as the ink, so the centring below goes by the
    // ink and not by the pen advance.
    const cTextMask t = RenderText(font, text, size, tracking, 0);
    const int ox = static_cast<int>(std::lround(cx - t.mask.width * 0.5f));
    // Puts the baseline half a capital below cy. With ascent 40, baseline 45 and cy 100 the mask
    // starts at row 75, its baseline lands on row 120, and the capitals fill rows 80 to 120.
    const int oy = static_cast<int>(std::lround(cy + t.ascent * 0.5f - t.baseline));
    for (int y = 0; y < t.mask.height; ++y)
        for (int x = 0; x < t.mask.width; ++x) {
            const int px = ox + x, py = oy + y;
            if (px >= 0 && py >= 0 && px < width && py < height)
                out.At(px, py) = t.mask.At(x, y);
        }
    return out;
}

float SizeToFit(const char* font, const std::string& text, float size, float room)
{
    // One measurement is enough because ink width grows in proportion to size: 400 pixels at size
    // 50 with room for 300 gives 37.5. The width is taken without tracking.
    const cTextMask t = RenderText(font, text, size);
    return t.mask.width > room ? size * room / static_cast<float>(t.mask.width) : size;
}

void EmberText(cCanvas& canvas, const cMask& text, float size, bool onBlack)
{
    int x0, y0, x1, y1;
    // A blank mask leaves the canvas untouched; otherwise the bounds limit the fill and set the
    // span of its gradient.
    if (!InkBounds(text, x0, y0, x1, y1))
        return;
    const int w = canvas.width, h = canvas.height;

    if (!onBlack) {
        // A soft shadow below and to the right lifts the letters off the plaque.
        cMask shadow = text;
        Blur(shadow, size * 0.08f);
        cMask shifted(w, h);
        const int sx = static_cast<int>(size * 0.035f), sy = static_cast<int>(size * 0.06f);
        // The source position lies outside the mask in the first sx columns and sy rows, so this
        // read goes through Get and not At.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                shifted.At(x, y) = shadow.Get(x - sx, y - sy);
        canvas.Shade(shifted, 0, 0, 0.85f);
    }

    // Warm light spilling around the letters.
    cMask glow = text;
    Blur(glow, size * (onBlack ? 0.16f : 0.10f));
    cMask wide = text;
    Blur(wide, size * (onBlack ? 0.45f : 0.30f));
    // Light is added without a clamp, and it goes down before the outline and the fill so that
    // they cover it inside the letters.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            canvas.At(x, y) += palette::kEmber * (glow.At(x, y) * (onBlack ? 0.85f : 0.55f)) +
                               palette::kDeepRed * (wide.At(x, y) * (onBlack ? 0.9f : 0.6f));

    if (!onBlack)
        canvas.Paint(Dilate(text, size * 0.045f), 0, 0, {0.10f, 0.025f, 0.01f}, 0.95f);

    // The fill: pale gold at the top of the letters through gold to ember at the
    // bottom, lit as a slightly rounded surface from the upper left.
    cMask relief = text;
    // The floor of 1.5 pixels takes over below a size of about 43, keeping a slope for the
    // lighting on small letters.
    Blur(relief, std::max(1.5f, size * 0.035f));
    const cMask light = Lighting(relief, size * 0.12f, false, -0.5f, -0.8f, 0.6f);
    static const cRamp fill{{{0.00f, palette::kPaleGold},
                             {0.40f, palette::kGold},
                             {0.75f, {0.98f, 0.50f, 0.12f}},
                             {1.00f, {0.80f, 0.22f, 0.05f}}}};
    // Ink one row high has y1 equal to y0; the floor of 1 avoids dividing by zero.
    const float span = static_cast<float>(std::max(1, y1 - y0));
    for (int y = y0; y <= y1; ++y) {
        const cColour base = fill((static_cast<float>(y - y0)) / span);
        for (int x = x0; x <= x1; ++x) {
            const float k = text.At(x, y);
            if (k <= 0)
                continue;
            const float l = light.At(x, y);
            cColour c = base * std::min(1.25f, l);
            // Light above 1.1 adds a warm highlight on top of the capped base: at 1.3 the base is
            // scaled by 1.25 and 0.16 of the highlight colour is added.
            c += cColour{1.0f, 0.9f, 0.7f} * (std::max(0.0f, l - 1.1f) * 0.8f);
            canvas.At(x, y) = Mix(canvas.At(x, y), c, k);
        }
    }
}

namespace {

// Signed distance to a rounded rectangle centred on the origin: negative inside, 0 on the edge,
// positive outside. For half sizes 10 and 6 and radius 2, the centre gives -4 - 2 = -6 and the
// point (10, 0) gives 2 - 2 = 0.
float RoundedBox(float x, float y, float halfW, float halfH, float radius)
{
    const float qx = std::fabs(x) - halfW + radius;
    const float qy = std::fabs(y) - halfH + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

void Plaque(cCanvas& canvas, uint32_t seed)
{
    const int w = canvas.width, h = canvas.height;
    const float unit = static_cast<float>(std::min(w, h));
    const float margin = unit * 0.035f, band = std::max(2.0f, unit * 0.045f);
    const float halfW = w * 0.5f - margin, halfH = h * 0.5f - margin, radius = unit * 0.09f;

    // Frame profile: a rounded metal band, as a height field for its lighting.
    cMask relief(w, h);
    cMask inside(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = RoundedBox(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f, halfW, halfH, radius);
            // The band covers distances from -band to 0, so t is 0 along its middle and 1 at both
            // edges. The height is a half circle over that: with band 10, a distance of -2 gives t
            // 0.6 and height 0.8.
            const float t = std::fabs(d + band * 0.5f) / (band * 0.5f);
            relief.At(x, y) = t < 1 ? std::sqrt(1 - t * t) : 0;
            inside.At(x, y) = SmoothStep(0.5f, -0.5f, d + band);
        }
    // Lighting works from the finished height field, which is why the pixels are visited in two
    // passes.
    const cMask light = Lighting(relief, band * 0.6f, false, -0.5f, -0.8f, 0.35f);

    static const cRamp ground{{{-1.0f, {0.020f, 0.012f, 0.010f}},
                               {0.0f, {0.060f, 0.034f, 0.024f}},
                               {0.6f, {0.120f, 0.062f, 0.034f}},
                               {1.0f, {0.160f, 0.080f, 0.040f}}}};
    // The shorter side always spans 6 noise units, so the grain keeps its proportions at any
    // canvas size.
    const float scale = 6.0f / unit;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = x * scale, fy = y * scale;
            // Charred grain: noise stretched along the panel, with a fine second layer.
            const float grain =
                Fbm2(fx * 0.35f, fy * 2.2f, 1024, 5, seed) * 0.8f + Fbm2(fx * 3, fy * 3, 1024, 3, seed + 7) * 0.2f;
            cColour c = ground(grain * 1.6f);
            // Embers glowing up from the bottom of the panel, broken by the grain.
            const float fromBottom = static_cast<float>(y) / h;
            // The cube holds the embers low: halfway down the panel the factor is 0.125, at the
            // bottom nearly 1.
            const float ember = std::pow(fromBottom, 3.0f) * SmoothStep(-0.2f, 0.6f, grain + 0.2f);
            c += cColour{0.30f, 0.07f, 0.015f} * (ember * 0.55f);
            // Darker outside the frame and towards the frame inside.
            const float d = RoundedBox(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f, halfW, halfH, radius);
            // Rises from 0 at four band widths inside the edge to 1 where the band begins, which
            // darkens the ground there to 0.45 of its colour.
            const float innerShadow = SmoothStep(-band * 4.0f, -band, d);
            c = c * (inside.At(x, y) > 0.5f ? (1 - 0.55f * innerShadow) : 0.75f);
            // The metal band.
            const float r = relief.At(x, y);
            if (r > 0) {
                const float l = light.At(x, y);
                cColour metal = Mix(palette::kDeepRed * 0.6f, palette::kCopper, Clamp01(l * 1.1f));
                metal += palette::kGold * (std::pow(Clamp01(l - 0.7f) / 0.3f, 3.0f) * 0.45f);
                // The metal fades in over the lowest quarter of the relief, which softens both
                // edges of the band.
                c = Mix(c, metal, SmoothStep(0.0f, 0.25f, r));
            }
            canvas.At(x, y) = c;
        }
}

float FlameHeat(float x, float y, float cx, float cy, float r, uint32_t seed)
{
    // Coordinates in flame radii, v growing upwards from the round base.
    float u = (x - cx) / r, v = (cy - y) / r;
    const float lick = Noise2(u * 1.3f, v * 1.1f - 0.0f, 4096, 4096, seed);
    // The sideways sway grows with height: none at v = -0.6 or below, full strength from v = 1.4
    // up.
    u += lick * 0.35f * Clamp01(v * 0.5f + 0.3f);
    // Half-width of the tongue: a round base narrowing to a tip 2.6 radii up.
    const float tip = 2.6f;
    float half;
    if (v < 0)
        half = std::sqrt(std::max(0.0f, 1 - v * v));
    else
        half = std::pow(std::max(0.0f, 1 - v / tip), 1.4f);
    // Past the tip or below the base the width is 0; leaving here also protects the division that
    // follows.
    if (half <= 0)
        return 0;
    const float across = std::fabs(u) / half;
    const float edge = 1 - across;
    if (edge <= 0)
        return 0;
    // Heat falls with height, from 1 at the base to 0.45 at the tip.
    const float along = v < 0 ? 1.0f : 1 - 0.55f * v / tip;
    return Clamp01(std::pow(edge, 0.6f) * along * 1.15f);
}

void Sparks(cCanvas& canvas, int count, float x0, float y0, float x1, float y1, float size, uint32_t seed)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t k = static_cast<uint32_t>(i);
        // The last argument gives position, size and heat separate values for the same spark, so
        // changing one leaves the others as they were.
        const float px = Lerp(x0, x1, HashFloat(seed, k, 1));
        const float py = Lerp(y0, y1, HashFloat(seed, k, 2));
        const float s = size * (0.4f + 0.8f * HashFloat(seed, k, 3));
        const float heat = 0.5f + 0.5f * HashFloat(seed, k, 4);
        // Three times s is far enough out for the halo to have dropped to about 0.02, so the
        // square cut-off hardly shows.
        const int r = static_cast<int>(std::ceil(s * 3));
        for (int y = static_cast<int>(py) - r; y <= static_cast<int>(py) + r; ++y)
            for (int x = static_cast<int>(px) - r; x <= static_cast<int>(px) + r; ++x) {
                // Tested per pixel, so a spark near the border still draws the part that lies on
                // the canvas.
                if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
                    continue;
                const float d = std::hypot(x + 0.5f - px, y + 0.5f - py) / s;
                const float core = std::exp(-d * d * 2.0f);
                const float halo = std::exp(-d * 0.9f) * 0.35f;
                canvas.At(x, y) += FireColour(heat) * (core + halo) * 0.9f;
            }
    }
}
