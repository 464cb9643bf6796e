// The application icon in five sizes, each drawn for its own grid:
//   16, 24  set pixel by pixel (below);
//   32      painted at one sample per pixel, its flame given a one-pixel red rim;
//   48      supersampled, the flame in flat fire bands;
//   256     painted like the game's other pictures: lit stone, a soft flame, sparks.
// Margin, outline, bevel and stone joints fall on whole icon pixels at every
// size, so that edges stay crisp where the window manager shows the icon 1:1.

#include "tools/assets/pictures/Icons.h"

#include "tools/assets/pictures/Noise.h"
#include "tools/assets/pictures/Style.h"

const std::vector<cIconSpec>& AllIcons()
{
    // One entry a line, as the build reads them.
    // clang-format off
    static const std::vector<cIconSpec> icons{
        {"Icon16.png", 16},
        {"Icon24.png", 24},
        {"Icon32.png", 32},
        {"Icon48.png", 48},
        {"Icon256.png", 256},
    };
    // clang-format on
    return icons;
}

namespace {

// Signed distance to a rounded rectangle centred on the origin (negative inside).
float RoundedBox(float x, float y, float halfW, float halfH, float radius)
{
    const float qx = std::fabs(x) - halfW + radius;
    const float qy = std::fabs(y) - halfH + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The stone of the block, its lit and shaded bevel and the dark line around it.
const cColour kOutline{0.045f, 0.028f, 0.020f};
const cColour kStoneDark{0.20f, 0.155f, 0.12f};
const cColour kStoneLight{0.34f, 0.27f, 0.20f};
const cColour kBevelLit{0.66f, 0.52f, 0.38f};
const cColour kBevelShade{0.10f, 0.07f, 0.055f};
const cColour kJoint{0.09f, 0.06f, 0.045f};
// The flat fire bands of the small sizes.
const cColour kFlameRim{0.80f, 0.18f, 0.03f};
const cColour kFlameGold{1.00f, 0.76f, 0.26f};
const cColour kFlameCore{1.00f, 0.96f, 0.80f};

// A block of the board's stone (dark line, bevel lit from the upper left, the
// face in three courses) with the game's flame standing on it, warming the
// stone around it.
cIcon PaintPainted(int n)
{
    const int s = n >= 128 ? 2 : (n >= 48 ? 8 : 1);  // canvas pixels per icon pixel
    const int size = n * s;
    const float fn = static_cast<float>(n);
    // Whole icon pixels for margin, outline and bevel.
    const float margin = std::round(fn * 0.03f);
    const float outline = std::max(1.0f, std::round(fn * 0.02f));
    const float bevel = std::max(1.0f, std::round(fn * 0.055f));
    const float half = fn * 0.5f - margin, radius = fn * 0.16f;
    const bool detailed = n >= 128;
    // The flame stands on the lower middle of the block, its tip near the top.
    const float flameX = fn * 0.5f, flameY = fn * 0.665f, flameR = fn * 0.215f;

    const float faceTop = margin + outline + bevel, faceSize = fn - 2 * faceTop;
    const float rowJoint[2] = {std::round(faceTop + faceSize / 3), std::round(faceTop + faceSize * 2 / 3)};
    const float sideJoint[2] = {std::round(fn * 0.25f), std::round(fn * 0.75f)};
    const float midJoint = std::round(fn * 0.5f);

    cCanvas colour(size, size);
    cMask cover(size, size), face(size, size), height(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float ix = (x + 0.5f) / s, iy = (y + 0.5f) / s;
            const float d = RoundedBox(ix - fn * 0.5f, iy - fn * 0.5f, half, half, radius);
            if (d > 0)
                continue;
            cover.At(x, y) = 1;
            cColour c;
            if (d > -outline) {
                c = kOutline;
            } else if (d > -outline - bevel) {
                // The bevel faces outwards: lit where it faces the upper left.
                const float e = 0.01f;
                const float gx = RoundedBox(ix + e - fn * 0.5f, iy - fn * 0.5f, half, half, radius) - d;
                const float gy = RoundedBox(ix - fn * 0.5f, iy + e - fn * 0.5f, half, half, radius) - d;
                const float gl = std::max(1e-6f, std::hypot(gx, gy));
                const float facing = (-gx * 0.6f - gy * 0.8f) / gl;
                c = Mix(kBevelShade, kBevelLit, Clamp01(0.5f + 0.6f * facing));
            } else {
                // The face: dressed stone in three courses, as on the board's
                // walls; the upper and lower courses jointed a quarter in from
                // each side, the middle one behind the flame. Each joint is a
                // line of whole icon pixels.
                face.At(x, y) = 1;
                const float u = ix / fn, v = iy / fn;
                const int row = iy < rowJoint[0] ? 0 : (iy < rowJoint[1] ? 1 : 2);
                const int col =
                    row == 1 ? (ix < midJoint ? 0 : 1) : (ix < sideJoint[0] ? 0 : (ix < sideJoint[1] ? 1 : 2));
                const float tint = HashFloat(Hash(static_cast<uint32_t>(col), static_cast<uint32_t>(row), 1701));
                c = Mix(kStoneDark, kStoneLight, 0.35f + 0.5f * tint);
                float joint = std::min(std::fabs(iy - rowJoint[0] - 0.5f), std::fabs(iy - rowJoint[1] - 0.5f));
                if (row == 1)
                    joint = std::min(joint, std::fabs(ix - midJoint - 0.5f));
                else
                    joint = std::min({joint, std::fabs(ix - sideJoint[0] - 0.5f), std::fabs(ix - sideJoint[1] - 0.5f)});
                if (detailed) {
                    const float chisel = Fbm2(u * 24, v * 24, 4096, 4, 1702);
                    c = c * (0.88f + 0.22f * chisel);
                    c = Mix(c, kJoint, SmoothStep(fn * 0.012f, fn * 0.004f, joint));
                    height.At(x, y) = SmoothStep(fn * 0.004f, fn * 0.03f, joint) + chisel * 0.1f;
                } else if (n >= 32 && joint < 0.5f) {
                    c = kJoint;
                }
                // Warm light from the flame on the stone.
                const float r = std::hypot(ix - flameX, (iy - flameY * 0.92f) * 0.8f) / (fn * 0.42f);
                c += palette::kEmber * (0.30f * std::exp(-r * r * 2.5f));
                if (detailed) {
                    // A pool of light on the stone where the flame stands.
                    const float px = (ix - flameX) / (flameR * 1.9f);
                    const float py = (iy - flameY - flameR * 0.95f) / (flameR * 0.35f);
                    c += cColour{1.0f, 0.55f, 0.15f} * (0.55f * std::exp(-(px * px + py * py) * 1.5f));
                }
            }
            colour.At(x, y) = c;
        }
    if (detailed) {
        const cMask light = Lighting(height, fn * 0.02f * s, false, -0.55f, -0.65f, 0.6f);
        for (size_t i = 0; i < colour.px.size(); ++i)
            if (face.a[i] > 0)
                colour.px[i] = colour.px[i] * light.a[i];
    }

    // The flame: three of the game's teardrop tongues on one round base, a
    // white-hot core low in it.
    cMask heat(size, size), core(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (face.At(x, y) <= 0)
                continue;
            const float ix = (x + 0.5f) / s, iy = (y + 0.5f) / s;
            float h = FlameHeat(ix, iy, flameX, flameY, flameR, 1711);
            const float left =
                FlameHeat(ix, iy, flameX - flameR * 0.62f, flameY - flameR * 0.05f, flameR * 0.52f, 1712);
            const float right =
                FlameHeat(ix, iy, flameX + flameR * 0.66f, flameY + flameR * 0.1f, flameR * 0.42f, 1713);
            h = std::max({h, left * 0.75f, right * 0.7f});
            heat.At(x, y) = h;
            core.At(x, y) = FlameHeat(ix, iy, flameX, flameY + flameR * 0.2f, flameR * 0.45f, 1714);
        }
    if (detailed) {
        for (size_t i = 0; i < colour.px.size(); ++i) {
            const float h = heat.a[i];
            const cColour fire =
                FireColour(0.34f + 0.46f * h) + cColour{0.5f, 0.45f, 0.35f} * SmoothStep(0.0f, 0.6f, core.a[i]);
            colour.px[i] = Mix(colour.px[i], fire, SmoothStep(0.0f, 0.08f, h));
        }
    } else if (s > 1) {
        // Flat fire bands, smoothed only by the supersampling.
        for (size_t i = 0; i < colour.px.size(); ++i) {
            if (heat.a[i] <= 0)
                continue;
            const float t = std::max(heat.a[i] * 0.9f, core.a[i] > 0.3f ? 1.0f : 0.0f);
            colour.px[i] = t < 0.40f ? kFlameRim : t < 0.62f ? palette::kEmber : t < 0.95f ? kFlameGold : kFlameCore;
        }
    } else {
        // On the icon's own grid: the flame's pixels without stray single ones,
        // a one-pixel red rim, an orange ring inside it, then gold and the core.
        auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < size && y < size && heat.At(x, y) > 0.06f; };
        auto neighbours = [&](int x, int y) {
            return inside(x - 1, y) + inside(x + 1, y) + inside(x, y - 1) + inside(x, y + 1);
        };
        cMask member(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                member.At(x, y) = inside(x, y) && neighbours(x, y) >= 2 ? 1.0f : 0.0f;
        heat = member;
        auto depth = [&](int x, int y) {  // 1 on the rim, 2 just inside it, 3 deeper
            if (!inside(x, y))
                return 0;
            if (neighbours(x, y) < 4)
                return 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!inside(x + dx, y + dy) || neighbours(x + dx, y + dy) < 4)
                        return 2;
            return 3;
        };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int k = depth(x, y);
                if (k == 0)
                    continue;
                colour.At(x, y) = k == 1                 ? kFlameRim
                                  : k == 2               ? palette::kEmber
                                  : core.At(x, y) > 0.3f ? kFlameCore
                                                         : kFlameGold;
            }
    }
    if (detailed) {
        cCanvas sparks(size, size);
        Sparks(sparks, 7, fn * 0.22f * s, fn * 0.12f * s, fn * 0.78f * s, fn * 0.40f * s, s * 2.2f, 1721);
        for (size_t i = 0; i < colour.px.size(); ++i)
            colour.px[i] += sparks.px[i] * face.a[i];
    }

    // Down to the icon's grid with premultiplied colour, so that the transparent
    // outside does not darken the edge.
    for (size_t i = 0; i < colour.px.size(); ++i)
        colour.px[i] = colour.px[i] * cover.a[i];
    cIcon icon{Downsample(colour, s), Downsample(cover, s)};
    for (size_t i = 0; i < icon.colour.px.size(); ++i)
        icon.colour.px[i] = icon.alpha.a[i] > 0 ? icon.colour.px[i] * (1 / icon.alpha.a[i]) : cColour{};
    return icon;
}

// The smallest sizes, set pixel by pixel: at 16 and 24 pixels a painted icon
// blurs its outline and its flame into each other, so these are drawn by hand
// on their own grid with the same colours: dark line, lit top and left edge,
// shaded bottom and right edge, stone warmed by the flame, the flame in bands.
const char* const kIcon16[] = {
    ".##############.", "#LLLLLLLLLLLLLm#", "#LsssssssrssssD#", "#LssssssrrssssD#",
    "#LsssrgrorssssD#", "#LssgrroorrgssD#", "#LssgrooyorgssD#", "#LsggroyyyorgsD#",
    "#LsgroyyyyorgsD#", "#LsgroywwyorgsD#", "#LsgroywwyorgsD#", "#LsgGroyyorGgsD#",
    "#LsggGrrrrGggsD#", "#LssgggggggsssD#", "#mDDDDDDDDDDDDD#", ".##############.",
};

const char* const kIcon24[] = {
    "..####################..", ".#LLLLLLLLLLLLLLLLLLLm#.", "#LlllllllllllllllllllmD#", "#LlsssjssssgggsssjsssdD#",
    "#LlsssjssssgrggssjsssdD#", "#LlsssjsssggrrgssjsssdD#", "#LlsssjsssgrorggsjsssdD#", "#LlssghggggroorgghsssdD#",
    "#LljjhhhhhrooorhhhjjjdD#", "#LlssggrggrooyorgggssdD#", "#LlssggrrgroyyorgggssdD#", "#LlsggGrorooyyoorGggsdD#",
    "#LlsgGGrooooyyyorGGgsdD#", "#LlsgGrooooyywyoorGgsdD#", "#LljhhrooyyywwyyorhhjdD#", "#LlsgGrooyywwwwyorGgsdD#",
    "#LlsgGrooywwwwwyorGgsdD#", "#LlsgGhrooywwwyorhGgsdD#", "#LlsgghGrooyyyorGhggsdD#", "#LlssghGGrrrrrrGGhgssdD#",
    "#LlssshgGGGGGGGGghsssdD#", "#mmdddddddddddddddddddD#", ".#DDDDDDDDDDDDDDDDDDDD#.", "..####################..",
};

cColour PixelColour(char key)
{
    const cColour stone = Mix(kStoneDark, kStoneLight, 0.55f);
    switch (key) {
    case '#':
        return kOutline;
    case 'L':
        return kBevelLit;
    case 'm':
        return Mix(kBevelLit, kBevelShade, 0.5f);
    case 'D':
        return kBevelShade;
    case 'l':
        return Mix(kBevelLit, stone, 0.45f);
    case 'd':
        return Mix(kBevelShade, stone, 0.45f);
    case 's':
        return stone;
    case 'g':
        return stone + palette::kEmber * 0.07f;
    case 'G':
        return stone + palette::kEmber * 0.22f;
    case 'j':
        return kJoint;
    case 'h':
        return kJoint + palette::kEmber * 0.10f;
    case 'r':
        return kFlameRim;
    case 'o':
        return palette::kEmber;
    case 'y':
        return kFlameGold;
    case 'w':
        return kFlameCore;
    default:
        return {};
    }
}

cIcon PaintPixels(const char* const* rows, int n)
{
    cIcon icon{cCanvas(n, n), cMask(n, n)};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const char key = rows[y][x];
            icon.colour.At(x, y) = PixelColour(key);
            icon.alpha.At(x, y) = key == '.' ? 0.0f : 1.0f;
        }
    return icon;
}

}  // namespace

cIcon PaintIcon(int size)
{
    if (size == 16)
        return PaintPixels(kIcon16, 16);
    if (size == 24)
        return PaintPixels(kIcon24, 24);
    return PaintPainted(size);
}
