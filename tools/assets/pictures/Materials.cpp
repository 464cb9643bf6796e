// The board's materials: floors (repeating every four cells), walls (one
// picture over four by four wall tops, folded down the sides), the ball's
// sphere pictures, the cube's faces and the border bricks.
//
// Floors and walls tile: every noise here repeats with the picture.

#include "tools/assets/pictures/Noise.h"
#include "tools/assets/pictures/Pictures.h"
#include "tools/assets/pictures/Style.h"

namespace {

// Lights an albedo with a height field (light from the upper left).
void Relief(cCanvas& c, const cMask& height, float strength, bool wrap = true, float ambient = 0.55f)
{
    const cMask light = Lighting(height, strength, wrap, -0.55f, -0.65f, ambient);
    for (size_t i = 0; i < c.px.size(); ++i)
        c.px[i] = c.px[i] * light.a[i];
}

// Blocks laid in courses (stone, brick): for a pixel, the distance to the
// nearest joint and a hash naming its block. Rows are offset by half a block.
struct cBlock {
    float joint;  // pixels to the nearest joint
    uint32_t id;
    float u, v;  // position inside the block, 0..1
};

cBlock Course(int x, int y, int blockW, int blockH, int width, uint32_t seed)
{
    const int row = y / blockH;
    const int shift = (row % 2) * blockW / 2;
    const int xs = Wrap(x + shift, width);
    const int col = xs / blockW;
    const float fx = static_cast<float>(xs % blockW) + 0.5f, fy = static_cast<float>(y % blockH) + 0.5f;
    const float joint = std::min(std::min(fx, blockW - fx), std::min(fy, blockH - fy));
    return {joint, Hash(static_cast<uint32_t>(col), static_cast<uint32_t>(row), seed), fx / blockW, fy / blockH};
}

// Noise coordinates for a tiling picture: n lattice cells across.
inline float L(int x, int size, int n)
{
    return static_cast<float>(x) * n / static_cast<float>(size);
}

// The board's pictures keep to bands of lightness, so that every pairing the
// play screen may draw reads apart at a glance, also where the pictures blur to
// their mean colour across the board: dark floors, walls in the middle, the
// ball and the cube light or strongly coloured. Each figure is the picture's
// mean luma (0..1).
constexpr float kFloor0 = 0.19f, kFloor1 = 0.18f, kFloor2 = 0.18f, kFloor3 = 0.19f, kFloor4 = 0.18f, kFloor5 = 0.18f;
constexpr float kWall0 = 0.42f, kWall1 = 0.32f, kWall2 = 0.34f, kWall3 = 0.33f, kWall4 = 0.46f, kWall5 = 0.40f,
                kWall6 = 0.35f, kWall7 = 0.34f;
constexpr float kBall0 = 0.55f, kBall1 = 0.36f, kBall2 = 0.60f, kBall3 = 0.70f;
constexpr float kCube0 = 0.55f, kCube1 = 0.52f, kCube2 = 0.62f, kCube3 = 0.36f;

// Scales a picture so that its mean luma is the given one, like an exposure.
void Expose(cCanvas& c, float target)
{
    double sum = 0;
    for (const cColour& p : c.px)
        sum += cColour{Clamp01(p.r), Clamp01(p.g), Clamp01(p.b)}.Luma();
    const float mean = static_cast<float>(sum / c.px.size());
    if (mean <= 0)
        return;
    const float k = target / mean;
    for (cColour& p : c.px)
        p = p * k;
}

// Every wall top shows one 128-pixel cell of the wall picture, and every side
// strip runs from a cell line (the side's top edge) to a cell's middle (its
// foot). A lit rim along the cell lines therefore outlines each top and gives
// each side a bright upper edge above the darkened foot, so that walls read as
// raised blocks on any floor; a hairline joint parts neighbouring blocks.
void Finish(cCanvas& c, float lightness)
{
    const int cell = c.width / 4;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const float fx = x % cell + 0.5f, fy = y % cell + 0.5f;
            const float e = std::min(std::min(fx, cell - fx), std::min(fy, cell - fy));
            const float rim = SmoothStep(10.0f, 2.5f, e);
            const float joint = SmoothStep(1.5f, 0.5f, e);
            cColour& p = c.At(x, y);
            p = p * (1 + 0.35f * rim) + cColour{0.10f, 0.06f, 0.03f} * rim;
            p = p * (1 - 0.45f * joint);
        }
    Expose(c, lightness);
}

}  // namespace

// ---------------------------------------------------------------------------
// Floors, 512 pixels for four cells.

void PaintFloor0(cCanvas& c)  // terracotta tiles, one to a cell
{
    const int n = c.width, tile = n / 4;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int tx = x / tile, ty = y / tile;
            const float fx = x % tile + 0.5f, fy = y % tile + 0.5f;
            const float edge = std::min(std::min(fx, tile - fx), std::min(fy, tile - fy));
            const uint32_t id = Hash(static_cast<uint32_t>(tx), static_cast<uint32_t>(ty), 101);
            const float tint = HashFloat(id, 1);
            const float glaze = Fbm2(L(x, n, 16), L(y, n, 16), 16, 4, 102);
            cColour col = Mix(cColour{0.42f, 0.17f, 0.08f}, cColour{0.56f, 0.26f, 0.12f}, tint);
            col = col * (0.85f + 0.25f * glaze);
            // Worn, darker corners and a faint warm sheen in the middle.
            col = col * (0.9f + 0.12f * SmoothStep(4, 20, edge));
            const float grout = SmoothStep(2.5f, 1.0f, edge);
            col = Mix(col, cColour{0.10f, 0.07f, 0.055f}, grout);
            c.At(x, y) = col;
            height.At(x, y) = SmoothStep(1.5f, 6.0f, edge) + glaze * 0.05f;
        }
    Relief(c, height, 4.0f);
    Expose(c, kFloor0);
}

void PaintFloor1(cCanvas& c)  // oak parquet in a basket weave
{
    const int n = c.width, block = n / 8, plank = block / 4;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int bx = x / block, by = y / block;
            const bool across = (bx + by) % 2 == 0;
            const int along = across ? x : y, side = across ? y : x;
            const int p = (side % block) / plank;
            const uint32_t id =
                Hash(static_cast<uint32_t>(bx), static_cast<uint32_t>(by), static_cast<uint32_t>(p), 111);
            const float fs = static_cast<float>(side % plank) + 0.5f;
            const float fa = static_cast<float>(along % block) + 0.5f;
            const float edge = std::min(std::min(fs, plank - fs), std::min(fa, block - fa));
            // Grain runs along the plank: long stretched noise, offset per plank.
            const float off = HashFloat(id, 2) * 50;
            const float grain = Fbm2(L(along, n, 4) + off, L(side, n, 64), 4, 4, 112, 0.6f);
            const float rings = 0.5f + 0.5f * std::sin(grain * 18 + fs * 0.4f);
            const float tint = HashFloat(id, 3);
            cColour col = Mix(cColour{0.30f, 0.14f, 0.06f}, cColour{0.46f, 0.25f, 0.11f}, tint * 0.7f + rings * 0.3f);
            col = col * (0.92f + 0.1f * grain);
            col = Mix(col, cColour{0.07f, 0.04f, 0.03f}, SmoothStep(1.3f, 0.4f, edge));
            c.At(x, y) = col;
            height.At(x, y) = SmoothStep(0.4f, 2.5f, edge) * 0.6f;
        }
    Relief(c, height, 3.0f, true, 0.7f);
    Expose(c, kFloor1);
}

void PaintFloor2(cCanvas& c)  // irregular flagstones
{
    const int n = c.width;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float warp = Fbm2(L(x, n, 8), L(y, n, 8), 8, 3, 121) * 0.25f;
            const cCellInfo cell = Cells(L(x, n, 6) + warp, L(y, n, 6) + warp, 6, 122, 0.75f);
            const float gap = cell.f2 - cell.f1;
            const float tint = HashFloat(cell.id, 1);
            const float grit = Fbm2(L(x, n, 32), L(y, n, 32), 32, 4, 123);
            cColour col = Mix(cColour{0.26f, 0.22f, 0.19f}, cColour{0.40f, 0.31f, 0.23f}, tint);
            col = col * (0.85f + 0.3f * grit);
            const float mortar = SmoothStep(0.07f, 0.03f, gap);
            col = Mix(col, cColour{0.08f, 0.06f, 0.05f}, mortar);
            c.At(x, y) = col;
            height.At(x, y) = SmoothStep(0.03f, 0.16f, gap) + grit * 0.08f;
        }
    Relief(c, height, 6.0f);
    Expose(c, kFloor2);
}

void PaintFloor3(cCanvas& c)  // marble squares, dark and light, one to a cell
{
    const int n = c.width, square = n / 4;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool dark = ((x / square) + (y / square)) % 2 == 0;
            const float u = L(x, n, 4), v = L(y, n, 4);
            const float turb = Fbm2(u, v, 4, 6, dark ? 131u : 132u, 0.55f);
            // Veins: thin ridges of a warped diagonal wave (4 waves per picture, so it tiles).
            const float wave = std::sin((u + v) * 3.14159265f + turb * 7.0f);
            const float vein = std::pow(1 - std::fabs(wave), 10.0f);
            const float fine = std::pow(1 - std::fabs(std::sin((u - v) * 6.2831853f + turb * 11.0f)), 24.0f);
            cColour col;
            if (dark) {
                col = Mix(cColour{0.07f, 0.035f, 0.03f}, cColour{0.16f, 0.06f, 0.045f}, 0.5f + 0.5f * turb);
                col += cColour{0.75f, 0.50f, 0.22f} * (vein * 0.6f + fine * 0.25f);
            } else {
                col = Mix(cColour{0.33f, 0.26f, 0.19f}, cColour{0.43f, 0.35f, 0.26f}, 0.5f + 0.5f * turb);
                col = col * (1 - vein * 0.35f - fine * 0.15f);
            }
            const float fx = x % square + 0.5f, fy = y % square + 0.5f;
            const float edge = std::min(std::min(fx, square - fx), std::min(fy, square - fy));
            col = Mix(col, cColour{0.05f, 0.035f, 0.03f}, SmoothStep(1.6f, 0.5f, edge));
            // Polish: a soft sheen towards the upper left of each square.
            col = col * (0.92f + 0.12f * (1 - (fx + fy) / (2.0f * square)));
            c.At(x, y) = col;
        }
    Expose(c, kFloor3);
}

void PaintFloor4(cCanvas& c)  // rippled sand
{
    const int n = c.width;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = L(x, n, 1), v = L(y, n, 1);
            const float warp = Fbm2(u * 4, v * 4, 4, 4, 141);
            // Ripples: a whole number of waves across the picture, bent by noise.
            const float phase = (u * 3 + v * 11) * 6.2831853f + warp * 5.0f;
            const float ripple = std::pow(0.5f + 0.5f * std::sin(phase), 1.6f);
            const float grain = HashFloat(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 142);
            const float patches = Fbm2(u * 6, v * 6, 6, 3, 143);
            cColour col = Mix(cColour{0.32f, 0.19f, 0.10f}, cColour{0.46f, 0.30f, 0.16f}, 0.5f + 0.5f * patches);
            col = col * (0.9f + 0.12f * grain);
            c.At(x, y) = col;
            height.At(x, y) = ripple * 0.9f + grain * 0.06f;
        }
    Relief(c, height, 2.0f, true, 0.6f);
    Expose(c, kFloor4);
}

void PaintFloor5(cCanvas& c)  // riveted steel plates with a tread pattern
{
    const int n = c.width, plate = n / 4, lozenge = plate / 8;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float fx = x % plate + 0.5f, fy = y % plate + 0.5f;
            const float edge = std::min(std::min(fx, plate - fx), std::min(fy, plate - fy));
            // Raised lozenges, alternating direction from one to the next.
            const int lx = static_cast<int>(fx) / lozenge, ly = static_cast<int>(fy) / lozenge;
            const float ux = (std::fmod(fx, static_cast<float>(lozenge)) / lozenge - 0.5f) * 2;
            const float uy = (std::fmod(fy, static_cast<float>(lozenge)) / lozenge - 0.5f) * 2;
            const bool turn = (lx + ly) % 2 == 0;
            const float a = turn ? (ux + uy) : (ux - uy), b = turn ? (ux - uy) : (ux + uy);
            const float bump = SmoothStep(0.30f, 0.15f, std::fabs(a) * 0.9f) * SmoothStep(0.95f, 0.7f, std::fabs(b));
            // Rivets near the corners.
            float rivet = 0;
            for (float rx : {10.0f, plate - 10.0f})
                for (float ry : {10.0f, plate - 10.0f}) {
                    const float d = std::hypot(fx - rx, fy - ry);
                    rivet = std::max(rivet, std::sqrt(std::max(0.0f, 1 - (d / 4.5f) * (d / 4.5f))));
                }
            const float brushed = Fbm2(L(x, n, 64), L(y, n, 2), 64, 3, 151);
            const float stain = Fbm2(L(x, n, 8), L(y, n, 8), 8, 4, 152);
            cColour col = Mix(cColour{0.22f, 0.18f, 0.15f}, cColour{0.36f, 0.29f, 0.23f}, 0.5f + 0.35f * brushed);
            col = Mix(col, cColour{0.30f, 0.16f, 0.08f}, SmoothStep(0.1f, 0.7f, stain) * 0.5f);  // rust
            col = Mix(col, cColour{0.05f, 0.045f, 0.04f}, SmoothStep(2.0f, 0.6f, edge));
            c.At(x, y) = col;
            height.At(x, y) = bump * 0.8f + rivet * 1.2f + SmoothStep(0.6f, 3.0f, edge) * 0.5f;
        }
    Relief(c, height, 3.0f, true, 0.5f);
    Expose(c, kFloor5);
}

// ---------------------------------------------------------------------------
// Walls: uniform materials, for any strip of the picture may become a side.

void PaintWall0(cCanvas& c)  // dressed sandstone blocks in courses
{
    const int n = c.width;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const cBlock b = Course(x, y, 128, 64, n, 201);
            const float tint = HashFloat(b.id, 1);
            const float chisel = Fbm2(L(x, n, 32), L(y, n, 32), 32, 4, 202);
            cColour col = Mix(cColour{0.50f, 0.36f, 0.24f}, cColour{0.66f, 0.50f, 0.34f}, tint);
            col = col * (0.85f + 0.25f * chisel);
            col = Mix(col, cColour{0.13f, 0.09f, 0.07f}, SmoothStep(3.0f, 1.2f, b.joint));
            c.At(x, y) = col;
            height.At(x, y) = SmoothStep(1.5f, 8.0f, b.joint) + chisel * 0.15f;
        }
    Relief(c, height, 4.0f);
    Finish(c, kWall0);
}

void PaintWall1(cCanvas& c)  // basalt columns seen from above
{
    const int n = c.width;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const cCellInfo cell = Cells(L(x, n, 8), L(y, n, 8), 8, 211, 0.35f);
            const float gap = cell.f2 - cell.f1;
            const float tint = HashFloat(cell.id, 1);
            const float rough = Fbm2(L(x, n, 32), L(y, n, 32), 32, 4, 212);
            cColour col = Mix(cColour{0.20f, 0.18f, 0.17f}, cColour{0.32f, 0.28f, 0.25f}, tint);
            col = col * (0.85f + 0.3f * rough);
            col = Mix(col, cColour{0.05f, 0.03f, 0.025f}, SmoothStep(0.07f, 0.02f, gap));
            c.At(x, y) = col;
            height.At(x, y) = SmoothStep(0.02f, 0.2f, gap) + rough * 0.1f;
        }
    Relief(c, height, 5.0f);
    Finish(c, kWall1);
}

void PaintWall2(cCanvas& c)  // cooling lava: dark crust, glowing cracks
{
    const int n = c.width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float warp = Fbm2(L(x, n, 4), L(y, n, 4), 4, 4, 221) * 0.35f;
            const cCellInfo cell = Cells(L(x, n, 6) + warp, L(y, n, 6) + warp, 6, 222, 0.9f);
            const float gap = cell.f2 - cell.f1;
            const float crust = Fbm2(L(x, n, 16), L(y, n, 16), 16, 5, 223);
            const float crack = SmoothStep(0.09f, 0.0f, gap + crust * 0.03f);
            cColour col = Mix(cColour{0.06f, 0.04f, 0.035f}, cColour{0.17f, 0.11f, 0.09f}, 0.5f + 0.5f * crust);
            col = col * (0.75f + 0.5f * SmoothStep(0.0f, 0.4f, gap));
            col += FireColour(0.35f + crack * 0.45f) * crack;
            // Heat shows through the crust near the cracks.
            col += cColour{0.25f, 0.05f, 0.0f} * (SmoothStep(0.25f, 0.0f, gap) * 0.35f);
            c.At(x, y) = col;
        }
    Finish(c, kWall2);
}

void PaintWall3(cCanvas& c)  // dark timber planks
{
    const int n = c.width, plank = n / 8;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int p = x / plank;
            const int length = 256, shift = (p * 97) % length;
            const int yy = Wrap(y + shift, n);
            const uint32_t id = Hash(static_cast<uint32_t>(p), static_cast<uint32_t>(yy / length), 231);
            const float fx = x % plank + 0.5f, fy = yy % length + 0.5f;
            const float edge = std::min(std::min(fx, plank - fx), std::min(fy, length - fy));
            const float grain = Fbm2(L(x, n, 64) + HashFloat(id, 1) * 9, L(y, n, 4), 64, 4, 232, 0.55f);
            const float lines = 0.5f + 0.5f * std::sin(fx * 0.6f + grain * 9);
            cColour col =
                Mix(cColour{0.20f, 0.10f, 0.05f}, cColour{0.38f, 0.21f, 0.10f}, HashFloat(id, 2) * 0.6f + lines * 0.4f);
            col = Mix(col, cColour{0.05f, 0.03f, 0.02f}, SmoothStep(2.0f, 0.6f, edge));
            // Iron nails near the plank ends.
            for (float ny : {9.0f, length - 9.0f}) {
                const float d = std::hypot(fx - plank * 0.5f, fy - ny);
                col = Mix(col, cColour{0.12f, 0.11f, 0.10f}, SmoothStep(3.5f, 2.5f, d));
            }
            c.At(x, y) = col;
            height.At(x, y) = SmoothStep(0.6f, 3.5f, edge) + grain * 0.1f;
        }
    Relief(c, height, 3.0f);
    Finish(c, kWall3);
}

void PaintWall4(cCanvas& c)  // hammered copper
{
    const int n = c.width;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const cCellInfo cell = Cells(L(x, n, 16), L(y, n, 16), 16, 241, 0.9f);
            const float dent = 1 - cell.f1 * cell.f1;
            const float tarnish = Fbm2(L(x, n, 8), L(y, n, 8), 8, 5, 242);
            cColour col = Mix(cColour{0.55f, 0.28f, 0.13f}, cColour{0.72f, 0.42f, 0.22f}, 0.5f + 0.5f * tarnish);
            col = Mix(col, cColour{0.24f, 0.12f, 0.07f}, SmoothStep(0.1f, 0.6f, -tarnish) * 0.6f);
            c.At(x, y) = col;
            height.At(x, y) = -dent * 0.5f;
        }
    const cMask light = Lighting(height, 6.0f, true, -0.55f, -0.65f, 0.5f);
    for (size_t i = 0; i < c.px.size(); ++i) {
        const float l = light.a[i];
        c.px[i] = c.px[i] * l + cColour{1.0f, 0.75f, 0.5f} * (std::pow(Clamp01(l - 1.0f), 2.0f) * 0.8f);
    }
    Finish(c, kWall4);
}

void PaintWall5(cCanvas& c)  // layered sandstone
{
    const int n = c.width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float warp = Fbm2(L(x, n, 2), L(y, n, 2), 2, 4, 251);
            const float band = L(y, n, 1) * 12 + warp * 1.5f;  // 12 layers down the picture
            const float layer = 0.5f + 0.5f * std::sin(band * 6.2831853f);
            const float grit = Fbm2(L(x, n, 64), L(y, n, 64), 64, 2, 252);
            static const cRamp ramp{{{0.0f, {0.36f, 0.17f, 0.08f}},
                                     {0.45f, {0.58f, 0.34f, 0.17f}},
                                     {0.8f, {0.70f, 0.48f, 0.27f}},
                                     {1.0f, {0.62f, 0.40f, 0.22f}}}};
            cColour col =
                ramp(Clamp01(layer * 0.85f + 0.15f * (0.5f + 0.5f * Fbm2(L(x, n, 8), L(y, n, 8), 8, 3, 253))));
            c.At(x, y) = col * (0.88f + 0.2f * grit);
        }
    Finish(c, kWall5);
}

void PaintWall6(cCanvas& c)  // rounded cobbles
{
    const int n = c.width;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const cCellInfo cell = Cells(L(x, n, 10), L(y, n, 10), 10, 261, 0.7f);
            const float gap = cell.f2 - cell.f1;
            const float dome = std::sqrt(Clamp01(gap * 3.0f));
            const float tint = HashFloat(cell.id, 1);
            const float speck = Fbm2(L(x, n, 64), L(y, n, 64), 64, 2, 262);
            cColour col = Mix(cColour{0.30f, 0.24f, 0.20f}, cColour{0.46f, 0.36f, 0.28f}, tint);
            col = Mix(col, cColour{0.42f, 0.22f, 0.13f}, HashFloat(cell.id, 2) > 0.8f ? 0.5f : 0.0f);
            col = col * (0.9f + 0.2f * speck);
            col = Mix(col, cColour{0.06f, 0.045f, 0.04f}, SmoothStep(0.06f, 0.01f, gap));
            c.At(x, y) = col;
            height.At(x, y) = dome;
        }
    Relief(c, height, 7.0f);
    Finish(c, kWall6);
}

void PaintWall7(cCanvas& c)  // polished red granite with gold flecks
{
    const int n = c.width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float a = Fbm2(L(x, n, 64), L(y, n, 64), 64, 2, 271);
            const float b = Fbm2(L(x, n, 128), L(y, n, 128), 128, 1, 272);
            const float clouds = Fbm2(L(x, n, 4), L(y, n, 4), 4, 4, 273);
            cColour col = Mix(cColour{0.30f, 0.12f, 0.08f}, cColour{0.46f, 0.22f, 0.14f}, 0.5f + 0.5f * clouds);
            if (a > 0.25f)
                col = Mix(col, cColour{0.08f, 0.05f, 0.05f}, SmoothStep(0.25f, 0.4f, a));
            if (b > 0.55f)
                col = Mix(col, cColour{0.90f, 0.70f, 0.40f}, SmoothStep(0.55f, 0.7f, b));
            if (a < -0.35f)
                col = Mix(col, cColour{0.60f, 0.45f, 0.38f}, SmoothStep(-0.35f, -0.5f, a) * 0.7f);
            c.At(x, y) = col;
        }
    Finish(c, kWall7);
}

// ---------------------------------------------------------------------------
// Ball pictures, wrapped round the sphere by longitude and latitude. The
// patterns are computed on the sphere itself, so nothing pinches at the poles.

namespace {

template <typename F>
void Sphere(cCanvas& c, F colourAt)
{
    for (int y = 0; y < c.height; ++y) {
        const float lat = (0.5f - (y + 0.5f) / c.height) * 3.14159265f;
        for (int x = 0; x < c.width; ++x) {
            const float lon = (x + 0.5f) / c.width * 6.2831853f;
            const float px = std::cos(lat) * std::cos(lon), py = std::cos(lat) * std::sin(lon), pz = std::sin(lat);
            c.At(x, y) = colourAt(px, py, pz);
        }
    }
}

}  // namespace

void PaintBall0(cCanvas& c)  // polished brass with dark swirls
{
    Sphere(c, [](float x, float y, float z) {
        const float n = Fbm3(x * 2, y * 2, z * 2, 5, 301);
        const float swirl = 0.5f + 0.5f * std::sin((z * 4 + n * 3) * 3.14159265f);
        cColour col = Mix(cColour{0.45f, 0.28f, 0.10f}, cColour{0.85f, 0.62f, 0.28f}, swirl);
        return col * (0.85f + 0.2f * n);
    });
    Expose(c, kBall0);
}

void PaintBall1(cCanvas& c)  // ember glass: crimson with glowing streaks
{
    Sphere(c, [](float x, float y, float z) {
        const float w = Fbm3(x * 1.5f, y * 1.5f, z * 1.5f, 4, 311);
        const float n = Fbm3(x * 3 + w * 2, y * 3 + w * 2, z * 3 + w * 2, 5, 312);
        const float streak = std::pow(1 - std::fabs(n), 8.0f);
        return cColour{0.30f, 0.02f, 0.05f} * (0.8f + 0.4f * w) + FireColour(0.45f + 0.4f * streak) * (streak * 0.8f);
    });
    Expose(c, kBall1);
}

void PaintBall2(cCanvas& c)  // cream ball with a red band and gold rims
{
    Sphere(c, [](float x, float y, float z) {
        const float a = std::fabs(z);
        const float soil = Fbm3(x * 4, y * 4, z * 4, 4, 321);
        cColour col = cColour{0.86f, 0.78f, 0.64f} * (0.95f + 0.08f * soil);
        if (a < 0.36f)
            col = cColour{0.62f, 0.10f, 0.05f} * (0.92f + 0.1f * soil);
        const float rim = SmoothStep(0.03f, 0.0f, std::fabs(a - 0.36f));
        col = Mix(col, cColour{0.95f, 0.72f, 0.30f}, rim);
        // A small ember star on each cap, so rolling shows.
        const float cap = SmoothStep(0.18f, 0.14f, std::hypot(x, y)) * (a > 0.9f ? 1.0f : 0.0f);
        return Mix(col, cColour{0.80f, 0.30f, 0.06f}, cap);
    });
    Expose(c, kBall2);
}

void PaintBall3(cCanvas& c)  // pale marble with red and gold veins
{
    Sphere(c, [](float x, float y, float z) {
        const float n = Fbm3(x * 1.8f, y * 1.8f, z * 1.8f, 6, 331, 0.55f);
        const float vein = std::pow(1 - std::fabs(std::sin((x + y * 0.5f + n * 2.5f) * 6.0f)), 10.0f);
        const float fine = std::pow(1 - std::fabs(std::sin((y - z * 0.7f + n * 4.0f) * 9.0f)), 24.0f);
        cColour col = Mix(cColour{0.72f, 0.64f, 0.56f}, cColour{0.88f, 0.82f, 0.74f}, 0.5f + 0.5f * n);
        col = Mix(col, cColour{0.60f, 0.16f, 0.08f}, vein * 0.85f);
        return Mix(col, cColour{0.85f, 0.62f, 0.28f}, fine * 0.7f);
    });
    Expose(c, kBall3);
}

// ---------------------------------------------------------------------------
// Cube faces: every face of the box shows the whole picture.

namespace {

// The box is drawn without lighting, so its faces meet in one picture: a dark
// outline this many pixels wide keeps the edge between the top and the sides
// visible down to the small mipmap levels the board's distance calls for.
constexpr float kCubeEdge = 5.0f;

// The distance from a pixel to the nearest edge of the face, in pixels.
inline float EdgeDistance(int x, int y, int n)
{
    const float fx = x + 0.5f, fy = y + 0.5f;
    return std::min(std::min(fx, n - fx), std::min(fy, n - fy));
}

}  // namespace

void PaintCube0(cCanvas& c)  // a pale pine crate: frame and diagonal brace
{
    const int n = c.width;
    const float border = n * 0.14f;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float e = EdgeDistance(x, y, n);
            const float diag = std::fabs((x + 0.5f) - (n - y - 0.5f)) / 1.41421f;
            const bool frame = e < border;
            const bool brace = !frame && diag < border * 0.55f;
            const bool board = !frame && !brace;
            // Boards run vertically, the frame along its side, the brace diagonally.
            float grainU, grainV;
            if (frame) {
                const bool horizontal = std::min(y + 0.5f, n - y - 0.5f) < std::min(x + 0.5f, n - x - 0.5f);
                grainU = horizontal ? x / 64.0f : y / 64.0f;
                grainV = horizontal ? y / 4.0f : x / 4.0f;
            } else if (brace) {
                grainU = (x + y) / 90.0f;
                grainV = diag / 4.0f;
            } else {
                grainU = y / 64.0f;
                grainV = x / 4.0f;
            }
            const float grain = Fbm2(grainU, grainV, 4096, 4, 401, 0.55f);
            cColour col = Mix(cColour{0.52f, 0.40f, 0.22f}, cColour{0.74f, 0.60f, 0.36f}, 0.5f + 0.5f * grain);
            if (board) {
                const float slat = std::fmod(static_cast<float>(x), n / 4.0f);
                col = col * 0.82f;
                col = Mix(col, cColour{0.08f, 0.04f, 0.02f}, SmoothStep(1.8f, 0.4f, std::min(slat, n / 4.0f - slat)));
            }
            const float outer = SmoothStep(kCubeEdge, 0.5f, e);
            const float frameEdge = frame ? 0.0f : SmoothStep(2.0f, 0.0f, e - border);
            const float braceEdge = brace ? SmoothStep(2.0f, 0.0f, border * 0.55f - diag) : 0.0f;
            col = Mix(col, cColour{0.07f, 0.04f, 0.02f}, std::max({outer, frameEdge, braceEdge}));
            // Nails at the corners of the frame.
            for (float cx : {border * 0.5f, n - border * 0.5f})
                for (float cy : {border * 0.5f, n - border * 0.5f})
                    col = Mix(col, cColour{0.15f, 0.14f, 0.13f},
                              SmoothStep(4.0f, 3.0f, std::hypot(x + 0.5f - cx, y + 0.5f - cy)));
            c.At(x, y) = col;
            height.At(x, y) = frame ? 1.0f : (brace ? 0.7f : 0.2f);
        }
    Blur(height, 2.0f);
    Relief(c, height, 6.0f, false);
    Expose(c, kCube0);
}

void PaintCube1(cCanvas& c)  // a bright steel box with rivets and a stamped flame
{
    const int n = c.width;
    const float border = n * 0.11f;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float e = EdgeDistance(x, y, n);
            const float brushed = Fbm2(x / 8.0f, y / 64.0f, 4096, 3, 411);
            const float rust = Fbm2(x / 40.0f, y / 40.0f, 4096, 5, 412);
            cColour col = Mix(cColour{0.22f, 0.21f, 0.20f}, cColour{0.34f, 0.32f, 0.30f}, 0.5f + 0.4f * brushed);
            col = Mix(col, cColour{0.36f, 0.17f, 0.07f}, SmoothStep(0.15f, 0.6f, rust) * 0.7f);
            float h = e < border ? 1.0f : 0.4f;
            // Rivets along the band.
            for (int k = 0; k < 5; ++k) {
                const float p = border * 0.5f + (n - border) * k / 4.0f;
                for (auto [rx, ry] : {std::pair<float, float>{p, border * 0.5f},
                                      {p, n - border * 0.5f},
                                      {border * 0.5f, p},
                                      {n - border * 0.5f, p}}) {
                    const float d = std::hypot(x + 0.5f - rx, y + 0.5f - ry) / (border * 0.22f);
                    if (d < 1)
                        h = std::max(h, 1.0f + std::sqrt(1 - d * d) * 0.8f);
                }
            }
            // The flame emblem in the middle, pressed into the plate and glowing. The
            // box's sides show the picture's bottom row at their top edge and its top
            // face turns that row away from the eye, so the flame is painted
            // pointing down the picture to stand upright on the board.
            const float flame = FlameHeat(x, n - 1 - y, n * 0.5f, n * 0.62f, n * 0.16f, 413);
            col = Mix(col, FireColour(0.35f + 0.5f * flame), SmoothStep(0.05f, 0.25f, flame));
            if (flame > 0.05f)
                h = 0.25f;
            col = Mix(col, cColour{0.05f, 0.05f, 0.05f}, SmoothStep(kCubeEdge, 0.5f, e));
            c.At(x, y) = col;
            height.At(x, y) = h;
        }
    Blur(height, 1.5f);
    Relief(c, height, 8.0f, false, 0.5f);
    Expose(c, kCube1);
}

void PaintCube2(cCanvas& c)  // a carved pale limestone block with a spiral
{
    const int n = c.width;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float e = EdgeDistance(x, y, n);
            const float grit = Fbm2(x / 16.0f, y / 16.0f, 4096, 5, 421);
            cColour col = Mix(cColour{0.45f, 0.32f, 0.21f}, cColour{0.62f, 0.47f, 0.32f}, 0.5f + 0.5f * grit);
            // An inset border groove and a spiral groove.
            const float groove = std::fabs(e - n * 0.12f);
            const float dx = x + 0.5f - n * 0.5f, dy = y + 0.5f - n * 0.5f;
            const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
            const float turn = n * 0.075f;
            const float s = std::fmod(r - a / 6.2831853f * turn + 10 * turn, turn);
            const float spiral = r < n * 0.3f ? std::min(s, turn - s) : 1e9f;
            const float cut = std::min(groove, spiral);
            const float depth = SmoothStep(4.0f, 1.0f, cut);
            col = col * (1 - 0.45f * depth);
            col = Mix(col, cColour{0.10f, 0.07f, 0.05f}, SmoothStep(kCubeEdge, 0.5f, e));
            c.At(x, y) = col;
            height.At(x, y) = -depth + grit * 0.15f + SmoothStep(0.0f, 6.0f, e) * 0.5f;
        }
    Relief(c, height, 3.5f, false);
    Expose(c, kCube2);
}

void PaintCube3(cCanvas& c)  // a red lacquered box with gold corners
{
    const int n = c.width;
    cMask height(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float e = EdgeDistance(x, y, n);
            const float lacquer = Fbm2(x / 32.0f, y / 32.0f, 4096, 4, 431);
            cColour col = Mix(cColour{0.42f, 0.06f, 0.03f}, cColour{0.62f, 0.12f, 0.05f}, 0.5f + 0.5f * lacquer);
            const float fx = std::min(x + 0.5f, n - x - 0.5f), fy = std::min(y + 0.5f, n - y - 0.5f);
            const bool corner = fx < n * 0.22f && fy < n * 0.22f && fx + fy < n * 0.3f;
            const bool trim = std::fabs(e - n * 0.06f) < n * 0.012f;
            float h = 0.5f;
            if (corner || trim) {
                col = Mix(cColour{0.65f, 0.42f, 0.16f}, cColour{0.95f, 0.75f, 0.38f}, 0.5f + 0.5f * lacquer);
                h = 1.0f;
            }
            // A golden diamond in the middle.
            const float d = std::fabs(x + 0.5f - n * 0.5f) + std::fabs(y + 0.5f - n * 0.5f);
            if (d < n * 0.14f) {
                col = Mix(cColour{0.70f, 0.46f, 0.18f}, cColour{1.0f, 0.82f, 0.45f}, Clamp01(1 - d / (n * 0.14f)));
                h = 1.0f + (1 - d / (n * 0.14f)) * 0.5f;
            }
            col = Mix(col, cColour{0.08f, 0.03f, 0.02f}, SmoothStep(kCubeEdge, 0.5f, e));
            c.At(x, y) = col;
            height.At(x, y) = h;
        }
    Blur(height, 1.5f);
    Relief(c, height, 8.0f, false);
    Expose(c, kCube3);
}

// ---------------------------------------------------------------------------
// The border of the board: 512 x 64 pixels span four cells by half a cell.

void PaintBrick(cCanvas& c)
{
    const int w = c.width, h = c.height;
    cMask height(w, h);
    const int courses = 3, brickH = (h + courses - 1) / courses;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const cBlock b = Course(x, y, 64, brickH, w, 501);
            const float tint = HashFloat(b.id, 1);
            const float grit = Fbm2(L(x, w, 64), y / 8.0f, 64, 3, 502);
            cColour col = Mix(cColour{0.35f, 0.12f, 0.07f}, cColour{0.55f, 0.22f, 0.11f}, tint);
            if (HashFloat(b.id, 2) > 0.85f)
                col = col * 0.6f;  // a few burnt bricks
            col = col * (0.85f + 0.25f * grit);
            col = Mix(col, cColour{0.12f, 0.09f, 0.08f}, SmoothStep(2.2f, 0.8f, b.joint));
            c.At(x, y) = col;
            height.At(x, y) = SmoothStep(0.8f, 4.0f, b.joint);
        }
    Relief(c, height, 4.0f);  // wraps: the strip repeats along the border
}
