// The application icon in the game folder: every size the window is given is
// there, square, with an alpha channel; a block of stone standing on a
// transparent ground with a bright flame on it; crisp edges at the small sizes,
// where the window manager shows them pixel for pixel; and the generator giving
// the same bytes again.

#include "tests/support/TempDir.h"
#include "services/Texture.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

const int kSizes[] = {16, 24, 32, 48, 256};

std::string IconName(int size)
{
    return "Icon" + std::to_string(size) + ".png";
}

struct cPixel {
    int r, g, b, a;
    int Luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
    // The fire's colours from red rim to gold: strongly red-dominated. The pale
    // core is not counted, so an all-white blob does not pass for a flame.
    bool Warm() const { return a == 255 && r >= 190 && r - b >= 130 && g >= 30; }
};

class cRgba {
public:
    explicit cRgba(const std::string& path)
        : data(stbi_load(path.c_str(), &width, &height, &channels, 4), stbi_image_free)
    {}
    bool Loaded() const { return data != nullptr; }
    cPixel At(int x, int y) const
    {
        const unsigned char* p = data.get() + (static_cast<size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    int width = 0, height = 0, channels = 0;

private:
    std::unique_ptr<unsigned char, void (*)(void*)> data;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 2 x 2 bitmap of 24 bits, rows bottom-up as the format stores them: the
// bottom row red and green, the top row blue and white.
std::string TinyBitmap()
{
    std::string bmp = "BM";
    auto put = [&](uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k)
            bmp += static_cast<char>((value >> (8 * k)) & 0xff);
    };
    put(70, 4), put(0, 4), put(54, 4);                        // file header
    put(40, 4), put(2, 4), put(2, 4), put(1, 2), put(24, 2);  // info header
    put(0, 4), put(16, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    bmp += std::string("\x00\x00\xff\x00\xff\x00\x00\x00", 8);  // red, green (BGR), padding
    bmp += std::string("\xff\x00\x00\xff\xff\xff\x00\x00", 8);  // blue, white, padding
    return bmp;
}

// The game's bitmap reader and the icon reader share one decoder, whose vertical
// flip is a setting of the thread: the bitmaps want it, the icon does not.
TEST(Icons, AnIconReadAfterABitmapIsNotUpsideDown)
{
    const std::string iconPath = std::string(TORVANE_GAME_DIR) + "/F/T/" + IconName(16);
    const cRgba before(iconPath);
    ASSERT_TRUE(before.Loaded());

    cTempDir dir;
    dir.Write("Tiny.bmp", TinyBitmap());
    cPicture picture;
    ASSERT_TRUE(LoadBitmapPicture(dir / "Tiny.bmp", picture));
    ASSERT_EQ(picture.width, 2u);
    ASSERT_EQ(picture.height, 2u);
    const std::vector<unsigned char> bottomUp(picture.pixels, picture.pixels + 12);
    EXPECT_EQ(bottomUp, (std::vector<unsigned char>{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}))
        << "the game wants the bottom row first";

    const cRgba after(iconPath);
    ASSERT_TRUE(after.Loaded());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const cPixel a = before.At(x, y), b = after.At(x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << "at " << x << "," << y;
        }
}

TEST(Icons, EverySizeIsAStoneBlockWithABrightFlameOnATransparentGround)
{
    for (int size : kSizes) {
        SCOPED_TRACE(IconName(size));
        const cRgba icon(std::string(TORVANE_GAME_DIR) + "/F/T/" + IconName(size));
        ASSERT_TRUE(icon.Loaded()) << "missing or undecodable: " << stbi_failure_reason();
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        EXPECT_EQ(icon.channels, 4) << "no alpha channel";
        ASSERT_TRUE(icon.width == size && icon.height == size);

        // Transparent around the block's rounded corners, opaque across its middle.
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(icon.At(x, y).a, 0) << "corner " << x << "," << y;
        for (int y = size / 4; y < size - size / 4; ++y)
            for (int x = size / 4; x < size - size / 4; ++x)
                ASSERT_EQ(icon.At(x, y).a, 255) << "hole in the middle at " << x << "," << y;

        int warm = 0, stone = 0, transparent = 0;
        double warmX = 0, warmY = 0, warmLuma = 0, stoneLuma = 0;
        bool hard = true;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const cPixel p = icon.At(x, y);
                hard = hard && (p.a == 0 || p.a == 255);
                if (p.a == 0) {
                    ++transparent;
                } else if (p.Warm()) {
                    ++warm;
                    warmX += x + 0.5;
                    warmY += y + 0.5;
                    warmLuma += p.Luma();
                } else if (p.a == 255 && p.Luma() < 150 && p.r - p.b < 110) {
                    ++stone;
                    stoneLuma += p.Luma();
                }
            }
        const double area = static_cast<double>(size) * size;
        // The flame: a good share of fire-coloured pixels, gathered in the middle
        // of the block, and far brighter than the stone around it.
        ASSERT_GT(warm, area * 0.05) << "no flame colours";
        EXPECT_NEAR(warmX / warm, size * 0.5, size * 0.08) << "the flame is not in the middle";
        EXPECT_NEAR(warmY / warm, size * 0.57, size * 0.1) << "the flame is not on the block";
        // It stands upright: narrow at its tip, broad at its foot.
        int top = size, bottom = -1;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (icon.At(x, y).Warm()) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const int third = (bottom - top) / 3;
        int tipPart = 0, footPart = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (icon.At(x, y).Warm()) {
                    tipPart += y <= top + third;
                    footPart += y >= bottom - third;
                }
        EXPECT_LT(tipPart * 1.2, footPart) << "the flame is not upright";
        // The block: most of the picture is dark stone, with little transparency.
        ASSERT_GT(stone, area * 0.35) << "no stone block";
        EXPECT_LT(transparent, area * 0.2);
        EXPECT_GT(warmLuma / warm - stoneLuma / stone, 70) << "the flame does not stand out from the stone";
        // The middle row at the block's sides is stone, not flame or ground.
        for (int x : {size / 10, size - 1 - size / 10}) {
            const cPixel side = icon.At(x, size / 2);
            EXPECT_EQ(side.a, 255) << "side " << x;
            EXPECT_FALSE(side.Warm()) << "side " << x;
        }
        // The small sizes are drawn on their own grid: no half-covered edge pixels.
        if (size <= 32) {
            EXPECT_TRUE(hard) << "soft edges at a small size";
        }
    }
}

TEST(IconGenerator, SecondRunGivesTheSameBytes)
{
    cTempDir out;
    const std::string command = std::string(TORVANE_BIN_DIR) + "/torvane-assets icons '" + out.Path() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int size : kSizes) {
        SCOPED_TRACE(IconName(size));
        const std::string built = ReadAll(std::string(TORVANE_GAME_DIR) + "/F/T/" + IconName(size));
        const std::string again = ReadAll(out / ("F/T/" + IconName(size)));
        ASSERT_FALSE(built.empty());
        EXPECT_TRUE(built == again) << "the generator's output changed between runs";
    }
}

}  // namespace
