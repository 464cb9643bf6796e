#include "tests/support/GlyphCapture.h"

#include <GL/gl.h>

#include <cmath>
#include <cstddef>

namespace glyphcapture {

namespace {

constexpr int kVertexFloats = 3 + 4 + 4;  // GL_3D_COLOR_TEXTURE in RGBA mode: x y z, r g b a, s t r q

struct cVertex {
    double x, y, s, t;
};

struct cGlyph {
    unsigned char code;
    int glyphSet;
    double x, y;            // the quad's lower left corner, in window pixels
    double rightX, rightY;  // its lower right corner
};

bool Near(double value, double target, double tolerance = 1e-3)
{
    return std::fabs(value - target) <= tolerance;
}

// The code and glyph set a cell of the font's pictures draws: rows = 16 for
// the first picture (Font.h), 8 for the second.
bool CodeOfCell(int column, int row, int rows, unsigned char& code, int& glyphSet)
{
    if (rows == 16) {
        glyphSet = row / 8;
        const int index = (row % 8) * 16 + column;
        code = static_cast<unsigned char>(index < 96 ? 32 + index : 0xE0 + index - 96);
        return true;
    }
    glyphSet = row / 4;
    code = static_cast<unsigned char>(0xA0 + (row % 4) * 16 + column);
    return true;
}

// The texture cell a polygon covers exactly, as the code it draws.
bool ReadCell(const std::vector<cVertex>& polygon, cGlyph& glyph, double& s0, double& s1, double& t0)
{
    if (polygon.size() < 3)
        return false;
    s0 = 1e9;
    s1 = -1e9;
    t0 = 1e9;
    double t1 = -1e9;
    for (const cVertex& v : polygon) {
        s0 = std::fmin(s0, v.s);
        s1 = std::fmax(s1, v.s);
        t0 = std::fmin(t0, v.t);
        t1 = std::fmax(t1, v.t);
    }
    if (!Near(s1 - s0, 1.0 / 16))
        return false;
    const int rows = Near(t1 - t0, 1.0 / 16) ? 16 : Near(t1 - t0, 1.0 / 8) ? 8 : 0;
    if (rows == 0)
        return false;
    const double column = s0 * 16, row = (1.0 - t1) * rows;
    if (!Near(column, std::round(column), 1e-2) || !Near(row, std::round(row), 1e-2) || column < -0.5 ||
        column > 15.5 || row < -0.5 || row > rows - 0.5)
        return false;
    return CodeOfCell(static_cast<int>(std::lround(column)), static_cast<int>(std::lround(row)), rows, glyph.code,
                      glyph.glyphSet);
}

// The window place of texture point (s, t) of a glyph: the vertex there, or
// (for a quad cut by the view) the affine map through the three vertices that
// span the most.
bool PlaceOf(const std::vector<cVertex>& vertices, double s, double t, double& x, double& y)
{
    for (const cVertex& v : vertices)
        if (Near(v.s, s, 1e-5) && Near(v.t, t, 1e-5)) {
            x = v.x;
            y = v.y;
            return true;
        }
    double best = 0;
    std::size_t a = 0, b = 1, c = 2;
    for (std::size_t i = 0; i < vertices.size(); ++i)
        for (std::size_t j = i + 1; j < vertices.size(); ++j)
            for (std::size_t k = j + 1; k < vertices.size(); ++k) {
                const double det = (vertices[j].s - vertices[i].s) * (vertices[k].t - vertices[i].t) -
                                   (vertices[k].s - vertices[i].s) * (vertices[j].t - vertices[i].t);
                if (std::fabs(det) > best) {
                    best = std::fabs(det);
                    a = i;
                    b = j;
                    c = k;
                }
            }
    if (best < 1e-9)
        return false;
    const cVertex &p = vertices[a], &q = vertices[b], &r = vertices[c];
    const double det = (q.s - p.s) * (r.t - p.t) - (r.s - p.s) * (q.t - p.t);
    const double u = ((s - p.s) * (r.t - p.t) - (r.s - p.s) * (t - p.t)) / det;
    const double v = ((q.s - p.s) * (t - p.t) - (s - p.s) * (q.t - p.t)) / det;
    x = p.x + u * (q.x - p.x) + v * (r.x - p.x);
    y = p.y + u * (q.y - p.y) + v * (r.y - p.y);
    return true;
}

bool SharesVertex(const std::vector<cVertex>& a, const std::vector<cVertex>& b)
{
    for (const cVertex& v : a)
        for (const cVertex& w : b)
            if (Near(v.x, w.x, 1e-3) && Near(v.y, w.y, 1e-3) && Near(v.s, w.s, 1e-6) && Near(v.t, w.t, 1e-6))
                return true;
    return false;
}

}  // namespace

std::vector<cDrawnText> CaptureTexts(const std::function<void()>& draw)
{
    std::vector<GLfloat> buffer(std::size_t(1) << 22);
    GLint used = -1;
    for (int attempt = 0; attempt < 3 && used < 0; ++attempt) {
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        used = glRenderMode(GL_RENDER);
        if (used < 0)
            buffer.resize(buffer.size() * 4);  // it overflowed: again with more room
    }

    // Each glyph with every vertex of its polygons: a quad may come as two
    // triangles, which share an edge.
    struct cFound {
        cGlyph glyph;
        double s0, s1, t0;
        std::vector<cVertex> vertices;
    };
    std::vector<cFound> found;
    auto readVertex = [&](GLint& i) {
        const cVertex v{buffer[static_cast<std::size_t>(i)], buffer[static_cast<std::size_t>(i) + 1],
                        buffer[static_cast<std::size_t>(i) + 7], buffer[static_cast<std::size_t>(i) + 8]};
        i += kVertexFloats;
        return v;
    };
    for (GLint i = 0; i < used;) {
        const GLint token = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
        switch (token) {
        case GL_POLYGON_TOKEN: {
            const GLint count = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
            std::vector<cVertex> polygon;
            for (GLint k = 0; k < count; ++k)
                polygon.push_back(readVertex(i));
            cFound glyph{};
            if (!ReadCell(polygon, glyph.glyph, glyph.s0, glyph.s1, glyph.t0))
                break;
            if (!found.empty() && found.back().glyph.code == glyph.glyph.code &&
                Near(found.back().s0, glyph.s0, 1e-6) && SharesVertex(found.back().vertices, polygon)) {
                found.back().vertices.insert(found.back().vertices.end(), polygon.begin(), polygon.end());
            } else {
                glyph.vertices = polygon;
                found.push_back(glyph);
            }
            break;
        }
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            readVertex(i);
            readVertex(i);
            break;
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            readVertex(i);
            break;
        case GL_PASS_THROUGH_TOKEN:
            ++i;
            break;
        default:
            i = used;  // not a token: the rest cannot be read
            break;
        }
    }
    std::vector<cGlyph> glyphs;
    for (cFound& f : found) {
        cGlyph& g = f.glyph;
        if (PlaceOf(f.vertices, f.s0, f.t0, g.x, g.y) && PlaceOf(f.vertices, f.s1, f.t0, g.rightX, g.rightY) &&
            std::hypot(g.rightX - g.x, g.rightY - g.y) > 0.05)
            glyphs.push_back(g);
    }

    // A glyph at the pen's advance from the one before continues its text.
    std::vector<cDrawnText> texts;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const cGlyph& g = glyphs[k];
        bool continues = false;
        if (k > 0 && !texts.empty() && texts.back().glyphSet == g.glyphSet) {
            const cGlyph& before = glyphs[k - 1];
            const double ax = (before.rightX - before.x) * 0.625, ay = (before.rightY - before.y) * 0.625;
            const double miss = std::hypot(before.x + ax - g.x, before.y + ay - g.y);
            continues = miss < std::fmax(1.0, 0.25 * std::hypot(ax, ay));
        }
        if (!continues)
            texts.push_back({std::string(), g.glyphSet});
        texts.back().text += static_cast<char>(g.code);
    }
    return texts;
}

}  // namespace glyphcapture
