// What a player sees of the play screen, read back from GL rather than from the
// screen's members: the texts of the overlay decoded from the glyphs the font
// draws, where the ball and the glows under the flames stand on the board, and
// that smoke darkens the board.

#include "play/BoardScene.h"
#include "tests/play/GameTestSupport.h"

#include "services/Font.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace gametest;

class GameSightTest : public SceneTest {};

// The font picture's cell of a glyph quad, from its texture coordinates.
std::pair<int, int> Cell(const cPolygon& p)
{
    double s = 0, t = 0;
    for (const auto& v : p.vertices)
        s += v.s, t += v.t;
    s /= p.vertices.size(), t /= p.vertices.size();
    return {static_cast<int>(std::floor(s * 16)), static_cast<int>(std::floor(t * 16))};
}

// A quad (or one of the two triangles the driver may cut it into) that spans
// one cell of the font picture.
bool IsGlyph(const cPolygon& p)
{
    if (p.vertices.size() != 3 && p.vertices.size() != 4)
        return false;
    double s0 = 1e9, s1 = -1e9, t0 = 1e9, t1 = -1e9;
    for (const auto& v : p.vertices)
        s0 = std::min(s0, v.s), s1 = std::max(s1, v.s), t0 = std::min(t0, v.t), t1 = std::max(t1, v.t);
    return s1 - s0 > 0.04 && s1 - s0 < 0.07 && t1 - t0 > 0.04 && t1 - t0 < 0.07;
}

// Which character each cell of glyph set 1 draws, learnt from the font itself:
// every printable character drawn once, in order.
std::map<std::pair<int, int>, char> LearnGlyphs()
{
    cFont font("F/T/Font.jpg");
    std::string all;
    for (char c = '!'; c <= '~'; ++c)
        all += c;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const std::vector<cPolygon> polygons = CapturePolygons([&] {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslatef(-1.0f, 0.0f, -3.0f);
        glScalef(0.02f, 0.02f, 0.02f);
        font.Print(all.c_str(), 1, false);
        glPopMatrix();
    });
    glMatrixMode(GL_PROJECTION);
    std::map<std::pair<int, int>, char> glyphs;
    size_t k = 0;
    std::pair<int, int> last{-1, -1};
    for (const cPolygon& p : polygons)
        if (IsGlyph(p) && Cell(p) != last && k < all.size()) {
            last = Cell(p);  // no two neighbours of the text are the same glyph
            glyphs[last] = all[k++];
        }
    EXPECT_EQ(k, all.size()) << "glyphs drawn by the font";
    return glyphs;
}

// The lines of text a frame draws, top line first, read from its glyph quads.
std::vector<std::string> TextLines(const std::vector<cPolygon>& polygons,
                                   const std::map<std::pair<int, int>, char>& glyphs)
{
    struct cGlyph {
        double x, y, size;
        char c;
    };
    std::vector<cGlyph> found;
    std::set<std::tuple<long, long, int, int>> seen;  // the two triangles of a quad count once
    for (const cPolygon& p : polygons) {
        if (!IsGlyph(p))
            continue;
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const auto& v : p.vertices)
            x0 = std::min(x0, v.wx), x1 = std::max(x1, v.wx), y0 = std::min(y0, v.wy), y1 = std::max(y1, v.wy);
        if (!seen.insert({std::lround(x0), std::lround(y0), Cell(p).first, Cell(p).second}).second)
            continue;
        const auto known = glyphs.find(Cell(p));
        found.push_back({x0, (y0 + y1) / 2, y1 - y0, known == glyphs.end() ? ' ' : known->second});
    }
    std::sort(found.begin(), found.end(), [](const cGlyph& a, const cGlyph& b) {
        return std::lround(a.y) != std::lround(b.y) ? a.y > b.y : a.x < b.x;
    });
    std::vector<std::string> lines;
    const cGlyph* previous = nullptr;
    for (const cGlyph& g : found) {
        if (!previous || std::fabs(g.y - previous->y) > g.size / 2)
            lines.emplace_back();
        else if (g.x - previous->x > 1.3 * cFont::kPenAdvance * g.size)
            lines.back() += ' ';  // a space that draws nothing
        lines.back() += g.c;
        previous = &g;
    }
    for (std::string& line : lines)
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
    return lines;
}

TEST_F(GameSightTest, TheOverlayShowsTheLevelBeingPlayedAndItsMoves)
{
    const std::vector<std::string> level = {"BVVVVVVVVVVVVVVC", "", "VVVVVVVVVVFV"};
    WriteSet("Test", {level, level, level, level});
    const std::map<std::pair<int, int>, char> glyphs = LearnGlyphs();
    for (int number : {0, 3}) {
        SCOPED_TRACE(number);
        cGame game("Test", number, cAudioDevice(), 0.0f);
        ASSERT_FALSE(game.finished);
        Frame(game, 16);
        const std::vector<std::string> lines = TextLines(CapturePolygons([&] {
                                                             stagetest::AdvanceTime(16);
                                                             game.Draw();
                                                         }),
                                                         glyphs);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Niveau " + std::to_string(number));
        EXPECT_EQ(lines[1], "Coups 0");
    }
}

// From high above the middle of the board, so that no cell is cut off at the
// frame's edge: what is read back is the world, whatever the camera.
void LookFromAbove()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(8, 40, 6, 8, 0, 6, 0, 0, -1);
}

// A piece at column x, row y covers the square from (x, y) to (x + 1, y + 1) of
// the floor, x along the world's x and rows along its z; the glow under a
// flame covers two by two cells around the flame's cell.
TEST_F(GameSightTest, TheBallAndTheGlowsStandOnTheirCells)
{
    const struct {
        int ballColumn, ballRow, flameColumn, flameRow;
    } cases[] = {{3, 4, 12, 9}, {10, 2, 2, 9}, {0, 11, 14, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ballColumn) + "," + std::to_string(c.ballRow));
        std::vector<std::string> rows(12, std::string(16, 'V'));
        rows[c.ballRow][c.ballColumn] = 'B';
        rows[c.flameRow][c.flameColumn] = 'F';
        WriteSet("Test", {rows});
        cGame game("Test", 0, cAudioDevice(), 0.0f);
        ASSERT_FALSE(game.finished);
        Frame(game, 16);
        LookFromAbove();
        const std::vector<cPolygon> polygons = CapturePolygons([&] {
            glMatrixMode(GL_MODELVIEW);
            DrawScene(game);
        });
        glMatrixMode(GL_PROJECTION);

        const double flameX = c.flameColumn + 0.5, flameZ = c.flameRow + 0.5;
        std::set<std::pair<long, long>> glows;  // centres in thousandths of a cell
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9, z0 = 1e9, z1 = -1e9;
        for (const cPolygon& p : polygons) {
            bool flat = p.vertices.size() >= 3;
            double px0 = 1e9, px1 = -1e9, pz0 = 1e9, pz1 = -1e9;
            for (const auto& v : p.vertices) {
                flat = flat && std::fabs(v.y - 0.1) < 1e-3;
                px0 = std::min(px0, v.x), px1 = std::max(px1, v.x), pz0 = std::min(pz0, v.z), pz1 = std::max(pz1, v.z);
            }
            if (flat && std::fabs(px1 - px0 - 2) < 1e-3 && std::fabs(pz1 - pz0 - 2) < 1e-3) {
                glows.insert({std::lround((px0 + px1) * 500), std::lround((pz0 + pz1) * 500)});
                continue;
            }
            // Above the floor, on the board and away from the flame's effect:
            // the ball.
            for (const auto& v : p.vertices) {
                if (v.y < 0.02 || v.y > 1.2 || v.x < 0 || v.x > 16 || v.z < 0 || v.z > 12 ||
                    std::hypot(v.x - flameX, v.z - flameZ) < 2.5)
                    continue;
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
                z0 = std::min(z0, v.z), z1 = std::max(z1, v.z);
            }
        }
        const std::set<std::pair<long, long>> glow = {{std::lround(flameX * 1000), std::lround(flameZ * 1000)}};
        EXPECT_EQ(glows, glow) << "the glow's centre, in thousandths of a cell";
        ASSERT_LT(x0, x1) << "no ball drawn";
        EXPECT_NEAR((x0 + x1) / 2, c.ballColumn + 0.5, 0.05);
        EXPECT_NEAR((z0 + z1) / 2, c.ballRow + 0.5, 0.05);
        EXPECT_NEAR((y0 + y1) / 2, 0.5, 0.1);
        EXPECT_LT(x1 - x0, 1.05) << "the ball fits in its cell";
    }
}

// Smoke darkens what lies behind it: the frame around a smoking cell is darker
// with its smoke than the same frame without.
TEST_F(GameSightTest, SmokeDarkensTheBoard)
{
    // The ball puts out the flame at column 3 and stops at the wall; the flame
    // in the far corner keeps the level going.
    WriteSet("Test", {{"VVVVVVVVVVVVVVVF", "", "", "", "", "BVVFVVVVW", "", "", "", "", "", "VVVVVVVVVVVVVVVC"}});
    cGame game("Test", 0, cAudioDevice(), 0.0f);
    ASSERT_NE(game.smokeEmitter, nullptr);
    Frame(game, 16);
    game.OnSpecialKey(keys::kRight, 0, 0);
    FramesUntilRest(game, 16);
    ASSERT_NE(game.board.smokes, nullptr);
    for (int k = 0; k < 40; ++k)
        Frame(game, 16);  // the smoke builds up
    ASSERT_GT(game.smokeEmitter->liveCount, 0);

    // Where the smoke stands in the frame: over its cell, half a cell up.
    GLdouble model[16], projection[16], x, y, z;
    GLint viewport[4];
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(game.eye[0], game.eye[1], game.eye[2], game.centre[0], game.centre[1], game.centre[2], 0, 1, 0);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(game.board.smokes->column + 0.5, 0.5, game.board.smokes->row + 0.5, model, projection, viewport, &x, &y,
               &z);
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    ASSERT_TRUE(cx > 12 && cx < 244 && cy > 12 && cy < 244) << cx << "," << cy;

    game.Draw();
    const double smoked = stagetest::ReadFrame().MeanLuma(cx - 12, cy - 12, cx + 12, cy + 12);
    cCellNode* const smokes = game.board.smokes;
    game.board.smokes = nullptr;
    game.Draw();
    game.board.smokes = smokes;
    const double clear = stagetest::ReadFrame().MeanLuma(cx - 12, cy - 12, cx + 12, cy + 12);
    EXPECT_LT(smoked, clear - 2.0) << "with smoke " << smoked << ", without " << clear;
}

}  // namespace
