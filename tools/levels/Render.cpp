#include "tools/levels/Render.h"

#include "play/Board.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>

namespace {

// Pixels are three bytes each, row after row with no padding. Width and height must be set and rgb
// sized to match before anything is drawn.
struct cImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // Clips the rectangle to the image, so parts outside it are dropped.
    void Fill(int x0, int y0, int w, int h, std::uint32_t color)
    {
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x)
                Put(x, y, color);
        }
    }
    // Does no bounds check, unlike Fill: the caller must keep x and y inside the image.
    void Put(int x, int y, std::uint32_t color)
    {
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] = color >> 16 & 255;
        p[1] = color >> 8 & 255;
        p[2] = color & 255;
    }
};

// Draws one cell of size s at (x0, y0).
void DrawCell(cImage& image, int x0, int y0, int s, char code, bool light)
{
    // The floor goes down first, since the shapes drawn over it leave parts of the cell uncovered.
    image.Fill(x0, y0, s, s, light ? 0xD8D2C4 : 0xCCC5B5);
    switch (code) {
    case kCellWall:
        image.Fill(x0, y0, s, s, 0x5A4636);
        image.Fill(x0 + s / 8, y0 + s / 8, s - s / 4, s - s / 4, 0x7A6250);
        break;
    case kCellFlame:
    case kCellBall: {
        // A flame is an orange drop, the ball a blue disc.
        const double r = s * (code == kCellBall ? 0.42 : 0.34);
        // The flame's centre sits a little low to leave room for its tip. With s = 32 the radius
        // is 10.88 and the centre 18.56 below the cell's top; the stretch makes the tip 10.88 /
        // 0.6 = 18.13 high, so it just fits.
        const double cx = x0 + s / 2.0, cy = y0 + s / 2.0 + (code == kCellFlame ? s * 0.08 : 0.0);
        for (int y = y0; y < y0 + s; ++y) {
            for (int x = x0; x < x0 + s; ++x) {
                // Distances are taken from the pixel's middle, hence the 0.5, which keeps the
                // shapes even on both sides.
                const double fx = x + 0.5 - cx, fy = y + 0.5 - cy;
                // The flame's tip: a disc stretched upward above its centre.
                const double ey = (code == kCellFlame && fy < 0) ? fy * 0.6 : fy;
                const double d2 = fx * fx + ey * ey;
                if (d2 <= r * r) {
                    std::uint32_t color = code == kCellBall ? 0x2F5FD0 : 0xE8601C;
                    if (code == kCellFlame && d2 <= r * r * 0.3)
                        color = 0xFFD040;
                    // A small highlight, up and to the left of the ball's centre.
                    if (code == kCellBall &&
                        (fx + r * 0.3) * (fx + r * 0.3) + (fy + r * 0.3) * (fy + r * 0.3) < r * r * 0.08) {
                        color = 0xB0C8FF;
                    }
                    image.Put(x, y, color);
                }
            }
        }
        break;
    }
    case kCellCube:
        image.Fill(x0 + s / 8, y0 + s / 8, s - s / 4, s - s / 4, 0x1E8A3C);
        image.Fill(x0 + s / 4, y0 + s / 4, s / 2, s / 2, 0x3CC060);
        break;
    default:
        break;
    }
}

void DrawLevel(cImage& image, int x0, int y0, int s, const std::string& cells)
{
    for (int row = 0; row < kBoardRows; ++row) {
        for (int column = 0; column < kBoardColumns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row * kBoardColumns + column);
            // A record that is too short is drawn as if the rest were empty floor.
            const char code = i < cells.size() ? cells[i] : kCellEmpty;
            DrawCell(image, x0 + column * s, y0 + row * s, s, code, (row + column) % 2 == 0);
        }
    }
}

bool Save(const cImage& image, const std::string& path)
{
    // The last argument is the length of a row in bytes, which must match the unpadded layout of
    // rgb.
    return stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) != 0;
}

}  // namespace

bool RenderLevel(const std::string& cells, const std::string& path)
{
    const int s = 32;
    cImage image;
    image.width = kBoardColumns * s;
    image.height = kBoardRows * s;
    image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
    DrawLevel(image, 0, 0, s, cells);
    return Save(image, path);
}

bool RenderSheet(const std::vector<std::string>& levels, int perRow, const std::string& path)
{
    const int s = 16, gap = 10;
    perRow = std::max(1, perRow);
    // An empty list still counts as one level, so the sheet has a valid size and shows one blank
    // slot.
    const int count = std::max<int>(1, static_cast<int>(levels.size()));
    // Rounds up: 10 levels at 4 a row give (10 + 3) / 4 = 3 rows.
    const int rows = (count + perRow - 1) / perRow;
    const int columns = std::min(perRow, count);
    cImage image;
    image.width = columns * (kBoardColumns * s + gap) + gap;
    image.height = rows * (kBoardRows * s + gap) + gap;
    image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 40);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Level 5 at 4 a row falls in column 1, row 1: x = 10 + 266 = 276 and y = 10 + 202 = 212.
        const int x = gap + static_cast<int>(i % perRow) * (kBoardColumns * s + gap);
        const int y = gap + static_cast<int>(i / perRow) * (kBoardRows * s + gap);
        DrawLevel(image, x, y, s, levels[i]);
    }
    return Save(image, path);
}
