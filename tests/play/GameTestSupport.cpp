/*
 * Sets up a repeatable play screen for tests and drives it through the same key handlers and Draw
 * call the game offers. Time moves only when a frame is stepped, so Frame underlies the waiting
 * helpers, and Play adds key presses on top of them. The drawing helpers work on whatever GL
 * matrices are current: a test sets the camera first, then captures a drawing as polygons in the
 * coordinates those matrices started from.
 */
#include "tests/play/GameTestSupport.h"

#include "tests/play/BoardTestSupport.h"
#include "platform/Clock.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <fstream>

namespace gametest {

void PlayScreenTest::SetUp()
{
    GlTest::SetUp();
    stagetest::PrepareFrame(256, 256);
    stagetest::SetTime(10000);
}

void PlayScreenTest::TearDown()
{
    UseRealClock();
}

void WriteSet(const std::string& name, const std::vector<std::vector<std::string>>& levels)
{
    std::ofstream out("./Levels/" + name + ".niv", std::ios::binary | std::ios::trunc);
    for (const auto& rows : levels)
        out << MakeRecord(rows);
}

void Frame(cGame& game, int ms)
{
    // The clock moves before the draw, so this frame already shows the game ms later.
    AdvanceManualClock(ms);
    game.Draw();
}

void FramesUntilRest(cGame& game, int frameMs, int maxFrames)
{
    // The state is tested before each frame, so a game already at rest draws nothing.
    for (int k = 0; k < maxFrames && game.Session().Moving() && !game.finished; ++k)
        Frame(game, frameMs);
}

bool FramesUntil(cGame& game, const std::function<bool()>& done)
{
    // The deadline uses real time because the game's clock advances only by the frames drawn here.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Frame(game, 16);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int ArrowKey(const cSolverMove& move)
{
    return move.dx < 0 ? keys::kLeft : move.dx > 0 ? keys::kRight : move.dy < 0 ? keys::kUp : keys::kDown;
}

void Play(cGame& game, const cSolverMove& move, int frameMs)
{
    // Enter is pressed only when the other piece is active; pressing it regardless would switch
    // away from the right one.
    if ((game.Session().Board().ballActive != 0) != move.ball)
        game.OnKey(keys::kEnter, 0, 0);
    game.OnSpecialKey(ArrowKey(move), 0, 0);
    FramesUntilRest(game, frameMs);
}

void LookThrough(const cGame& game)
{
    const float* eye = game.Eye();
    const float* centre = game.Centre();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], 0, 1, 0);
    glMatrixMode(GL_PROJECTION);
}

void DrawSceneOf(cGame& game)
{
    DrawScene(game.Scene(), game.Session().Position(), game.Session().BallOrientation(), game.particles->freeList);
}

void cPolygon::Normal(double& nx, double& ny, double& nz) const
{
    // The sum runs over every edge, wrapping from last to first, and is not scaled to length 1: a
    // counter-clockwise unit square in the xy plane gives (0, 0, 2), twice its area. No vertices
    // give zero.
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
    // Read before draw runs, so any transform draw applies itself stays in the resulting
    // coordinates.
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative number if the
    // buffer overflowed; the loop below then yields no polygons.
    const GLint count = glRenderMode(GL_RENDER);
    if (culling)
        glEnable(GL_CULL_FACE);

    // Each vertex: window x, y, z, colour (4), texture (4).
    constexpr int kVertexFloats = 11;
    std::vector<cPolygon> polygons;
    auto readVertex = [&](GLint at) {
        cPolygon::cVertex v{};
        gluUnProject(buffer[at], buffer[at + 1], buffer[at + 2], model, projection, viewport, &v.x, &v.y, &v.z);
        // Texture coordinates come back homogeneous, so s and t are divided by q, with 1 standing
        // in for a zero q.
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
            // A polygon stores its vertex count after the token, so a triangle takes 2 + 3 * 11 =
            // 35 floats.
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
            // An unknown token has no known length, so the next record cannot be found.
            break;
        }
    }
    return polygons;
}

}  // namespace gametest
