/*
 * Samples, blends, blurs, shrinks and lights images of floats stored row by row. Paint, Glow and
 * Shade share OverMask, which does the clipping and leaves them only the formula for one pixel.
 * Both forms of Blur go through BlurData, which runs BoxLine along the rows and then the columns,
 * and Dilate builds on that blur. Colours are not limited to 1 here, so added light can go beyond
 * it.
 */
#include "tools/assets/pictures/Canvas.h"

cColour cRamp::operator()(float x) const
{
    if (stops.empty())
        return {};
    if (x <= stops.front().at)
        return stops.front().colour;
    // Finds the first stop at or beyond x, which relies on the stops being in rising order. With
    // stops at 0.2 and 0.6, x = 0.3 lies a quarter of the way between them. Two stops at one
    // position make a hard step.
    for (size_t i = 1; i < stops.size(); ++i) {
        if (x <= stops[i].at) {
            const Stop& a = stops[i - 1];
            const Stop& b = stops[i];
            return Mix(a.colour, b.colour, (x - a.at) / std::max(1e-6f, b.at - a.at));
        }
    }
    return stops.back().colour;
}

float cMask::Get(int x, int y, bool wrap) const
{
    if (wrap)
        return At(Wrap(x, width), Wrap(y, height));
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return At(x, y);
}

float cMask::Sample(float x, float y, bool wrap) const
{
    // Pixel centres lie at +0.5, so after the shift a whole number means exactly one pixel: 2.5
    // reads pixel 2 alone, and 3.0 the average of pixels 2 and 3.
    x -= 0.5f;
    y -= 0.5f;
    // Rounding down, not towards zero, keeps fx between 0 and 1 left of the first centre: x = -0.3
    // gives pixel -1 and fx = 0.7.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float top = Lerp(Get(x0, y0, wrap), Get(x0 + 1, y0, wrap), fx);
    const float bottom = Lerp(Get(x0, y0 + 1, wrap), Get(x0 + 1, y0 + 1, wrap), fx);
    return Lerp(top, bottom, fy);
}

cColour cCanvas::Sample(float x, float y, bool wrap) const
{
    x -= 0.5f;
    y -= 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto get = [&](int ix, int iy) {
        if (wrap)
            return At(Wrap(ix, width), Wrap(iy, height));
        // Without wrapping the edge pixels are repeated outwards, so the border does not fade to
        // black as a mask fades to 0. The canvas must not be empty.
        return At(std::clamp(ix, 0, width - 1), std::clamp(iy, 0, height - 1));
    };
    return Mix(Mix(get(x0, y0), get(x0 + 1, y0), fx), Mix(get(x0, y0 + 1), get(x0 + 1, y0 + 1), fx), fy);
}

namespace {

// Calls f(canvasPixel, maskValue) for every mask pixel placed at (ox, oy) that
// falls on the canvas.
template <class Apply>
void OverMask(cCanvas& canvas, const cMask& m, int ox, int oy, Apply apply)
{
    // The mask may hang over any side, and ox and oy may be negative: with ox = -3 its first three
    // columns are skipped.
    for (int y = 0; y < m.height; ++y) {
        const int cy = oy + y;
        if (cy < 0 || cy >= canvas.height)
            continue;
        for (int x = 0; x < m.width; ++x) {
            const int cx = ox + x;
            if (cx >= 0 && cx < canvas.width)
                apply(canvas.At(cx, cy), m.At(x, y));
        }
    }
}

}  // namespace

void cCanvas::Paint(const cMask& m, int ox, int oy, cColour colour, float opacity)
{
    OverMask(*this, m, ox, oy, [&](cColour& pixel, float value) {
        // Only the mask value is limited to 0..1; an opacity above 1 could carry the mix past the
        // target colour. A mask of 0.5 at opacity 0.5 moves the pixel a quarter of the way.
        const float k = Clamp01(value) * opacity;
        if (k > 0)
            pixel = Mix(pixel, colour, k);
    });
}

void cCanvas::Glow(const cMask& m, int ox, int oy, cColour colour)
{
    // The mask value is used unclamped, so values above 1 add more than the full colour.
    OverMask(*this, m, ox, oy, [&](cColour& pixel, float value) { pixel += colour * value; });
}

void cCanvas::Shade(const cMask& m, int ox, int oy, float k)
{
    OverMask(*this, m, ox, oy, [&](cColour& pixel, float value) { pixel = pixel * (1 - k * Clamp01(value)); });
}

namespace {

// One box pass of half-width r along a line of n values with the given stride.
template <typename T>
void BoxLine(T* data, int n, int stride, int r, bool wrap, std::vector<T>& tmp)
{
    tmp.resize(static_cast<size_t>(n));
    auto get = [&](int i) -> T {
        if (wrap)
            return data[static_cast<size_t>(Wrap(i, n)) * stride];
        if (i < 0 || i >= n)
            return T{};
        return data[static_cast<size_t>(i) * stride];
    };
    // The sum first covers the window around value 0 and then slides, so the cost per value does
    // not grow with r. Positions outside count as zero without wrapping, which darkens the ends: a
    // line of ones with r = 1 ends in 2/3.
    T sum{};
    for (int i = -r; i <= r; ++i)
        sum = sum + get(i);
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    for (int i = 0; i < n; ++i) {
        tmp[static_cast<size_t>(i)] = sum * inv;
        // Adds the value entering on the right and drops the one leaving on the left. Both are
        // read from data, so the results have to wait in tmp until the line is done.
        sum = sum + get(i + r + 1) - get(i - r);
    }
    for (int i = 0; i < n; ++i)
        data[static_cast<size_t>(i) * stride] = tmp[static_cast<size_t>(i)];
}

template <typename T>
void BlurData(T* data, int w, int h, float radius, bool wrap)
{
    // Such a small radius leaves the image untouched. Above it the half-width is at least 1; a
    // radius of 10 gives 6, a window of 13 pixels, and three passes spread a pixel up to 18 pixels
    // each way.
    if (radius <= 0.5f)
        return;
    // Three box passes of this half-width give a Gaussian of about sigma = radius / 2.
    const int r = std::max(1, static_cast<int>(std::lround(radius * 0.58f)));
    std::vector<T> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            BoxLine(data + static_cast<size_t>(y) * w, w, 1, r, wrap, tmp);
        for (int x = 0; x < w; ++x)
            BoxLine(data + x, h, w, r, wrap, tmp);
    }
}

}  // namespace

void Blur(cMask& m, float radius, bool wrap)
{
    BlurData(m.a.data(), m.width, m.height, radius, wrap);
}
void Blur(cCanvas& c, float radius, bool wrap)
{
    BlurData(c.px.data(), c.width, c.height, radius, wrap);
}

cMask Dilate(const cMask& m, float r)
{
    cMask d = m;
    Blur(d, r);
    // The low thresholds push the edge outwards: a blurred value of 0.25 already counts as full
    // cover, and 0.135 becomes 0.5.
    for (float& v : d.a)
        v = SmoothStep(0.02f, 0.25f, v);
    // Thin strokes can blur to less than they had, so the original is kept wherever it is
    // stronger.
    for (size_t i = 0; i < d.a.size(); ++i)
        d.a[i] = std::max(d.a[i], m.a[i]);
    return d;
}

cCanvas Downsample(const cCanvas& c, int factor)
{
    // The division drops a remainder: 50 pixels at factor 8 give 6, and the last two columns are
    // not read. The average knows nothing of coverage, which is why PaintPainted multiplies the
    // colour by its cover beforehand.
    cCanvas out(c.width / factor, c.height / factor);
    const float inv = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            cColour sum;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    sum += c.At(x * factor + i, y * factor + j);
            out.At(x, y) = sum * inv;
        }
    return out;
}

cMask Downsample(const cMask& m, int factor)
{
    cMask out(m.width / factor, m.height / factor);
    const float inv = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float sum = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    sum += m.At(x * factor + i, y * factor + j);
            out.At(x, y) = sum * inv;
        }
    return out;
}

cMask Lighting(const cMask& height, float strength, bool wrap, float lx, float ly, float ambient)
{
    cMask light(height.width, height.height);
    const float lz = 0.55f;
    const float len = std::sqrt(lx * lx + ly * ly + lz * lz);
    for (int y = 0; y < height.height; ++y)
        for (int x = 0; x < height.width; ++x) {
            // The slope is the difference between the two neighbours. Without wrapping the outside
            // reads as height 0, so a raised border is lit like a steep edge.
            const float dx = (height.Get(x + 1, y, wrap) - height.Get(x - 1, y, wrap)) * strength;
            const float dy = (height.Get(x, y + 1, wrap) - height.Get(x, y - 1, wrap)) * strength;
            // Normal (-dx, -dy, 1), light from (lx, ly) towards the viewer.
            const float nl = std::sqrt(dx * dx + dy * dy + 1);
            const float d = (-dx * lx - dy * ly + lz) / (nl * len);
            const float flat = lz / len;
            // Dividing by the light on level ground makes a flat area exactly 1, so multiplying by
            // the result leaves its colour unchanged. Slopes turned away sink to ambient at the
            // lowest; with the default light, slopes facing it reach about 1.38.
            light.At(x, y) = ambient + (1 - ambient) * std::max(0.0f, d) / flat;
        }
    return light;
}
