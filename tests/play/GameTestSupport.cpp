#include "tests/play/GameTestSupport.h"

#include "tests/play/BoardTestSupport.h"
#include "platform/Clock.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <fstream>

namespace gametest {

void WriteSet(const std::string& name, const std::vector<std::vector<std::string>>& levels)
{
    std::ofstream out("./Levels/" + name + ".niv", std::ios::binary | std::ios::trunc);
    for (const auto& rows : levels)
        out << MakeRecord(rows);
}

void Frame(cGame& game, int ms)
{
    AdvanceManualClock(ms);
    game.Draw();
}

void FramesUntilRest(cGame& game, int frameMs, int maxFrames)
{
    for (int k = 0; k < maxFrames && game.move.moving && !game.finished; ++k)
        Frame(game, frameMs);
}

void cPolygon::Normal(double& nx, double& ny, double& nz) const
{
    nx = ny = nz = 0;
    // Newell's method: robust for any planar polygon.
    for (size_t i = 0; i < vertices.size(); ++i) {
        const cVertex& a = vertices[i];
        const cVertex& b = vertices[(i + 1) % vertices.size()];
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
    }
}

std::vector<cPolygon> CapturePolygons(const std::function<void()>& draw)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint count = glRenderMode(GL_RENDER);
    if (culling)
        glEnable(GL_CULL_FACE);

    // Each vertex: window x, y, z, colour (4), texture (4).
    constexpr int kVertexFloats = 11;
    std::vector<cPolygon> polygons;
    auto readVertex = [&](GLint at) {
        cPolygon::cVertex v{};
        gluUnProject(buffer[at], buffer[at + 1], buffer[at + 2], model, projection, viewport, &v.x, &v.y, &v.z);
        const double q = buffer[at + 10] != 0 ? buffer[at + 10] : 1.0;
        v.s = buffer[at + 7] / q;
        v.t = buffer[at + 8] / q;
        v.wx = buffer[at];
        v.wy = buffer[at + 1];
        v.r = buffer[at + 3];
        v.g = buffer[at + 4];
        v.b = buffer[at + 5];
        return v;
    };
    for (GLint at = 0; at < count;) {
        const int token = static_cast<int>(buffer[at++]);
        if (token == GL_POLYGON_TOKEN) {
            const int n = static_cast<int>(buffer[at++]);
            cPolygon polygon;
            for (int k = 0; k < n; ++k, at += kVertexFloats)
                polygon.vertices.push_back(readVertex(at));
            polygons.push_back(polygon);
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            at += kVertexFloats;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            at += 2 * kVertexFloats;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            at += 1;
        } else {
            break;
        }
    }
    return polygons;
}

}  // namespace gametest
