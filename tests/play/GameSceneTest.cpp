// The board scene: which faces the wall list draws, read back through GL's
// feedback mode, and how the two particle effects are advanced and drawn, read
// from the program's random generator (every advance of an effect draws its
// emission rate, every particle born draws 17 numbers, every glow 4).

#include "play/BoardScene.h"
#include "tests/services/Fixtures.h"
#include "tests/play/GameTestSupport.h"

#include "platform/Random.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using namespace gametest;

constexpr int kDrawsPerParticle = 17;
constexpr int kDrawsPerGlow = 4;

class GameSceneTest : public SceneTest {
protected:
    // The model-view of the game's camera, as Draw sets it.
    static void LookThrough(const cGame& game)
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(game.eye[0], game.eye[1], game.eye[2], game.centre[0], game.centre[1], game.centre[2], 0, 1, 0);
        glMatrixMode(GL_PROJECTION);
    }
};

// How many numbers the generator gave since SeedRandom(seed), given its next one.
int DrawsSince(unsigned int seed, int next)
{
    SeedRandom(seed);
    for (int k = 0; k < 100000; ++k)
        if (NextRandom() == next)
            return k;
    return -1;
}

// "x,z side kind" for every face of a wall list: side L, R, N (near), F (far),
// T (top); kind t (the wall picture) or s (the darkening pass, whose picture
// covers the whole face). The cell is found from the side the face looks to.
std::set<std::string> WallFaces(const std::vector<cPolygon>& polygons)
{
    std::set<std::string> faces;
    for (const cPolygon& p : polygons) {
        double nx, ny, nz;
        p.Normal(nx, ny, nz);
        double x0 = 1e9, z0 = 1e9, s0 = 1e9, s1 = -1e9, t0 = 1e9, t1 = -1e9;
        for (const auto& v : p.vertices) {
            x0 = std::min(x0, v.x), z0 = std::min(z0, v.z);
            s0 = std::min(s0, v.s), s1 = std::max(s1, v.s), t0 = std::min(t0, v.t), t1 = std::max(t1, v.t);
        }
        int column = static_cast<int>(std::lround(x0)), row = static_cast<int>(std::lround(z0));
        char side;
        if (std::fabs(ny) > std::fabs(nx) && std::fabs(ny) > std::fabs(nz)) {
            side = ny > 0 ? 'T' : 'B';
        } else if (std::fabs(nx) > std::fabs(nz)) {
            side = nx < 0 ? 'L' : 'R';
            column = static_cast<int>(std::lround(x0)) - (nx > 0 ? 1 : 0);
        } else {
            side = nz < 0 ? 'F' : 'N';
            row = static_cast<int>(std::lround(z0)) - (nz > 0 ? 1 : 0);
        }
        const char kind = (s1 - s0 > 0.99 && t1 - t0 > 0.99) ? 's' : 't';
        faces.insert(std::to_string(column) + "," + std::to_string(row) + " " + side + kind);
    }
    return faces;
}

TEST_F(GameSceneTest, WallBlocksDrawTheirOpenSidesFacingOutward)
{
    // A lone wall in row 3 and one in row 6, a wall at column 0, two walls side
    // by side in row 10.
    WriteSet("Test",
             {{"BVVVVVVVVVVVVVVC", "", "", "VVVW", "", "", "VVVVVW", "", "WVVVVVVVVVVVVVVF", "", "VVVVVVVVWWVVVVVV"}});
    cGame game("Test", 0, cAudioDevice(), 0.0f);
    ASSERT_NE(game.wallList, 0u);
    // From high up and to the side, so that the whole board is in view and no
    // face is seen edge-on.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(-6, 30, 34, 8, 0, 6, 0, 1, 0);
    const std::set<std::string> faces = WallFaces(CapturePolygons([&] { glCallList(game.wallList); }));
    glMatrixMode(GL_PROJECTION);

    const std::map<std::string, std::string> expected = {
        // Row 3: no textured far side, but its darkening (never seen) is there.
        {"3,3", "Nt Lt Rt Tt Ns Fs Ls Rs"},
        // From row 6 on, the far side has its picture.
        {"5,6", "Ft Nt Lt Rt Tt Ns Fs Ls Rs"},
        // Column 0: the side against the grid's edge is drawn.
        {"0,8", "Ft Nt Lt Rt Tt Ns Fs Ls Rs"},
        // Side by side: nothing between them.
        {"8,10", "Ft Nt Lt Tt Ns Fs Ls"},
        {"9,10", "Ft Nt Rt Tt Ns Fs Rs"},
    };
    std::set<std::string> want;
    for (const auto& [cell, list] : expected)
        for (size_t at = 0; at < list.size(); at += 3)
            want.insert(cell + " " + list.substr(at, 2));
    EXPECT_EQ(faces, want);
}

TEST_F(GameSceneTest, SmokeWithoutFlamesIsAdvancedAndNoFlameNorGlowIs)
{
    // The ball puts the only flame out and rolls on toward the wall.
    WriteSet("Test", {{"BVFVVVVVVVVVVVVW", "C"}, {"BVFVVVVVVVVVVVVW", "C"}});
    cGame game("Test", 0, cAudioDevice(), 0.0f);
    ASSERT_NE(game.flameEmitter, nullptr);
    ASSERT_NE(game.smokeEmitter, nullptr);
    Frame(game, 16);
    game.OnSpecialKey(keys::kRight, 0, 0);
    Frame(game, 100);
    ASSERT_TRUE(game.move.moving);
    ASSERT_EQ(game.board.flameCount, 0);
    ASSERT_NE(game.board.smokes, nullptr);

    const int32_t flameTime = game.flameEmitter->lastTime;
    const int32_t flameCount = game.flameEmitter->liveCount;
    const int32_t smokeCount = game.smokeEmitter->liveCount;
    SeedRandom(77);
    Frame(game, 100);
    const int draws = DrawsSince(77, NextRandom());
    ASSERT_TRUE(game.move.moving);
    EXPECT_EQ(game.flameEmitter->lastTime, flameTime);
    EXPECT_EQ(game.flameEmitter->liveCount, flameCount);
    EXPECT_EQ(game.smokeEmitter->lastTime, game.lastFrameTime);
    // One advance of the smoke (its rate and its new particles), no glow.
    const int born = game.smokeEmitter->liveCount - smokeCount;
    EXPECT_GT(born, 0);
    EXPECT_EQ(draws, 1 + kDrawsPerParticle * born);
}

TEST_F(GameSceneTest, TwoFlamesInARowShareOneAdvanceAndTheSameParticles)
{
    WriteSet("Test", {{"BVVVVVVVVVVVVVVC", "", "", "", "", "VVFVVVVFV"}});
    cGame game("Test", 0, cAudioDevice(), 0.0f);
    game.OnKey('4', 0, 0);
    ASSERT_EQ(game.flameEmitter->liveCount, 0);

    SeedRandom(91);
    Frame(game, 40);
    const int draws = DrawsSince(91, NextRandom());
    const int born = game.flameEmitter->liveCount;
    ASSERT_GT(born, 0);
    EXPECT_EQ(draws, 2 * kDrawsPerGlow + 1 + kDrawsPerParticle * born);

    // Drawn at both cells: the same particles, moved by the five columns
    // between the flames. Flame particles are the only yellow polygons.
    Frame(game, 40);
    LookThrough(game);
    const std::vector<cPolygon> polygons = CapturePolygons([&] {
        glMatrixMode(GL_MODELVIEW);
        DrawScene(game);
    });
    glMatrixMode(GL_PROJECTION);
    std::vector<std::vector<double>> at[2];
    for (const cPolygon& p : polygons) {
        const auto& v = p.vertices[0];
        if (!(v.g > 0.4 && v.g < 0.95 && v.b < 0.2 && v.r > 0.95))
            continue;
        double cx = 0, cy = 0, cz = 0;
        for (const auto& w : p.vertices)
            cx += w.x, cy += w.y, cz += w.z;
        const double n = static_cast<double>(p.vertices.size());
        const int cell = cx / n < 5.0 ? 0 : 1;
        at[cell].push_back(
            {std::round((cx / n - 5.0 * cell) * 1000), std::round(cy / n * 1000), std::round(cz / n * 1000)});
    }
    ASSERT_FALSE(at[0].empty());
    std::sort(at[0].begin(), at[0].end());
    std::sort(at[1].begin(), at[1].end());
    EXPECT_EQ(at[0], at[1]);
}

// A level without the ball (or the cube) leaves that piece without a place:
// nothing of it is drawn, not even at the cell (0, 0) its position starts at.
TEST_F(GameSceneTest, APieceTheLevelLacksIsNotDrawn)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        bool drawnAtOrigin;
    } cases[] = {
        {"no ball", {"", "", "", "", "", "VVVVVVVVVVFV", "", "", "VVVVVVVVVVVVC"}, false},
        {"no cube", {"", "", "", "", "", "VVVVVVVVVVFV", "", "", "VVVVVVVVVVVVB"}, false},
        {"the ball at the origin", {"BVVVVVVVVVVVVVVC", "", "", "", "", "VVVVVVVVVVFV"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSet("Test", {c.rows});
        cGame game("Test", 0, cAudioDevice(), 0.0f);
        ASSERT_FALSE(game.finished);
        Frame(game, 16);
        LookThrough(game);
        const std::vector<cPolygon> polygons = CapturePolygons([&] {
            glMatrixMode(GL_MODELVIEW);
            DrawScene(game);
        });
        glMatrixMode(GL_PROJECTION);
        // Above the floor of cell (0, 0): only a piece stands there.
        int above = 0;
        for (const cPolygon& p : polygons)
            for (const auto& v : p.vertices)
                above += v.x > 0.02 && v.x < 0.98 && v.z > 0.02 && v.z < 0.98 && v.y > 0.05 && v.y < 1.05;
        EXPECT_EQ(above > 0, c.drawnAtOrigin) << above << " vertices";
    }
}

}  // namespace

// The backdrop and the floor are copied into the frame while the camera holds
// still, and the copy is never the last level's: once every floor picture is
// green, the next level's floor shows green in its very first frame.
TEST_F(GameSceneTest, AStillCameraCopiesTheFloorOfTheLevelBeingPlayed)
{
    // Level 0: the ball rolls over the flame to the wall, and the level is won.
    WriteSet("Test", {{"BVVFW"}, {"BVVVVVVVVVVVVVVF"}});
    cGame game("Test", 0, cAudioDevice(), 0.0f);
    auto floorAt = [&](int column, int row, gltest::Rgb& colour) {
        GLdouble model[16], projection[16], x, y, z;
        GLint viewport[4];
        LookThrough(game);
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        gluProject(column + 0.5, 0.0, row + 0.5, model, projection, viewport, &x, &y, &z);
        colour = stagetest::ReadFrame().At(static_cast<int>(x), static_cast<int>(y));
    };
    game.OnKey('4', 0, 0);  // the overview, which does not follow the ball
    Frame(game, 16);
    EXPECT_FALSE(game.sceneCache.LastCopied());
    gltest::Rgb drawn{}, copied{};
    floorAt(9, 8, drawn);
    Frame(game, 16);
    Frame(game, 16);
    EXPECT_TRUE(game.sceneCache.LastCopied());
    floorAt(9, 8, copied);
    EXPECT_NEAR(copied.r, drawn.r, 2);
    EXPECT_NEAR(copied.g, drawn.g, 2);
    EXPECT_NEAR(copied.b, drawn.b, 2);

    const FixtureRows green(8, std::vector<FixturePixel>(8, FixturePixel{0, 200, 0}));
    for (int k = 0; k < 6; ++k)
        WriteJpeg("F/T/Floor" + std::to_string(k) + ".jpg", green);
    game.OnSpecialKey(keys::kRight, 0, 0);
    FramesUntilRest(game, 16);
    Frame(game, 16);  // the solved level gives way to the next
    ASSERT_EQ(game.level, 1);
    game.OnKey('4', 0, 0);
    for (int k = 0; k < 3; ++k) {
        Frame(game, 16);
        gltest::Rgb floor{};
        floorAt(9, 8, floor);
        EXPECT_GT(floor.g, floor.r + 60) << "frame " << k;
    }
    EXPECT_TRUE(game.sceneCache.LastCopied());
}
